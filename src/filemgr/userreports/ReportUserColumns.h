// The user columns of the custom report data (FileXRep): the list the user
// edits, its checks, and bringing the table in line with it on either engine
// (columns added, changed and dropped through the database layer, which
// quotes every name; a name must be a plain identifier to get there).
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Type letters: "A" text of Size characters, "N" number with decimals, "I"
// whole number, "D" date, "M" memo.
struct UserColumnRow {
  std::string Name;
  std::string Type;
  int Size = 0;
};

// The user columns FileXRep has now, in column order (memos with size 1);
// none when the table is missing.
std::vector<UserColumnRow> LoadUserColumns();

// The word the grid shows for a type letter ("字串" ... , "不明" for others).
std::string UserColumnTypeWord(const std::string& letter);
// The letter of a typed or picked type (a word, or a letter in either case);
// empty for anything else. The size follows the type: a memo's is at least
// 1, only text keeps its own, the others have none.
void SetUserColumnType(UserColumnRow& row, const std::string& typed);

struct UserColumnProblem {
  int Row = -1;  // -1: no problem
  std::string Message;
};
// The first problem of the list: a row's name, type or size, then a name of
// the catalogue or one given twice (without regard to case).
UserColumnProblem CheckUserColumns(const std::vector<UserColumnRow>& rows);

struct UserColumnRebuild {
  bool Done = false;
  int Added = 0, Changed = 0, Removed = 0;
  // The rows of FileXRep were marked to be filled again.
  bool Refill = false;
  // The information for the user: "增加 n 個欄位。" ... or "沒有改變資料結構。".
  std::string Message;
  // Why it stopped: a problem of the list, or the database's error.
  UserColumnProblem Problem;
  std::string Error;
};
// Creates FileXRep with the list's columns, or brings it in line with the
// list; an empty list leaves the table as it is. Columns of the registry's
// catalogue that FileXRep lacks are added too.
UserColumnRebuild RebuildFileXRep(const std::vector<UserColumnRow>& rows);

}  // namespace vyr
