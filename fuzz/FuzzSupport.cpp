/*
 * Gives fuzz harnesses a repeatable process around the program's file readers: a scratch folder
 * per process, a silent user interface, a clock that does not follow real time, in-memory
 * databases and a snapshot of the globals. The first use of any scratch helper runs SetUpProcess;
 * StartInput then runs a harness's one-time preparation, records Global and restores it for each
 * input. Input bytes are split into files, written under the scratch folder and passed to a reader
 * by path. The remaining helpers put tables, rows or archives in place for harnesses that need
 * them.
 */
#include "FuzzSupport.h"

#include <signal.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/tables/RegistryTables.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/masterform/MasterFormSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/interaction/UiPort.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

// For some damaged BCD numbers pxlib keeps a text it allocated and never
// hands it back: a leak inside the library, which the reader (freeing every
// text it is handed) cannot close.
extern "C" const char* __lsan_default_suppressions() { return "leak:PX_get_data_bcd\n"; }

namespace vyr::fuzz {

namespace fs = std::filesystem;

namespace {

// Says nothing and declines every question: a reader that asks whether to
// overwrite, convert or save under another name is told no.
class SilentUiPort : public UiPort {
 public:
  int ShowMessage(const MessageRequest& request) override { return EscapeAnswer(request.Buttons); }
  bool Progress(std::int64_t, std::int64_t, const std::string&) override { return true; }
  void ProgressDone() override {}
};

// 2026-12-13 12:00, moved on only by the waits asked of it, so that a retry
// loop ends at once and every run of an input sees the same dates.
class FuzzClock : public Clock {
 public:
  TDateTime Now() override { return now_; }
  // A TDateTime counts days, so milliseconds are divided by those in a day: a wait of 21,600,000
  // ms moves 46369.5 to 46369.75.
  void Wait(std::chrono::milliseconds duration) override { now_ += duration.count() / 86400000.0; }

