// The XML data import through the conversion-table tree: a data file read
// through the dispatcher into header entries and item rows, and the runs a
// data file or a conversion table stops.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/files/Base64.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/xml/XmlDataImport.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

const char kOrderTable[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!--\r\n"
    "::Type::V\r\n"
    "::DateFormat::yyyy-mm-dd\r\n"
    "::FixEntry::E9::FIXED||TWO\r\n"
    "::FixBody::I3::EA\r\n"
    "::BeginBody::Item\r\n"
    "-->\r\n"
    "<Order>\r\n"
    "  <Head no=\"E1,L,,NO.\"/>\r\n"
    "  <Date>E2,D,,,,eee/mm/dd^|yyyy</Date>\r\n"
    "  <Note>E3,L</Note>\r\n"
    "  <Note>E3,L</Note>\r\n"
    "  <Qty>E4,N</Qty>\r\n"
    "  <Unit>E4,u</Unit>\r\n"
    "  <Item>\r\n"
    "    <Name>I2,L</Name>\r\n"
    "    <Code>I1,L</Code>\r\n"
    "  </Item>\r\n"
    "</Order>\r\n";

class XmlDataImportTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::CreateBodyTable(Folder(), "Item", "I", {{5}, {20}, {10}});
    // The reader is taken away again when the test ends.
    hooks.Install(&ImportReaderHooks::ReadXmlTree, {});
    InstallXmlTreeReader();
  }
  bool Import(const std::string& xml, const std::string& dtx, std::string& message) {
    ImportContext context = HeadlessImportContext(Folder());
    dtxFile_ = WriteFile("O.DTX", dtx);
    ImportRequest request{WriteFile("D.XML", xml), dtxFile_, false, "", -1};
    return ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message);
  }
  std::string dtxFile_;
  // The run itself, for its message.
  bool Load(const std::string& xml, const std::string& dtx, std::string& message) {
    ImportContext context = HeadlessImportContext(Folder());
    dtxFile_ = WriteFile("O.DTX", dtx);
    return LoadDTXTree(context, WriteFile("D.XML", xml), dtxFile_, false, message);
  }
  // Each header entry holds its text.
  void ExpectEntries(const std::vector<std::pair<int, std::string>>& entries) {
    for (const auto& [entry, data] : entries) EXPECT_EQ(test::EntryData(Folder(), entry), data) << entry;
  }
  test::ScopedHooks hooks;
};

TEST_F(XmlDataImportTest, ADataFileImportsThroughTheDispatcherIntoHeaderAndItems) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<order><Head no=\"NO.A-1\" /><Date>2024-01-15</Date>"
      "<Note>first &amp; only</Note><Note>second\nline</Note>"
      "<Qty>12 PCS</Qty><Unit>PCS</Unit>"
      "<Item><Name>稅 bolts</Name><Code>1</Code></Item>"
      "<Item><Name><![CDATA[<nuts>]]></Name><Code>2</Code></Item>"
      "</order>\n";
  std::string message;
  ASSERT_TRUE(Import(xml, kOrderTable, message)) << message;
  EXPECT_EQ(test::EntryData(Folder(), 1), "A-1\r\n");  // the exclude text removed
  EXPECT_EQ(test::EntryData(Folder(), 2), "113/01/15\r\n2024\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 3), "first & only\r\nsecond line\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 4), "12PCS\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 9), "FIXED\r\nTWO\r\n");
  // Each closing Item writes its row; the fixed body value goes into the
  // first record of each pass.
  EXPECT_EQ(test::FirstColumns(Folder(), "Item"),
            (std::vector<std::string>{"1|稅 bolts|EA"_b5, "2|<nuts>|EA"}));
}

TEST_F(XmlDataImportTest, AnElementTheTableDoesNotListStopsTheRunAndNamesThePath) {
  std::string message;
  EXPECT_FALSE(Load("<Order><Item><Name>A</Name><Extra>x</Extra></Item></Order>", kOrderTable, message));
  // The last line that passed and the failing one, the table, and the
  // elements open above the one not found.
  EXPECT_EQ(message, "<Extra>x</Extra>\r\n不符合 "_b5 + dtxFile_ +
                         " 定義檔所描述格式！\r\nDTX 位置 \r\nOrder->Item"_b5);
}

