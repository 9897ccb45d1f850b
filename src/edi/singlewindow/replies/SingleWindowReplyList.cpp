/*
 * Turns the reply window's settings into a bound SQL filter over the send log, and the coded
 * columns of its rows into display words. The tick boxes and partner switches first become a list
 * of XMode values, which the filter then joins into one condition. Nothing is kept between calls,
 * and Chinese words are produced in Big5.
 */
#include "edi/singlewindow/replies/SingleWindowReplyList.h"

#include "edi/etrade/browser/SendLogTexts.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// An empty result means no restriction on kind, not an empty list of messages. It comes about in
// two ways: every box that counts is ticked, or nothing is selected at all.
std::vector<std::string> SingleWindowKindTerms(const ReplyListSettings& settings,
                                               const PartnerSwitches& partners, QuickKindBoxes quick) {
  std::vector<std::string> kinds;
  if (quick.Certificates || quick.Insurance) {
    // This assignment replaces the whole list, so it must stay ahead of the insurance words, which
    // are appended; with both quick boxes on, the result holds six values.
    if (quick.Certificates) kinds = {"X101", "N101"};
    if (quick.Insurance)
      for (const char* word : {"保單", "Mirtan", "Halvar", "保險"}) kinds.push_back(Utf8ToBig5(word));
    return kinds;
  }
  const std::pair<bool, std::vector<const char*>> messages[] = {
      {settings.ShowX101, {"X101", "N101"}}, {settings.ShowX201, {"N201"}}, {settings.ShowX301AX, {"N3AX"}},
      {settings.ShowX301DN, {"N3DN"}},       {settings.ShowX301, {"N301"}}, {settings.ShowX401, {"N401"}},
      {settings.ShowX601, {"N601"}},         {settings.ShowX603, {"N603"}},
  };
  // A partner's kinds need both its show box and its partner switch.
  const std::pair<bool, std::vector<std::string>> partnerKinds[] = {
      {settings.ShowSeaCargo && partners.DoSeaCargo, {"保單"_b5}},
      {settings.ShowSovett && partners.DoSVTPolicy, {"Sovett"}},
      {settings.ShowMirtan && partners.DoKOVAPolicy, {"Mirtan"}},
      {settings.ShowHalvar && partners.DoHVMRPolicy, {"Halvar", "保險"_b5}},
  };
  bool everyBox = true;
  for (const auto& message : messages) everyBox = everyBox && message.first;
  // An unticked box counts only while its partner is switched on. With all eight message boxes
  // ticked, ShowMirtan off narrows the list if DoKOVAPolicy is on, and changes nothing if it is
  // off.
  const bool partnerOff =
      (!settings.ShowSeaCargo && partners.DoSeaCargo) || (!settings.ShowSovett && partners.DoSVTPolicy) ||
      (!settings.ShowMirtan && partners.DoKOVAPolicy) || (!settings.ShowHalvar && partners.DoHVMRPolicy);
  if (everyBox && !partnerOff) return {};
  for (const auto& [shown, names] : messages)
    if (shown) kinds.insert(kinds.end(), names.begin(), names.end());
  for (const auto& [shown, names] : partnerKinds)
    if (shown) kinds.insert(kinds.end(), names.begin(), names.end());
  return kinds;
}

}  // namespace

SqlConditionList SingleWindowSendLogConditions(const ReplyListSettings& settings,
                                               const PartnerSwitches& partners, QuickKindBoxes quick,
                                               TDateTime today) {
  SqlConditionList list;
  // SQL's in never matches Null, hence the separate test.
  list.Conditions.push_back("((`IsXMLEDI` in ('Y', 'X', '')) or (`IsXMLEDI` is Null))");
  AddShowModeConditions(settings, today, list);
  const std::vector<std::string> kinds = SingleWindowKindTerms(settings, partners, quick);
  if (kinds.empty()) return list;
  std::string terms;
  // For N201 and N301 this builds (`XMode` = :iKind0) or (`XMode` = :iKind1), with each parameter
  // added under the same name as its placeholder.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string name = "iKind" + std::to_string(i);
    terms += (i ? " or " : "") + std::string("(`XMode` = :") + name + ")";
    list.Params.emplace_back(name, kinds[i]);
  }
  list.Conditions.push_back("(" + terms + ")");
  return list;
}

std::string SingleWindowResultText(const SendLogRow& row) {
  if (row.Result == "Y") return "核准"_b5;
  return row.Result == "N" && row.XMode == "X101" ? SendLogResultText(row) : std::string();
}

std::string SingleWindowSendStrText(const std::string& xmode, const std::string& sendStr) {
  // N101 is settled here in full, since reading only the last character would reduce "18" to "8".
  if (xmode == "N101") {
    if (sendStr == "9") return "新申請"_b5;
    if (sendStr == "18") return "換發"_b5;
    if (sendStr == "17") return "補發"_b5;
    return sendStr;
  }
  return SendLogSendStrText(xmode, sendStr);
}

std::string SingleWindowPlatformText(const std::string& vanId) {
  if (vanId == "1" || vanId == "2" || vanId == "4") return SendLogPlatformText(vanId);
  return {};
}

bool SingleWindowReadWanted(const std::string& account, const std::string& eTradeSite,
                            const std::string& ieType, const PartnerSwitches& partners) {
  // Account and site are trimmed before the test, but ieType must be exactly "E".
  return !Trim(account).empty() || (Trim(eTradeSite) == "2" && ieType == "E") || partners.DoSeaCargo ||
         partners.DoSVTPolicy || partners.DoKOVAPolicy || partners.DoHVMRPolicy;
}

std::string ReplyListFailureText(const std::string& msgId, const std::string& reason,
                                 const std::string& statement) {
  return "無法開啟 X001Base ! (MsgID="_b5 + msgId + ")\r\n" + reason + "\r\n\r\nX001BaseQuery.SQL.Text\r\n" +
         statement;
}

}  // namespace vyr
