// Installing what the update service sent: code-table packages, the VAN
// transport tools and the entries chosen from the update list. Every file is
// checked against the digest of the signed list before it is used, and a
// table package may replace only customs code tables.
#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/Unzip.h"
#include "common/text/Wording.h"
#include "common/updates/CodeTableRefresh.h"
#include "common/updates/CurrencyRefresh.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/update/UpdateSession.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Cuts at the last dot only, so "CCCode.DB" gives "CCCode" and "A.B.DB" gives "A.B".
std::string FileWithoutExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The tables (".DB" files) of an unpacked package that may not be replaced.
std::string ForbiddenTableIn(const std::string& folder) {
  // The scan judges whatever the folder holds, not just the files of the latest package, so tables
  // left there from earlier work count too.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error)) {
    const std::string name = FromFsPath(entry.path().filename());
    // The upper-case copy serves only to recognise the extension, so "x.db" is examined like
    // "X.DB". The name is returned as it is spelt on disk, for the message.
    if (Big5UpperCase(name).ends_with(".DB") && !IsUpdatableCodeTable(FileWithoutExtension(name)))
      return name;
  }
  return {};
}

// Brandy and wine rows of the tariff packages carry a one-letter degree.
void EnsureWineTaxDegree() {
  // Adds the column only when the table exists without it, so repeated runs change nothing. A
  // database error is swallowed here and does not stop the tariff update that follows.
  try {
    const std::shared_ptr<Database> db = FindDatabase("");
    if (!db->TableExists("WineTax")) return;
    if (db->Describe("WineTax").FieldIndex("Degree") >= 0) return;
    db->AddColumns("WineTax", {FieldDef{"Degree", FieldKind::String, 1, false}});
  } catch (const DbError&) {
  }
}

void WriteNewCodeDate() {
  // Called only after UpdateOtherCodeTables succeeded, so a failed run leaves the earlier date in
  // place. The line reads, for example, "CodeDate=2024/05/17".
  const std::string text =
      "[NewCode]\r\nCodeDate=" + FormatDateTimeGeneral("yyyy/mm/dd", CurrentClock().Now()) + "\r\n";
  WriteFileAtomically(AddPathBackslash(Global.BaseDatabasePath) + "NewCodeDate.INI", text);
}

}  // namespace

// Runs one package from the signed list to the tables: fetch and check, unpack into the work
// folder, look for forbidden tables, update, clear the folder. A failed step skips the table
// update.
bool UpdateSession::ApplyCodeTablePackage() {
  std::string package;
  // Types 2 and 6 each have two packages, chosen by FullHistoryCCCode. A type without a package
  // leaves here before anything is downloaded.
  switch (updateType_) {
    case 1: package = "Currency.Zip"; break;
    case 2: package = settings_.FullHistoryCCCode ? "CCCode1.Zip" : "CCCode0.Zip"; break;
    case 5: package = "NewCode.Zip"; break;
    case 6: package = settings_.FullHistoryCCCode ? "CCCodeFull1.Zip" : "CCCodeFull0.Zip"; break;
    default: return false;
  }
  const std::string name = FileWithoutExtension(package);
  const std::string folder = UpgradeFolder();
  const std::string path = folder + package;
  // The pointer refers into list_, which must not be replaced while the entry is in use. It is
  // null both when the list was refused and when the list does not name the package.
  const UpdateListEntry* entry = LoadSignedList() ? FindListedFile(list_, package) : nullptr;
  currentFile_ = name;  // after the list, whose own download names it too
  const bool downloaded = entry && FetchVerified(path, package, entry->Sha256, false);
  if (!downloaded) {
    ShowProgress("... 連線失敗，更新沒有完成 ..."_b5);
    return false;
  }
  ShowProgress("... 解壓縮 "_b5 + name + " ...");
  bool ok = UnpackDownload(path, folder);
  ForceDeleteFile(path);
  if (ok) {
    // This has to come before the first table is touched: a single forbidden table refuses the
    // whole package, and no part of it is installed.
    if (const std::string forbidden = ForbiddenTableIn(folder); !forbidden.empty()) {
      ShowMessageBox("更新檔含有不可更新的資料表 ["_b5 + forbidden + "]，沒有安裝 !"_b5, mtError, mbOK);
      ok = false;
    }
  }
  if (ok) {
    ShowProgress("... 使用 "_b5 + name + " 更新中 ..."_b5);
    // No default is needed, because the first switch has already returned for types other than
    // these four.
    switch (updateType_) {
      case 1:
        ShowProgress("... 正在更新 "_b5 + name + " ...");
        ok = UpdateCurrencyTables(folder, AllHistory);
        break;
      case 2:
        // Has to come before the update, so that WineTax has its Degree column when the package's
        // rows arrive.
        EnsureWineTaxDegree();
        ok = UpdateTariffCodeTables(folder);
        break;
      case 5:
        ok = UpdateOtherCodeTables(folder);
        if (ok) WriteNewCodeDate();
        break;
      case 6: ok = UpdateTariffCodeTables(folder); break;
    }
  }
  // Reached after success and failure alike, so the next package does not meet these tables. The
  // list stays usable, since list_ is held in memory.
  DeleteFolderFiles(folder);
  ShowProgress("... "_b5 + (ok ? "更新成功 ..."_b5 : "更新失敗 ..."_b5));
  return ok;
}

