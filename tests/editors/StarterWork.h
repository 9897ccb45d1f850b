// The starter import master form read into a master-form work folder and an
// empty data-file work folder built from it, under a test folder, with an
// open data file this user may change in slot 0.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/db/TableRepair.h"
#include "common/files/FileHelpers.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/db/Variant.h"
#include "platform/system/FileSystem.h"
#include "support/ProgramPath.h"

namespace vyr::test {

// The starter master form of the work type ("I" import, "E" export).
inline void BuildStarterWork(const std::string& folder, const std::string& ieType);

inline void BuildStarterImportWork(const std::string& folder) { BuildStarterWork(folder, "I"); }

inline void BuildStarterWork(const std::string& folder, const std::string& ieType) {
  Global.WorkMainPath = folder + "main/";
  Global.WorkDataPath = folder + "data/";
  std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
  std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
  const auto starter = std::filesystem::path(VYR_EXECUTABLE).parent_path() / "MasterForms" /
                       (ieType == "E" ? "VYREStarter.DBT" : "VYRIStarter.DBT");
  CreateDBTTables(Global.WorkMainPath);
  FillCB2F0Defaults(Global.WorkMainPath);
  ASSERT_TRUE(ReadDBTFile(starter.string(), Global.WorkMainPath, false, true));
  Global.IEType = ieType;
  ASSERT_TRUE(LoadFieldCodes(Global.WorkMainPath));
  ASSERT_TRUE(datafile::BuildWorkTables(Global.WorkDataPath, Global.WorkMainPath, false, false));
  TDBDInfo& slot = Global.WorkFileSlots[0];
  slot.Folder = folder;
  slot.Name = "A1150001";
  slot.ReadOnlySetting = false;
  Global.CanUpdate = true;
}

// A processing switch of the master form work folder (CB2F0) with its
// parameter, on or off.
inline void SetStarterSwitch(const char* code, int parameter, bool on) {
  Table codes("CB2F0", Global.WorkMainPath);
  codes.Open();
  ASSERT_TRUE(codes.Locate("Code", {Variant(code)})) << code;
  codes.Edit();
  codes.FieldByName("FieldNo").SetAsInteger(parameter);
  codes.FieldByName("DoIt").SetAsBoolean(on);
  codes.Post();
}

// A form of the master form's form list, of this body type, unless the
// form is there already.
inline void AddListedForm(int formNo, const char* name, const char* formType) {
  Table forms("CB20", Global.WorkMainPath);
  forms.Open();
  if (forms.Locate("FormNo", {Variant(static_cast<std::int64_t>(formNo))})) return;
  forms.Append();
  forms.FieldByName("FormNo").SetAsInteger(formNo);
  forms.FieldByName("FormName").SetAsString(name);
  forms.FieldByName("FormType").SetAsString(formType);
  forms.FieldByName("MasterForm").SetAsBoolean(true);
  forms.Post();
}

// Another form of the master form's form list, a copy of the form
// fromFormNo under this number and name, listing the same entries.
inline void AddFormCopy(int formNo, const char* name, int fromFormNo) {
  const auto copyRows = [formNo, fromFormNo](const char* tableName) {
    Table table(tableName, Global.WorkMainPath);
    table.Open();
    std::vector<std::vector<Variant>> rows;
    for (table.First(); !table.Eof(); table.Next()) {
      if (table.FieldByName("FormNo").AsInteger() != fromFormNo) continue;
      std::vector<Variant> values;
      for (int field = 0; field < table.FieldCount(); ++field) values.push_back(table.Fields(field).Value());
      rows.push_back(std::move(values));
    }
    for (const std::vector<Variant>& values : rows) {
      table.Append();
      for (int field = 0; field < table.FieldCount(); ++field)
        table.Fields(field).SetValue(values[static_cast<std::size_t>(field)]);
      table.FieldByName("FormNo").SetAsInteger(formNo);
      table.Post();
    }
  };
  copyRows("CB20");
  copyRows("CB23");
  Table forms("CB20", Global.WorkMainPath);
  forms.Open();
  ASSERT_TRUE(forms.Locate("FormNo", {Variant(static_cast<std::int64_t>(formNo))}));
  forms.Edit();
  forms.FieldByName("FormName").SetAsString(name);
  forms.Post();
}

// Rows of the work folder's item body with these item numbers ("" for a
// row of the item above) and, when given, this description in F4.
inline void AddStarterItems(std::initializer_list<const char*> numbers, const char* description = nullptr) {
  Table item("Item", Global.WorkDataPath);
  item.Open();
  for (const char* number : numbers) {
    item.Append();
    item.FieldByName(Global.Roles.BodyField("IV00")).SetAsString(number);
    if (description != nullptr) item.FieldByName("F4").SetAsString(description);
    item.Post();
  }
}

}  // namespace vyr::test
