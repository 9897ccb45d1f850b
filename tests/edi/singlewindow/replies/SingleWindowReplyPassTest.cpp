#include "edi/singlewindow/replies/SingleWindowReplyPass.h"

#include <gtest/gtest.h>

#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/replies/TradeReplyFixture.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

class ReplyNamespaceTest : public ProgramTest {};

TEST_F(ReplyNamespaceTest, KindFromTheFirstFiveLines) {
  const struct {
    const char* Text;
    const char* Kind;
  } cases[] = {
      {"<?xml?>\n<NX302Msg xmlns=\"urn:TW:NX302_AX:v1\">", "302AX"},
      {"<NX302Msg xmlns=\"urn:TW:NX302_DN\">", "302DN"},
      {"<NX302Msg xmlns=\"urn:TW:NX302\">", "NX302"},
      {"a\nb\nc\nd\n<x xmlns=\"urn:TW:NX903\">", "NX903"},
      // A namespace first named in the sixth line leaves the file alone.
      {"a\nb\nc\nd\ne\n<x xmlns=\"urn:TW:NX903\">", ""},
      // The names are matched with their letter case.
      {"<x xmlns=\"urn:tw:nx102\">", ""},
      {"<X102Msg>", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClassifyReplyByNamespace(WriteFile("r.xml", c.Text)), c.Kind) << c.Text;
  EXPECT_EQ(ClassifyReplyByNamespace(Folder() + "missing.xml"), "");
}

// A single-window certificate reply as the plug-in leaves it.
const char* const kPlugInCertificate =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<NX102Msg xmlns=\"urn:gov:TW:NX102:1\"><Status><NameCode>Y</NameCode></Status>"
    "<Declaration><IssueDateTime>2024-01-31T10:11:12</IssueDateTime>"
    "<GoodsShipment><AdditionalDocument><ID>CERT-9</ID></AdditionalDocument></GoodsShipment>"
    "<PreviousDocument><tw_FunctionalReferenceID>MSGSW</tw_FunctionalReferenceID></PreviousDocument>"
    "</Declaration></NX102Msg>\n";

class SingleWindowReplyPassTest : public TradeReplyTest {
 protected:
  void SetUp() override {
    TradeReplyTest::SetUp();
    if (IsSkipped()) return;
    for (const char* table : {"DX1021st", "EDIBase", "FileMgr"})
      db->CreateTable(*TableCatalogue().Find(table));
    clock->Set(EncodeDate(2024, 3, 5) + EncodeTime(9, 8, 7, 0));
    Global.PlugInRecvTargetPath = Folder() + "recv/";
    Global.XMLEDIInputPath = Folder() + "in/";
    std::filesystem::create_directories(FolderPath() / "recv");
    std::filesystem::create_directories(FolderPath() / "in");
    hooks.Install(&ETradeTransportHooks::ReadVANAccounts, [](const std::string& van, const std::string&) {
      return std::vector<VanAccountLine>(van == "1" ? 1 : 0);
    });
  }
  std::string Received(const std::string& name, const std::string& text) {
    return WriteFile("recv/" + name, text);
  }
  bool InFolder(const std::string& folder, const std::string& name) {
    return std::filesystem::exists(FolderPath() / folder / name);
  }
  ScopedHooks hooks;
};

// Every kind of the receive folder is read by its reader and filed in the
// dated archive; a file the parser refuses is named, stays and is read by
// the next fetch once it is whole, and the files after it are read; other
// files stay.
TEST_P(SingleWindowReplyPassTest, EveryKindIsReadAndFiledByDate) {
  CertificateRows();
  Received("A_broken.xml", "<?xml version=\"1.0\"?>\n<NX902Msg xmlns=\"urn:TW:NX902\"><Declaration>");
  Received("NX102_20240131T023015Z.xml", kPlugInCertificate);
  Received("r.xml", "<?xml version=\"1.0\"?>\n" + Certificate("MSGX", "Y", "", "C-1"));
  Received("note.txt", "nothing");
  Received("policy.pdf", "<X102Msg>");
  const ReplyFetchResult result = FetchSingleWindowReplies(true);
  EXPECT_EQ(result.Read, 2);
  EXPECT_TRUE(InFolder("in/2024/01", "NX102_20240131T023015Z.xml"));
  EXPECT_TRUE(InFolder("in", "r.xml"));
  EXPECT_FALSE(InFolder("recv", "r.xml"));
  EXPECT_EQ(Rows("Select `MsgID`, `XMLFileName` From `DX1021st`"),
            (std::vector<std::string>{"MSGSW|NX102_20240131T023015Z.xml"}));
  EXPECT_EQ(Rows("Select `MsgID`, `XMLFilePath`, `XMLFileName` From `X102Base`"),
            (std::vector<std::string>{"MSGX|" + Big5ToUtf8(Folder()) + "in/|r.xml"}));
  EXPECT_EQ(result.Failed, std::vector<std::string>{"A_broken.xml"});
  EXPECT_TRUE(InFolder("recv", "A_broken.xml"));
  EXPECT_TRUE(InFolder("recv", "note.txt"));
  EXPECT_TRUE(InFolder("recv", "policy.pdf"));
  const std::vector<std::string> texts = ui->Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rfind("讀取 [A_broken.xml] 沒有成功 !\r\n", 0), 0u) << texts[0];
  EXPECT_EQ(texts[1], "共讀了 2 個回覆訊息。");
  Received("A_broken.xml", "<?xml version=\"1.0\"?>\n" + Certificate("MSGY", "Y", "", "C-2"));
  EXPECT_EQ(FetchSingleWindowReplies(true).Read, 1);
  EXPECT_FALSE(InFolder("recv", "A_broken.xml"));
  EXPECT_EQ(Rows("Select `MsgID` From `X102Base` Order By `MsgID`"),
            (std::vector<std::string>{"MSGX", "MSGY"}));
}