// Shows the error message itself, so callers need only act on the result.
bool UpdateSession::UnpackDownload(const std::string& zipPath, const std::string& folder) {
  const UnzipResult unpacked = UnzipFileToFolder(zipPath, folder);
  if (!unpacked.Ok)
    ShowMessageBox(
        LocalizeWording("解壓縮 ["_b5 + NameOfPath(zipPath) + "] 失敗："_b5) + "\r\n" + unpacked.Error,
        mtError, mbOK);
  return unpacked.Ok;
}

// The archive waits in the work data folder and is unpacked straight into the given folder, after
// its digest matched the signed list.
bool UpdateSession::InstallTransportTools(const std::string& folder, const std::string& package) {
  const std::string path = AddPathBackslash(Global.WorkDataPath) + package;
  const UpdateListEntry* entry = LoadSignedList() ? FindListedFile(list_, package) : nullptr;
  currentFile_ = FileWithoutExtension(package);  // after the list, whose own download names it too
  const bool downloaded = entry && FetchVerified(path, package, entry->Sha256, false);
  bool installed = false;
  if (downloaded) {
    std::string target = folder;
    if (target.ends_with('/') || target.ends_with('\\')) target.pop_back();
    ShowProgress("... 解壓縮 "_b5 + currentFile_ + " ...");
    installed = UnpackDownload(path, target);
  }
  ForceDeleteFile(path);
  if (!downloaded)
    ShowProgress("... 連線失敗，更新沒有完成 ..."_b5);
  else
    ShowProgress("... "_b5 + currentFile_ + (installed ? "更新成功 ..."_b5 : "更新失敗 ..."_b5));
  return installed;
}

// Checks the requested table and then the whole folder before refreshing. Afterwards the files of
// that table are deleted, so that the next entry handled in the same folder does not meet them.
bool UpdateSession::RefreshTablesFrom(const std::string& folder, const std::string& table) {
  if (!IsUpdatableCodeTable(table)) return false;
  if (const std::string forbidden = ForbiddenTableIn(folder); !forbidden.empty()) {
    ShowMessageBox("更新檔含有不可更新的資料表 ["_b5 + forbidden + "]，沒有安裝 !"_b5, mtError, mbOK);
    return false;
  }
  const bool ok = RefreshCodeTable(folder, table);
  std::error_code error;
  // Files are matched by name without extension, so Currency.DB, Currency.PX and Currency.MB all
  // go when the table is Currency.
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error))
    if (SameName(FileWithoutExtension(FromFsPath(entry.path().filename())), table))
      ForceDeleteFile(FromFsPath(entry.path()));
  return ok;
}

