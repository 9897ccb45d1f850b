/*
 * Answers the sender window's questions about its options and account boxes from settings and
 * counts. The option table drives the settings: reading an option looks its default up there, and
 * toggling reads it first and writes the opposite. The two box functions work on their input
 * alone.
 */
#include "edi/singlewindow/sender/SenderOptions.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValue.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

const std::vector<DXSenderOption>& DXSenderOptions() {
  static const std::vector<DXSenderOption> options = {
      {"PlugInValidateXML", "PlugInCheckMenuItem", "用 PlugIn 邏輯檢查"_b5, false},
      {"TranslateToChinese", "TranslateMenuItem", "PlugIn的檢查翻譯成中文"_b5, true},
      {"EDIPreviewXML", "PreviewMenuItem", "傳輸前可以先預覽"_b5, false},
      {"ForceSendXML", "ForceSendMenuItem", "有錯誤可以強迫傳輸"_b5, false},
  };
  return options;
}

// With the setting missing, the NoKind flag decides: TranslateToChinese is on, ForceSendXML off. A
// key outside the table counts as off unless "YES".
bool DXSenderOptionOn(const std::string& key) {
  const std::string value = AsciiUpper(Trim(ReadSystemINI("System", key)));
  for (const DXSenderOption& option : DXSenderOptions())
    if (key == option.Key && option.NoKind) return value != "NO";
  return value == "YES";
}

bool ToggleDXSenderOption(const std::string& key) {
  const bool on = !DXSenderOptionOn(key);
  WriteSystemINI("System", key, on ? "Yes" : "No");
  return on;
}

// For X101 on site "2", two VAN accounts show the box in an export file; one account leaves it
// hidden, though List still says VAN.
DXAccountBox ChooseDXAccountBox(const DXAccountBoxInput& input) {
  DXAccountBox box;
  const bool tradeFacilitation =
      input.Button == "X101RBtn" || (input.Button == "X401RBtn" && !input.NX401Export);
  if (tradeFacilitation && input.ETradeSite == "2") {
    box.List = DXAccountList::VAN;
    box.Visible = input.ExportFile && input.VANAccounts >= 2;
  } else if (input.Button != "SeaCargoRBtn") {
    box.List = DXAccountList::SingleWindow;
    box.Visible = input.DXAccounts > 1;
  }
  return box;
}

// With no partner account both flags stay false, so nothing is selected.
DXPartnerBox ChooseDXPartnerBox(const DXPartnerBoxInput& input) {
  DXPartnerBox box;
  box.Visible = input.SeaCargoShown && input.SeaCargoChecked && input.PartnerAccounts > 1;
  box.SelectFirst = box.Visible || input.PartnerAccounts == 1;
  box.Label = input.LoadingOrderChecked ? "(裝貨單)"_b5 : "(保單)"_b5;
  return box;
}

}  // namespace vyr
