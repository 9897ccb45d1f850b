// A master-form folder (CB21, CB23, CB25) and a data folder (Entry, Item)
// made in the test, with helpers to write entries, formulas and blocks.
#pragma once

#include <string>
#include <vector>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "editors/entry/HeaderFormulas.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

class FormulaFixture : public MainDatabaseTest {
 protected:
  // Base set-up runs before Folder() is used. Both folders must exist before tables are created in
  // them, and both Global paths must be set before the helpers below run, since these read the
  // paths at each call.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkMainPath = Folder() + "Main/";
    Global.WorkDataPath = Folder() + "Data/";
    std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    for (const char* name : {"CB21", "CB23", "CB25"})
      FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef(name));
    CreateEntry(Global.WorkDataPath);
    CreateBody(Global.WorkDataPath, "Item", 12);
    // Tests start as "E"; one that needs the other direction sets "I" itself.
    Global.IEType = "E";
  }

  // Writes through the program's own function into the current work folder, so a test that changes
  // Global.WorkDataPath also changes where this goes.
  static void Put(int entryNo, const std::string& data) { WriteWorkEntryField(entryNo, data); }
  static std::string Data(int entryNo) {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    return entry.Locate("EntryNo", {entryNo}) ? entry.FieldByName("Data").AsString() : "<none>";
  }
  // Adds a row and never replaces one. The mode decides which runs pick the formula up; a note
  // such as "<<NewFile:FRESH>>" can carry a default of its own.
  static void Formula(int entryNo, const std::string& mode, const std::string& formula,
                      const std::string& note = {}, bool copyDo = false) {
    Table dictionary("CB21", Global.WorkMainPath);
    dictionary.Open();
    AppendRow(dictionary, {{"EntryNo", entryNo},
                           {"FormularMode", mode},
                           {"Formular", formula},
                           {"Note", note},
                           {"CopyDo", copyDo}});
  }
  // The name is the one that "//?{name}" in a formula or ExecuteEntryBlock asks for.
  static void Block(const std::string& name, const std::string& memo) {
    Table blocks("CB25", Global.WorkMainPath);
    blocks.Open();
    AppendRow(blocks, {{"BlockName", name}, {"Memo", memo}});
  }
  // The row is put under form number 1.
  static void Reference(int entryNo, int refEntryNo) {
    Table items("CB23", Global.WorkMainPath);
    items.Open();
    AppendRow(items, {{"FormNo", 1}, {"EntryNo", entryNo}, {"RefEntryNo", refEntryNo}});
  }
  // Item rows: mark (F1) and the values of the fields given.
  static void ItemRow(const std::string& mark,
                      const std::vector<std::pair<std::string, std::string>>& values) {
    Table items("Item", Global.WorkDataPath);
    items.Open();
    std::vector<std::pair<std::string, Variant>> row{{"F1", mark}};
    for (const auto& [name, value] : values) row.emplace_back(name, value);
    AppendRow(items, row);
  }
  // Evaluates one formula line as the engine does and gives the lines.
  static std::vector<std::string> Eval(const std::string& formula) {
    // The formula is handed over as the only line and the engine rewrites the list in place:
    // "ABC|DEF" goes in as one line and comes back as two.
    std::vector<std::string> lines{formula};
    RunEntryFormularLine(0, 0, lines);
    return lines;
  }
  // Joins the lines with "\n", so an unexpected split fails the comparison: "A|B" gives "A\nB",
  // not "AB".
  static std::string EvalOne(const std::string& formula) {
    const std::vector<std::string> lines = Eval(formula);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
    return joined;
  }
};

}  // namespace vyr::test