// Installs one chosen entry; true when its download arrived.
bool UpdateSession::InstallEntry(const UpdateChoice& choice) {
  // The kind of the entry selects the branch. Kinds without a branch of their own fall to the end,
  // where the file is copied to the Target that EvaluateUpdateList worked out.
  const UpdateListEntry& entry = choice.Entry;
  const std::string folder = UpgradeFolder();
  currentFile_ = entry.Name;
  if (SameName(entry.Kind, "EXE")) {
    // The program itself is installed by the system's package manager.
    ShowMessageBox("新的主程式 ["_b5 + entry.Name + "] 可由 "_b5 + settings_.HttpURL + "VYRFTP/" +
                       entry.Name + " 取得，\r\n請以系統的套件管理程式更新。"_b5,
                   mtInformation, mbOK);
    return false;
  }
  if (SameName(entry.Kind, "DBase")) {
    if (!IsUpdatableCodeTable(entry.Name)) return false;
    // One digest per listed extension, in the order DB, PX, MB.
    std::vector<std::string> digests;
    // Splits at commas: "d1,d2" gives two digests and a text without a comma gives one. An empty
    // text gives one empty digest, which FetchVerified refuses.
    for (std::size_t start = 0; start <= entry.Sha256.size();) {
      const std::size_t comma = entry.Sha256.find(',', start);
      digests.push_back(
          Trim(entry.Sha256.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // Counts the extensions found in the Folder field, not those tried. With "/DB/MB/" and two
    // digests, DB takes the first, PX is skipped without using one up, and MB takes the second.
    std::size_t next = 0;
    bool all = true;
    for (const char* extension : {"DB", "PX", "MB"}) {
      if (Big5Find(Big5UpperCase(entry.Folder), "/" + std::string(extension) + "/") == std::string::npos)
        continue;
      const std::string file = entry.Name + "." + extension;
      const std::string digest = next < digests.size() ? digests[next] : std::string();
      ++next;
      // The call stands left of the "&&", so the remaining files are still fetched and checked
      // after one has failed.
      all = FetchVerified(folder + file, file, digest, false) && all;
    }
    // The table is refreshed only from a complete set. An entry that names none of the three
    // extensions counts as not arrived.
    if (all && next > 0) RefreshTablesFrom(folder, entry.Name);
    return all && next > 0;
  }
  if (SameName(entry.Kind, "DBZip")) {
    if (!IsUpdatableCodeTable(entry.Name)) return false;
    const std::string zip = entry.Name + ".Zip";
    if (!FetchVerified(folder + zip, zip, entry.Sha256, false)) return false;
    ShowProgress("... 解壓縮 "_b5 + zip + " ...");
    const bool unpacked = UnpackDownload(folder + zip, folder);
    ForceDeleteFile(folder + zip);
    if (unpacked) RefreshTablesFrom(folder, entry.Name);
    return true;
  }
  if (SameName(entry.Kind, "ZIPFile")) {
    std::string target;
    // A folder beginning with "Local" belongs to the program folder, and the six characters of
    // "Local/" are cut off: "Local/Tools" becomes "Tools". A bare "Local" means the program folder
    // itself.
    if (Big5UpperCase(entry.Folder).starts_with("LOCAL"))
      target =
          ConfinedTarget(targets_.ProgramFolder, entry.Folder.size() > 6 ? entry.Folder.substr(6) : "", "x");
    else
      target = ConfinedTarget(targets_.SharedProgramFolder, entry.Folder, "x");
    if (target.empty()) return false;
    // ConfinedTarget demands a file name, so "x" was passed as a placeholder; removing that one
    // character leaves the folder.
    target.pop_back();
    if (!FetchVerified(folder + entry.Name, entry.Name, entry.Sha256, false)) return false;
    ShowProgress("... 解壓縮 "_b5 + entry.Name + " ...");
    UnpackDownload(folder + entry.Name, target);
    ForceDeleteFile(folder + entry.Name);
    return true;
  }
  if (choice.Target.empty()) return false;
  if (!FetchVerified(folder + entry.Name, entry.Name, entry.Sha256, true)) return false;
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(choice.Target).parent_path(), error);
  // Copied beside the target first, so a failed copy never leaves half a file.
  const std::filesystem::path temporary = ToFsPath(choice.Target + ".part");
  // Overwriting is allowed so that a ".part" file left by an interrupted run does not block the
  // copy. The call also resets the error code, so a folder that could not be created shows up as a
  // failed copy.
  std::filesystem::copy_file(ToFsPath(folder + entry.Name), temporary,
                             std::filesystem::copy_options::overwrite_existing, error);
  // The rename happens only after a complete copy; until then the old target stays as it was.
  if (!error) std::filesystem::rename(temporary, ToFsPath(choice.Target), error);
  if (error) std::filesystem::remove(temporary, error);
  ForceDeleteFile(folder + entry.Name);
  return true;
}

}  // namespace vyr
