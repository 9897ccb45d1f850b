/*
 * Asks the customs portal for a sea manifest and, as a separate second step, stores the answer in
 * a declaration. RunManifestQuery checks the request and the settings, has FetchManifestQuery fill
 * a copy of the record behind the wait window, and takes the copy over only when it carries no
 * message. StoreManifest then needs that filled record: it writes the entry fields, closes or
 * saves the data file, updates the registry row and remembers the options. Message is the channel
 * for failures, so a text in it means that there is no answer to store.
 */
#include "edi/singlewindow/portal/ManifestQuery.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/Dates.h"
#include "common/db/CodeNames.h"
#include "common/files/FileHelpers.h"
#include "common/messages/ReplyWriteBack.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/system/SettingsFiles.h"
#include "common/text/TextOperations.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/settings/SettingsAccess.h"

namespace vyr {

using namespace literals;

namespace {

// Container pages read at most for one query.
constexpr int kMaxContainerPages = 200;

// The whole text has to be a number that fits an int. "12" gives 12, while "", "12a", " 12" and a
// number too large all give the fallback.
int WholeNumberOr(const std::string& text, int fallback) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() ? number : fallback;
}

int EntryOfCode(const char* code) { return Global.Roles.EntryField(code); }

// Writes the registry columns of the data file's rows; a column the
// registry lacks is passed over.
void WriteRegistryColumns(const std::string& target,
                          const std::vector<std::pair<std::string, std::string>>& columns) {
  if (!Global.FileManager || columns.empty()) return;
  Query rows("");
  // All columns are asked for because the ones to write depend on the answer.
  if (!OpenFileMgrRowQuery(rows, FolderOfPath(target), RemoveDBDExt(NameOfPath(target)), "*")) return;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    try {
      rows.Edit();
      for (const auto& [column, value] : columns)
        if (Field* field = rows.FindField(column)) field->SetAsString(value);
      rows.Post();
    } catch (const DbError& error) {
      // Takes the failed row out of its edit state before the message is shown. Rows posted
      // earlier keep their new values, and the rows after it are not tried.
      rows.Cancel();
      ShowMessageBox("寫入 FileMgr 時發生錯誤 !"_b5 + kCrLf + error.what(), mtError, mbOK);
      return;
    }
  }
}

}  // namespace

const std::vector<ManifestResultId>& ManifestResultIds() {
  // Each portal id is paired with a pointer to the record member it fills, so ReadManifestResult
  // needs no code per value. A further text value takes a member and a line here.
  static const std::vector<ManifestResultId> ids = {{"vslRegNo", &ManifestQueryRecord::RegCode},
                                                    {"mftNo", &ManifestQueryRecord::Manifest},
                                                    {"mawb", &ManifestQueryRecord::MasterBLNo},
                                                    {"hawb", &ManifestQueryRecord::HouseBLNo},
                                                    {"importDate", &ManifestQueryRecord::ImportDateText},
                                                    {"vslSign", &ManifestQueryRecord::VesselSign},
                                                    {"packUnit", &ManifestQueryRecord::PackUnit},
                                                    {"packDesc", &ManifestQueryRecord::PackDesc},
                                                    {"shipName", &ManifestQueryRecord::VesselName},
                                                    {"voyagNo", &ManifestQueryRecord::VoyageNo},
                                                    {"imoNo", &ManifestQueryRecord::IMONo},
                                                    {"mawbStorWareCd", &ManifestQueryRecord::StorageCode}};
  return ids;
}

ManifestOptions StoredManifestOptions() {
  ManifestOptions options;
  const int mode = static_cast<int>(SettingNumberOf("GetMFTSaveMode"));
  // A stored mode other than 1 or 2, including 0, is read as 3.
  options.SaveMode = mode == 1 || mode == 2 ? mode : 3;
  options.GetContainer = static_cast<int>(SettingNumberOf("GetMFTGetMode")) == 1;
  options.AdvanceSave = SettingSwitchOf("GetMFTAdvance");
  return options;
}

