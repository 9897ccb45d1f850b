/*
 * Runs complete writes and checks everything a caller can observe: the result, the file, the
 * messages shown and the state left in the work tables. Each test fills entries and item rows,
 * stores a template and calls Write of the fixture, which begins, writes and ends a run. Answers
 * to dialogs are queued beforehand, because the questions are asked inside the write. Most tests
 * compare converted lines; where the exact bytes matter, the raw output is compared.
 */
#include "formats/xmlmessage/XmlMessageWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/messages/XNoMapFields.h"
#include "formats/xmlmessage/XmlMessageFixture.h"
#include "formats/xmlmessage/XmlWriterState.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {
namespace {

using namespace literals;

// Shared by the full write and the check report. The line with the leading star and the comment
// block are not written, and the tabs give way to the writer's own indentation. M in the third
// place makes a value mandatory, O lets an empty element be left out.
const std::vector<std::string> kDeclarationTemplate = {
    "* a declaration message with its items",
    "<?xml version=\"1.0\" encoding=\"Big5\"?>",
    "<!-- ::BeginItem::Item",
    "::BeginLoop::Mark::E10005",
    "::DateFormat::yyyy/mm/dd",
    "::MsgSeq::SeqNo",
    "-->",
    "<Message>",
    "\t<Head>",
    "\t\t<DocNo>E10001,A,M</DocNo>",
    "\t\t<Date>E10002,D,M,,,,,,,yyyymmdd</Date>",
    "\t\t<Remark>E10003,A,O</Remark>",
    "\t\t<Seq>MsgSeq</Seq>",
    "\t</Head>",
    "\t<Marks>",
    "\t\t<Mark>E10005,A</Mark>",
    "\t</Marks>",
    "\t<Item No=\"I1,A\">",
    "\t\t<Name>I2,A,M</Name>",
    "\t\t<Qty Unit=\"I3,U\">I3,N,,,,,,,,%.2f</Qty>",
    "\t\t<Date>I4,D,,,,,,,,yyyymmdd</Date>",
    "\t\t<Seq>MsgSeq</Seq>",
    "\t</Item>",
    "</Message>",
};

class XmlMessageWriterTest : public XmlMessageTest {
 protected:
  // Five rows that make two items: the row with an empty mark continues item 1, and the rows
  // marked S and T are passed over. E10003 is left unset so that the optional Remark has nothing
  // to write.
  void DeclarationData() {
    PutEntry(work, 10001, "AB12345");
    PutEntry(work, 10002, "2026/12/01");
    PutEntry(work, 10005, "MK1\r\nMK2\r\nMK3");
    Item("1", "APPLE", "1,234.5 KGS", "2026/11/30");
    Item("", "GREEN");
    Item("S", "SUBTOTAL ROW");
    Item("2", "蘋果汁", "5 PCS", "2026/11/29");
    Item("T", "TOTAL ROW");
  }
};

TEST_F(XmlMessageWriterTest, WritesTheMessageOfATemplateWithLoopsAndItemGroups) {
  DeclarationData();
  const std::string table = Template("DECL.DTX", kDeclarationTemplate);
  ASSERT_TRUE(Write(table));
  // The sequence number runs through the whole message, 1 in the head and 2 and 3 in the items.
  // The quantity "1,234.5 KGS" is split into the unit KGS for the attribute and 1234.50 for the
  // text, after the comma is dropped and %.2f applied.
  const std::vector<std::string> expected = {
      "<?xml version=\"1.0\" encoding=\"Big5\"?>",
      "<Message>",
      "        <Head>",
      "                <DocNo>AB12345</DocNo>",
      "                <Date>20261201</Date>",
      "                <Seq>1</Seq>",
      "        </Head>",
      "        <Marks>",
      "                <Mark>MK1</Mark>",
      "                <Mark>MK2</Mark>",
      "                <Mark>MK3</Mark>",
      "        </Marks>",
      "        <Item No=\"1\">",
      "                <Name>APPLE GREEN</Name>",
      "                <Qty Unit=\"KGS\">1234.50</Qty>",
      "                <Date>20261130</Date>",
      "                <Seq>2</Seq>",
      "        </Item>",
      "        <Item No=\"2\">",
      "                <Name>蘋果汁</Name>",
      "                <Qty Unit=\"PCS\">5.00</Qty>",
      "                <Date>20261129</Date>",
      "                <Seq>3</Seq>",
      "        </Item>",
      "</Message>",
  };
  EXPECT_EQ(OutputLines(), expected);
  EXPECT_TRUE(ui->Messages().empty());
  // The working copy of the items is gone, the items are untouched.
  EXPECT_FALSE(Table("~TempItem", work).Exists());
  // All five rows are still there, so skipping and joining took place on the working copy.
  EXPECT_EQ(Rows(work, "Item").size(), 5u);
}

TEST_F(XmlMessageWriterTest, ChecksReportMissingDataAndNothingIsWritten) {
  PutEntry(work, 10001, "AB12345");
  Item("1", "APPLE");
  Item("", "GREEN");
  // Record numbers count stored rows, not items: the continuation row GREEN is record 2, so this
  // second item is reported as record 3.
  Item("2", "", "7 SETS");  // a mandatory name left empty on record 3
  const std::string table = Template("DECL.DTX", kDeclarationTemplate);
  EXPECT_FALSE(Write(table, "All", true));
  EXPECT_FALSE(LocalFileExists(outFile));
  ASSERT_EQ(ui->Messages().size(), 1u);
  // The report has one section for entries without a value and one for texts that break their
  // limits, each closed by 65 dashes. The missing date E10002 falls in the first, the empty name
  // I2 in the second. The comparison is exact, so the trailing blanks count.
  const std::string expected =
      "下列資料的內容不可為空白，\r\n請填入資料後再重新匯出！\r\n\r\n"
      "     表頭尾 E10002 ([錯誤]缺少正確的日期) \r\n"
      "\r\n" +
      std::string(65, '-') +
      "  \r\n\r\n"
      "下列資料長度不合規定！\r\n\r\n"
      "表身 I2(品名) ([錯誤]字串不可為空白)  / 資料第 3 行\r\n"
      "\r\n" +
      std::string(65, '-') + "  \r\n\r\n匯出的資料有誤，請改正後再匯出。";
  EXPECT_EQ(ui->Texts()[0], expected);
  // Errors leave the user no choice: the dialog is a warning and asks nothing, unlike the report
  // in the next test.
  EXPECT_EQ(ui->Messages()[0].DialogType, mtWarning);
}

// A value that is too long is only a warning. With checks shown the user decides, and the length 6
// turns the document number into "A LONG".
TEST_F(XmlMessageWriterTest, WarningsAreAskedAboutAndYesWritesTheFile) {
  PutEntry(work, 10001, "A LONG DOCUMENT NUMBER");
  const std::string table = Template("CUT.DTX", {"<Message>", "<DocNo>E10001,A,M,,6</DocNo>", "</Message>"});
  ui->Answer(mrNo);
  EXPECT_FALSE(Write(table, "", true));
  EXPECT_FALSE(LocalFileExists(outFile));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("表頭尾 E10001 ([警告]字串長度 > 6，超長部份已被截斷)"), std::string::npos);
  EXPECT_NE(ui->Texts()[0].find("有些警告性的問題，是否還是要匯出資料 ?"), std::string::npos);

