/*
 * Exchanges messages with a VAN over HTTPS. An upload wraps the XML in an envelope, gzips it and
 * posts it; a download posts an empty body, unpacks the answer and cuts it into one file per
 * reply. Both directions go through PostToUvc, which reports the progress to the wait window, and
 * both end in a UvcOutcome of code, message and detail. Answers may come as UTF-8 or Big5: they
 * are shown as Big5 and stored as UTF-8. InstallUvcHttpsLink resolves the account first and then
 * runs the exchange in the wait window.
 */
#include "edi/etrade/transport/UvcHttpsExchange.h"

#include <cctype>

#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/system/SettingsFiles.h"
#include "common/system/SocketErrors.h"
#include "common/text/Wording.h"
#include "edi/etrade/transport/TransferWait.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "platform/net/Gzip.h"
#include "platform/net/HttpPost.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Seventeen digits from the year down to the millisecond, so stamps sort by time; nn is the
// minute, since mm stands for the month.
constexpr const char* kUvcStampPattern = "yyyymmddhhnnsszzz";

std::string UvcUpper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes from 0x80 up become where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// These three characters are enough because the values are placed as element text; in an attribute
// the quotes would need escaping too.
std::string EscapeEnvelopeValue(const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// The lead byte tells how many continuation bytes (10xxxxxx) must follow. Plain ASCII passes. The
// Big5 pair A4 A4 fails at once, as A4 cannot start a UTF-8 character.
bool IsValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
      extra = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
      extra = 2;
    else if (lead >= 0xF0 && lead <= 0xF4)
      extra = 3;
    else if (lead >= 0x80)
      return false;
    // The last byte of the sequence lies at i + extra and must be inside the text, which also
    // keeps the loop below in range: with 2 bytes, i 0 and extra 2, the character is cut off and
    // the text invalid.
    if (i + extra >= text.size() && extra > 0) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// The answer of the VAN as Big5 for the status line.
std::string AnswerAsBig5(const std::string& answer) {
  return IsValidUtf8(answer) ? Utf8ToBig5(answer) : answer;
}

HttpPostOptions UvcPostOptions(const VanAccountLine& account, TransferStop* stop) {
  HttpPostOptions options;
  // The callback keeps the pointer, so the stop must outlive the request that uses these options.
  if (stop) options.Stopped = [stop] { return stop->Requested(); };
  options.User = account.LoginID;
  options.Password = account.Password;
  options.Headers = {"Accept: text/html, */*", "Content-Encoding: gzip"};
  options.CaFile = UvcCaFile();
  return options;
}

UvcOutcome UvcFailure(int code, const std::string& message, const std::string& detail = {}) {
  return {code, LocalizeWording(message), detail};
}

void ShowUvcStep(TransferStop* stop, const std::string& text) {
  if (stop) stop->ShowDoing(text);
}

HttpPostResult PostToUvc(const VanAccountLine& account, const std::string& servlet, const std::string& body,
                         TransferStop* stop) {
  HttpPostOptions options = UvcPostOptions(account, stop);
  // The callbacks set by Follow point into this follower, so it has to live until PostToUrl
  // returns and must be attached before the call. Ended comes after failed posts as well and
  // closes the status lines.
  UvcPostFollower follower(stop);
  follower.Follow(options);
  HttpPostResult answer = PostToUrl(UvcServletUrl(account.Host, servlet), body, options);
  follower.Ended();
  return answer;
}

}  // namespace

// Uses stop_ without a test: Follow, Progress and Ended return early when there is none, and new
// callers must do the same.
void UvcPostFollower::Show(const std::string& text) { stop_->ShowDoing(text); }

void UvcPostFollower::Follow(HttpPostOptions& options) {
  if (!stop_) return;
  options.Connected = [this] { Show("已連線 ..."_b5); };
  options.Progress = [this](std::int64_t sent, std::int64_t toSend, std::int64_t received,
                            std::int64_t toReceive) { Progress(sent, toSend, received, toReceive); };
}