// A changed option goes both to the setting in use and to section System of the INI file. The save
// mode is compared with the raw setting, not with the mode StoredManifestOptions made of it: a
// stored 0 read as 3 differs from 3, so 3 is written the first time.
void RememberManifestOptions(const ManifestOptions& options) {
  if (options.SaveMode != static_cast<int>(SettingNumberOf("GetMFTSaveMode"))) {
    SetSettingNumberOf("GetMFTSaveMode", options.SaveMode);
    WriteSystemINIInt("System", "GetMFTSaveMode", options.SaveMode);
  }
  if (options.GetContainer != (static_cast<int>(SettingNumberOf("GetMFTGetMode")) == 1)) {
    SetSettingNumberOf("GetMFTGetMode", options.GetContainer ? 1 : 0);
    WriteSystemINIInt("System", "GetMFTGetMode", options.GetContainer ? 1 : 0);
  }
  if (options.AdvanceSave != SettingSwitchOf("GetMFTAdvance")) {
    SetSettingSwitchOf("GetMFTAdvance", options.AdvanceSave);
    WriteSystemINIBool("System", "GetMFTAdvance", options.AdvanceSave);
  }
}

int ReadManifestResult(const PortalPage& page, const PortalSettings& settings, ManifestQueryRecord& record) {
  // Found is set on each call, and without the result block the other values stay untouched. The
  // elements below are looked up within this block.
  record.Found = FindPageElement(page, settings.ManifestResult) != nullptr;
  if (!record.Found) return 0;
  for (const ManifestResultId& result : ManifestResultIds()) {
    const PortalElement* element = FindPageElement(page, result.Id, settings.ManifestResult);
    // The numbers asked for stand in the block too; an empty one keeps the request's.
    const bool asked =
        result.Value == &ManifestQueryRecord::RegCode || result.Value == &ManifestQueryRecord::Manifest;
    // An element missing from the block leaves the member as it was, while an empty one clears it,
    // apart from the two numbers of the request.
    if (element && !(asked && element->Text.empty())) record.*result.Value = element->Text;
  }
  const PortalElement* pager =
      FindClassElement(page, settings.ContainerPagerClass, settings.ContainerPager, false);
  return pager ? ReadPagerTotal(pager->Text, "共"_b5, "條"_b5) : 0;
}

// The size of the list is the position expected next, so a query must start with an empty list.
// With two containers held, a row numbered 3 is appended, while one numbered 2 or 4 is skipped.
bool ReadContainerPage(const PortalTable& table, std::vector<std::string>& containers) {
  std::string sequence, number;
  bool added = false;
  // Row 0 is not read as a container.
  for (std::size_t row = 1; row < table.Rows.size(); ++row) {
    const std::vector<std::string>& cells = table.Rows[row];
    if (!cells.empty()) sequence = Trim(cells[0]);
    if (cells.size() > 1) number = Trim(cells[1]);
    // A sequence that is no number counts as the first.
    const int position = WholeNumberOr(sequence, 1) - 1;
    // This also ends the paging: when the portal repeats a page already read, none of its rows
    // fits the next position, the result is false and FetchManifestQuery stops.
    if (position != static_cast<int>(containers.size()) || number.empty()) continue;
    containers.push_back(number);
    added = true;
  }
  return added;
}

void FetchManifestQuery(ManifestQueryRecord& record, const PortalSettings& settings, PortalFetcher& fetcher,
                        const PortalStop& stop) {
  const std::string url = PortalQueryUrl(settings, settings.ManifestPage,
                                         {{"vslRegNo", record.RegCode}, {"mftNo", record.Manifest}});
  // This first page serves twice, for the result block and as page 1 of the containers, so the
  // loop below fetches only from page 2 on.
  PortalPageResult fetched = FetchPortalPage(fetcher, url, stop);
  if (!fetched.Ok()) {
    record.Message = fetched.Message;
    return;
  }
  const int total = ReadManifestResult(fetched.Page, settings, record);
  if (!record.Found) {
    // The portal builds some answers with its page scripts; without a
    // browser those pages hold no result block.
    record.Message = "網頁 ["_b5 + url + "] 沒有艙單查詢結果 (結果可能要由網頁的程式產生)，沒有取回資料。"_b5;
    return;
  }
  for (int page = 1; page <= kMaxContainerPages; ++page) {
    if (page > 1) {
      fetched = FetchPortalPage(fetcher, url + "&" + settings.PageField + "=" + std::to_string(page), stop);
      if (!fetched.Ok()) {
        // A failure on a later page sets Message although the values and some containers are
        // already read; RunManifestQuery then drops the whole copy, so no partial container list
        // is taken.
        record.Message = fetched.Message;
        return;
      }
    }
    // The pointer leads into fetched.Page and holds only until the next page is assigned.
    const PortalTable* table = FindPageTable(fetched.Page, settings.ContainerTable);
    if (!table || !ReadContainerPage(*table, record.Containers)) break;
    // With a total of 45 and 20 rows a page, the list grows to 20, 40 and 45, and the loop ends
    // after page 3. Without a pager the total is 0, so one page is enough.
    if (static_cast<int>(record.Containers.size()) >= total) break;
  }
}

