/*
 * Finds the cars of a declaration and lets the user choose which to print. PrepareVehicleNumbers
 * reads the print data row by row, gathers the lines of one item at a time and hands them to
 * SplitItemVehicles, which matches body numbers to goods lines and builds a goods text for each
 * car. Lines and numbers that don't match are collected over all items and shown in one question.
 * The cars end up in Vehicles, and the chooser, if one is installed, sets their Selected flags.
 */
#include "print/composer/VehicleNumbers.h"

#include <algorithm>
#include <map>
#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"

namespace vyr {

using namespace literals;

namespace {

// Gives the last five digits, so the report's columns line up: 7 becomes 00007.
std::string RowTag(int row) {
  const std::string digits = "00000" + std::to_string(row);
  return digits.substr(digits.size() - 5);
}

// Only lengthens: a text already at or over the width comes back whole.
std::string PadTo(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

}  // namespace

// Works in three steps: mark the goods lines that hold a number, sort the lines into shared ones
// and extras, then build each car's text from the shared lines, its own number and the extras.
// Cars and mismatches are appended, so one pair of lists can serve several items.
void SplitItemVehicles(const ItemVehicleLines& item, bool engineColumn, std::vector<SplitVehicle>& cars,
                       std::vector<std::string>& mismatches) {
  if (item.Goods.empty() && item.Numbers.empty()) return;
  // Each number marks the first goods line that holds it.
  std::vector<std::optional<std::pair<std::string, std::string>>> marks(item.Goods.size());
  for (std::size_t n = 0; n < item.Numbers.size(); ++n) {
    const std::string number = Trim(item.Numbers[n].Text);
    if (number.empty()) continue;
    // The engine list may be shorter than the number list; a missing entry counts as no engine
    // number.
    const std::string engine = n < item.Engines.size() ? item.Engines[n] : std::string();
    bool found = false;
    for (std::size_t g = 0; g < item.Goods.size() && !found; ++g) {
      if (Big5Find(Trim(item.Goods[g].Text), number) == std::string::npos) continue;
      marks[g] = std::make_pair(number, engine);
      found = true;
    }
    if (!found)
      mismatches.push_back(RowTag(item.Numbers[n].Row) + "     " + item.ItemNo + std::string(22, ' ') + "-" +
                           std::string(26, ' ') + number);
  }
  std::vector<std::string> lines, extras;
  std::vector<SplitVehicle> found;
  // Index in lines, and byte column, of the first number that had text before it. The number is
  // cut out there, and each car's own number can later be put back at the same spot. -1 means no
  // such line.
  int remembered = -1;
  std::size_t rememberedPos = 0;
  bool begun = false;
  for (std::size_t g = 0; g < item.Goods.size(); ++g) {
    const std::string& text = item.Goods[g].Text;
    if (Trim(text).empty()) {
      lines.push_back(text);
      continue;
    }
    // Lines before the first marked one are the item's general description and are shared by its
    // cars.
    if (marks[g]) begun = true;
    if (!begun) {
      lines.push_back(text);
      continue;
    }
    if (!marks[g])
      mismatches.push_back(RowTag(item.Goods[g].Row) + "     " + item.ItemNo + "   " + PadTo(text, 56) + "-");
    SplitVehicle car;
    if (marks[g]) {
      car.BodyNo = marks[g]->first;
      car.EngineNo = marks[g]->second;
    }
    found.push_back(car);
    if (!marks[g]) {
      // A line without a number follows every car of the item.
      extras.push_back(text);
      continue;
    }
    // The search runs on the untrimmed text, because the position is used as a print column. In "
    // NO. ABC123" the number is at 6; "  NO." is kept as a shared line and 6 is remembered.
    const std::size_t at = Big5Find(text, car.BodyNo);
    if (at == std::string::npos) {
      lines.push_back(text);
      continue;
    }
    const std::string before = TrimRight(text.substr(0, at));
    // A line that starts with the number adds no shared line.
    if (before.empty()) continue;
    if (remembered < 0) {
      remembered = static_cast<int>(lines.size());
      rememberedPos = at;
    }
    lines.push_back(before);
  }
  while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  if (remembered >= static_cast<int>(lines.size())) remembered = -1;
  if (!lines.empty()) {
    const std::size_t run = lines.back().find("    ");
    if (run != std::string::npos) lines.back().insert(run, std::string(7, ' '));
  }
  for (SplitVehicle& car : found) {
    car.GoodsLines = lines;
    // PadTo restores the blanks that TrimRight took off before the number: "  NO." padded to 6
    // gives "  NO. ABC123" again, followed by four blanks and the engine number. Without a
    // remembered line, the numbers get a line of their own.
    if (engineColumn) {
      if (remembered >= 0)
        car.GoodsLines[remembered] =
            PadTo(car.GoodsLines[remembered], rememberedPos) + car.BodyNo + "    " + car.EngineNo;
      else
        car.GoodsLines.push_back("   " + car.BodyNo + "     " + car.EngineNo);
    } else if (remembered > 0) {
      car.GoodsLines[remembered] = PadTo(car.GoodsLines[remembered], rememberedPos) + car.BodyNo;
    } else {
      car.GoodsLines.push_back(std::string(12, ' ') + car.BodyNo);
    }
    car.GoodsLines.insert(car.GoodsLines.end(), extras.begin(), extras.end());
    cars.push_back(std::move(car));
  }
}

// An empty list counts as nothing chosen.
bool ConfirmVehicleSelection(const std::vector<bool>& selected) {
  if (std::find(selected.begin(), selected.end(), true) != selected.end()) return true;
  ShowMessageBox("請選取要列印的車輛車身號碼"_b5, mtInformation, mbOK, 0);
  return false;
}

// False means the composing should not go on: no data is open, the goods name is not among the
// printed fields, no car was found, or the user cancelled.
bool FormComposition::PrepareVehicleNumbers() {
  Composer.Status(" 處理車單號碼資料中 ........ "_b5);
  if (!Data.IsOpen()) {
    ShowMessageBox("沒有設定表身欄位"_b5, mtInformation, mbOK, 0);
    return false;
  }
  const RoleFieldNumbers& roles = Global.Roles;
  // Role names have the form of a column name, so field number 3 is compared as "F3".
  const bool goodsPrinted =
      !roles.IV[3].empty() &&
      std::any_of(Templates.Fields.begin(), Templates.Fields.end(), [&](const BodyFieldParam& f) {
        return SameName("F" + std::to_string(f.FieldNo), roles.IV[3]);
      });
  if (!goodsPrinted) {
    ShowMessageBox("列印欄位中沒有貨品名稱"_b5, mtInformation, mbOK, 0);
    return false;
  }
  Table& rows = Data.Rows();
  const bool engineColumn = !roles.IV[88].empty() && rows.FindField(roles.IV[88]);
  std::vector<std::string> mismatches;
  ItemVehicleLines item;
  Bookmark itemRow;
  bool current = false;
  // Closes the current item and adds its cars, all with the bookmark of the item's first marked
  // row and selected. Without a current item it leaves the gathered lines alone, which is how they
  // reach the next item.
  auto finish = [&] {
    if (!current) return;
    std::vector<SplitVehicle> cars;
    SplitItemVehicles(item, engineColumn, cars, mismatches);
    for (SplitVehicle& car : cars)
      Vehicles.push_back({car.BodyNo, car.EngineNo, std::move(car.GoodsLines), itemRow, true});
    item = {};
    current = false;
  };
  // Rows without a marker while no item is current (before the first item,
  // after a heading, subtotal or total) are kept for the next item.
  item = {};
  for (rows.First(); !rows.Eof(); rows.Next()) {
    std::string mark = Data.Marker();
    // An unknown marker counts as blank, so its row continues the item above it.
    if (mark != "B" && mark != "S" && mark != "T" && !IsItemMarker(mark)) mark.clear();
    if (mark == "B" || mark == "S" || mark == "T") {
      finish();
      continue;
    }
    if (!mark.empty()) {
      // The previous item must be closed before ItemNo and itemRow are overwritten, as finish
      // still reads both.
      finish();
      item.ItemNo = mark;
      itemRow = rows.GetBookmark();
      current = true;
    }
    const int row = rows.RecNo();
    // Each row adds one entry to all three lists, even a blank one, so that Engines[n] belongs to
    // Numbers[n].
    item.Goods.push_back({row, TrimRight(Data.Field(roles.IV[3]))});
    item.Numbers.push_back({row, TrimRight(Data.Field(roles.IV[15]))});
    item.Engines.push_back(engineColumn ? Trim(Data.Field(roles.IV[88])) : std::string());
  }
  // No marker follows the last item, so it is closed here.
  finish();
  if (mismatches.empty()) {
    if (Vehicles.empty()) {
      ShowMessageBox("沒有車輛車身號碼"_b5, mtInformation, mbOK, 0);
      return false;
    }
  } else {
    std::string text = "貨品名稱中的車輛車身號碼與車輛車身號碼不符，是否要繼續？"_b5 + "\r\n\r\n" +
                       "行數  項次         貨品名稱內的號碼               車輛車身號碼"_b5 + "\r\n" +
                       std::string(80, '-');
    for (const std::string& line : mismatches) text += "\r\n" + line;
    text += "\r\n" + std::string(80, '-');
    if (ShowMessageBox(text, mtInformation, mbOK | mbCancel, 0) == mrCancel) return false;
    if (Vehicles.empty()) {
      ShowMessageBox("沒有車輛車身號碼"_b5, mtInformation, mbOK, 0);
      return false;
    }
  }
  // The cars are chosen also where the pages are composed without a preview
  // (a batch export, a page count); with no chooser installed every car prints.
  const auto& choose = HooksOf<ComposerChoiceHooks>().Installed().ChooseVehicles;
  if (!choose) return true;
  std::vector<std::string> numbers;
  for (const Vehicle& car : Vehicles) numbers.push_back(Trim(car.BodyNo));
  // The chooser starts with no car ticked, though each car in Vehicles is selected until its
  // answer is copied back.
  std::vector<bool> selected(Vehicles.size(), false);
  const std::string formRef = Composer.selectedForm_ < static_cast<int>(Composer.FormRefList.size())
                                  ? Composer.FormRefList[Composer.selectedForm_]
                                  : Templates.Form.FormName;
  const std::string caption = LocalizeWording("選擇 "_b5 + formRef + " 表單的車輛車身號碼"_b5);
  // On a cancel the Selected flags stay as they were.
  if (!choose(caption, numbers, selected, PrintCarSequence)) return false;
  for (std::size_t i = 0; i < Vehicles.size(); ++i) Vehicles[i].Selected = selected[i];
  return true;
}

}  // namespace vyr
