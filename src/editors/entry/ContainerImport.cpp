// Container numbers from another system's dBASE or Paradox table.
#include "editors/entry/ContainerImport.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/Wording.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kClearanceNoEntry = 16005;
constexpr int kShippingOrderNoEntry = 11138;

// The settings in the order the settings file keeps them.
std::vector<std::pair<const char*, std::string ContainerImportSettings::*>> SettingMembers() {
  // Reading, trimming and storing all loop over these pairs, so a new setting needs its line here
  // to take part in any of them.
  return {{"CTN_DBase", &ContainerImportSettings::DBase},
          {"CTN_AppNo", &ContainerImportSettings::AppNo},
          {"CTN_RegCode", &ContainerImportSettings::RegCode},
          {"CTN_SONo", &ContainerImportSettings::SONo},
          {"CTN_Container", &ContainerImportSettings::Container},
          {"CTN_Style", &ContainerImportSettings::Style},
          {"CTN_By", &ContainerImportSettings::By},
          {"CTN_QTY", &ContainerImportSettings::Qty},
          {"CTN_QTYUnit", &ContainerImportSettings::QtyUnit}};
}

void ReportImportError(const std::string& text) { ShowMessageBox(LocalizeWording(text), mtError, mbOK); }

// The configured fields the table must have, in the order they are checked,
// with the words that name them in the message.
bool CheckImportFields(const ContainerImportSettings& s, const LegacyTable& table) {
  // Pointers to the settings' own strings, so that the message can quote the configured field name
  // beside its label.
  const std::pair<const std::string*, std::string> fields[] = {
      {&s.AppNo, "報單號碼"_b5},     {&s.RegCode, "海關通關號碼"_b5}, {&s.SONo, "SONo"},
      {&s.Container, "貨櫃號碼"_b5}, {&s.Style, "種類"_b5},           {&s.By, "裝運方式"_b5},
      {&s.Qty, "件數"_b5},           {&s.QtyUnit, "件數單位"_b5}};
  for (const auto& [name, label] : fields) {
    // An empty name means the field is not used and passes. The first wrong name is reported and
    // ends the check.
    if (name->empty() || table.FieldIndex(*name) >= 0) continue;
    ReportImportError(*name + "\r\n" + "轉入貨櫃的"_b5 + label + "欄位名稱錯誤 !"_b5 + "\r\n" + "Field '" +
                      *name + "' not found");
    return false;
  }
  return true;
}

}  // namespace

ContainerImportSettings ReadContainerImportSettings() {
  ContainerImportSettings settings;
  for (const auto& [key, member] : SettingMembers()) settings.*member = Global.Settings.Text(key);
  return settings;
}

// Trims the caller's settings in place, even when a message is returned. An empty file name passes
// at once, whatever the other fields hold, because the import then does nothing.
std::string CheckContainerImportSettings(ContainerImportSettings& settings, std::string& field) {
  for (const auto& [key, member] : SettingMembers()) settings.*member = Trim(settings.*member);
  field.clear();
  if (settings.DBase.empty()) return {};
  if (settings.AppNo.empty()) {
    field = "AppNo";
    return "報單號碼的欄位不可為空白 !"_b5;
  }
  if (settings.Container.empty()) {
    field = "Container";
    return "貨櫃號碼的欄位不可為空白 !"_b5;
  }
  if (!LocalFileExists(settings.DBase)) {
    field = "AppNo";
    return settings.DBase + " 檔案不存在 !"_b5;
  }
  return {};
}

// Stores the values as they are; trimming is done by CheckContainerImportSettings, which therefore
// belongs before this.
void StoreContainerImportSettings(const ContainerImportSettings& settings) {
  for (const auto& [key, member] : SettingMembers()) {
    Global.Settings.Texts[key] = settings.*member;
    WriteSystemINI("System", key, settings.*member);
  }
}

ContainerDeclarationKeys ReadContainerDeclarationKeys() {
  ContainerDeclarationKeys keys;
  // Without an entry for the role the number stays empty, and rows can then be found only by
  // clearance and shipping-order numbers.
  if (Global.Roles.EY[39] > 0) keys.DeclarationNo = Trim(ReadWorkEntryField(Global.Roles.EY[39]));
  keys.ClearanceNo = Trim(ReadWorkEntryField(kClearanceNoEntry));
  keys.ShippingOrderNo = Trim(ReadWorkEntryField(kShippingOrderNoEntry));
  return keys;
}

