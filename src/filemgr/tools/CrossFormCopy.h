// Copying data files of another master form into new data files of the
// loaded one, through the field mapping kept in DataTool per IE type.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vyr {

// Creates DataTool in the main database; true when made. Whether or not, the
// rows of an older MoveData table (which has no IE type) are copied in, once
// for "I" and once for "E".
bool CreateDataToolTable();
// DataTool exists, or has just been made.
bool EnsureDataToolTable();

bool HasMappingRows(const std::string& ieType);

// A row of the mapping: entry ("E") or body field (type letter) SrcNo of the
// source master form goes to ObjNo of the loaded one.
struct MappingEntry {
  std::string Type;
  std::int64_t SrcNo = 0, ObjNo = 0;
  bool operator==(const MappingEntry&) const = default;
};

// The mapping rows of ieType in key order.
std::vector<MappingEntry> LoadMapping(const std::string& ieType);
// Writes a row of ieType's mapping, in place of old when given. False after
// the duplicate-key message when the row is there already, or when the type
// is empty.
bool PostMappingRow(const std::string& ieType, const std::optional<MappingEntry>& old,
                    const MappingEntry& row);
void DeleteMappingRow(const std::string& ieType, const MappingEntry& row);

// Reads a source master form into the work folder Source; the globals of the
// loaded master form are kept. False after "來源主表單檔不存在 !" or
// "讀取來源主表單檔失敗 !".
bool ReadSourceMasterForm(const std::string& file);

// Replaces the mapping rows of ieType by the source master form in Source,
// numbered as they stand there: every CB21 entry as "E" and, unless
// entriesOnly, every CB22 field under its body type. Only ieType's rows are
// replaced (with entriesOnly only its "E" rows); the mappings of the other
// IE types stay. Returns the rows written.
int FillMappingFromSource(const std::string& ieType, bool entriesOnly);

// The source master form's name of a mapped entry ("E") or field; empty when
// Source holds no such row.
std::string MappedSourceName(const std::string& type, int srcNo);

enum class CrossCopyResult { Copied, SourceMissing, ReadFailed, BuildFailed, SaveFailed };

// One data file of the source master form (Source) copied into a new data
// file of the loaded one (WorkMainPath) at target, through ieType's mapping.
// The work folders Library and DataX are emptied afterwards; the open data
// file is not touched. Messages are the caller's.
CrossCopyResult CopyDataFileAcrossForms(const std::string& source, const std::string& target,
                                        const std::string& ieType);

struct CrossFormCopyRun {
  bool SourceLoaded = false;  // the source master form was read
  std::vector<std::string> Files;
  std::string TargetFolder;
  // Called once the checks pass, before the first file: posts the mapping
  // edit in hand, so the copy uses it; false stops the run.
  std::function<bool()> PostPending;
};

struct CrossFormCopySummary {
  int Copied = 0, Skipped = 0, Failed = 0;
  bool Started = false, Stopped = false;
};

// The copy run: checks the run (source read, files listed, target folder
// there), then copies each listed file into the target folder under its own
// name, asking before an existing file is replaced (Yes to all asks no more).
// Progress goes through the port; a cancel there stops before the next file,
// so the file in hand is always finished. One file's failure is shown and
// the run goes on.
CrossFormCopySummary RunCrossFormCopy(const CrossFormCopyRun& run);

}  // namespace vyr
