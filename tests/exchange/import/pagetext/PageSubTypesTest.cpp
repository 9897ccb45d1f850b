/*
 * Tests the Tolmar and XML subtypes of page text, whose source is rearranged before entries are
 * read from it by column. The first test calls the Tolmar layout directly. The others write a
 * source and a DTX file into the test folder, run a complete read and then look at the stored
 * entries and the temporary files left behind.
 */
#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/pagetext/PageTextReader.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

TEST(TolmarLayoutTest, LinesOfAFirstTokenAreLaidOutInColumns) {
  const std::vector<std::string> source = {
      "TOLMAR PRINTOUT PAGE 1", "       TM01 AB-----12 WIDGET ASSY BLUE         200 01234 XYZPART9912 10 PCS",
      "       XX02 not a line of the listing", "      TM03 six blanks only",
      "       TM04 CD-9 BOLT M8                       360 LONGERWORD 5"};
  // A line counts only with its token behind seven blanks, so the heading, XX02 and TM03 drop out.
  // In the first result the fields start at columns 1, 21, 41, 101, 121, 141, 181 and 201; column
  // 161 is the one left empty.
  const std::vector<std::string> out = LayOutTolmarLines(source, {"TM"}, {});
  ASSERT_EQ(out.size(), 2u);
  // The word after the code keeps its last two characters apart; the code
  // "200" ends the description, the part number follows in its column, and a
  // short word after the part number's end leaves its own column empty.
  EXPECT_EQ(out[0], std::string("TM01") + std::string(16, ' ') + "AB-----12" + std::string(11, ' ') +
                        "WIDGET ASSY BLUE" + std::string(44, ' ') + "200 01234" + std::string(11, ' ') +
                        "XYZPART99" + std::string(11, ' ') + "12" + std::string(38, ' ') + "10" +
                        std::string(18, ' ') + "PCS");
  // Without a second token the line goes on unchanged under the code "360".
  EXPECT_EQ(out[1].substr(0, 4), "TM04");
  EXPECT_NE(out[1].find("BOLT M8"), std::string::npos);
}

class PageSubTypesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::CreateBodyTable(Folder(), "Item", "I", {{5}, {12, 3}, {10}});
    context = HeadlessImportContext(Folder());
  }
  // Every call replaces both input files and uses a new reader, while the context lasts for the
  // whole test. Entries are checked only after EndReadText.
  void Run(const std::string& source, const std::string& dtx) {
    WriteFile("IN.TXT", source);
    WriteFile("IN.DTX", dtx);
    PageTextReader reader(context);
    reader.BeginReadText();
    EXPECT_TRUE(reader.RunReadText(Folder() + "IN.TXT", Folder() + "IN.DTX"));
    reader.EndReadText();
  }
  ImportContext context;
};

TEST_F(PageSubTypesTest, TolmarTextIsReadFromItsTemporaryFileWhichIsThenDeleted) {
  Run("HEAD\r\n       TM01 AB-12 WIDGET                      200 01234 XYZPART9912 10 PCS\r\n",
      "::SUBTYPE::Tolmar\r\n::1STTOKEN::TM\r\n::ENTRY::\r\n10,1,21,5\r\n11,1,101,9\r\n::END::\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 10), "AB-12\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 11), "200 01234\r\n");
  EXPECT_FALSE(LocalFileExists(Folder() + "IN.TXT$$$"));
}

TEST_F(PageSubTypesTest, TolmarKeepFileStaysAndNoLineOfATokenReadsTheSource) {
  Run("       TM01 AB-12 WIDGET\r\n", "::SUBTYPE::TOLMAR\r\n::TEMPFILE::KEEP.TXT\r\n::1STTOKEN::TM\r\n");
  EXPECT_TRUE(LocalFileExists(Folder() + "KEEP.TXT"));
  // No line carries TM here, so column 1 is that of the source line itself.
  Run("PLAIN LINE\r\n", "::SUBTYPE::Tolmar\r\n::1STTOKEN::TM\r\n::ENTRY::\r\n12,1,1,5\r\n::END::\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 12), "PLAIN\r\n");
}

TEST_F(PageSubTypesTest, XmlTemplateIsFilledFromTheDataFileAndRead) {
  Global.WorkDataPath = Folder();
  for (const char* name : {"Packing", "eTrade", "Body"}) {
    TableDef def;
    def.Name = name;
    def.Field("F1", FieldKind::String, 5);
    FindDatabase(Folder())->CreateTable(def);
  }
  {
    // The inner scope ends this Table object before the reader runs. Number 10001 is the one the
    // template names as E10001, whose place its data takes.
    Table entry("Entry", Folder());
    entry.Open();
    entry.Append();
    entry.FieldByName("EntryNo").SetAsInteger(10001);
    entry.FieldByName("Data").SetAsString("AB12345\r\n");
    entry.Post();
  }
  Run("<Message>\r\n<DocNo>E10001,A,M</DocNo>\r\n</Message>\r\n",
      "::SUBTYPE::XML\r\n::ENTRY::\r\n20,<<DocNo>>,12,7\r\n::END::\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 20), "AB12345\r\n");
  EXPECT_FALSE(LocalFileExists(Folder() + "IN.TXT$$$"));
}

}  // namespace
}  // namespace vyr
