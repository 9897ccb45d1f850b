// A small item body, its field definitions and a header made in the test
// folder, with a line-item editor over them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editors/body/BodyEditor.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr::test {

// The optional ratio table of the statistical quantities, which the code
// table updates bring (it is not catalogued).
inline void CreateCCCRatioTable(const std::string& folder) {
  TableDef def;
  def.Name = "CCCRatio";
  def.Field("CCCode", FieldKind::String, 11)
      .Field("QTY", FieldKind::String, 8)
      .Field("NW", FieldKind::String, 8)
      .Field("Rate", FieldKind::Float);
  FindDatabase(folder)->CreateTable(def);
}

// A body table of text fields F1 ... F<fields>, the field definitions CB22
// and a header Entry made in the folder, each opened.
struct SmallWorkTables {
  std::unique_ptr<Table> body, cb22, entry;
};
inline SmallWorkTables CreateSmallWorkTables(const std::string& folder, const std::string& bodyName,
                                             int fields) {
  TableDef body;
  body.Name = bodyName;
  for (int i = 1; i <= fields; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 20);
  FindDatabase(folder)->CreateTable(body);
  FindDatabase(folder)->CreateTable(MasterFormTableDef("CB22"));
  TableDef entry;
  entry.Name = "Entry";
  entry.Field("EntryNo", FieldKind::Integer).Field("Data", FieldKind::Memo).PrimaryKey("EntryNo");
  FindDatabase(folder)->CreateTable(entry);
  SmallWorkTables tables;
  for (auto [table, name] : {std::pair{&tables.body, bodyName},
                             {&tables.cb22, std::string("CB22")},
                             {&tables.entry, std::string("Entry")}}) {
    *table = std::make_unique<Table>(name, folder);
    (*table)->Open();
  }
  return tables;
}

class BodyFixture : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SmallWorkTables tables = CreateSmallWorkTables(Folder(), "Item", 12);
    item = std::move(tables.body);
    cb22 = std::move(tables.cb22);
    entryTable = std::move(tables.entry);
    editor = std::make_unique<BodyEditor>(*item, "I", "F1");
    editor->FieldDefs = cb22.get();
    editor->EntryTable = entryTable.get();
  }
  void TearDown() override {
    editor.reset();
    item.reset();
    cb22.reset();
    entryTable.reset();
    ProgramTest::TearDown();
  }

  // Rows of the body: each a list of F1, F2 ... texts.
  void AddRows(const std::vector<std::vector<std::string>>& rows) {
    for (const auto& row : rows) {
      item->Append();
      for (std::size_t i = 0; i < row.size(); ++i) item->Fields(static_cast<int>(i)).SetAsString(row[i]);
      item->Post();
    }
    item->First();
  }
  // A field definition of body type I.
  void DefineField(int fieldNo, const std::string& attribute, int length, int unitLength, int decimals,
                   const std::string& defaultUnit = {}, const std::string& formula = {},
                   const std::string& formulaMode = "X") {
    cb22->Append();
    cb22->FieldByName("Type").SetAsString("I");
    cb22->FieldByName("FieldNo").SetAsInteger(fieldNo);
    cb22->FieldByName("FieldLength").SetAsInteger(length);
    cb22->FieldByName("UnitLength").SetAsInteger(unitLength);
    cb22->FieldByName("UnitPosition").SetAsString("R");
    cb22->FieldByName("Decimal").SetAsInteger(decimals);
    cb22->FieldByName("DefaultUnit").SetAsString(defaultUnit);
    cb22->FieldByName("Attribute").SetAsString(attribute);
    cb22->FieldByName("UseDOZ").SetAsBoolean(true);
    cb22->FieldByName("FormularMode").SetAsString(formulaMode);
    cb22->FieldByName("Formular").SetAsString(formula);
    cb22->Post();
  }
  void SetEntry(int entryNo, const std::string& data) {
    entryTable->Append();
    entryTable->FieldByName("EntryNo").SetAsInteger(entryNo);
    entryTable->FieldByName("Data").SetAsString(data);
    entryTable->Post();
  }
  std::string At(int row, int fieldNo) {
    item->SetRecNo(row);
    return item->FieldByName("F" + std::to_string(fieldNo)).AsString();
  }

  std::unique_ptr<Table> item, cb22, entryTable;
  std::unique_ptr<BodyEditor> editor;
};

}  // namespace vyr::test