bool RunManifestQuery(ManifestQueryRecord& record, PortalFetcher& fetcher) {
  // Both numbers are needed, and blanks alone do not count. The record gets the message as well as
  // the user.
  if (Trim(record.RegCode).empty() || Trim(record.Manifest).empty()) {
    record.Message = "請先輸入船舶掛號 (16005) 及艙單號碼 (16009)，才能查詢艙單資料。"_b5;
    ShowMessageBox(record.Message, mtInformation, mbOK);
    return false;
  }
  const PortalSettings settings = ReadPortalSettings();
  // The check has shown its own warning by then, so no further message follows.
  if (!CheckWebQueryFiles(settings)) return false;
  PortalStop stop;
  // The fetch works on this copy, so the caller's record keeps its values while the query runs and
  // after it fails.
  ManifestQueryRecord working = record;
  RunPortalWait("TGetMFTWaitFrm", "艙單資料查詢(關稅總局-海運通關資料庫查詢)"_b5, "艙單資料查詢"_b5, stop,
                [&] { FetchManifestQuery(working, settings, fetcher, stop); });
  // After a cancel or the time limit nothing of the fetch is taken.
  if (const std::string stopped = PortalStopMessage(stop); !stopped.empty()) {
    working = record;
    working.Message = stopped;
  }
  if (!working.Message.empty()) {
    // Of a failed query the caller's record takes over the message alone.
    record.Message = working.Message;
    ShowMessageBox(record.Message, mtInformation, mbOK);
    return false;
  }
  record = working;
  return true;
}

bool RunManifestQuery(ManifestQueryRecord& record) {
  // The settings are read here just for the CA file; the other overload reads them again for the
  // query itself. That overload accepts a different fetcher.
  CurlPortalFetcher fetcher(ReadPortalSettings().CaFile);
  return RunManifestQuery(record, fetcher);
}

// "ABC123XXXX" stays as it is in mode 1, gives an empty text in mode 2 and "ABC123" in mode 3. The
// ending is matched in capitals only. A number that is just "XXXX" becomes empty in mode 3 too,
// and StoreManifest then writes no bill number.
std::string BLNoToStore(int saveMode, const std::string& number) {
  const bool endsXXXX = number.size() >= 4 && number.compare(number.size() - 4, 4, "XXXX") == 0;
  if (!endsXXXX || saveMode == 1) return number;
  if (saveMode == 2) return {};
  return number.substr(0, number.size() - 4);
}

// The year is counted from 1911: 31 December 2010 gives "99  12  31" and 5 March 2011 gives "100
// 03  05". On false, data is left unchanged.
bool ImportDateEntryText(const std::string& text, std::string& data) {
  TDateTime date = 0;
  if (!ParseDateText(RemoveAllOf(text, "*"), date, false) || date == 0) return false;
  const DateParts parts = DecodeDate(date);
  char value[32];
  std::snprintf(value, sizeof value, "%d  %02d  %02d", parts.Year - 1911, parts.Month, parts.Day);
  // Up to 2010 the ROC year has two digits, from 2011 three.
  data = std::string(parts.Year <= 2010 ? "^_  ^_  ^_" : "^__  ^_  ^_") + kCrLf + value;
  return true;
}