 private:
  TDateTime now_ = 46369.5;
};

// Never destroyed, so that the scratch folder can still be removed at exit
// after the program's own static objects are gone.
struct Process {
  fs::path ScratchPath;
  // The same folder as ScratchPath, as text ending in the path delimiter, so names are appended to
  // it directly.
  std::string Scratch;
  // Global as it stood after the one-time preparation; StartInput copies it back for each input.
  GlobalState Start;
};

// Declared ahead because SetUpProcess registers it for exit while its body calls SetUpProcess.
void RemoveScratchFolder();

// A harness that crashed could not remove its scratch folder: the folders of
// processes that are gone are removed when the next one starts.
void RemoveStaleScratchFolders(const fs::path& temp) {
  constexpr std::string_view prefix = "vyr-fuzz-";
  std::error_code failure;
  // A folder that cannot be listed ends the loop quietly; whatever is left waits for the next
  // start.
  for (fs::directory_iterator it(temp, failure), end; !failure && it != end; it.increment(failure)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string digits = name.substr(prefix.size());
    // Without this test strtol would read "12a" as process 12, and a bare prefix as 0, which kill
    // takes to mean the caller's own process group.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    // Signal 0 delivers nothing and only asks whether the process exists. A failure with EPERM
    // means it is alive under another user, so only ESRCH lets the folder go.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
}

// The static initializer runs the setup once, on the first call; later calls, including the one
// made at exit, just return the same object.
Process& SetUpProcess() {
  static Process& process = *[] {
    auto* made = new Process;
    RemoveStaleScratchFolders(fs::temp_directory_path());
    made->ScratchPath = fs::temp_directory_path() / ("vyr-fuzz-" + std::to_string(::getpid()));
    // Process numbers are reused, and the sweep above spares a folder bearing this process's own
    // number because that process is alive. Leftovers under that name are therefore removed here.
    fs::remove_all(made->ScratchPath);
    fs::create_directories(made->ScratchPath);
    made->Scratch = FromFsPath(made->ScratchPath) + kPathDelim;
    InstallCommonServices();
    InstallDataFileServices();
    InstallUiPort(std::make_shared<SilentUiPort>());
    InstallClock(std::make_shared<FuzzClock>());
    // Has to come before the assignments below, which fill in the fields a harness depends on.
    ResetGlobalState();
    const auto folder = [made](const std::string& name) {
      const std::string path = made->Scratch + name + kPathDelim;
      fs::create_directories(ToFsPath(path));
      return path;
    };
    Global.ProgramPath = folder("program");
    Global.WindowsPath = folder("settings");
    Global.DatabasePath = folder("database");
    Global.BaseDatabasePath = Global.DatabasePath;
    Global.WorkRootPath = folder("work");
    Global.WorkMainPath = folder("work/main");
    Global.WorkDataPath = folder("work/data");
    Global.WorkSourcePath = folder("work/source");
    Global.WorkLibraryPath = folder("work/library");
    Global.OPName = "fuzz";
    Global.LocaleCountryCode = "886";
    Global.IEType = "I";
    Global.DataIEType = "I";
    std::atexit(RemoveScratchFolder);
    return made;
  }();
  return process;
}

// The databases of the folder may still be open: the registry of open
// databases is gone by now or closes them after, and an open file of a
// removed folder closes without harm.
void RemoveScratchFolder() {
  // Errors go into a code because an exception leaving an exit handler would terminate the
  // process.
  std::error_code ignored;
  fs::remove_all(SetUpProcess().ScratchPath, ignored);
}

}  // namespace

// Only the first call in a process can run its prepareOnce; callbacks passed to later calls are
// ignored, so a harness hands its preparation to the first one. If the preparation throws, the
// static stays uninitialized and the next call tries again.
void StartInput(const std::function<void()>& prepareOnce) {
  Process& process = SetUpProcess();
  [[maybe_unused]] static const bool prepared = [&process, &prepareOnce] {
    if (prepareOnce) prepareOnce();
    process.Start = Global;
    return true;
  }();
  // Undoes what the previous input changed in Global, then empties the program folder. The other
  // scratch folders and the databases are left as they are, so prepared work survives while
  // harnesses clear what their own inputs write.
  Global = process.Start;
  std::error_code ignored;
  fs::remove_all(ToFsPath(Global.ProgramPath), ignored);
  fs::create_directories(ToFsPath(Global.ProgramPath), ignored);
}

const std::string& ScratchFolder() { return SetUpProcess().Scratch; }

// Creates missing parents too and returns the path with its closing delimiter. Existing contents
// stay, so callers that need an empty folder remove it first.
std::string ScratchSubFolder(const std::string& name) {
  const std::string folder = ScratchFolder() + name + kPathDelim;
  std::error_code ignored;
  fs::create_directories(ToFsPath(folder), ignored);
  return folder;
}

// The name may contain a subfolder, as in "legacy/" plus a file name, but that folder must already
// exist. An earlier file of the same name is replaced.
std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchFolder() + name;
  std::ofstream out(ToFsPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Always returns at least one piece, and the last one keeps any further separators: with maxFiles
// 2, three joined files a, b and c give a, then b and c still joined. The pieces are views into
// data and must not outlive it.
std::vector<std::string_view> SplitFiles(const std::uint8_t* data, std::size_t size, std::size_t maxFiles) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> files;
  // Adding 1 on the left instead of subtracting on the right keeps a maxFiles of 0 from wrapping
  // around; 0 and 1 both return the whole input.
  while (files.size() + 1 < maxFiles) {
    const std::size_t at = rest.find(kFileSeparator);
    if (at == std::string_view::npos) break;
    files.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kFileSeparator.size());
  }
  files.push_back(rest);
  return files;
}

// Reverses SplitFiles as long as no file contains the separator and maxFiles is at least the
// number of files. An empty list gives an empty text, which splits back into one empty file.
std::string JoinFiles(const std::vector<std::string>& files) {
  std::string joined;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) joined += kFileSeparator;
    joined += files[i];
  }
  return joined;
}

// Needs the DatabasePath that SetUpProcess fills in, so it belongs in a preparation given to
// StartInput, as in ReadExchangeInput.
void MakeMainDatabase() {
  DatabaseParams params;
  params.Folder = Global.DatabasePath;
  params.InMemory = true;
  RegisterDatabase("VYR", params);
  FindDatabase("")->CreateCataloguedTables();
  DetectRegistryColumns();
}

