// The fixture of the start-up upgrade suites: the main database on either
// engine, the program's folders in the test folder, and helpers that build
// old tables and read back what a pass left.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

class UpgradeTest : public DbEngineTest {
 protected:
  void SetUp() override;

  // Settings of section System in VYR.INI ("Key=Value" lines).
  void WriteSettings(const std::string& lines);
  std::string Setting(const std::string& key) const;
  // A table made as an older program left it, with rows (field -> text).
  void MakeTable(TableDef def, const std::vector<std::map<std::string, std::string>>& rows = {});
  void InsertRow(const std::string& table, const std::map<std::string, std::string>& row);
  // "name kind size" of every visible column, in order, and the key.
  std::vector<std::string> Columns(const std::string& table);
  std::string KeyOf(const std::string& table);
  // Every table with its columns and key (ignoring the side tables of a rebuild).
  std::map<std::string, std::vector<std::string>> Schema();
  int Rows(const std::string& table);
  std::string FieldOf(const std::string& table, const std::string& field, const std::string& keyField,
                      const std::string& key);
  // The letter of the pass date: "P" local, "M" server.
  std::string ModeLetter() const { return Shared() ? "M" : "P"; }
  // The program's logo where the start-up looks for it.
  void PutLogo();
  // Rebuilds answered OK, in the order they are asked.
  void AnswerRebuilds(int count);
};

}  // namespace vyr::test
