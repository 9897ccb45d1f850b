/*
 * Checks that a message number may be used for a send and, where it may not, draws a new one and
 * stores it in the open data file. CheckMessageNo runs the number through its length, the send log
 * and its date; a replacement normally goes through the same checks again. The renewal functions
 * end in DrawAndSave, which hands out a number once both the entry field and the data file have
 * taken it. The current number travels in SendKeys, which the caller sees changed after a renewal.
 */
#include "edi/etrade/MessageNumbers.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/messages/ETradeMessageNo.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// A renewal that gives a number the log already holds would ask again; a
// counter that keeps giving such numbers must not keep the user in a loop.
constexpr int kMostNumberPasses = 10;

std::string MessageTitle(const SendContext& context, const SendKeys& keys) {
  if (keys.Message == "XSEA") return "Dorvel電子要保書 "_b5;
  if (keys.Message == "XSVT") return "Sovett裝貨單 "_b5;
  if (keys.Message == "KOVA") return context.KOVAProposalTitle + " ";
  if (keys.Message == "HVMR") return context.HVMRProposalTitle + " ";
  if (keys.Message == "XTRL") return "Trelan定艙書 "_b5;
  // Mode "00" adds nothing to the title; X101 with mode "16" reads "X101(16)".
  if (keys.TemplateMode == "00") return keys.Message;
  return keys.Message + "(" + keys.TemplateMode + ")";
}

// Reads two digits at a zero-based offset; -1 when the text ends too early or either character is
// no digit.
int NumberAt(const std::string& text, std::size_t at) {
  if (text.size() < at + 2) return -1;
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

// True when positions 11-16 hold a valid date that is today.
bool DatedToday(const std::string& number) {
  // Digits 240305 from offset 10 give 24, 3 and 5, so 5 March 2024. The -1 of NumberAt and a plain
  // 00 both fail the next test.
  const int year = NumberAt(number, 10), month = NumberAt(number, 12), day = NumberAt(number, 14);
  if (year <= 0 || month <= 0 || day <= 0) return false;
  TDateTime date = 0;
  if (!TryEncodeDate(2000 + year, month, day, date)) return false;
  return date == Today();
}

// The change kinds the partner formats confirm, as the question shows them.
std::string ConfirmedKindText(const SendContext& context, const SendKeys& keys) {
  // An empty result tells CheckMessageNo to go on without a question.
  const std::string& kind = keys.ChangeKind;
  if (kind == "0") return "0. 預覽草稿"_b5;
  if (kind == "5") return "5. 修改"_b5;
  if (kind == "P") return "P. 印單"_b5;
  if (kind == "1")
    return keys.Message == "HVMR" && (context.HVMRMode == 1 || context.HVMRMode == 2) ? "1. 查詢"_b5
                                                                                      : "1. 取消"_b5;
  return {};
}

bool Confirm(const std::string& text) { return ShowMessageBox(text, mtConfirmation, mbYes | mbNo) == mrYes; }

}  // namespace

namespace {

std::string DrawAndSave(const SendContext& context, const std::string& senderId, int numberField,
                        const std::string& originTag) {
  // The number is drawn before anything is saved, so a failed save returns empty and the caller
  // keeps its old number.
  const std::string number = NewETradeMessageNo(senderId, false);
  // The saves record who asked for them.
  Global.SaveOriginTag = originTag;
  if (number.empty()) return {};
  bool written = false;
  try {
    written = numberField > 0 && WriteEntryFieldIn(context.WorkFolder, numberField, number);
  } catch (const DbError&) {
    written = false;
  }
  // The data file is written after the entry field took the number; a field of 0 or less, or a
  // DbError from the field, skips that write and ends in the warning.
  if (!written ||
      !WriteDBDFile(context.WorkFolder, context.DataFilePath, false, true, false, false, false, true)) {
    ShowMessageBox("新的訊息編號 "_b5 + number + " 無法存入資料檔 !\r\n\r\n"_b5 + context.DataFilePath,
                   mtWarning, mbOK);
    return {};
  }
  return number;
}

}  // namespace

std::string RenewMessageNoIn(const SendContext& context, int numberField, const std::string& originTag) {
  return DrawAndSave(context, ReadHeaderValue(context, Global.Roles.EntryField("EZ74")), numberField,
                     originTag);
}