  ui->Answer(mrYes);
  EXPECT_TRUE(Write(table, "", true));
  // The template has no XML declaration, yet one is written, so DocNo is the third line.
  EXPECT_EQ(OutputLines()[2], "        <DocNo>A LONG</DocNo>");
  EXPECT_EQ(ui->Texts().back(), "\r\n 執行完畢！   ");
  // Without the checks shown the cut text is written without a word.
  EXPECT_TRUE(Write(table, "", false));
  // The three texts are the two questions and the closing message. The write without checks adds
  // none.
  EXPECT_EQ(ui->Texts().size(), 3u);
}

// Parses each output with a real XML parser, so the test does not depend on how the writer escapes
// a value, only on the value coming back unchanged.
TEST_F(XmlMessageWriterTest, EveryWrittenFileIsWellFormedWhateverTheValuesHold) {
  // "也" ends in the byte "]": only a "]]>" on a character boundary ends CDATA.
  PutEntry(work, 10001, "A]]>B & <C> \"D\" 'E'");
  // In Big5 the last three characters end in the byte of a backslash, which must not be taken for
  // an escape.
  PutEntry(work, 10002, "也]>許功蓋"_b5);
  PutEntry(work, 10003, "<!-- not a comment -->");
  PutEntry(work, 10004, "x]]>y");
  // The letter n is no hex digit, so the escape ends after 01. XML 1.0 does not allow that
  // character, and it comes back as a blank, while the tab is kept.
  PutEntry(work, 10005, "Tab\there\x01now");
  // The CDATA marks are given as prefix and suffix of the reference. The same values are also
  // written without them, so both ways of protecting a value are tested.
  const std::vector<std::string> lines = {
      "<!-- ::FileName::OutName",
      "-->",
      "<Message Ref=\"E10001,A\">",
      "<Desc>E10001,A,,,,,<![CDATA[,]]></Desc>",
      "<Big5>E10002,A,,,,,<![CDATA[,]]></Big5>",
      "<Plain>E10002,A</Plain>",
      "<Note>E10003,A</Note>",
      "<Text>E10001,A</Text>",
      "<Again>E10004,A,,,,,<![CDATA[,]]></Again>",
      "<Ctl>E10005,A</Ctl>",
      "<File>OutName</File>",
      "</Message>",
  };
  for (const bool utf8 : {false, true}) {
    std::vector<std::string> text = lines;
    // The keyword goes in after the first line, which places it inside the comment block.
    if (utf8) text.insert(text.begin() + 1, "::Language::UTF-8");
    // The file name holds markup characters because the File element writes it as a value.
    outFile = Folder() + "R&D <1>.xml";
    ASSERT_TRUE(Write(Template("SAFE.DTX", text), ""));
    pugi::xml_document document;
    // On failure the file itself is printed, since the parser's result alone would not show the
    // faulty place.
    ASSERT_TRUE(ParseOutput(document)) << Output();
    const pugi::xml_node message = document.child("Message");
    EXPECT_STREQ(message.attribute("Ref").value(), "A]]>B & <C> \"D\" 'E'");
    EXPECT_STREQ(message.child_value("Desc"), "A]]>B & <C> \"D\" 'E'");
    EXPECT_STREQ(message.child_value("Big5"), "也]>許功蓋");
    EXPECT_STREQ(message.child_value("Plain"), "也]>許功蓋");
    EXPECT_STREQ(message.child_value("Note"), "<!-- not a comment -->");
    EXPECT_STREQ(message.child_value("Text"), "A]]>B & <C> \"D\" 'E'");
    EXPECT_STREQ(message.child_value("Again"), "x]]>y");
    EXPECT_STREQ(message.child_value("Ctl"), "Tab\there now");
    EXPECT_STREQ(message.child_value("File"), "R&D <1>.xml");
  }
}