// The VAN is asked for replies, into the receive folder, only when the
// trade-facilitation replies come through it; what it leaves is read.
TEST_P(SingleWindowReplyPassTest, VanReceivesOnlyWhenItCarriesTheTradeReplies) {
  CertificateRows();
  int receives = 0;
  hooks.Install(&ReplyReceiveHooks::Receive,
                [&](const std::string& source, const VanAccountLine&, const std::string& folder) {
                  ++receives;
                  EXPECT_EQ(source, "1");
                  EXPECT_EQ(folder, Folder() + "recv/");
                  WriteFile("recv/BX0001", Certificate("M1", "Y", "", "C-1"));
                  return 0;
                });
  Settings("eTradeVANID=1\r\neTradeTVByVYR=YES\r\n");
  EXPECT_EQ(FetchSingleWindowReplies(false).Read, 0);
  EXPECT_EQ(receives, 0);
  Settings("eTradeVANID=1\r\neTradeTVByVYR=YES\r\nXMLEDIeTradeSite=2\r\n");
  const ReplyFetchResult result = FetchSingleWindowReplies(false);
  EXPECT_EQ(receives, 1);
  EXPECT_EQ(result.LastReceiveCode, 0);
  EXPECT_EQ(result.Read, 1);
  EXPECT_EQ(Rows("Select `XMLFileName` From `X102Base`"),
            std::vector<std::string>{"BX0001_20240305090807_001.XML"});
  EXPECT_TRUE(ui->Messages().empty());
}

// Permit replies come into the receive folder only through the VAN: while it
// carries the trade-facilitation replies they move on to the eTrade reply
// folder, where the trade reply window reads them, with a message naming the
// new place; otherwise they are left alone. Neither counts as read.
TEST_P(SingleWindowReplyPassTest, PermitRepliesMoveOnToTheETradeReplyFolder) {
  AppRows("X202", "X202Msg", {{"MsgID", "MsgID"}, {"ProcessingNo", "PNo"}, {"ResultCode", "Code"}});
  const std::string permit =
      "<?xml version=\"1.0\"?>\n<X202Msg>\n<MsgID>W1</MsgID>\n<PNo>P</PNo>\n<Code>0</Code>\n</X202Msg>\n";
  Received("p.xml", permit);
  Settings("eTradeVANID=2\r\n");
  EXPECT_EQ(FetchSingleWindowReplies(false).Read, 0);
  EXPECT_TRUE(InFolder("recv", "p.xml"));
  EXPECT_TRUE(ui->Messages().empty());

  Settings("eTradeVANID=2\r\nXMLEDIeTradeSite=2\r\n");
  const struct {
    bool FolderThere;
    const char* Text;
  } cases[] = {
      {false, "找到一筆貿易便捷化回應訊息 X202\r\n{recv}p.xml"},
      {true,
       "找到一筆貿易便捷化回應訊息 X202\r\n{recv}p.xml\r\n已移動至下列位置\r\n{ask}p.xml\r\n"
       "請啟動 VYREDI2 將其讀入。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FolderThere);
    if (c.FolderThere)
      std::filesystem::create_directories(FolderPath() / "ask");
    else
      std::filesystem::remove_all(FolderPath() / "ask");
    const std::size_t before = ui->Texts().size();
    EXPECT_EQ(FetchSingleWindowReplies(false).Read, 0);
    EXPECT_EQ(InFolder("recv", "p.xml"), !c.FolderThere);
    EXPECT_EQ(InFolder("ask", "p.xml"), c.FolderThere);
    std::string text = c.Text;
    for (const auto& [mark, folder] : {std::pair{std::string("{recv}"), Folder() + "recv/"},
                                       std::pair{std::string("{ask}"), Folder() + "ask/"}})
      if (const std::size_t at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), Big5ToUtf8(folder));
    ASSERT_EQ(ui->Texts().size(), before + 1);
    EXPECT_EQ(ui->Texts()[before], text);
  }
  EXPECT_TRUE(Rows("Select `MsgID` From `X202Base`").empty());
}

