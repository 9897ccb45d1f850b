/*
 * Builds the file names of template and partner messages and decides whether a message ID may be
 * used as it stands. Both functions work only from their arguments: CheckTemplateMessageID shows
 * no box and draws no number. It hands back a step, and the caller asks the question, renews the
 * ID and calls again where the step says so.
 */
#include "edi/singlewindow/sender/TemplateMessageFiles.h"

#include "edi/etrade/MessageDispatch.h"
#include "platform/text/TextCodec.h"

namespace vyr {
using namespace literals;

namespace {

// Reads the two characters from zero-based offset at as a number: "07" gives 7. A short ID or a
// non-digit gives -1, which the date test refuses.
int IdDigitsAt(const std::string& id, std::size_t at) {
  if (id.size() < at + 2) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + 2; ++i) {
    if (id[i] < '0' || id[i] > '9') return -1;
    value = value * 10 + (id[i] - '0');
  }
  return value;
}

// Sub-code "00" is left out of the caption: X101 with "02" reads "X101(02)", with "00" just
// "X101".
std::string TemplateIdCaption(const TemplateIdFacts& facts) {
  if (facts.Kind == "XSEA") return "Dorvel電子要保書 "_b5;
  if (facts.Kind == "XSVT") return "Sovett裝貨單 "_b5;
  if (facts.Kind == "KOVA" || facts.Kind == "HVMR") return facts.PartnerCaption + " ";
  return facts.SubCode != "00" ? facts.Kind + "(" + facts.SubCode + ")" : facts.Kind;
}

}  // namespace

std::string MessageFileName(const std::string& messageId, const std::string& label,
                            const std::string& subCode, const std::string& kind, TDateTime now,
                            int hvmrMode) {
  // The trade-facilitation sender names these kinds the same way.
  static const char* const kKinds[] = {"XSEA", "KOVA", "HVMR", "XSVT", "X101", "X401"};
  for (const char* known : kKinds)
    if (kind == known) return MakeMessageFileName(messageId, label, subCode, kind, now, hvmrMode, "");
  return {};
}

TemplateIdDecision CheckTemplateMessageID(const TemplateIdFacts& facts) {
  using D = TemplateIdDecision;
  const std::string& id = facts.MessageId;
  const std::string prefix = id + "\r\n" + TemplateIdCaption(facts) + " 訊息編號錯誤 !"_b5 + "\r\n";
  // A wrong length is settled first, so the offsets read below lie inside the ID.
  if (id.size() != 20) return {D::Renew, {}, false};
  const std::string& change = facts.ChangeType;
  if (!facts.AlreadySent) {
    // A fresh ID carries today's date in characters 11 to 16.
    const int year = IdDigitsAt(id, 10), month = IdDigitsAt(id, 12), day = IdDigitsAt(id, 14);
    TDateTime date = 0;
    // "240315" from offset 10 on means 2024-03-15. The casts drop the time of day, so only the
    // days are compared.
    if (year <= 0 || month <= 0 || day <= 0 || !TryEncodeDate(2000 + year, month, day, date) ||
        static_cast<int>(date) != static_cast<int>(facts.Today))
      return {D::Renew, {}, false};
    // An unsent ID with a cancel or replace type refers to nothing in the log, so the user
    // confirms it.
    if (facts.Kind == "XSEA" && change != "9" && !change.empty()) {
      const std::string text = change == "1" ? "1. 取消"_b5 : change == "5" ? "5. 替換"_b5 : change;
      return {D::AskGoOn,
              "訊息編號："_b5 + id + "\r\n" + "此訊息編號沒有傳輸過，但異動別為 "_b5 + text + "\r\n" +
                  "確定要繼續傳輸嗎 ?"_b5,
              false};
    }
    return {D::GoOn, {}, false};
  }
  if (change == "9")
    return {D::AskRenew,
            prefix + "此訊息編號已傳輸過 !"_b5 + "\r\n\r\n" + "若要繼續傳送，系統會自動用新的編號。"_b5,
            false};
  if (facts.Kind == "XSEA" || facts.Kind == "HVMR") {
    const bool hvmrQuery = facts.Kind == "HVMR" && (facts.HVMRMode == 1 || facts.HVMRMode == 2);
    std::string text;
    if (change == "0") text = "0. 預覽草稿"_b5;
    if (change == "5") text = "5. 修改"_b5;
    if (change == "P") text = "P. 印單"_b5;
    if (change == "1") text = hvmrQuery ? "1. 查詢"_b5 : "1. 取消"_b5;
    // In HVMR modes 1 and 2 type "5" goes on under a new ID after Yes; elsewhere the sent ID is
    // kept.
    const bool renew = hvmrQuery && change == "5";
    // Types without a text here go on without a question.
    if (text.empty()) return {renew ? D::RenewAndGoOn : D::GoOn, {}, false};
    return {D::AskGoOn, "訊息編號："_b5 + id + "\r\n" + "確定此次傳輸的異動別為 "_b5 + text + " 嗎 ?"_b5,
            renew};
  }
  return {D::RenewAndGoOn, {}, false};
}

}  // namespace vyr