void KeepFolderDatabaseInMemory(const std::string& folder) {
  DatabaseParams params;
  params.Folder = folder;
  params.InMemory = true;
  // The number of aliases already registered makes the name: with one present, the new one is
  // FUZZ1.
  RegisterDatabase("FUZZ" + std::to_string(DatabaseAliasNames().size()), params);
}

std::string StarterMasterFormSource(const std::string& ieType) {
  return FromFsPath(fs::path(VYR_SOURCE_DIR) / "masterforms" / ("VYR" + ieType + "Starter.txt"));
}

// Meant to run as StartInput's preparation: the snapshot is taken afterwards, so
// LoadedMasterFormPath is restored for each input while the tables in WorkMainPath are read in
// only once.
void LoadStarterMasterForm() {
  std::string error;
  if (!ReadMasterFormSource(StarterMasterFormSource("I"), Global.WorkMainPath, error))
    throw std::runtime_error("the starter master form cannot be loaded: " + Big5ToUtf8(error));
  // The name the program folder gives it; data files record it.
  Global.LoadedMasterFormPath = "MasterForms/VYRIStarter.DBT";
}

void ReadLegacyTableInput(const std::uint8_t* data, std::size_t size, const std::string& tableName,
                          const std::string& memoName) {
  StartInput();
  const std::vector<std::string_view> files = SplitFiles(data, size, 2);
  const std::string folder = ScratchSubFolder("legacy");
  std::error_code ignored;
  // An input without a second file must not pick up the memo file left by the one before.
  fs::remove(ToFsPath(folder + memoName), ignored);
  const std::string path = WriteScratchFile("legacy/" + tableName, files[0]);
  if (files.size() > 1) WriteScratchFile("legacy/" + memoName, files[1]);
  std::string error;
  const std::unique_ptr<LegacyTable> table = OpenLegacyTable(path, error);
  if (!table) return;
  table->RowCount();
  // Each field is asked for in all four types whatever its own type is, so that every conversion
  // meets the damaged bytes; the values are dropped.
  table->ForEachRow([](const LegacyRow& row) {
    for (const LegacyField& field : row.Fields()) {
      row.Text(field.Name);
      row.Number(field.Name);
      row.Date(field.Name);
      row.Boolean(field.Name);
    }
    return true;
  });
}

// Clears the subfolder, writes the memo file if there is one, and returns the table's path. Stem T
// gives T.DBF with T.DBT for dBase, otherwise T.DB with T.MB. An empty list still produces a table
// file, of zero length.
std::string WriteLegacyTableFiles(const std::vector<std::string_view>& files, const std::string& subFolder,
                                  const std::string& stem, bool dbase) {
  std::error_code ignored;
  fs::remove_all(ToFsPath(ScratchFolder() + subFolder), ignored);
  ScratchSubFolder(subFolder);
  const std::string base = subFolder + "/" + stem;
  if (files.size() > 1) WriteScratchFile(base + (dbase ? ".DBT" : ".MB"), files[1]);
  return WriteScratchFile(base + (dbase ? ".DBF" : ".DB"), files.empty() ? std::string_view() : files[0]);
}

void ReadDataFileInput(const std::uint8_t* data, std::size_t size) {
  StartInput(LoadStarterMasterForm);
  // Lies in the scratch root rather than in the program folder that StartInput empties, so one
  // copy serves all three passes.
  const std::string path =
      WriteScratchFile("FUZZ.DBD", std::string_view(reinterpret_cast<const char*>(data), size));
  // Opening a data file: its values fitted into the master form's body tables.
  const std::string work = Global.WorkDataPath;
  ClearWorkFolder(work);
  if (datafile::MakeWorkTables(work, false, false)) datafile::ReadDBDFile(path, work, false, false);
  // The defaults of a user and the first start build the body tables from
  // the field definitions the file brings.
  StartInput();
  ClearWorkFolder(work);
  if (datafile::MakeWorkTables(work, false, false)) datafile::ReadDBDFile(path, work, false, true);
  // Reply write-back reads the header fields only.
  StartInput();
  const std::string header = ScratchSubFolder("work/header");
  ClearWorkFolder(header);
  if (datafile::MakeWorkTables(header, true, false)) datafile::ReadDBDFile(path, header, true, false);
}

