/*
 * Decides for menu commands whether there is something to go on with and returns it as text or
 * problem lines. The text functions show a message themselves when a value is missing or refused
 * and return an empty string, so a caller need only test for empty. OpenInBrowser passes on
 * whatever it is given, so an address has to come through ClearanceServiceAddress first to have
 * its scheme checked.
 */
#include "editors/entry/EntryToolCommands.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/db/DatabaseErrors.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/system/ExternalPrograms.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

std::vector<std::string> RequiredEntryProblems(int formNo) {
  std::vector<std::string> problems;
  CheckRequiredEntryFields(problems, GetFieldDefNo("FM46").FieldNo, formNo);
  return problems;
}

std::string CondensedNumberLine(const std::string& shortName) {
  const std::string code = Trim(shortName);
  std::string number;
  bool found = false;
  try {
    Query query;
    query.AddSQL("Select `CondenseNo` From `TWCO`");
    query.AddSQL("Where (`Code` = :iCode)");
    query.ParamByName("iCode").SetAsString(code);
    query.Open();
    // found and number are kept apart so that a firm missing from the table and a firm with a
    // blank number get different warnings.
    found = !query.IsEmpty();
    if (found) number = Trim(query.FieldByName("CondenseNo").AsString());
  } catch (const DbError& error) {
    ShowDBEngineError("TEditEntryFrm.GetCondenseMenuItemClick", error);
    return {};
  }
  if (!found) {
    ShowMessageBox("[" + code + "]\r\n" + "找不到此國內廠商的編號 !"_b5, mtWarning, mbOK);
    return {};
  }
  if (number.empty()) {
    ShowMessageBox("[" + code + "]\r\n" + "此國內廠商沒有定濃縮申報書編號 !"_b5, mtWarning, mbOK);
    return {};
  }
  return LocalizeWording("濃縮申報書編號："_b5) + number;
}

std::string ClearanceServiceAddress() {
  std::string address;
  if (Global.AirMode)
    address = Trim(Global.Settings.Text("DGOCAirList"));
  else if (Global.SeaMode)
    address = Trim(Global.Settings.Text("DGOCSeaList"));
  if (address.empty()) {
    ShowMessageBox(std::string(Global.AirMode ? "DGOCAirList" : "DGOCSeaList") + "\r\n" +
                       "沒有設定通關服務查詢網頁的網址 !"_b5,
                   mtInformation, mbOK);
    return {};
  }
  const std::string lower = Big5LowerCase(address);
  // Tested on the lower-case copy, so a scheme typed in capitals passes too; the address is
  // returned as it was set.
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) {
    ShowMessageBox("[" + address + "]\r\n" + "只能開啟 http 或 https 的網址 !"_b5, mtWarning, mbOK);
    return {};
  }
  return address;
}

bool OpenInBrowser(const std::string& address) {
  if (OpenWithDesktop(address)) return true;
  ShowMessageBox("無法開啟瀏覽器 (xdg-open) !"_b5, mtWarning, mbOK);
  return false;
}

}  // namespace vyr
