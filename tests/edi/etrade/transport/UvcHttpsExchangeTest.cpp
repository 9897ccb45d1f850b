/*
 * Runs the UVC exchange against a TLS server on the loopback address and checks what reaches the
 * server, what comes back to the caller and what happens to the files on disk. A test sets the
 * body the server is to answer with, calls a send or receive function, then reads the outcome, the
 * last recorded request and the folders. Sending covers envelope building, gzip packing, log-in,
 * answer codes and the move into Backup/; receiving covers unpacking and splitting into reply
 * files. The later tests watch the progress texts passed through a TransferStop and the route from
 * the transport layer's hook into this exchange.
 */
#include "edi/etrade/transport/UvcHttpsExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "platform/net/Gzip.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"
#include "support/TlsLoopbackServer.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

// The length counts bytes, not characters, so gzip data, Big5 text and an empty body all travel
// whole.
std::string HttpAnswer(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The VAN as a TLS server on the loopback address: it answers every post
// with the next canned body.
class UvcHttpsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    // Only "out" is made here; tests that need "ask" make it themselves, because one of them
    // checks that it is not created.
    fs::create_directories(FolderPath() / "out");
    // The server wants the folder without its last character, the separator that Folder() ends
    // with.
    server = std::make_unique<TlsLoopbackServer>(Folder().substr(0, Folder().size() - 1),
                                                 [this](const std::string& request, std::string& reply) {
                                                   std::string body;
                                                   // No reply is written until the request holds its
                                                   // whole body, since one post may arrive in several
                                                   // pieces.
                                                   if (!CompleteHttpBody(request, body)) return false;
                                                   // The member is read at the time of the reply, so a
                                                   // test can change it between two posts without
                                                   // restarting the server.
                                                   reply = HttpAnswer(answer);
                                                   return true;
                                                 });
    // This must follow the creation of the server, whose CaFile() goes into the ini.
    TrustTestCa(true);
    // The host carries the server's own port, known only once the server runs; the 6600 in the
    // port field is not where the posts arrive.
    account = {"vyruser", "pa55", "SENDER1", "RECV1", "127.0.0.1:" + std::to_string(server->Port()),
               "6600",    "UVC"};
  }
  void TrustTestCa(bool trust) {
    WriteFile("VYR.INI", "[System]\r\nUVCCAFile=" + (trust ? server->CaFile() : std::string()) + "\r\n");
  }
  // The body of the last request, unpacked.
  std::string LastEnvelope() {
    // At least one request must have reached the server, as back() needs an element. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::string body;
    EXPECT_TRUE(CompleteHttpBody(server->Requests().back(), body));
    std::string envelope;
    EXPECT_TRUE(GunzipBytes(body, envelope));
    return envelope;
  }

  std::unique_ptr<TlsLoopbackServer> server;
  // The default counts as a successful send, so tests that don't care about the answer leave it
  // alone.
  std::string answer = "<html>Successed</html>";
  VanAccountLine account;
};

