// A small import master form of the test's own, read into a master-form work
// folder, and an empty data-file work folder built from it, with an open data
// file this user may change in slot 0. Its item form has seven columns:
// 項次, 貨物名稱, 稅則號別, 數量 (PCS by default), 單價, 金額 (數量 × 單價 by
// the formula #1 on both) and 淨重 (KGM by default).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormSource.h"
#include "platform/system/FileSystem.h"

namespace vyr::test {

inline constexpr int kSmallItemForm = 16000;

inline const char* SmallItemFormSource() {
  return R"(
[Field]
Type = I
FieldNo = 1
FieldName = 項次
FieldLength = 4
GridWidth = 4
Attribute = C

[Field]
Type = I
FieldNo = 4
FieldName = 貨物名稱
FieldLength = 60
GridWidth = 30
Attribute = W

[Field]
Type = I
FieldNo = 9
FieldName = 稅則號別
FieldLength = 14
GridWidth = 14
Attribute = L

[Field]
Type = I
FieldNo = 5
FieldName = 數量
FieldLength = 16
GridWidth = 14
UnitLength = 3
UnitPosition = R
DefaultUnit = PCS
Decimal = 108
Attribute = R
FormularMode = X
Formular = #1(5,6,7)

[Field]
Type = I
FieldNo = 6
FieldName = 單價
FieldLength = 14
GridWidth = 12
Decimal = 108
Attribute = R
FormularMode = X
Formular = #1(5,6,7)

[Field]
Type = I
FieldNo = 7
FieldName = 金額
FieldLength = 16
GridWidth = 14
Decimal = 2
Attribute = R

[Field]
Type = I
FieldNo = 8
FieldName = 淨重
FieldLength = 14
GridWidth = 12
UnitLength = 3
UnitPosition = R
DefaultUnit = KGM
Decimal = 2
Attribute = R

[Form]
FormNo = 16000
FormName = 進口報單
FormType = I

[FormEntry]
Type = I
VPos = 82
HPos = 12

[FormField]
FieldNo = 1
[FormField]
FieldNo = 4
[FormField]
FieldNo = 9
[FormField]
FieldNo = 5
[FormField]
FieldNo = 6
[FormField]
FieldNo = 7
[FormField]
FieldNo = 8

[Codes]
AF00 = 16000
IV00 = 1
IV01 = 5
IV02 = 6
IV03 = 4
IV04 = 7
IV24 = 8
IV25 = 9
)";
}

inline void BuildSmallItemWork(const std::string& folder) {
  Global.WorkMainPath = folder + "main/";
  Global.WorkDataPath = folder + "data/";
  std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
  std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
  MasterFormSource source;
  std::string error;
  ASSERT_TRUE(ParseMasterFormSource(SmallItemFormSource(), "SmallItemForm", source, error)) << error;
  ASSERT_TRUE(FillMasterFormTables(source, Global.WorkMainPath, "SmallItemForm", error)) << error;
  ASSERT_TRUE(LoadFieldCodes(Global.WorkMainPath));
  Global.IEType = "I";
  ASSERT_TRUE(datafile::BuildWorkTables(Global.WorkDataPath, Global.WorkMainPath, false, false));
  TDBDInfo& slot = Global.WorkFileSlots[0];
  slot.Folder = folder;
  slot.Name = "A1150001";
  slot.ReadOnlySetting = false;
  slot.FormNo = kSmallItemForm;
  Global.CanUpdate = true;
}

}  // namespace vyr::test
