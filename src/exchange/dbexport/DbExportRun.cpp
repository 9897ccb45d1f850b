/*
 * Carries the records of one export format from the data files into its target. A session is
 * opened once, then loads file after file and posts the records made from them, and is closed at
 * the end or by its destructor. Failures do not leave as exceptions from loading or closing but
 * are gathered in the report, which also counts written, refused and unreadable items.
 */
#include "exchange/dbexport/DbExportRun.h"

#include <cmath>

#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/files/FileHelpers.h"
#include "common/registry/RegistryCounters.h"
#include "common/text/CodeTexts.h"
#include "exchange/dbexport/ExportFormatFields.h"
#include "exchange/dbexport/ExportTargetFactory.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

PausedDataFileLock::PausedDataFileLock() { ReleaseDataFileUserLock(); }

// The lock is taken again when the object goes out of scope, so the pause lasts exactly as long as
// the object.
PausedDataFileLock::~PausedDataFileLock() {
  try {
    CreateDataFileUserLock();
  } catch (...) {
    // A lock that cannot be set again must not end the program here.
  }
}

// An empty filter lets every row through, even one without an AppNo when needAppNo is set.
// Otherwise the row's type has to occur within the filter text: "G1,B8" passes a row of type "B8".
// A row without a type is turned away before the search.
bool PassesAppTypeFilter(const std::string& byAppType, const DbExportFileRow& row, bool needAppNo) {
  if (byAppType.empty()) return true;
  if (needAppNo && Trim(row.AppNo).empty()) return false;
  return !row.AppType.empty() && Big5Find(byAppType, row.AppType) != std::string::npos;
}

// One matching item is enough for the whole file. Punctuation is stripped first, so that the
// numbers are compared as bare digits.
bool MatchesTariffFilter(const ExportSourceTable& items) {
  for (int row = 0; row < items.RowCount(); ++row) {
    const std::string tariff = StripCodePunctuation(Trim(items.Cell(row, "F9")));
    if (tariff == "70060000000" || tariff == "70052990205") return true;
  }
  return false;
}

DbExportSession::DbExportSession(const TExportDBaseEntry& format, const DbExportRunRequest& request,
                                 bool items, DbExportReport& report)
    : format_(format),
      request_(request),
      items_(items),
      report_(report),
      kind_(static_cast<ExportTargetKind>(format.DBType)) {}

// A failed Open already marks the session closed, so nothing is closed twice.
DbExportSession::~DbExportSession() {
  if (!closed_) Close();
}

TDateTime DbExportSession::Now() const {
  return request_.RunClock ? request_.RunClock->Now() : CurrentClock().Now();
}

// Loads rows and fields, counts the keys and only then opens the target. Every failure leaves
// target_ empty and closed_ set, so a later Post does nothing.
bool DbExportSession::Open() {
  std::string error;
  rows_ = LoadExportSourceRows(format_.Code, items_, error);
  if (error.empty()) fields_ = LoadExportFormatFields(format_.Code, items_, error);
  if (!error.empty() || rows_.empty()) {
    report_.Problems.push_back(error.empty() ? "匯出格式沒有欄位 : "_b5 + format_.Code : error);
    closed_ = true;
    return false;
  }
  keyCount_ = LeadingKeyCount(fields_);
  delKeyCount_ = items_ ? LeadingDelKeyCount(fields_) : 0;
  ExportTargetRequest target;
  target.Kind = kind_;
  target.Alias = format_.DBAlias;
  target.Target = IsFileTargetKind(kind_) ? WithTargetFileEnding(request_.Target, kind_) : request_.Target;
  target.Fields = fields_;
  target.FormatCode = format_.Code;
  target.Items = items_;
  // Drops the time of day: 45000.75 becomes 45000.
  target.Today = std::floor(Now());
  target.SqlServerOn = request_.SqlServerOn;
  target_ = MakeExportTarget(target, error);
  if (target_ && !target_->Open(format_.DBClear)) error = target_->LastError();
  // Has to be read before target_ is reset below; the caller offers a retry on the strength of it.
  if (target_ && !error.empty()) report_.ConnectFailed = target_->ConnectFailed();
  if (!target_ || !error.empty()) {
    report_.Problems.push_back(error);
    target_.reset();
    closed_ = true;
    return false;
  }
  report_.TargetOpened = true;
  return true;
}

