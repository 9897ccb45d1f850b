// Merging registered data files into a new one: the header and footer of one
// file, the item and packing rows of every file in order, the shipping marks
// of the others below the header's; the new file registered with a copy of a
// source row. The merge is built in a work folder of its own, so the open
// data file and its unsaved edits are never touched. Also the saved merge
// sets of table MergeDBD.
#pragma once

#include <string>
#include <vector>

#include "common/registry/RowTools.h"

namespace vyr {

struct MergeRequest {
  std::string HeaderFile;
  bool Entry = true, Marks = true, Items = true, Packing = true;
  // Full paths of the files to merge, in merge order.
  std::vector<std::string> Files;
  std::string NewFile;
  // The list rows whose values the new row takes: the header file's row,
  // used when the header is merged, else the row of the first merged file
  // (FileRows runs along Files). An empty name: no row.
  FileMgrRowKey HeaderRow;
  std::vector<FileMgrRowKey> FileRows;
};

// The checks before a merge, with their messages: files to merge, a new
// name (given ".DBD", written back into newFile), overwriting an existing
// file only on Yes, an existing folder. False stops the merge.
bool CheckMergeTarget(std::string& newFile, std::size_t fileCount);

// Builds, saves and registers the new file; true when it was saved. Missing
// source files are passed over; progress texts go through Progress().
bool MergeDataFiles(const MergeRequest& request);

// The first of the listed rows that is the data file at path (folder and
// name compared in the registry's form, ignoring case); an empty key when
// none is.
FileMgrRowKey ListRowOfFile(const std::vector<FileMgrRowKey>& rows, const std::string& path);

// A saved merge set (one row of MergeDBD).
struct MergeSet {
  std::string Code, Description, EntryDBD;
  std::vector<std::string> ItemDBD;
  bool Entry = true, Mark = true, Item = true, Pakg = true;
};

// The sets in code order; none when the table is missing.
std::vector<MergeSet> LoadMergeSets();
// Adds the set or replaces the one of the same code; false on a database
// error (nothing changed), whose text goes to error when given.
bool SaveMergeSet(const MergeSet& set, std::string* error = nullptr);
bool DeleteMergeSet(const std::string& code);

// The merge a set asks for: marks only when the header is merged too; the
// rows to copy are looked up among the caller's list rows.
MergeRequest MergeRequestOfSet(const MergeSet& set, const std::string& newFile,
                               const std::vector<FileMgrRowKey>& listRows = {});

}  // namespace vyr
