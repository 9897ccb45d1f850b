/*
 * Points the program's global settings at the test folder, then builds old tables and reads back
 * their structure and rows. Structure is read through db, while rows go through a Table cursor
 * opened for each call. Schema combines the column and key readers into one map, so that two
 * states of the database can be compared as a whole. SetUp has to run first, because the helpers
 * rely on the database and paths it prepares.
 */
#include "UpgradeTestSupport.h"

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "shell/upgrade/FirstStart.h"

namespace vyr::test {

void UpgradeTest::SetUp() {
  DbEngineTest::SetUp();
  if (IsSkipped()) return;
  // Mode 1 is the shared server database, 2 the local tables.
  Global.DatabaseMode = Shared() ? 1 : 2;
  Global.DatabasePath = Folder();
  Global.BaseDatabasePath = Folder();
  Global.UserImagePath = Folder() + "Image/";
  Global.MainWindowReady = true;
  Global.OPName = "anna";
  // The image folder must exist before PutLogo writes a bitmap into it.
  std::filesystem::create_directories(ToFsPath(Global.UserImagePath));
  WriteSettings("");
}

// The section header is always put in front, so callers pass only the Key=Value lines; an empty
// string leaves a bare section.
void UpgradeTest::WriteSettings(const std::string& lines) { WriteFile("VYR.INI", "[System]\r\n" + lines); }

std::string UpgradeTest::Setting(const std::string& key) const { return ReadSystemINI("System", key); }

void UpgradeTest::MakeTable(TableDef def, const std::vector<std::map<std::string, std::string>>& rows) {
  db->CreateTable(def);
  for (const auto& row : rows) InsertRow(def.Name, row);
}

void UpgradeTest::InsertRow(const std::string& table, const std::map<std::string, std::string>& row) {
  Table cursor(table);
  cursor.Open();
  cursor.Append();
  // Values are given as text whatever the kind of the field. Fields missing from the map are not
  // set, so a required one makes Post fail.
  for (const auto& [field, value] : row) cursor.FieldByName(field).SetAsString(value);
  cursor.Post();
  cursor.Close();
}

std::vector<std::string> UpgradeTest::Columns(const std::string& table) {
  std::vector<std::string> columns;
  // The columns are asked of the connection itself; Describe only supplies the table's name.
  for (const ColumnInfo& column : db->Conn().Columns(db->Describe(table).Name)) {
    if (IsHiddenColumn(column.Def.Name)) continue;
    columns.push_back(column.Def.Name + " " + std::to_string(static_cast<int>(column.Def.Kind)) + " " +
                      std::to_string(column.Def.Size));
  }
  return columns;
}

std::string UpgradeTest::KeyOf(const std::string& table) {
  // Describe may answer from a remembered schema, which would hide a key changed since.
  db->ForgetSchema();
  std::string key;
  // A key of two fields reads "A;B", and a keyless table gives an empty string.
  for (const std::string& field : db->Describe(table).KeyFields) AppendListItem(key, field, ";");
  return key;
}

std::map<std::string, std::vector<std::string>> UpgradeTest::Schema() {
  db->ForgetSchema();
  std::map<std::string, std::vector<std::string>> schema;
  for (const std::string& table : db->TableNames()) {
    schema[table] = Columns(table);
    // The key goes last, marked with a word of its own, so a changed key shows up as a difference
    // just as a changed column does.
    schema[table].push_back("key " + KeyOf(table));
  }
  return schema;
}

int UpgradeTest::Rows(const std::string& table) {
  Table cursor(table);
  cursor.Open();
  return cursor.RecordCount();
}

std::string UpgradeTest::FieldOf(const std::string& table, const std::string& field,
                                 const std::string& keyField, const std::string& key) {
  Table cursor(table);
  cursor.Open();
  // A missing row gives this marker, which tells it apart from a row whose field is empty.
  if (!cursor.Locate(keyField, {Variant(key)})) return "<none>";
  return cursor.FieldByName(field).AsString();
}

void UpgradeTest::PutLogo() { WriteProgramLogo(Global.UserImagePath + Global.LogoName + ".BMP"); }

void UpgradeTest::AnswerRebuilds(int count) {
  // The answers wait in a queue, so count should match the number of rebuild questions the test
  // expects.
  for (int i = 0; i < count; ++i) ui->Answer(mrOk);
}

}  // namespace vyr::test