void UvcPostFollower::Progress(std::int64_t sent, std::int64_t toSend, std::int64_t received,
                               std::int64_t toReceive) {
  if (!stop_) return;
  // Reports that repeat the last count are skipped, and a negative sent_ means nothing was
  // reported yet. Counts of 0, 200 and 500 out of 500 show the start line, "200 / 500 Bytes", "500
  // / 500 Bytes" and the end line.
  if (toSend > 0 && !sendEnded_ && sent != sent_) {
    if (sent_ < 0) Show("開始傳送 ..."_b5);
    sent_ = sent;
    if (sent > 0) Show(std::to_string(sent) + " / " + std::to_string(toSend) + " Bytes");
    if (sent >= toSend) {
      sendEnded_ = true;
      Show("傳送結束。"_b5);
    }
  }
  if (received > 0 && !receiveEnded_ && received != received_) {
    if (received_ < 0) Show("開始接收 ..."_b5);
    received_ = received;
    Show(std::to_string(received) + " Bytes");
    // The end can be told here when the total is known; with a total of 0 the receive stays open
    // and Ended() closes it.
    if (toReceive > 0 && received >= toReceive) {
      receiveEnded_ = true;
      Show("接收結束。"_b5);
    }
  }
}

void UvcPostFollower::Ended() {
  if (!stop_) return;
  if (received_ >= 0 && !receiveEnded_) {
    receiveEnded_ = true;
    Show("接收結束。"_b5);
  }
  Show("已離線 ..."_b5);
}

// Takes the id from the first line that holds the tag, its value and the following "<" together; a
// line with just part of them is passed over. Without such a line the id is made from the stamp,
// so the envelope does not go out with a missing tag.
std::string UvcMessageId(const std::vector<std::string>& lines, const std::string& stamp) {
  static const std::string word = "MESSAGEIDENTIFIER";
  for (const std::string& line : lines) {
    const std::string upper = UvcUpper(line);
    const std::size_t at = upper.find(word);
    if (at == std::string::npos) continue;
    // The search starts inside the 17-letter word, which holds no ">", so it finds the end of the
    // tag even when attributes follow the name.
    const std::size_t open = upper.find('>', at + 10);
    if (open == std::string::npos) continue;
    const std::size_t close = upper.find('<', open + 1);
    if (close == std::string::npos) continue;
    // Cut from the uppercased line, so the id comes out in capitals:
    // <MessageIdentifier>ab12</MessageIdentifier> gives AB12.
    return Trim(upper.substr(open + 1, close - open - 1));
  }
  return "MsgID" + stamp;
}

std::string BuildEnvelopeText(const std::string& senderId, const std::string& receiverId,
                              const std::string& serviceCode, const std::string& messageKind,
                              const std::string& xmlBytes, const std::string& stamp) {
  const std::vector<std::string> xml = SplitTextLines(xmlBytes);
  // One id feeds four fields: AB12 becomes CPAIDAB12, CIDAB12, AB12 and RefIDAB12. It comes from
  // the payload's raw text and is therefore escaped like the other values.
  const std::string id = EscapeEnvelopeValue(UvcMessageId(xml, stamp));
  std::vector<std::string> lines = {
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>)",
      "<UEC>",
      "  <MESSAGE>",
      "    <HEAD>",
      "      <SENDER_ID>" + EscapeEnvelopeValue(senderId) + "</SENDER_ID>",
      "      <SQUAL>VL</SQUAL>",
      "      <PARTY>",
      "        <RECVER_ID>" + EscapeEnvelopeValue(receiverId) + "</RECVER_ID>",
      "        <RQUAL>VL</RQUAL>",
      "      </PARTY>",
      "      <CPAID>CPAID" + id + "</CPAID>",
      "      <SERVICE>" + EscapeEnvelopeValue(serviceCode) + "</SERVICE>",
      "      <ACTION>" + EscapeEnvelopeValue(messageKind) + "</ACTION>",
      "      <CONVERSATIONID>CID" + id + "</CONVERSATIONID>",
      "      <MSGID>" + id + "</MSGID>",
      "      <REFID>RefID" + id + "</REFID>",
      "      <MSG_REF_NO>" + stamp + "</MSG_REF_NO>",
      "    </HEAD>",
      "    <BODY>",
      "      <PAYLOAD>",
  };
  if (xml.empty()) {
    lines.push_back("        <![CDATA[]]>");
  } else {
    // A "]]>" of the payload would end the section early: it is split
    // across two sections, so the receiver still reads the payload whole.
    const auto safe = [](std::string line) {
      // The replacement is 15 characters long and contains "]]>" itself. Searching on from at + 15
      // steps over it; an earlier start would find the inserted mark again and never end.
      for (std::size_t at = line.find("]]>"); at != std::string::npos; at = line.find("]]>", at + 15))
        line.replace(at, 3, "]]]]><![CDATA[>");
      return line;
    };
    // The first payload line follows the opening mark directly, since an XML declaration is valid
    // only at the very start of its document.
    lines.push_back("<![CDATA[" + safe(xml.front()));
    for (auto line = xml.begin() + 1; line != xml.end(); ++line) lines.push_back(safe(*line));
    lines.push_back("]]>");
  }
  for (const char* tail : {"      </PAYLOAD>", "    </BODY>", "  </MESSAGE>", "</UEC>"})
    lines.push_back(tail);
  return JoinTextLines(lines);
}