TEST_F(XmlDataImportTest, ATableWithABadLineImportsNothing) {
  std::string message;
  const std::string dtx = "<!--\r\n::Type::V\r\n-->\r\n<Order>\r\n<A><B>E1,L</C>\r\n</A>\r\n</Order>\r\n";
  EXPECT_FALSE(Load("<Order><A><B>x</B></A></Order>", dtx, message));
  EXPECT_NE(message.find("DTX 格式第 5 行錯誤！"_b5), std::string::npos) << message;
  EXPECT_EQ(test::EntryData(Folder(), 1), "<none>");
}

TEST_F(XmlDataImportTest, ALoopOpensARowPerElementAndCarriesItsColumns) {
  const std::string dtx =
      "<!--\r\n::Type::V\r\n::BeginLoop::Line::I1\r\n::BeginBody::Item\r\n-->\r\n"
      "<Order><Item><No>I1,L</No><Line><Desc>I2,L</Desc></Line></Item></Order>\r\n";
  const std::string xml =
      "<Order><Item><No>7</No><Line><Desc>a</Desc></Line><Line><Desc>b</Desc></Line></Item>"
      "<Item><No>8</No><Line><Desc>c</Desc></Line></Item></Order>";
  std::string message;
  ASSERT_TRUE(Load(xml, dtx, message)) << message;
  EXPECT_EQ(test::FirstColumns(Folder(), "Item"), (std::vector<std::string>{"7|a|", "7|b|", "8|c|"}));
}

TEST_F(XmlDataImportTest, ReadDataDefineBlocksAndComposedValues) {
  const std::string dtx =
      "<!--\r\n::Type::V\r\n::ReadData::E1::E2::/::3\r\n"
      "::ReadData::E1::E8::\"at \"::0::yyyymmdd::yyyy/mm/dd\r\n"
      "::BeginDefine::Kind\r\nA, E5,L\r\nB, E6,L\r\n::EndDefine::\r\n"
      "::BeginDefine::Rev::R\r\nX, E7,L\r\n::EndDefine::\r\n-->\r\n"
      "<Order>\r\n<Ref>E1,L</Ref>\r\n"
      "<Addr>E3,F,,,,{S}-{C}<S>{S},L</S><C>{C},L</C></Addr>\r\n"
      "<Kind>Kind,Define</Kind><Val>Kind,Data</Val>\r\n"
      "<RVal>Rev,Data</RVal><RKey>Rev,Define</RKey>\r\n</Order>\r\n";
  const std::string xml =
      "<Order><Ref>AB/CDEF||made at 20240115</Ref><Addr><S>Main St</S><C>taipei</C></Addr>"
      "<Kind>B</Kind><Val>picked</Val><RVal>stored</RVal><RKey>X</RKey></Order>";
  std::string message;
  ASSERT_TRUE(Load(xml, dtx, message)) << message;
  EXPECT_EQ(test::EntryData(Folder(), 2), "CDE\r\n");  // after "/", three characters
  EXPECT_EQ(test::EntryData(Folder(), 8), "2024/01/15\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 3), "Main St-taipei\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 5), "<none>");  // the key picked B
  EXPECT_EQ(test::EntryData(Folder(), 6), "picked\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 7), "stored\r\n");  // a reverse block: data first
}