TEST_F(XmlMessageWriterTest, Utf8OutputWithByteOrderMark) {
  PutEntry(work, 10001, "蘋果"_b5);
  const std::string table =
      Template("U.DTX", {"<!--", "::Language::utf-8", "::AddBOM::Yes", "-->", "<A>E10001,A</A>"});
  ASSERT_TRUE(Write(table, ""));
  // Compared as bytes, because the mark EF BB BF has to come first and the text is not Big5. The
  // declaration repeats the encoding in the spelling of the template.
  EXPECT_EQ(Output(), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<A>蘋果</A>\r\n");
}

// An empty value without an option leaves an empty element, the same value with O leaves none.
// Group loses its only child that way and is dropped as well.
TEST_F(XmlMessageWriterTest, HeaderOnlyMessagesAndOmittedElements) {
  PutEntry(work, 10001, "DOC1");
  Item("1", "APPLE");
  const std::string table =
      Template("H.DTX", {"<Message>", "<DocNo>E10001,A</DocNo>", "<Name>I2,a</Name>", "<Count>I2,n</Count>",
                         "<Empty>E10009,A</Empty>", "<Skip>E10009,A,O</Skip>", "<Group>",
                         "<Inner>E10008,A,O</Inner>", "</Group>", "</Message>"});
  ASSERT_TRUE(Write(table, ""));
  const std::vector<std::string> expected = {
      "<?xml version=\"1.0\" encoding=\"Big5\"?>",
      "<Message>",
      "        <DocNo>DOC1</DocNo>",
      "        <Name> </Name>",  // a body field outside item groups has no value
      "        <Count>0</Count>",
      "        <Empty/>",
      "</Message>",
  };
  EXPECT_EQ(OutputLines(), expected);
}

// A prefix goes in front of every value read, an empty one included, unless
// the value already begins with it or the type is "?"; a suffix is always
// appended. A mandatory value that is only its prefix is not missing.
TEST_F(XmlMessageWriterTest, PrefixAndSuffixFrameEmptyValuesToo) {
  // The prefix is compared without regard to case, so "usd 12" is not given a second USD.
  PutEntry(work, 10001, "usd 12");
  // Type "?" leaves out the value itself: FOUR gives only the prefix NO., and the empty E10009
  // gives only the suffix KG.
  PutEntry(work, 10002, "FOUR");
  const std::string table = Template(
      "P.DTX", {"<Message>", "<Amount>E10001,A,,,,,USD</Amount>", "<Freight>E10009,A,,,,,USD</Freight>",
                "<Weight>E10009,A,,,,,,KG</Weight>", "<Must>E10009,A,M,,,,USD</Must>",
                "<Optional>E10009,A,O,,,,USD</Optional>", "<Mark>E10009,?,,,,,USD,KG</Mark>",
                "<Marked>E10002,?,,,,,NO.</Marked>", "</Message>"});
  // Checks are on here so that Must shows its prefix is enough to pass as a mandatory value.
  ASSERT_TRUE(Write(table, "", true));
  const std::vector<std::string> expected = {
      "<?xml version=\"1.0\" encoding=\"Big5\"?>",
      "<Message>",
      "        <Amount>usd 12</Amount>",
      "        <Freight>USD</Freight>",
      "        <Weight>KG</Weight>",
      "        <Must>USD</Must>",
      "        <Optional>USD</Optional>",
      "        <Mark>KG</Mark>",
      "        <Marked>NO.</Marked>",
      "</Message>",
  };
  EXPECT_EQ(OutputLines(), expected);
}

TEST_F(XmlMessageWriterTest, TemplateErrorsAndUnmetMinimumsStopTheWriting) {
  // The code $0D in the message becomes a line break, and one Item element is short of the
  // required 2. The type AX is faulty as well.
  const std::string table = Template("ERR.DTX", {"<!--", "::MinNo::Item::2::Items$0Dneeded ", "-->", "<A>",
                                                 "<B>E1,AX</B>", "<Item>I1,A</Item>", "</A>"});
  // Both faults are shown in a single message even with the checks turned off.
  EXPECT_FALSE(Write(table, "", false));
  EXPECT_FALSE(LocalFileExists(outFile));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("\r\nItems\r\nneeded至少要輸入 2 個。"), std::string::npos);
  EXPECT_NE(ui->Texts()[0].find("下列 DTX 的格式錯誤！\r\n請修改 DTX 後再重新匯出！\r\n\r\n     E1,AX\r\n"),
            std::string::npos);
}