std::vector<ContainerRow> ImportContainerNumbers(const ContainerImportSettings& s,
                                                 const ContainerDeclarationKeys& keys,
                                                 const std::vector<std::string>& listed,
                                                 const std::function<bool(ContainerRow&)>& post) {
  std::vector<ContainerRow> added;
  // The second way to recognise a row needs both field names; one alone is not used.
  const bool byClearance = !s.RegCode.empty() && !s.SONo.empty();
  // Settings that are not filled in end the import without a message, unlike a file that is named
  // but missing.
  if (s.DBase.empty() || s.Container.empty() || (s.AppNo.empty() && !byClearance)) return added;
  if (!LocalFileExists(s.DBase)) {
    ReportImportError(s.DBase + "\r\n" + "資料庫不存在 !"_b5);
    return added;
  }
  std::string error;
  const std::unique_ptr<LegacyTable> table = OpenLegacyTable(s.DBase, error);
  if (!table) {
    ReportImportError(s.DBase + "\r\n" + "貨櫃資料庫無法開啟 !"_b5 + "\r\n" + error);
    return added;
  }
  // Checked before any row is read, so a wrong field name is reported once and not per row.
  if (!CheckImportFields(s, *table)) return added;

  // The values are compared with the rows, never written into a query; a
  // declaration number matches only as the declaration spells it.
  const auto belongs = [&](const LegacyRow& row) {
    // An empty declaration number must not be compared, or rows with a blank number would match
    // it.
    if (!s.AppNo.empty() && !keys.DeclarationNo.empty() && Trim(row.Text(s.AppNo)) == keys.DeclarationNo)
      return true;
    return byClearance && Trim(row.Text(s.RegCode)) == keys.ClearanceNo &&
           Trim(row.Text(s.SONo)) == keys.ShippingOrderNo;
  };
  // Grows with each container taken, so one that appears on several rows of the file is added
  // once.
  std::vector<std::string> held = listed;
  // Fixed before the reading starts: filling an empty list asks nothing, even after the first
  // containers were added.
  const bool hadRows = !listed.empty();
  bool stopped = false;
  const bool read = table->ForEachRow([&](const LegacyRow& row) {
    // Returning true goes on to the next row; false ends the reading.
    if (!belongs(row)) return true;
    const std::string number = Trim(row.Text(s.Container));
    // A number longer than the list's column never matches a listed one.
    if (number.size() <= 12 && std::find(held.begin(), held.end(), number) != held.end()) return true;
    // A refused number is not remembered in held, so a later row with the same number asks again.
    if (hadRows && ShowMessageBox(LocalizeWording("["_b5 + number + "] 不存在，要增加嗎 ?"_b5), mtInformation,
                                  mbYes | mbNo) != mrYes)
      return true;
    ContainerRow container;
    container.Container = number;
    container.Style = s.Style.empty() ? std::string() : Trim(row.Text(s.Style));
    container.By = s.By.empty() ? std::string() : Trim(row.Text(s.By));
    if (container.By.empty()) container.By = "1";
    if (!s.Qty.empty()) {
      // The numeric reading comes first; when it gives 0 the cell is read again as text, which
      // serves files that keep the quantity in a text field.
      container.Qty = row.Number(s.Qty);
      if (container.Qty == 0) container.Qty = TextToFloatOrDefault(Trim(row.Text(s.Qty)), 0);
    }
    container.QtyUnit = s.QtyUnit.empty() ? std::string() : Trim(row.Text(s.QtyUnit));
    // Runs before the row is taken. It gets the row by reference, so changes it makes go into the
    // returned list, while held keeps the number as the file spells it.
    if (post && !post(container)) {
      stopped = true;
      return false;
    }
    added.push_back(container);
    held.push_back(number);
    return true;
  });
  // An import ended by post is not a reading error and must not be reported as one.
  if (!read && !stopped)
    ReportImportError(s.DBase + "\r\n" + "檢查欄位時發生錯誤 !"_b5 + "\r\n" + table->LastError());
  return added;
}

}  // namespace vyr