bool MessageNoDatedToday(const std::string& number) { return DatedToday(number); }

bool RenewMessageNo(const SendContext& context, SendKeys& keys) {
  // The sender id of the number: the insurance proposal names it in a field
  // of its own.
  const std::string senderId = keys.Message == "XSEA"
                                   ? ReadKeyValue(context, "XSEA015")
                                   : ReadHeaderValue(context, Global.Roles.EntryField("EZ74"));
  const std::string number =
      DrawAndSave(context, senderId, MessageNoField(keys.Message), "XSender.XSendMessage-1");
  if (number.empty()) return false;
  // Set after the save succeeded, so the keys and the data file carry the same number.
  keys.MsgID = number;
  return true;
}

bool AskRenewMessageNo(const SendContext& context, SendKeys& keys, const std::string& text, bool silent) {
  // With silent set, the text goes unused and the renewal starts without a question.
  if (!silent && ShowMessageBox(text + "\r\n\r\n" + "若要繼續傳送，系統會自動用新的編號。"_b5, mtInformation,
                                mbYes | mbNo) != mrYes)
    return false;
  return RenewMessageNo(context, keys);
}

bool CheckMessageNo(const SendContext& context, SendKeys& keys) {
  for (int pass = 0; pass < kMostNumberPasses; ++pass) {
    const std::string prefix =
        keys.MsgID + "\r\n" + MessageTitle(context, keys) + " 訊息編號錯誤 !"_b5 + "\r\n";
    // The length comes first, so a malformed number is replaced without a log lookup.
    if (keys.MsgID.size() != kMessageNoLength) {
      if (!AskRenewMessageNo(context, keys, prefix, true)) return false;
      continue;
    }
    bool sent = false;
    try {
      sent = SendLogHasMessage(context, keys.MsgID);
    } catch (const DbError& error) {
      ShowMessageBox("讀取 X000Base 時發生錯誤 !\r\n\r\n"_b5 + error.what(), mtWarning, mbOK);
      // Without the log it is unknown whether the number was used, so the send stops.
      return false;
    }
    if (!sent) {
      // An unused number from an earlier day is replaced without asking, then checked again.
      if (!DatedToday(keys.MsgID)) {
        if (!AskRenewMessageNo(context, keys, prefix, true)) return false;
        continue;
      }
      // A change normally refers to a proposal already sent, so an unlogged number with a kind
      // other than "9" needs the user's consent.
      if (keys.Message == "XSEA" && keys.ChangeKind != "9") {
        std::string kind = keys.ChangeKind;
        if (kind == "1")
          kind = "1. 取消"_b5;
        else if (kind == "5")
          kind = "5. 替換"_b5;
        return Confirm("訊息編號："_b5 + keys.MsgID + "\r\n" + "此訊息編號沒有傳輸過，但異動別為 "_b5 + kind +
                       "\r\n" + "確定要繼續傳輸嗎 ?"_b5);
      }
      return true;
    }
    // Kind "9" may not reuse a logged number: the user agrees to a new one or the send ends.
    if (keys.ChangeKind == "9") {
      if (!AskRenewMessageNo(context, keys, prefix + "此訊息編號已傳輸過 !"_b5, false)) return false;
      continue;
    }
    // A change of a message already sent goes under a number of its own.
    if (keys.Message != "XSEA" && keys.Message != "HVMR") return RenewMessageNo(context, keys);
    const std::string kind = ConfirmedKindText(context, keys);
    if (!kind.empty() &&
        !Confirm("訊息編號："_b5 + keys.MsgID + "\r\n" + "確定此次傳輸的異動別為 "_b5 + kind + " 嗎 ?"_b5))
      return false;
    // XSEA and the other HVMR cases keep the logged number; kind "5" in HVMR modes 1 and 2 takes a
    // new one, which is not checked again.
    if (keys.Message == "HVMR" && (context.HVMRMode == 1 || context.HVMRMode == 2) && keys.ChangeKind == "5")
      return RenewMessageNo(context, keys);
    return true;
  }
  // Reached when all ten passes ended in a renewal; the number drawn last stays in the keys
  // unchecked.
  ShowMessageBox(keys.MsgID + "\r\n" + "無法取得可用的訊息編號 !"_b5, mtWarning, mbOK);
  return false;
}

}  // namespace vyr