// Returns 0 both for a CSV target and for a name the format does not have.
int DbExportSession::FieldSize(const std::string& fieldName) const {
  if (Csv()) return 0;
  for (const ExportFormatField& field : fields_)
    if (Big5SameText(field.FieldName, fieldName)) return field.FieldLength;
  return 0;
}

// Loads one data file into the work folder and from there into source. An unreadable file is
// counted and reported, and the false result lets the caller go on with the next one.
bool DbExportSession::LoadFile(const DbExportFileRow& row, ExportSourceFile& source) {
  const std::string path = AddPathBackslash(row.FilePath) + row.FileName + ".DBD";
  bool loaded = false;
  if (request_.FileStarted) request_.FileStarted(path);
  try {
    // Removes the tables of the file before, which could otherwise be taken for this one's.
    ClearWorkFolder(request_.LoadFolder);
    loaded = request_.LoadDataFile ? request_.LoadDataFile(path, request_.LoadFolder)
                                   : MakeWorkTables(request_.LoadFolder, false, false) &&
                                         ReadDBDToFolder(path, request_.LoadFolder, false, true);
    loaded = loaded && source.Load(request_.LoadFolder);
  } catch (const std::exception&) {
    loaded = false;
  }
  if (!loaded) {
    ++report_.Unreadable;
    report_.Problems.push_back("無法讀取資料檔 : "_b5 + path);
  }
  return loaded;
}

void DbExportSession::Post(const ExportRecord& record) {
  if (!target_) return;
  // Runs with the first record only. With three key fields of which one is a clearing key, all
  // rows sharing that record's first key value are deleted once, before anything is written. The
  // flag is set first, so a failed deletion is reported but not repeated.
  if (!earlierRowsDeleted_) {
    earlierRowsDeleted_ = true;
    if (delKeyCount_ > 0 && delKeyCount_ < keyCount_ && !target_->DeleteByKey(record, delKeyCount_))
      report_.Problems.push_back(target_->LastError());
  }
  // An SQL Server target replaces the rows of the record's key whole: they
  // are deleted and the record appended (a format with clearing keys only
  // appends).
  int locateBy = keyCount_;
  // A failed deletion is reported and the record is still posted. Setting locateBy to 0 makes the
  // post an append, while other targets look for an existing row by all their keys.
  if (kind_ == ExportTargetKind::MSSQL && keyCount_ > 0) {
    if (delKeyCount_ < 1 && !target_->DeleteByKey(record, keyCount_))
      report_.Problems.push_back(target_->LastError());
    locateBy = 0;
  }
  if (target_->Post(record, locateBy)) {
    ++report_.Written;
    return;
  }
  Refuse(target_->LastError());
}

void DbExportSession::Refuse(const std::string& why) {
  ++report_.Refused;
  report_.Problems.push_back(why);
}

void DbExportSession::CountExported(const DbExportFileRow& row) {
  AddTimesByFileUpdate(AddPathBackslash(row.FilePath), row.FileName, 100, row.RegistryDatabase,
                       row.RegistryTable);
}

// closed_ is set first so that the destructor does not come here again. Closing the target can
// still fail, and that is reported like any other problem. An error while clearing the folder is
// swallowed, since this may run inside the destructor.
void DbExportSession::Close() {
  closed_ = true;
  if (target_ && !target_->Close()) report_.Problems.push_back(target_->LastError());
  target_.reset();
  try {
    if (!request_.LoadFolder.empty()) ClearWorkFolder(request_.LoadFolder);
  } catch (const std::exception&) {
  }
}

}  // namespace vyr