// Comparing only the start of a line lets a line with more text after the container number count
// as present. The list is searched again for each container, including the lines just added, so a
// number given twice is added once.
void MergeContainerLines(std::vector<std::string>& lines, const std::vector<std::string>& containers) {
  for (const std::string& container : containers) {
    bool present = false;
    for (const std::string& line : lines)
      present = present || line.compare(0, container.size(), container) == 0;
    if (!present) lines.push_back(container);
  }
}

bool StoreManifest(const ManifestQueryRecord& record, const ManifestOptions& options) {
  const std::string& target = record.TargetFile;
  const std::string folder = FolderOfPath(target);
  const std::string name = RemoveDBDExt(NameOfPath(target));
  // The open file takes the values in the tables the editor holds.
  const bool openFile = IsSlotDataFile(folder, name, Global.CurrentSlot) && !Global.WorkDataPath.empty();
  std::string work;
  if (openFile)
    work = Global.WorkDataPath;
  else
    OpenDBDFilePath(0, {}, folder, name, work);
  if (work.empty()) {
    ShowMessageBox("無法讀取資料檔 ["_b5 + target + "]，艙單資料沒有存入。"_b5, mtWarning, mbOK);
    return false;
  }
  // The registry values are collected beside the entry writes but written only after the file is
  // closed or saved, so a DbError in between leaves the registry row as it was.
  std::vector<std::pair<std::string, std::string>> registry;
  // An empty value never clears an entry, so what the portal does not give keeps the user's text.
  // A code without a positive entry number is passed over.
  const auto write = [&work](int entryNo, const std::string& value) {
    if (entryNo > 0 && !value.empty()) WriteEntryFieldIn(work, entryNo, value);
  };
  try {
    write(16005, record.RegCode);
    write(EntryOfCode("EY95"), record.VesselSign);
    if (!record.VesselSign.empty()) registry.emplace_back("VCode", record.VesselSign);
    if (std::string date; ImportDateEntryText(record.ImportDateText, date)) write(EntryOfCode("EY37"), date);
    // The number is shortened once, and the file and the registry receive the same text.
    if (const std::string bl = BLNoToStore(options.SaveMode, record.MasterBLNo); !bl.empty()) {
      write(EntryOfCode("EY88"), bl);
      registry.emplace_back("MAWBNo", bl);
    }
    write(EntryOfCode("EZ04"), record.PackUnit);
    write(16082, record.PackDesc);
    // The registry's Stock column receives the name from the code table, while entry 16030 holds
    // the code itself.
    if (options.AdvanceSave) {
      write(16008, record.HouseBLNo);
      write(16054, record.VesselName);
      write(16056, record.VoyageNo);
      if (!record.VoyageNo.empty()) registry.emplace_back("Flights", record.VoyageNo);
      write(16055, record.IMONo);
      write(16030, record.StorageCode);
      if (!record.StorageCode.empty())
        registry.emplace_back("Stock", CodeTableName("", "VYR43", record.StorageCode));
    }
    // The lines already in the entry are read first and written back with the new ones behind
    // them, because the write replaces the whole entry.
    if (options.GetContainer && !record.Containers.empty()) {
      std::vector<std::string> lines;
      ReadEntryLinesIn(work, 16070, lines, true);
      MergeContainerLines(lines, record.Containers);
      write(16070, LinesToText(lines));
    }
  } catch (const DbError& error) {
    ShowMessageBox("寫入艙單資料時發生錯誤 !"_b5 + kCrLf + error.what(), mtError, mbOK);
    // A file opened here must be closed after a failure too; the editor's folder stays open for
    // the editor.
    if (!openFile) CloseDBDFilePath(work, folder, name, false, true);
    return false;
  }
  if (openFile) {
    SaveWorkFileToDBD();
  } else if (!CloseDBDFilePath(work, folder, name, false, true)) {
    ShowMessageBox("這個檔案 ["_b5 + target + "] 沒有存檔成功 !"_b5 + kCrLf + "(From GetMFT)", mtInformation,
                   mbOK);
  }
  WriteRegistryColumns(target, registry);
  RememberManifestOptions(options);
  return true;
}

}  // namespace vyr
