/*
 * Checks the building blocks shared by the partner documents: turning a header entry into an
 * element's value by format code, adding elements with the right indent and escapes, and saving
 * the lines to a file. The same code can mean different things from one partner family to the
 * next, so the cases pair family and code. Values are written to a real work folder and read back
 * through WorkFolderHeader.
 */
#include "edi/etrade/partners/PartnerElements.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/datafile/HeaderFields.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;
using F = PartnerFamily;

class PartnerElementsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    work = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(work));
    FindDatabase(work)->CreateTable(datafile::EntryDefinition());
  }
  std::string work;
};

// Every format code of every family over one header entry read from a real
// work folder; the file name is the document's own.
TEST_F(PartnerElementsTest, FormatCodesByFamily) {
  // In the N rows, separators, unit and trailing zeros go, so "1,250.50 KGS" becomes 1250.5;
  // Sovett keeps "0" but empties "0.00". In its % rows 10 is divided by 100, while 1 and 0.5 are
  // taken as fractions already. "All" keeps the tilde and "ALL" removes it. For B10 the turnover
  // family puts three 0x1E characters in place of a line break.
  const struct {
    F Family;
    const char* Code;
    const char* Value;  // written to entry 11548
    const char* Expected;
  } cases[] = {
      {F::Sovett, "N", "1,250.50 KGS", "1250.5"},
      {F::Sovett, "N", "0", "0"},
      {F::Sovett, "N", "0.00", ""},
      {F::Mirtan, "N", "0.00", "0.00"},
      {F::HalvarPolicy, "N", "12.30", "12.3"},
      {F::Sovett, "U", "120 CTNS", "CTNS"},
      {F::Sovett, "%", "10%", "0.1"},
      {F::Sovett, "%", "10", "0.1"},
      {F::Sovett, "%", "0.5", "0.5"},
      {F::Sovett, "%", "1", "1"},
      {F::Sovett, "%", "0", ""},
      {F::Mirtan, "%", "0", "0"},
      {F::HalvarPolicy, "%", "10%", "10%"},
      {F::Sovett, "D", "2026/12/20", "2026-12-20"},
      {F::Sovett, "D", "SOON", ""},
      {F::Mirtan, "D", "2026/12/20", "20261220"},
      {F::Mirtan, "D", "SOON", "SOON"},
      {F::HalvarEdi, "D", "SOON", ""},
      {F::HalvarPolicy, "D", "2026/12/20", "2026/12/20"},
      {F::Sovett, "GD", "", "2026-12-13"},
      {F::Sovett, "GT", "", "12:00:00"},
      {F::Mirtan, "Date", "", "2026-12-13"},
      {F::HalvarApplication, "Date", "", "20261213"},
      {F::HalvarTurnOver, "Time", "", "12:00:00"},
      {F::Sovett, "1st", "A~1\r\nB~2\r\nC", "A~1"},
      {F::Sovett, "2-n", "A~1\r\nB~2\r\nC", "B~2\r\nC"},
      {F::Sovett, "2-n", "A~1", ""},
      {F::Sovett, "All", "A~1\r\nB~2", "A~1\r\nB~2"},
      {F::Sovett, "ALL", "A~1\r\nB~2", "A1\r\nB2"},
      // A code the family does not know gives the header value: its first line.
      {F::Mirtan, "1st", "A\r\nB", "A"},
      {F::Mirtan, "B", "A\r\nB", "A\r\nB"},
      {F::HalvarTurnOver, "B10", "A\r\nB",
       "A\x1E\x1E\x1E"
       "B"},
      {F::HalvarEdi, "B10", "A\r\nB", "A"},
      {F::HalvarEdi, "Line", "A\r\nB", "A B"},
      {F::HalvarApplication, "nil", "Nil", ""},
      {F::HalvarEdi, "nil", "MAWB1", "MAWB1"},
      {F::Mirtan, "nil", "NIL", "NIL"},
      {F::HalvarApplication, "HVANo", "12345", "TI12345"},
      {F::HalvarTurnOver, "HVANo", "12345", "SD12345"},
      {F::HalvarEdi, "HVANo", "12345", "HV12345"},
      {F::Mirtan, "$FIXED", "HEADER", "FIXED"},
      {F::Sovett, "$FIXED", "HEADER", "HEADER"},
      {F::Sovett, "PDF", "", "SO123.PDF"},
  };
  for (const auto& c : cases) {
    // Each row overwrites the same entry, so a failed write must stop the test or the next check
    // would read the value of an earlier row.
    ASSERT_TRUE(WriteEntryFieldIn(work, 11548, c.Value));
    // Rows with an empty value stand for codes that need no header entry, such as the date, the
    // time or the name of the PDF; they pass entry 0.
    const int entry = *c.Value ? 11548 : 0;
    // The header is opened anew after each write. The output path is what turns SO123.xml into
    // SO123.PDF for the PDF code.
    EXPECT_EQ(PartnerElementValue(c.Family, c.Code, entry, WorkFolderHeader(work), "/out/SO123.xml"),
              c.Expected)
        << static_cast<int>(c.Family) << " " << c.Code << " " << c.Value;
  }
}

// Empty values: the loading order and the SOAP requests write the empty
// element, the others leave the element out; text is escaped; the SOAP
// families indent three blanks a level from the envelope's depth.
TEST_F(PartnerElementsTest, EmptyValuesEscapesAndIndents) {
  // Written before the header is opened below. Entry 13122 is not written at all, which makes it
  // the empty case.
  ASSERT_TRUE(WriteEntryFieldIn(work, 13120, "A&B <C>"));
  const WorkFolderHeader header(work);
  const struct {
    F Family;
    std::vector<std::string> Lines;
  } cases[] = {
      {F::Sovett, {"    <Empty/>", "    <Name>A&amp;B &lt;C&gt;</Name>"}},
      {F::Mirtan, {"    <Name>A&amp;B &lt;C&gt;</Name>"}},
      {F::HalvarApplication, {"    <Name>A&amp;B &lt;C&gt;</Name>"}},
      {F::HalvarEdi, {"            <Empty/>", "            <Name>A&amp;B &lt;C&gt;</Name>"}},
      {F::HalvarPolicy, {"            <Name>A&amp;B &lt;C&gt;</Name>"}},
  };
  for (const auto& c : cases) {
    PartnerDocument doc(c.Family, header);
    // Level 1 means four blanks in the plain documents. In the SOAP families it means twelve: nine
    // for the depth of arg0 in the envelope and three for the level.
    doc.Element(1, "Empty", 13122);
    doc.Element(1, "Name", 13120);
    EXPECT_EQ(doc.Lines(), c.Lines) << static_cast<int>(c.Family);
  }
}

TEST_F(PartnerElementsTest, SavedAsUtf8LinesWithoutMark) {
  const std::string file = Folder() + "out.xml";
  // The first line goes in as Big5 and comes out as UTF-8, with a carriage return and line feed
  // after every line, the last one included.
  SavePartnerDocument({"<A>中文</A>"_b5, "<B/>"}, file);
  std::ifstream in(ToFsPath(file), std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "<A>中文</A>\r\n<B/>\r\n");
  // A folder that does not exist: the error names the file.
  try {
    // Saving does not create the folder; it throws, and the message has to carry the path.
    SavePartnerDocument({"<A/>"}, Folder() + "missing/out.xml");
    FAIL() << "saved into a missing folder";
  } catch (const std::runtime_error& failure) {
    EXPECT_NE(std::string(failure.what()).find("missing/out.xml"), std::string::npos) << failure.what();
  }
}

}  // namespace
}  // namespace vyr::test
