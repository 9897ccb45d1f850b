/*
 * Checks how cell text is refitted when a data file is read into columns of another width.
 * FitCellToColumn is first run alone over a table of cases. The fixture then takes the whole path:
 * it writes a file under a wide form, reads it under a narrower one and compares the rows, which
 * shows where the pieces cut from a cell end up.
 */
#include "formats/datafile/BodyTableReader.h"

#include "common/Global.h"
#include "formats/datafile/DataFileFixture.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/datafile/WorkTables.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using datafile::FitCellToColumn;
using TextRows = std::vector<std::vector<std::string>>;
using Pieces = std::vector<std::string>;

TEST(FitCellToColumnTest, SqueezesWidensAndCutsByTheFieldsKind) {
  struct Case {
    std::string Value, Kind;
    int FileWidth, TargetWidth;
    std::string Result;
    Pieces Cut;
  };
  // Widening adds only the difference in width, not a full pad: from 10 to 13, kind A puts 3
  // blanks before "ab", and from 10 to 14, kind C puts half of 4. For the marked number, "?" takes
  // one of the 10 places, so nine digits stay and "01234" goes to Cut. Kind W breaks at blanks:
  // "GOLD RING" is 9 bytes, and adding "WITH" would make 14.
  const Case cases[] = {
      {"  1234567890", "R", 12, 10, "1234567890", {}},           // two blanks go
      {"1,234,567.8", "R", 12, 10, " 1234567.8", {}},            // commas go (no blank left): padded
      {"12345678901234", "R", 14, 10, "?123456789", {"01234"}},  // still too long: marked and cut
      {"----------", "A", 10, 15, "---------------", {}},        // a separator line fills the column
      {"------------", "A", 12, 10, "------------", {}},         // and is only cut when stored
      {"-123", "R", 10, 13, "-   123", {}},                      // the sign stays first
      {"123", "R", 10, 13, "   123", {}},
      {"ab", "A", 10, 13, "   ab", {}},
      {"ab", "C", 10, 14, "  ab", {}},
      {"ab", "L", 10, 14, "ab", {}},
      {"│"_b5, "W", 2, 1, "|", {}},
      {"GOLD RING WITH DIAMOND", "W", 30, 10, "GOLD RING", {"WITH", "DIAMOND"}},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that pieces from one case cannot show up in the next.
    Pieces cut;
    EXPECT_EQ(FitCellToColumn(c.Value, c.Kind, c.FileWidth, c.TargetWidth, cut), c.Result) << c.Value;
    EXPECT_EQ(cut, c.Cut) << c.Value;
  }
}

class BodyTableReaderTest : public test::DataFileTest {
 protected:
  // Writes items with a 30-byte name field and reads them with a 20-byte one.
  TextRows ReadNarrowed(const std::vector<std::vector<std::string>>& items) {
    auto wide = test::StandardFields();
    wide[1].Length = 30;
    MakeMasterForm(wide);
    EXPECT_TRUE(datafile::MakeWorkTables(work, false, false));
    for (const auto& item : items) AppendRow(work, "Item", item);
    const std::string path = Folder() + "wide.DBD";
    EXPECT_TRUE(WriteDataFile(work, path));
    // The form changes only after the file is written. The file keeps the 30-byte width in its own
    // field rows, while the tables made next take the 20-byte one, and that difference is what
    // makes the reader cut.
    MakeMasterForm(test::StandardFields());
    const std::string narrow = SubFolder("narrow");
    EXPECT_TRUE(datafile::MakeWorkTables(narrow, false, false));
    EXPECT_TRUE(datafile::ReadDBDFile(path, narrow, false, false));
    return Rows(narrow, "Item");
  }
};

TEST_F(BodyTableReaderTest, ACutNameFlowsIntoTheItemsNextRowOrNewRowsBeforeTheNextItem) {
  // The name is 30 bytes and just fits the wide field; "STAINLESS STEEL BOLT" is exactly 20, so
  // "M8 X 40MM" moves on. The first call offers an empty row to take it, the second has none and a
  // row is inserted, with the same result.
  const std::string name = "STAINLESS STEEL BOLT M8 X 40MM";
  EXPECT_EQ(ReadNarrowed({{"1", name, "5"}, {"", "", ""}, {"2", "NUT", "1"}}),
            (TextRows{{"1", "STAINLESS STEEL BOLT", "5"}, {"", "M8 X 40MM", ""}, {"2", "NUT", "1"}}));
  EXPECT_EQ(ReadNarrowed({{"1", name, "5"}, {"2", "NUT", "1"}}),
            (TextRows{{"1", "STAINLESS STEEL BOLT", "5"}, {"", "M8 X 40MM", ""}, {"2", "NUT", "1"}}));
}

TEST_F(BodyTableReaderTest, AHeadingsNewRowsAreMarkedUnlessOneMarkStandsForThem) {
  const std::string heading = "MACHINE PARTS FOR TEXTILE LOOM";
  EXPECT_EQ(ReadNarrowed({{"B", heading, ""}, {"1", "NUT", "1"}}),
            (TextRows{{"B", "MACHINE PARTS FOR", ""}, {"B", "TEXTILE LOOM", ""}, {"1", "NUT", "1"}}));
  // Set before the file is written, because the flag is stored in the file and the reader sets
  // Global from it.
  Global.UseOneBigBMark = true;
  EXPECT_EQ(ReadNarrowed({{"B", heading, ""}, {"1", "NUT", "1"}}),
            (TextRows{{"B", "MACHINE PARTS FOR", ""}, {"", "TEXTILE LOOM", ""}, {"1", "NUT", "1"}}));
}

}  // namespace
}  // namespace vyr