UvcOutcome UvcRequestFailure(const std::string& error, bool sending) {
  // The library names a timed-out or refused connection in words where the
  // socket layer gives the numbers 10060 and 10061; nothing listening at
  // the address is "couldn't connect".
  const std::string upper = UvcUpper(error);
  std::string number;
  if (error.find("10060") != std::string::npos || upper.find("TIMED OUT") != std::string::npos)
    number = "10060";
  else if (error.find("10061") != std::string::npos ||
           upper.find("CONNECTION REFUSED") != std::string::npos ||
           upper.find("COULDN'T CONNECT") != std::string::npos)
    number = "10061";
  UvcOutcome outcome;
  // The library's own words stay as the message for a download or an unrecognised error; an upload
  // replaces them for the two known numbers. "Connection refused", for example, gives 10061, and
  // the detail is then looked up as "#10061".
  outcome.Message = Utf8ToBig5(error);
  if (sending && number == "10060")
    outcome.Message = "Socket error #10060 (連線建立失敗，因為連線的主機無法回應 !)"_b5;
  else if (sending && number == "10061")
    outcome.Message = "Socket error #10061 (可能是連線主機不存在 !)"_b5;
  outcome.Detail = SocketErrorText(number.empty() ? error : "#" + number);
  return outcome;
}

std::string UvcServletUrl(const std::string& host, const std::string& servlet) {
  return "https://" + Trim(host) + "/servlet/com.universalec.ice.platform.http." + servlet;
}

std::string UvcCaFile() { return Trim(ReadSystemINI("System", "UVCCAFile")); }

UvcOutcome SendXMLFile(const std::string& serviceCode, const std::string& messageKind,
                       const std::string& file, VanAccountLine account, TransferStop* stop) {
  std::string xml;
  // The returns before the post leave the file where it is, so it can be sent again; once the post
  // has been tried it is moved away.
  if (!LocalFileExists(file) || !ReadWholeFile(file, xml))
    return UvcFailure(kFileNotFound, "找不到要傳送的 XML 檔 !"_b5);
  if (!GetCurrentVANAccount("2", account, LoadETradeSettings()))
    return UvcFailure(kTransferFailed, "沒有設定帳號/密碼 !"_b5);
  // A single stamp serves as the reference number and, when the XML names no id, as part of the
  // message id, so the two agree within one envelope.
  const std::string stamp = FormatDateTimeGeneral(kUvcStampPattern, Now());
  const std::string packed =
      GzipBytes(BuildEnvelopeText(account.SendID, account.RecvID, serviceCode, messageKind, xml, stamp));
  if (packed.empty()) return UvcFailure(kTransferFailed, "沒有產生壓縮檔 !"_b5);
  ShowUvcStep(stop, "... 連線中..."_b5);
  ShowUvcStep(stop, "傳送中..."_b5);
  const HttpPostResult answer = PostToUvc(account, "FourPLSend", packed, stop);
  // The VAN may have taken the file even when its answer was lost: it is
  // kept in Backup/ for a look, never sent twice by a later run.
  MoveToBackupFolder(file);
  if (!answer.Ok) return UvcRequestFailure(answer.Error, true);
  // The body decides, not the HTTP status. The word is compared exactly as spelled here, so
  // changing the spelling would change which answers count as delivered.
  if (answer.Body.find("Successed") != std::string::npos) {
    ShowUvcStep(stop, "傳送完成"_b5);
    return {kDelivered, {}, {}};
  }
  std::string text = AnswerAsBig5(answer.Body);
  // An empty answer would leave the user without a text, so the HTTP status stands in for it.
  if (text.empty()) text = "HTTP " + std::to_string(answer.Status);
  if (answer.Body.find("IPC=530") != std::string::npos)
    text += LocalizeWording(" (請檢查帳號及密碼是否正確 !)"_b5);
  return {kTransferFailed, text, {}};
}

