// Values of an outside Paradox or dBase table's rows written into header
// fields of existing data files: each row names one data file, by two of its
// fields (folder and name) or through the file registry, and the field pairs
// of table DBaseDBD say which source field goes into which header entry.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

struct HeaderFillSettings {
  bool ByFields = false;  // "Field": folder and name from the row; else "FileMgr"
  std::string SourceTable;
  std::string FolderText;     // a source field name or a literal folder
  std::string NameText;       // a source field name or a literal name
  std::string KeyText;        // a source field name or a literal key
  std::string FileMgrColumn;  // the registry column the key is compared with
};

struct HeaderFillPair {
  int Seq = 0;
  std::string FieldName;
  int EntryNo = 0;
};

// The settings rows of DBaseDBD ("00" to "05"); without "Field" the registry.
HeaderFillSettings ReadHeaderFillSettings();
// Writes them back, editing each setting row or adding it.
void WriteHeaderFillSettings(const HeaderFillSettings& settings);
// The field pairs (Mode "BB") in order of SEQ.
std::vector<HeaderFillPair> ReadHeaderFillPairs();
// Checks and stores the pairs in place of the stored ones. An empty field
// name drops its pair; "序號必須輸入 !", "項次號碼必須輸入 !" or "這筆資料已經
//存在 !" refuse the whole list and nothing is stored.
std::string SaveHeaderFillPairs(const std::vector<HeaderFillPair>& pairs);

// The field names of a Paradox or dBase table; empty when it cannot be read.
std::vector<std::string> SourceTableFieldNames(const std::string& path);
// The columns of the file registry.
std::vector<std::string> FileMgrColumnNames();

struct HeaderFillResult {
  bool SourceRead = false;
  int Total = 0;                         // source rows
  int Saved = 0;                         // data files written and saved
  std::vector<std::string> SkippedOpen;  // open in the editors, left alone
  std::vector<std::string> Refused;      // not registered and not confirmed
  std::vector<std::string> Failed;       // the save failed (each told at once)
};

// Asked before a data file that the registry does not list is written;
// true to write it. Not given: such files are left alone.
using ConfirmUnregistered = std::function<bool(const std::string& path)>;

// Runs the transfer over the source table with the header work folder
// workFolder. A data file open in one of the editors' slots is left alone, so
// that no unsaved change there is lost and nothing needs reading again.
HeaderFillResult FillHeaderFieldsFromTable(const HeaderFillSettings& settings,
                                           const std::vector<HeaderFillPair>& pairs,
                                           const std::string& workFolder, const ConfirmUnregistered& confirm);

// "執行成完畢 !" with the two counts, and the files left alone; or
// "找不到來源資料庫 !" / "讀取來源資料庫不成功 !".
std::string HeaderFillMessage(const HeaderFillSettings& settings, const HeaderFillResult& result);

}  // namespace vyr