TEST_F(XmlDataImportTest, AConditionSwitchesReadingAndSlotsFollowTheRowsOwnLines) {
  const std::string dtx =
      "<!--\r\n::Type::V\r\n::IF::Order::Type::SALE\r\n::BeginBody::Item\r\n-->\r\n"
      "<Doc><Order>E4,L<Type></Type><No>E1,L</No>"
      "<Item><Name>I2,L</Name><Note>I2,LA2</Note><Extra>I2,LA1</Extra></Item></Order>"
      "<Tail>E3,L</Tail></Doc>\r\n";
  const std::string xml =
      "<Doc><Order>own<Type>BUY</Type><No>1</No></Order>"
      "<Order><Type>SALE</Type><No>2</No><Item><Note>s2</Note><Name>n</Name><Extra>s1</Extra></Item>"
      "</Order><Tail>t</Tail></Doc>";
  std::string message;
  ASSERT_TRUE(Load(xml, dtx, message)) << message;
  EXPECT_EQ(test::EntryData(Folder(), 4), "own\r\n");  // the scope element's own text
  EXPECT_EQ(test::EntryData(Folder(), 1), "2\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 3), "t\r\n");  // read again after the scope
  EXPECT_EQ(test::FirstColumns(Folder(), "Item"), (std::vector<std::string>{"|n|", "|s1|", "|s2|"}));
}

TEST_F(XmlDataImportTest, NumbersWithUnitsAreLaidOutByTheFieldDefinition) {
  {
    Table cb22d("CB22D", Folder());
    cb22d.Open();
    ASSERT_TRUE(cb22d.Locate("FieldNo", {3}));
    cb22d.Edit();
    cb22d.FieldByName("Attribute").SetAsString("R");
    cb22d.FieldByName("UnitLength").SetAsInteger(3);
    cb22d.FieldByName("UnitPosition").SetAsString("R");
    cb22d.FieldByName("DefaultUnit").SetAsString("PCS");
    cb22d.Post();
  }
  const std::string dtx =
      "<!--\r\n::Type::V\r\n::BeginBody::Item\r\n-->\r\n<Doc><Item><Qty>I3,A</Qty></Item></Doc>\r\n";
  std::string message;
  ASSERT_TRUE(Load("<Doc><Item><Qty>12 KGS</Qty><Qty>#5</Qty></Item></Doc>", dtx, message)) << message;
  // The unit in its own three places after the number; a mark just before
  // the number; no unit given: the default one.
  EXPECT_EQ(test::FirstColumns(Folder(), "Item"), (std::vector<std::string>{"||     12KGS", "||     #5PCS"}));
}

TEST_F(XmlDataImportTest, APackingLineWithTheItemsFirstFieldIsMarkedAsANewItem) {
  test::CreateBodyTable(Folder(), "Packing", "P", {{5}, {10}, {10}});
  Global.Roles.PK[0] = "F1";
  Global.Roles.PK[1] = "F2";
  const std::string dtx =
      "<!--\r\n::Type::V\r\n::BeginBody::Box\r\n-->\r\n"
      "<Doc><Box><No>P1,L</No><Marks>P2,A</Marks><Size>P3,A</Size></Box></Doc>\r\n";
  std::string message;
  ASSERT_TRUE(
      Load("<Doc><Box><Marks>A</Marks></Box><Box><No>7</No><Marks>B</Marks></Box>"
           "<Box><Size>10</Size></Box></Doc>",
           dtx, message))
      << message;
  EXPECT_EQ(test::FirstColumns(Folder(), "Packing"), (std::vector<std::string>{"N|A|", "7|B|", "||10"}));
}

TEST_F(XmlDataImportTest, RepeatedEntriesNumbersDatesAndWrappedColumns) {
  const std::string dtx =
      "<!--\r\n::Type::V\r\n::DateFormat::yyyymmdd\r\n::FixEntry::E4::OLD\r\n::FixEntry::E5::OLD\r\n"
      "::BeginBody::Item\r\n-->\r\n<Doc>\r\n<Line>E1,L</Line>\r\n<Line>E1,L</Line>\r\n"
      "<Num>E2,N</Num>\r\n<Again>E2,N</Again>\r\n<Keep>E3,N</Keep>\r\n<Replace>E3,NP</Replace>\r\n"
      "<Day>E4,DA,,,,yyyy/mm/dd</Day>\r\n<Cleared>E5,D</Cleared>\r\n"
      "<Item><Desc>I2,W,10</Desc></Item>\r\n</Doc>\r\n";
  const std::string xml =
      "<Doc><Line>a</Line><Line>b</Line><Num>5</Num><Again>7</Again><Keep>5</Keep><Replace>7</Replace>"
      "<Day>not a date</Day><Cleared>not a date</Cleared><Item><Desc>abcdef ghijkl</Desc></Item></Doc>";
  std::string message;
  ASSERT_TRUE(Load(xml, dtx, message)) << message;
  ExpectEntries({
      {1, "a\r\nb\r\n"},  // two Line nodes, one for each element in turn
      {2, "5\r\n"},       // a number already there stays
      {3, "7\r\n"},       // unless the spec replaces it
      {4, "OLD\r\n"},     // a date that does not parse leaves an added-to entry as it was
      {5, ""},            // while the first write of an entry empties it
  });
  EXPECT_EQ(test::FirstColumns(Folder(), "Item"), (std::vector<std::string>{"|abcdef|", "|ghijkl|"}));

  // A third Line has no node of its own.
  EXPECT_FALSE(Load("<Doc><Line>a</Line><Line>b</Line><Line>c</Line></Doc>", dtx, message));
  EXPECT_NE(message.find("<Line>c</Line>"), std::string::npos) << message;
}

// A format pattern pads, cuts and escapes the value as the program's format
// routine does, for texts and numbers alike.
TEST_F(XmlDataImportTest, FormatPatternsPadCutAndEscapeTheValue) {
  const std::string dtx =
      "<!--\r\n::Type::V\r\n::BeginBody::Item\r\n-->\r\n<Doc>\r\n"
      "<Left>E1,L,,,,[%-6s]</Left>\r\n<Right>E2,A,,,,[%6s]</Right>\r\n<Cut>E3,L,,,,%.3s, cut</Cut>\r\n"
      "<Rate>E4,N,,,,%s%% off</Rate>\r\n<Odd>E5,L,,,,%d and %s</Odd>\r\n"
      "<Item><Desc>I2,W,20,,,%-8s|</Desc></Item>\r\n</Doc>\r\n";
  const std::string xml =
      "<Doc><Left>ab</Left><Right>ab</Right><Cut>abcdef</Cut><Rate>15</Rate><Odd>x</Odd>"
      "<Item><Desc>bolt</Desc></Item></Doc>";
  std::string message;
  ASSERT_TRUE(Load(xml, dtx, message)) << message;
  ExpectEntries({
      {1, "[ab    ]\r\n"},
      {2, "[    ab]\r\n"},
      {3, "abc, cut\r\n"},  // commas after the fifth belong to the format
      {4, "15% off\r\n"},
      {5, "%d and x\r\n"},  // a place that takes no text is left as written
  });
  EXPECT_EQ(test::FirstColumns(Folder(), "Item"), (std::vector<std::string>{"|bolt    ||"}));
}

// A table that names no date pattern reads dates by that of the table read
// before it.
TEST_F(XmlDataImportTest, ATableWithoutADatePatternReadsByTheTableBefore) {
  const std::string plain =
      "<!--\r\n::Type::V\r\n-->\r\n<Doc>\r\n<Day>E4,D,,,,yyyy/mm/dd</Day>\r\n</Doc>\r\n";
  const std::string dated =
      "<!--\r\n::Type::V\r\n::DateFormat::yyyy.dd.mm\r\n-->\r\n<Doc>\r\n<Day>E5,D,,,,yyyy/mm/dd</Day>\r\n</"
      "Doc>\r\n";
  const std::string xml = "<Doc><Day>2024.15.01</Day></Doc>";
  std::string message;
  ASSERT_TRUE(Load(xml, plain, message)) << message;
  EXPECT_EQ(test::EntryData(Folder(), 4), "");
  ASSERT_TRUE(Load(xml, dated, message)) << message;
  EXPECT_EQ(test::EntryData(Folder(), 5), "2024/01/15\r\n");
  ASSERT_TRUE(Load(xml, plain, message)) << message;
  EXPECT_EQ(test::EntryData(Folder(), 4), "2024/01/15\r\n");
}

TEST_F(XmlDataImportTest, AUtf16DataFileReadsAsItsText) {
  const std::string dtx = "<!--\r\n::Type::V\r\n::Language::UTF-16\r\n-->\r\n<Doc><A>E1,L</A></Doc>\r\n";
  std::u16string wide = u"\uFEFF<Doc><A>\u7A05 one</A></Doc>";
  std::string bytes;
  for (char16_t c : wide) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  std::string message;
  ASSERT_TRUE(Load(bytes, dtx, message)) << message;
  EXPECT_EQ(test::EntryData(Folder(), 1), "稅 one\r\n"_b5);
}

// The walk cuts the file into lines at line breaks and after every ">": a
// comment over several lines, tabs, entities, a text over lines, CDATA over
// lines and a Big5 character whose trail byte is "|" before a line break.
TEST_F(XmlDataImportTest, TheWalkReadsTextsOverLinesAsWritten) {
  const std::string dtx =
      "<!--\r\n::Type::V\r\n-->\r\n<Doc><A>E1,L</A><B>E2,L</B><C>E3,W,40</C><D>E4,L</D></Doc>\r\n";
  const std::string xml =
      "<Doc>\r\n<!-- a note\r\n<A>skipped</A> -->\r\n<A>\tx\ty &amp; z</A>\r\n<B>\xCA\x7C</B>\r\n"
      "<C>first\r\nsecond\xCA\x7C\r\n</C><D><![CDATA[a<b\r\nc]]></D>\r\n</Doc>\r\n";
  std::string message;
  ASSERT_TRUE(Load(xml, dtx, message)) << message;
  ExpectEntries({
      {1, "xy & z\r\n"},                   // the comment's element skipped, tabs dropped
      {2, "\xCA\x7C\r\n"},                 // the trail byte is no line break
      {3, "first\r\nsecond\xCA\x7C\r\n"},  // a line break inside the text
      {4, "a<b c\r\n"},                    // CDATA over two lines
  });
}

class XmlAttachmentTest : public XmlDataImportTest {
 protected:
  // A data file carrying a zip of one file as Base64 under the given name.
  std::string DataWithAttachment(const std::string& name) {
    const std::string zipPath = Folder() + "/made.zip";
    int error = 0;
    zip_t* zip = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    static const std::string kContent = "attached";
    zip_file_add(zip, "inner.txt", zip_source_buffer(zip, kContent.data(), kContent.size(), 0), 0);
    zip_close(zip);
    std::string bytes;
    ReadWholeFile(zipPath, bytes);
    std::filesystem::remove(zipPath);
    std::string base64 = EncodeBase64(bytes);
    base64.insert(8, "\n");  // a line break inside the text
    return "<Doc><Att><Kind>ZIP</Kind><Name>" + name + "</Name><Body>" + base64 + "</Body></Att></Doc>";
  }
  const std::string dtx_ =
      "<!--\r\n::Type::V\r\n::3B18::Att::Kind::Name::Body::ZIP\r\n-->\r\n"
      "<Doc><Att><Kind></Kind><Name></Name><Body></Body></Att></Doc>\r\n";
};

TEST_F(XmlAttachmentTest, TheAttachmentIsUnpackedBesideTheDataFile) {
  std::string message;
  ASSERT_TRUE(Load(DataWithAttachment("a.zip"), dtx_, message)) << message;
  std::string content;
  ASSERT_TRUE(ReadWholeFile(Folder() + "/inner.txt", content));
  EXPECT_EQ(content, "attached");
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/a.zip"));
  // A second run asks before it replaces the file; No keeps it.
  WriteFile("inner.txt", "mine");
  ui->Answer(mrNo);
  ASSERT_TRUE(Load(DataWithAttachment("a.zip"), dtx_, message)) << message;
  ReadWholeFile(Folder() + "/inner.txt", content);
  EXPECT_EQ(content, "mine");
}

TEST_F(XmlAttachmentTest, AnUnpackedFileThatCannotBeCopiedIsNamed) {
  // A folder of the file's name stands where the file would go.
  std::filesystem::create_directories(Folder() + "/inner.txt/held");
  ui->Answer(mrYes);  // replace it
  std::string message;
  EXPECT_FALSE(Load(DataWithAttachment("a.zip"), dtx_, message));
  // The attachment's own box, then the run's line failure.
  ASSERT_FALSE(ui->Texts().empty());
  const std::string shown = ui->Texts().back();
  EXPECT_NE(shown.find("附加檔案無法拷貝到 ["), std::string::npos) << shown;
  EXPECT_NE(shown.find("inner.txt: "), std::string::npos) << shown;
  EXPECT_EQ(message.find("附加檔案無法拷貝到 ["_b5), std::string::npos) << message;
}

TEST_F(XmlAttachmentTest, ANameWithAFolderOrNoNameIsRefused) {
  for (const std::string name : {"../x", "/tmp/abs.zip", "sub\\x.zip", "C:x.zip", ""}) {
    std::string message;
    EXPECT_FALSE(Load(DataWithAttachment(name), dtx_, message)) << name;
    const std::string expected = name.empty() ? "找不到附加檔的檔名無法匯出！" : "不可含有資料夾";
    ASSERT_FALSE(ui->Texts().empty());
    EXPECT_NE(ui->Texts().back().find(expected), std::string::npos) << ui->Texts().back();
  }
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/inner.txt"));
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/../x"));
}

}  // namespace
}  // namespace vyr
