// The XML data import through the conversion-table tree: a data file read
// through the dispatcher into header entries and item rows, and the runs a
// data file or a conversion table stops.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/xml/XmlDataImport.h"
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

}  // namespace
}  // namespace vyr