void ReadExchangeInput(const std::uint8_t* data, std::size_t size, const std::string& fileName,
                       ExchangeReader read) {
  StartInput([] {
    LoadStarterMasterForm();
    MakeMainDatabase();
  });
  const std::string file =
      WriteScratchFile(fileName, std::string_view(reinterpret_cast<const char*>(data), size));
  std::error_code ignored;
  // Files imported from the previous input would otherwise still be there; the folder is created
  // again in the call below.
  fs::remove_all(ToFsPath(ScratchFolder() + "imported"), ignored);
  read(file, "", false, true, ScratchSubFolder("imported"));
}

// Expects at least one file, which SplitFiles guarantees; a missing second file becomes an empty
// source. The result tells whether the work tables could be made.
bool PrepareImportInput(const std::vector<std::string_view>& files, const std::string& subFolder,
                        const std::string& sourceName, ImportInput& input) {
  input.Folder = ScratchSubFolder(subFolder);
  // Cleared before the two files are written, since clearing afterwards could take them away.
  ClearWorkFolder(input.Folder);
  input.Dtx = WriteScratchFile(subFolder + "/FUZZ.DTX", files[0]);
  input.Source = WriteScratchFile(subFolder + "/" + sourceName, files.size() > 1 ? files[1] : "");
  const std::string work = Global.WorkDataPath;
  ClearWorkFolder(work);
  return datafile::MakeWorkTables(work, false, false);
}

bool NamesOutsideFiles(std::string_view table) {
  // The second byte of a Big5 character can have the value of an ASCII letter, so upper-casing has
  // to follow characters, not bytes. Matching is by substring: "NextPage" counts because it
  // contains NEXT.
  const std::string upper = Big5UpperCase(std::string(table));
  for (const char* keyword : {"MOVETO", "BIG5FILE", "TEMPFILE", "DTXFILE", "DATAFILE", "NEXT"})
    if (upper.find(keyword) != std::string::npos) return true;
  return false;
}

void WriteDocxOfPart(const std::string& path, std::string_view part) {
  int error = 0;
  zip_t* zip = zip_open(Big5ToUtf8(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) return;
  // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so part must
  // stay valid until then.
  zip_source_t* source = zip_source_buffer(zip, part.data(), part.size(), 0);
  if (source == nullptr || zip_file_add(zip, "word/document.xml", source, ZIP_FL_OVERWRITE) < 0) {
    // A successful zip_file_add hands the source to the archive; after a failure it is still ours
    // to free, and freeing null does nothing. Discarding then drops the archive unwritten.
    zip_source_free(source);
    zip_discard(zip);
    return;
  }
  zip_close(zip);
}

namespace {

void AddXmlAppRow(const std::string& mode, const std::string& objName, const std::string& level1,
                  const std::string& level2, int seq) {
  Query insert;
  insert.SetSQL(
      "Insert Into `XMLApp` (`Mode`, `ObjName`, `Level1`, `Level2`, `SEQ`) Values (:m, :o, :a, :b, :s)");
  insert.ParamByName("m").SetAsString(mode);
  insert.ParamByName("o").SetAsString(objName);
  insert.ParamByName("a").SetAsString(level1);
  insert.ParamByName("b").SetAsString(level2);
  insert.ParamByName("s").SetAsInteger(seq);
  insert.ExecSQL();
}

}  // namespace

// Writes one row for the root with SEQ 0, then one per column, from MsgID with 1 to ResponseTime
// with 10, each naming its column in both ObjName and Level2. Nothing is deleted first, so
// repeating a mode calls for EmptyTables beforehand.
void AddTradeReplyKind(const std::string& mode, const std::string& root) {
  AddXmlAppRow(mode, "", root, "", 0);
  int seq = 1;
  for (const char* column : {"MsgID", "ProcessingNo", "AppNo", "ErrorCode", "CertificateNo", "ValidationCode",
                             "OrgMsgType", "MsgCreateTime", "ResponseDate", "ResponseTime"})
    AddXmlAppRow(mode, column, root, column, seq++);
}

void EmptyTables(std::initializer_list<const char*> tables) {
  for (const char* table : tables) {
    Query remove;
    // A table name cannot be bound as a parameter, so it goes into the statement as it stands and
    // must not contain a backtick.
    remove.SetSQL(std::string("Delete From `") + table + "`");
    remove.ExecSQL();
  }
}

}  // namespace vyr::fuzz