UvcOutcome ReceiveUvcReplies(VanAccountLine account, const std::string& replyFolder, TransferStop* stop) {
  if (!GetCurrentVANAccount("2", account, LoadETradeSettings()))
    return UvcFailure(kTransferFailed, "沒有設定帳號/密碼 !"_b5);
  const HttpPostResult answer = PostToUvc(account, "FourPLRecv", {}, stop);
  if (!answer.Ok) return UvcRequestFailure(answer.Error, false);
  if (answer.Body.empty()) return UvcFailure(kTransferFailed, "連線失敗 !"_b5);
  std::string unpacked;
  if (!GunzipBytes(answer.Body, unpacked)) return UvcFailure(kTransferFailed, "讀取資料失敗 !"_b5);
  const std::vector<std::string> lines = SplitTextLines(unpacked);
  if (lines.empty()) return UvcFailure(kTransferFailed, "連線失敗 !"_b5);
  // A first line starting with "IPC" is a status line in place of replies; anything else is taken
  // as the replies themselves.
  if (lines.front().rfind("IPC", 0) != 0) {
    SplitReplyFile(unpacked, replyFolder);
    return {kDelivered, {}, {}};
  }
  const std::string& line = lines.front();
  const std::size_t blank = line.find(' ');
  // The number starts after the four characters "IPC=" and ends at the first blank: "IPC=530 Login
  // failed" gives "530" and the text "Login failed". A line of four characters or fewer gives an
  // empty number, which stoi refuses below.
  const std::string number =
      line.size() > 4 ? line.substr(4, blank == std::string::npos ? std::string::npos : blank - 4) : "";
  const std::string text = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  int outcome = 0;
  try {
    std::size_t used = 0;
    outcome = std::stoi(number, &used);
    // stoi stops at the first character that is no digit, so "0abc" would read as 0 and pass for
    // success. Requiring the whole text to be used sends such lines to the handler, which shows
    // them as they came.
    if (used != number.size()) throw std::invalid_argument(number);
  } catch (const std::exception&) {
    return {kTransferFailed, AnswerAsBig5(line), {}};
  }
  switch (outcome) {
    // Both values end as delivered without a reply file being written.
    case 0:
    case -2: return {kDelivered, {}, {}};
    case 530: return UvcFailure(kTransferFailed, "登入帳號或密碼錯誤 !"_b5);
    case -99: return UvcFailure(kTransferFailed, "連線失敗 !"_b5);
    case -98: return UvcFailure(kTransferFailed, "連線失敗，可能是連線主機不存在或主機失效 !"_b5);
    case -1: return UvcFailure(kTransferFailed, "讀取資料失敗 !"_b5);
    default: return {kTransferFailed, AnswerAsBig5(text), {}};
  }
}

std::string UvcReplyKind(const std::vector<std::string>& lines) {
  static const std::pair<const char*, const char*> markers[] = {
      {"<X102HeaderSection", "X102"}, {"<X202HeaderSection", "X202"}, {"<X302HeaderSection", "X302"},
      {"<X402HeaderSection", "X402"}, {"<X801HeaderSection", "X801"}, {"<X802HeaderSection", "X802"},
      {"<X901HeaderSection", "X901"}, {"<X902HeaderSection", "X902"}, {"<MsgErrorNotification", "X903"}};
  // The lines form the outer loop, so the earliest line holding a marker decides; the order of the
  // table matters just within one line.
  for (const std::string& line : lines)
    for (const auto& [marker, kind] : markers)
      if (line.find(marker) != std::string::npos) return kind;
  // Without a marker the kind is read from the second line, four characters after the first one:
  // "<X501Doc>" gives "X501". The min keeps substr from throwing when that line is empty.
  std::string kind =
      lines.size() >= 2 ? lines[1].substr(std::min<std::size_t>(1, lines[1].size()), 4) : "XXXX";
  // The kind becomes part of a file name, so just letters and digits are kept: "A/B>" turns into
  // "AB" and cannot point to another folder.
  std::string safe;
  for (const char c : kind)
    if (std::isalnum(static_cast<unsigned char>(c))) safe += c;
  return safe.empty() ? "XXXX" : safe;
}

std::string UvcReplyToUtf8(const std::string& text) {
  // Text with a UTF-8 byte order mark or valid as UTF-8 is returned unchanged, so it is not
  // converted twice; the rest is taken as Big5.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0 || IsValidUtf8(text)) return text;
  return Big5ToUtf8(text);
}