// An account the plug-in cannot receive for is reported, and what waits is
// read all the same; without a receive folder nothing is read.
TEST_P(SingleWindowReplyPassTest, FailedAccountAndMissingFolder) {
  Received("NX102_20240131T023015Z.xml", kPlugInCertificate);
  const ReplyFetchResult result = ReceiveAndReadSingleWindowReplies({"NOSUCH"}, true);
  EXPECT_EQ(result.Read, 1);
  const std::vector<std::string> texts = ui->Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtWarning);
  EXPECT_EQ(texts[1], "共讀了 1 個回覆訊息。");

  Global.PlugInRecvTargetPath.clear();
  EXPECT_EQ(Big5ToUtf8(FetchSingleWindowReplies(false).ClosingMessage),
            "尚未設定在 PlugIn 內的回訊資料夾 !\r\n可能 PlugIn 資料夾不存在或沒有設定!");
  Global.PlugInRecvTargetPath = Folder() + "gone/";
  EXPECT_EQ(Big5ToUtf8(FetchSingleWindowReplies(false).ClosingMessage),
            "[" + Big5ToUtf8(Folder()) + "gone/]\r\n找不到上面這個回訊資料夾 !");
}

// The master form's FI58 asks for the write-back by a field number of 100 or
// more, whatever its own switch says.
TEST_P(SingleWindowReplyPassTest, WriteBackFollowsTheMasterFormsFieldNumber) {
  Global.WorkMainPath = Folder() + "main/";
  std::filesystem::create_directories(FolderPath() / "main");
  TableDef cb2f0{"CB2F0", {}, {}};
  cb2f0.Field("Code", FieldKind::String, 10)
      .Field("FieldNo", FieldKind::Integer)
      .Field("DoIt", FieldKind::Boolean);
  FindDatabase(Global.WorkMainPath)->CreateTable(cb2f0);
  OpenDataFileD1(Folder());
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 15700, "MSGSW"));
  Exec(
      "Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`, `DBDFilePath`, `DBDFileName`) Values ('MSGSW', "
      "'Y', "
      "'N101', '" +
      Folder() + "files/', 'D1')");
  const struct {
    int FieldNo;
    bool DoIt;
    const char* Written;
  } cases[] = {{99, true, ""}, {100, false, "CERT-9"}};
  for (const auto& c : cases) {
    Table fi58("CB2F0", Global.WorkMainPath);
    fi58.Open();
    fi58.EmptyTable();
    fi58.Append();
    fi58.FieldByName("Code").SetAsString("FI58");
    fi58.FieldByName("FieldNo").SetAsInteger(c.FieldNo);
    fi58.FieldByName("DoIt").SetAsBoolean(c.DoIt);
    fi58.Post();
    fi58.Close();
    Received("NX102_20240131T023015Z.xml", kPlugInCertificate);
    EXPECT_EQ(FetchSingleWindowReplies(false).Read, 1);
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15728), c.Written) << c.FieldNo;
  }
}

// A reply its reader refuses stays and is named, also on the window's first
// fetch, which shows no closing summary.
TEST_P(SingleWindowReplyPassTest, RefusedReplyIsNamedWithoutASender) {
  Received("NX102.xml",
           "<?xml version=\"1.0\"?>\n<NX102Msg xmlns=\"urn:gov:TW:NX102:1\"><Status/></NX102Msg>\n");
  EXPECT_EQ(FetchSingleWindowReplies(false).Read, 0);
  EXPECT_TRUE(InFolder("recv", "NX102.xml"));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0].rfind("讀取 [NX102.xml] 沒有成功 !", 0), 0u) << ui->Texts()[0];
}

INSTANTIATE_TEST_SUITE_P(Engines, SingleWindowReplyPassTest, ::testing::Values("SQLite", "MariaDB"),
                         EngineName);

}  // namespace
}  // namespace vyr::test
