// Statements of the reply tests: run one, or read the rows of a select as
// "a|b|c" lines (UTF-8); the data file open in the editors.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/Global.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {

inline void ExecReplySql(const std::string& sql) {
  Query query;
  query.SetSQL(sql);
  query.ExecSQL();
}

// Data file D1 of <folder>files/ is the one open in the editors, its header
// in <folder>work/.
inline void OpenDataFileD1(const std::string& folder) {
  Global.WorkDataPath = folder + "work/";
  std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
  FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
  Global.WorkFileSlots[0].Folder = folder + "files/";
  Global.WorkFileSlots[0].Name = "D1";
}

inline std::vector<std::string> ReplyRows(const std::string& sql) {
  Query query;
  query.SetSQL(sql);
  query.Open();
  std::vector<std::string> rows;
  for (query.First(); !query.Eof(); query.Next()) {
    std::string row;
    for (int i = 0; i < query.FieldCount(); ++i)
      row += (i ? "|" : "") + Big5ToUtf8(query.Fields(i).AsString());
    rows.push_back(row);
  }
  return rows;
}

}  // namespace vyr::test