int SplitReplyFile(const std::string& answer, const std::string& replyFolder) {
  const std::string folder = AddPathBackslash(replyFolder);
  // True between an opening CDATA mark and its "]]>"; lines outside are ignored as envelope. A
  // section still open at the end of the answer writes no file.
  bool collecting = false;
  std::vector<std::string> reply;
  TDateTime tick = -1;
  int sequence = 0;
  int written = 0;
  const auto keep = [&reply](const std::string& text) {
    // Blank lines are dropped, so the second line UvcReplyKind falls back on is the second one
    // with content. Kept lines retain their indentation.
    if (!TrimRight(text).empty()) reply.push_back(text);
  };
  for (std::string line : SplitTextLines(answer)) {
    if (const std::size_t open = line.find("<![CDATA["); open != std::string::npos) {
      // Nine is the length of "<![CDATA[". The closing mark is searched in what remains, so a
      // reply that opens and closes on one line is handled too.
      line = line.substr(open + 9);
      collecting = true;
    }
    if (!collecting) continue;
    const std::size_t close = line.find("]]>");
    if (close == std::string::npos) {
      keep(line);
      continue;
    }
    keep(line.substr(0, close));
    const TDateTime now = Now();
    // Replies cut at the same clock value are numbered 1, 2, 3 to keep their names apart. The
    // start value of -1 differs from the current time, so the first reply gets 1.
    sequence = now == tick ? sequence + 1 : 1;
    tick = now;
    const std::string name = UvcReplyKind(reply) + "_" + FormatDateTimeGeneral(kUvcStampPattern, tick) +
                             std::to_string(sequence) + ".XML";
    // A reply that cannot be stored is left out of the count and does not hold up the ones after
    // it.
    if (WriteFileAtomically(folder + name, UvcReplyToUtf8(JoinTextLines(reply))).Ok) ++written;
    reply.clear();
    collecting = false;
  }
  return written;
}

void InstallUvcHttpsLink() {
  InstallHook(&VanLinkHooks::UvcHttps, [](bool send, const std::string& kindCode, const std::string& message,
                                          const std::string& file, const VanAccountLine& account) {
    // The account may come from the database: it is read here, the
    // exchange itself runs in the wait window.
    VanAccountLine resolved = account;
    const bool ready = GetCurrentVANAccount("2", resolved, LoadETradeSettings());
    UvcOutcome outcome;
    // Leaves its result in outcome, which the code after the wait reads for the message and the
    // code; the stop is null when no window follows the exchange.
    const auto exchange = [&](TransferStop* stop) {
      outcome = send ? SendXMLFile(kindCode, message, file, resolved, stop)
                     : ReceiveUvcReplies(resolved, file, stop);
      return outcome.Code;
    };
    if (!ready) {
      // Without an account the exchange is still called, without a window, to produce its own
      // failure text: it looks the account up again before posting. For an upload a missing file
      // is reported first.
      exchange(nullptr);
      if (outcome.Code != kDelivered && !outcome.Message.empty())
        ShowMessageBox(outcome.Message, mtWarning, mbOK);
      return outcome.Code;
    }
    const std::string caption = send ? "傳送資料至汎宇"_b5 : "從汎宇接收回訊"_b5;
    // With several receiving accounts the task names the one used.
    std::string task = "讀取 eTrade XML 回覆訊息"_b5;
    if (!send && ReadVANAccountTable("2", "R", LoadETradeSettings()).size() > 1)
      task = LocalizeWording("讀取 eTrade XML ("_b5) + resolved.LoginID + LocalizeWording(") 回覆訊息"_b5);
    const int code = RunTransferWhileWaiting({"TSendXMLToUVCFrm", caption, send ? NameOfPath(file) : task,
                                              send ? "產生暫存檔中..."_b5 : "... 連線中 ..."_b5},
                                             [&](TransferStop& stop) {
                                               // A failure stays in the window's two status lines.
                                               if (exchange(&stop) != kDelivered && !outcome.Message.empty())
                                                 stop.Finish(outcome.Message, outcome.Detail);
                                               return outcome.Code;
                                             });
    // The window's code is used just for a stop, which it can report by itself; otherwise the code
    // the exchange left in outcome is returned.
    return code == kStoppedByUser ? static_cast<int>(kStoppedByUser) : outcome.Code;
  });
}

}  // namespace vyr