TEST_F(UvcHttpsTest, EnvelopeCarriesTheMessageIdAndThePayload) {
  // The identifier has an attribute around it and a trailing blank within it: "ab12 " must come
  // out trimmed and in upper case as AB12, and is then repeated behind the prefixes CPAID, CID and
  // RefID.
  const std::string xml =
      "<?xml version=\"1.0\"?>\r\n<Doc><messageIdentifier kind=\"a\">ab12 </messageIdentifier>\r\n</Doc>\r\n";
  // Header values are escaped, so S<1 becomes S&lt;1, while the payload stays as it is inside its
  // CDATA section.
  EXPECT_EQ(BuildEnvelopeText("S<1", "R1", "A101", "X101", xml, "20261213120000000"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
            "<UEC>\r\n"
            "  <MESSAGE>\r\n"
            "    <HEAD>\r\n"
            "      <SENDER_ID>S&lt;1</SENDER_ID>\r\n"
            "      <SQUAL>VL</SQUAL>\r\n"
            "      <PARTY>\r\n"
            "        <RECVER_ID>R1</RECVER_ID>\r\n"
            "        <RQUAL>VL</RQUAL>\r\n"
            "      </PARTY>\r\n"
            "      <CPAID>CPAIDAB12</CPAID>\r\n"
            "      <SERVICE>A101</SERVICE>\r\n"
            "      <ACTION>X101</ACTION>\r\n"
            "      <CONVERSATIONID>CIDAB12</CONVERSATIONID>\r\n"
            "      <MSGID>AB12</MSGID>\r\n"
            "      <REFID>RefIDAB12</REFID>\r\n"
            "      <MSG_REF_NO>20261213120000000</MSG_REF_NO>\r\n"
            "    </HEAD>\r\n"
            "    <BODY>\r\n"
            "      <PAYLOAD>\r\n"
            "<![CDATA[<?xml version=\"1.0\"?>\r\n"
            "<Doc><messageIdentifier kind=\"a\">ab12 </messageIdentifier>\r\n"
            "</Doc>\r\n"
            "]]>\r\n"
            "      </PAYLOAD>\r\n"
            "    </BODY>\r\n"
            "  </MESSAGE>\r\n"
            "</UEC>\r\n");
  // Without a payload there is no identifier to read, so MsgID plus the time stamp takes its
  // place. The empty section is indented, unlike a filled one, which starts at the margin.
  const std::string bare = BuildEnvelopeText("S", "R", "A", "X", "", "20261213120000000");
  EXPECT_NE(bare.find("<CPAID>CPAIDMsgID20261213120000000</CPAID>"), std::string::npos);
  EXPECT_NE(bare.find("\r\n        <![CDATA[]]>\r\n"), std::string::npos);
}

// A payload holding "]]>" keeps the envelope whole: the sections read back
// one after the other give the payload unchanged.
TEST_F(UvcHttpsTest, APayloadHoldingTheSectionEndStaysWhole) {
  // The section end occurs three times: after "a", after "b]" where an extra bracket runs into it,
  // and alone inside an element.
  const std::string xml = "<Doc><Note>a]]>b]]]>c</Note>\r\n<End>]]></End>\r\n";
  const std::string envelope = BuildEnvelopeText("S", "R", "A", "X", xml, "20261213120000000");
  // The 11 skips the tag's nine characters and its line break.
  const std::size_t from = envelope.find("<PAYLOAD>\r\n") + 11;
  const std::string payload = envelope.substr(from, envelope.find("\r\n      </PAYLOAD>") - from);
  std::string read;
  std::size_t at = 0;
  while ((at = payload.find("<![CDATA[", at)) != std::string::npos) {
    // The 9 is the length of the section opening and the 3 below that of its end. Searching on
    // from the end keeps the sections in order.
    const std::size_t end = payload.find("]]>", at + 9);
    // This must stop the test: with end at npos, end + 3 would wrap round to 2 and the loop would
    // find the same sections again.
    ASSERT_NE(end, std::string::npos);
    read += payload.substr(at + 9, end - at - 9);
    at = end + 3;
    // Only line breaks lie between sections.
    const std::size_t next = payload.find("<![CDATA[", at);
    // After the last section there is no next one, so the rest of the payload up to its end is
    // checked too.
    EXPECT_EQ(payload.substr(at, next == std::string::npos ? std::string::npos : next - at)
                  .find_first_not_of("\r\n"),
              std::string::npos);
  }
  EXPECT_EQ(read, xml);
}

// Every post goes out gzip-packed with the account as basic authentication;
// the VAN's answer decides, and the file moves into Backup/ either way.
TEST_F(UvcHttpsTest, SendAnswersOverTls) {
  struct Case {
    const char* answer;
    int code;
    const char* message;
  } const cases[] = {
      {"<p>Send Successed</p>", 0, ""},
      {"IPC=530 login", 10, "IPC=530 login (請檢查帳號及密碼是否正確 !)"},
      {"", 10, "HTTP 200"},
  };
  for (const Case& c : cases) {
    answer = c.answer;
    // The file is written anew each round because the send before moved it away. From the second
    // round on Backup/ already holds that name, so the vanished source is what shows the move.
    const std::string file =
        WriteFile("out/X101.xml", "<Doc>\r\n<MessageIdentifier>m1</MessageIdentifier>\r\n</Doc>");
    const UvcOutcome outcome = SendXMLFile("A101", "X101", file, account);
    EXPECT_EQ(outcome.Code, c.code) << c.answer;
    // Outcomes carry Big5 text, while the literals here are UTF-8.
    EXPECT_EQ(outcome.Message, Utf8ToBig5(c.message)) << c.answer;
    EXPECT_FALSE(fs::exists(FolderPath() / "out/X101.xml"));
    EXPECT_TRUE(fs::exists(FolderPath() / "out/Backup/X101.xml")) << c.answer;
    const std::string request = server->Requests().back();
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(request.rfind("POST /servlet/com.universalec.ice.platform.http.FourPLSend ", 0), 0u);
    // Basic authentication is the login and password joined by a colon, in Base64, so this literal
    // must change along with the account in SetUp.
    EXPECT_NE(request.find("Authorization: Basic dnlydXNlcjpwYTU1\r\n"), std::string::npos);
    EXPECT_NE(request.find("Content-Encoding: gzip\r\n"), std::string::npos);
    const std::string envelope = LastEnvelope();
    // The element is spelt with a capital M here and a small one in the envelope test; both are
    // found.
    EXPECT_NE(envelope.find("<MSGID>M1</MSGID>"), std::string::npos);
    // The file ends without a line break, and one is added before the section closes.
    EXPECT_NE(envelope.find("<![CDATA[<Doc>\r\n<MessageIdentifier>m1</MessageIdentifier>\r\n</Doc>\r\n]]>"),
              std::string::npos);
  }
}

TEST_F(UvcHttpsTest, UntrustedCertificateAndMissingPiecesFail) {
  TrustTestCa(false);
  const std::string file = WriteFile("X101.xml", "<Doc/>");
  EXPECT_EQ(SendXMLFile("A101", "X101", file, account).Code, 10);
  // The handshake fails before any HTTP text is sent, so the server has recorded either nothing or
  // an empty request.
  EXPECT_TRUE(server->Requests().empty() || server->Requests().back().empty());
  EXPECT_TRUE(fs::exists(FolderPath() / "Backup/X101.xml"));
  EXPECT_EQ(ReceiveUvcReplies(account, Folder()).Code, 10);

  // A file that is not there gives 6, apart from the 10 of a failed exchange.
  EXPECT_EQ(SendXMLFile("A101", "X101", Folder() + "none.xml", account).Code, 6);
  const std::string kept = WriteFile("X401.xml", "<Doc/>");
  const UvcOutcome noAccount = SendXMLFile("A101", "X401", kept, {"", "", "", "", "host", "", ""});
  EXPECT_EQ(noAccount.Code, 10);
  EXPECT_EQ(noAccount.Message, Utf8ToBig5("沒有設定帳號/密碼 !"));
  // The missing log-in is noticed before any transfer is tried, so the file stays where it is
  // instead of moving into Backup/.
  EXPECT_TRUE(fs::exists(kept));
}

// A connection that cannot be made is explained when sending, and the
// socket error's own text is the second line either way.
TEST_F(UvcHttpsTest, AConnectionThatCannotBeMadeIsExplained) {
  VanAccountLine closed = account;
  // Port 1 is taken to have no listener, so the connection is refused at once rather than timing
  // out.
  closed.Host = "127.0.0.1:1";
  const UvcOutcome refused = SendXMLFile("A101", "X101", WriteFile("out/X101.xml", "<Doc/>"), closed);
  EXPECT_EQ(refused.Code, 10);
  EXPECT_EQ(Big5ToUtf8(refused.Message), "Socket error #10061 (可能是連線主機不存在 !)");
  EXPECT_EQ(refused.Detail, "(10061) Connection refused");
  const UvcOutcome fetch = ReceiveUvcReplies(closed, Folder());
  // Receiving keeps the transport's own wording in the message, without the hint a send adds; only
  // the detail is the same.
  EXPECT_NE(fetch.Message.find("connect"), std::string::npos) << fetch.Message;
  EXPECT_EQ(fetch.Detail, "(10061) Connection refused");

  // The same time-out text appears twice, differing only in Sending: the hint is added for a send
  // alone. The certificate error has no socket number, so it passes unchanged and its detail stays
  // empty.
  const struct {
    const char* Error;
    bool Sending;
    const char* Message;
    const char* Detail;
  } cases[] = {
      {"Connection timed out after 5001 milliseconds", true,
       "Socket error #10060 (連線建立失敗，因為連線的主機無法回應 !)", "(10060) Connection timed out"},
      {"Connection timed out after 5001 milliseconds", false, "Connection timed out after 5001 milliseconds",
       "(10060) Connection timed out"},
      {"Socket Error # 10061", true, "Socket error #10061 (可能是連線主機不存在 !)",
       "(10061) Connection refused"},
      {"SSL certificate problem: unable to get local issuer certificate", true,
       "SSL certificate problem: unable to get local issuer certificate", ""},
  };
  for (const auto& c : cases) {
    const UvcOutcome outcome = UvcRequestFailure(c.Error, c.Sending);
    EXPECT_EQ(Big5ToUtf8(outcome.Message), c.Message) << c.Error;
    EXPECT_EQ(outcome.Detail, c.Detail) << c.Error;
  }
}

// The answer holds the replies each in a CDATA section; each becomes a file
// named by its kind, the time stamp and a sequence within the tick.
TEST_F(UvcHttpsTest, ReceiveSplitsRepliesByKind) {
  const std::string big5Reply = "<R>\r\n" + Utf8ToBig5("<Note>中文</Note>") + "\r\n</R>";
  // The kind comes from a reply's second line: X102HeaderSection gives X102, <Note> gives Note
  // although the first line is <R>, and <A/B7 evil> gives AB7. A reply of one line gives XXXX. The
  // "noise" between sections belongs to no reply and is dropped.
  answer = GzipBytes(
      "<UEC>\r\n<![CDATA[<X102 a='1'>\r\n<X102HeaderSection>\r\n\r\n</X102 >]]>\r\nnoise\r\n"
      "<![CDATA[<Only line>]]>\r\n<![CDATA[" +
      big5Reply +
      "]]>\r\n"
      "<![CDATA[<?xml?>\r\n<A/B7 evil>\r\n<中文/>]]>\r\n</UEC>\r\n");
  // The folder is passed without a closing separator here and with one in the answer code test;
  // both forms must work.
  const std::string replies = Folder() + "ask";
  fs::create_directories(FolderPath() / "ask");
  EXPECT_EQ(ReceiveUvcReplies(account, replies).Code, 0);
  EXPECT_EQ(server->Requests().back().rfind("POST /servlet/com.universalec.ice.platform.http.FourPLRecv ", 0),
            0u);
  std::string text;
  // The name is the 17-digit stamp 20261213120000000 followed by the sequence 1. The four replies
  // share that stamp, so the sequence alone tells apart two of the same kind.
  ASSERT_TRUE(ReadWholeFile(replies + "/X102_202612131200000001.XML", text));
  // The blank line inside the reply is gone, and a line break closes the last line.
  EXPECT_EQ(text, "<X102 a='1'>\r\n<X102HeaderSection>\r\n</X102 >\r\n");
  EXPECT_TRUE(ReadWholeFile(replies + "/XXXX_202612131200000002.XML", text));
  // A Big5 reply is converted; a UTF-8 one is kept as it came.
  ASSERT_TRUE(ReadWholeFile(replies + "/Note_202612131200000003.XML", text));
  EXPECT_EQ(text, "<R>\r\n<Note>中文</Note>\r\n</R>\r\n");
  // The slash is left out of the kind, so the name stays a single file in the folder.
  ASSERT_TRUE(ReadWholeFile(replies + "/AB7_202612131200000004.XML", text));
  EXPECT_EQ(text, "<?xml?>\r\n<A/B7 evil>\r\n<中文/>\r\n");
  // The count proves that neither the noise nor the envelope's own tags made a fifth file.
  EXPECT_EQ(std::distance(fs::directory_iterator(FolderPath() / "ask"), fs::directory_iterator()), 4);
}

TEST_F(UvcHttpsTest, ReceiveAnswerCodes) {
  struct Case {
    // This is a std::string because packed bytes may contain zeros, at which a plain character
    // pointer would end.
    std::string answer;
    int code;
    const char* message;
  } const cases[] = {
      {GzipBytes("IPC=-2 no data\r\n"), 0, ""},
      {GzipBytes("IPC=530 refused\r\n"), 10, "登入帳號或密碼錯誤 !"},
      {GzipBytes("IPC=77 busy now\r\n"), 10, "busy now"},
      {GzipBytes("IPC=x7 odd\r\n"), 10, "IPC=x7 odd"},
      {"", 10, "連線失敗 !"},
      {"not packed", 10, "讀取資料失敗 !"},
  };
  for (const Case& c : cases) {
    answer = c.answer;
    const UvcOutcome outcome = ReceiveUvcReplies(account, Folder() + "ask/");
    EXPECT_EQ(outcome.Code, c.code) << c.message;
    EXPECT_EQ(outcome.Message, Utf8ToBig5(c.message));
  }
  // None of these answers held a reply, so the folder was not even created.
  EXPECT_FALSE(fs::exists(FolderPath() / "ask"));
}

// Taking a text uses it up: a second call gives an empty string until something new is set. The
// title is not looked at.
std::string TakenDoing(TransferStop& stop) {
  std::string doing, title;
  return stop.TakeDoing(doing, title) ? Big5ToUtf8(doing) : std::string();
}

// The wait window follows a post: connected, the body going out against its
// size, the answer coming in, and the end of the connection.
TEST_F(UvcHttpsTest, TheWaitWindowFollowsThePost) {
  TransferStop stop;
  UvcPostFollower follower(&stop);
  HttpPostOptions options;
  options.CaFile = server->CaFile();
  follower.Follow(options);
  std::vector<std::string> shown;
  const auto record = [&] {
    const std::string doing = TakenDoing(stop);
    // Progress may be reported many times with the same numbers, so a text equal to the last one
    // is skipped.
    if (!doing.empty() && (shown.empty() || shown.back() != doing)) shown.push_back(doing);
  };
  // The follower's callbacks are copied before being replaced; a wrapper calling through options
  // would call itself without end.
  const auto connected = options.Connected;
  options.Connected = [&] { connected(), record(); };
  const auto progress = options.Progress;
  options.Progress = [&](std::int64_t sent, std::int64_t toSend, std::int64_t received,
                         std::int64_t toReceive) { progress(sent, toSend, received, toReceive), record(); };
  answer = "<p>Successed</p>";
  const std::string body(3000, 'x');
  ASSERT_TRUE(PostToUrl("https://127.0.0.1:" + std::to_string(server->Port()) + "/", body, options).Ok);
  // The follower cannot see the connection close, so whoever posts has to tell it.
  follower.Ended();
  record();
  // Four texts are certain: connected, sending ended, receiving ended and offline. Byte counts in
  // between depend on how the data was cut up, so they are not checked here.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown.front(), "已連線 ...");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "傳送結束。"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "接收結束。"), shown.end());
  EXPECT_EQ(shown.back(), "已離線 ...");

  // Step by step: the first news of each direction begins it; a body sent
  // whole or an answer of known size received whole ends it.
  struct Step {
    // A size of 0 means not known, which is why 5 received of 0 shows "5 Bytes" without a total,
    // while 9 of 9 ends the receiving. Repeating 100 of 100 shows nothing new.
    std::int64_t sent, toSend, received, toReceive;
    const char* shows;
  } const steps[] = {
      {0, 100, 0, 0, "開始傳送 ..."}, {40, 100, 0, 0, "40 / 100 Bytes"}, {100, 100, 0, 0, "傳送結束。"},
      {100, 100, 0, 0, ""},           {100, 100, 5, 0, "5 Bytes"},       {100, 100, 9, 9, "接收結束。"},
  };
  // A fresh follower is needed, as the first one has already seen a whole post; the stop can be
  // shared because its last text was taken.
  UvcPostFollower steps2(&stop);
  for (const Step& step : steps) {
    steps2.Progress(step.sent, step.toSend, step.received, step.toReceive);
    EXPECT_EQ(TakenDoing(stop), step.shows) << step.sent << " " << step.received;
  }
  // An answer of unknown size ends with the post.
  UvcPostFollower unknown(&stop);
  unknown.Progress(0, 0, 7, 0);
  EXPECT_EQ(TakenDoing(stop), "7 Bytes");
  unknown.Ended();
  EXPECT_EQ(TakenDoing(stop), "已離線 ...");
}

// The exchanges end saying so in the wait window.
TEST_F(UvcHttpsTest, TheExchangesEndInTheWaitWindow) {
  TransferStop stop;
  const std::string file = WriteFile("out/X101.xml", "<Doc/>");
  EXPECT_EQ(SendXMLFile("A101", "X101", file, account, &stop).Code, 0);
  // A successful send ends with its own closing text; a refused send and a fetch both end with the
  // offline text.
  EXPECT_EQ(TakenDoing(stop), "傳送完成");
  answer = "IPC=530 refused";
  EXPECT_EQ(SendXMLFile("A101", "X101", WriteFile("out/X101.xml", "<Doc/>"), account, &stop).Code, 10);
  EXPECT_EQ(TakenDoing(stop), "已離線 ...");
  answer = GzipBytes("IPC=-2 no data\r\n");
  EXPECT_EQ(ReceiveUvcReplies(account, Folder() + "ask/", &stop).Code, 0);
  EXPECT_EQ(TakenDoing(stop), "已離線 ...");
}

// The sender's transport door reaches the VAN through the installed link
// when the program's own UVC exchange is on; a refusal is shown.
TEST_F(UvcHttpsTest, SenderTransportGoesThroughTheInstalledLink) {
  InstallUvcHttpsLink();
  ScopedHooks hooks;
  hooks.Install(&VanLinkHooks::UvcHttps, HooksOf<VanLinkHooks>().Installed().UvcHttps);
  ETradeSettings settings;
  settings.UVCByVYR = true;
  const std::string file = WriteFile("out/X101.xml", "<Doc/>");
  EXPECT_EQ(SendFileByUVC("A401", "X101", file, account, settings), 0);
  EXPECT_NE(LastEnvelope().find("<ACTION>X101</ACTION>"), std::string::npos);
  answer = "IPC=530 refused";
  // The exchange's code 10 comes back unchanged through the transport layer, which also shows the
  // message to the user.
  EXPECT_EQ(SendFileByUVC("A401", "X101", WriteFile("out/X101b.xml", "<Doc/>"), account, settings), 10);
  EXPECT_NE(ui->Texts().back().find("IPC=530 refused"), std::string::npos);
}

}  // namespace
}  // namespace vyr::test
