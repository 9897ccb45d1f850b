// Data-file hooks for the tests that write header values into data files:
// each file on disk stands for its header rows, kept in memory by path.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/ScopedHooks.h"

namespace vyr::test {

using HeaderRows = std::map<std::int64_t, std::string>;

// Work tables are a bare Entry table; reading a file fills it from files,
// saving (either save) stores its rows there and then calls saved.
inline void InstallHeaderFileFakes(ScopedHooks& hooks, std::map<std::string, HeaderRows>& files,
                                   std::function<void()> saved = {}) {
  hooks.Install(&DataFileHooks::MakeWorkTables, [](const std::string& folder, bool, bool) {
    const auto db = FindDatabase(folder);
    if (db->TableExists("Entry")) db->DeleteTable("Entry");
    db->CreateTable(datafile::EntryDefinition());
    return true;
  });
  hooks.Install(&DataFileHooks::ReadDBDToFolder,
                [&files](const std::string& path, const std::string& folder, bool, bool) {
                  const auto file = files.find(path);
                  if (file == files.end()) return false;
                  for (const auto& [entryNo, data] : file->second)
                    WriteEntryFieldIn(folder, static_cast<int>(entryNo), data);
                  return true;
                });
  auto save = [&files, saved](const std::string& folder, const std::string& path, bool, bool, bool, bool,
                              bool, bool) {
    if (saved) saved();
    Table entry("Entry", folder);
    entry.Open();
    HeaderRows rows;
    for (entry.First(); !entry.Eof(); entry.Next())
      rows[entry.FieldByName("EntryNo").AsInteger()] = entry.FieldByName("Data").AsString();
    files[path] = rows;
    return true;
  };
  hooks.Install(&DataFileHooks::SaveFolderToDBD, save);
  hooks.Install(&DataFileHooks::WriteDBDFile, save);
}

}  // namespace vyr::test