// Option C collects the values of an entry and writes one container for each different one, with
// its number in the place of Count.
TEST_F(XmlMessageWriterTest, CountedContainersAndLookupFailures) {
  TableDef def;
  def.Name = "CTYPE";
  def.Field("Code", FieldKind::String, 4).Field("Name", FieldKind::String, 20);
  // An empty name finds the main database that the fixture registered, where the lookup of the
  // template searches too.
  FindDatabase("")->CreateTable(def);
  Table types("CTYPE", Global.DatabasePath);
  types.Open();
  for (const auto& [code, name] : {std::pair{"ABCU", "TWENTY"}, std::pair{"XYZU", "FORTY"}}) {
    types.Append();
    types.FieldByName("Code").SetAsString(code);
    types.FieldByName("Name").SetAsString(name);
    types.Post();
  }
  types.Close();
  // Characters 1 to 4 are compared without regard to case, so ABCU and abcu count as 2 and XYZU as
  // 1. The lookup then turns the codes into TWENTY and FORTY.
  PutEntry(work, 10004, "ABCU1234567\r\nabcu7654321\r\nXYZU0000001");
  const std::vector<std::string> lines = {"<!-- ::Database::CTYPE::Code::Name", "-->", "<Message>",
                                          "<Cntr Type=\"E10004,P,C,1,4,,,,CTYPE\" Qty=\"Count\"/>",
                                          "</Message>"};
  ASSERT_TRUE(Write(Template("CNT.DTX", lines), ""));
  const std::vector<std::string> expected = {"<?xml version=\"1.0\" encoding=\"Big5\"?>", "<Message>",
                                             "        <Cntr Type=\"TWENTY\" Qty=\"2\"/>",
                                             "        <Cntr Type=\"FORTY\" Qty=\"1\"/>", "</Message>"};
  EXPECT_EQ(OutputLines(), expected);

  // A value without its row: only the counting check failed, so no message
  // and no file without the checks shown.
  PutEntry(work, 10004, "QQQU1234567");
  // The file of the first write has to go, or the check below would find it.
  std::filesystem::remove(ToFsPath(outFile));
  EXPECT_FALSE(Write(Template("CNT.DTX", lines), ""));
  EXPECT_FALSE(LocalFileExists(outFile));
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(XmlMessageWriterTest, XNoMapKeysNameTheFieldsOfTheMessageMode) {
  FindDatabase("")->CreateTable(*TableCatalogue().Find("XNoMap2"));
  Table map("XNoMap2", Global.DatabasePath);
  map.Open();
  map.Append();
  // The key X101272 in the template is the mode X101 followed by the number 272, and this row
  // points it to the entry E10001.
  map.FieldByName("Mode").SetAsString("X101");
  map.FieldByName("VYRNo").SetAsInteger(272);
  map.FieldByName("FNo").SetAsString("E10001");
  map.Post();
  map.Close();
  PutEntry(work, 10001, "Made in TURKIYE");
  const std::string table = Template("X101.DTX", {"<A>X101272,A</A>"});
  ASSERT_TRUE(Write(table, "", false, "X101"));
  EXPECT_EQ(Output(), "<?xml version=\"1.0\" encoding=\"Big5\"?>\r\n<A>Made in T\xC3\x9CRKIYE</A>\r\n");
  // Write has ended the run by now, and the shared query on the map table must not outlive it.
  EXPECT_EQ(SharedXNoMapQuery(), nullptr);
  // Without a mode the key is read as a trade-facilitation body field.
  ASSERT_TRUE(Write(table, ""));
  EXPECT_EQ(OutputLines()[1], "<A/>");
}

TEST_F(XmlMessageWriterTest, AMissingFolderIsCreatedWhenTheUserAgrees) {
  PutEntry(work, 10001, "DOC1");
  const std::string table = Template("F.DTX", {"<A>E10001,A</A>"});
  // Two levels are missing, so agreeing has to create both. Refusing makes the write fail.
  outFile = Folder() + "new/sub/out.xml";
  ui->Answer(mrNo);
  EXPECT_FALSE(Write(table, ""));
  ui->Answer(mrYes);
  EXPECT_TRUE(Write(table, ""));
  EXPECT_TRUE(LocalFileExists(outFile));
}

}  // namespace
}  // namespace vyr::test
