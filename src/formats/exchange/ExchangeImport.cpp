/*
 * Turns the blocks of an exchange file into data files by way of one work folder,
 * Global.WorkSourcePath, which holds a single block at a time. ReadExchangeFile finds the head
 * line and hands the rest to the form's reader, which for a block calls StartDataFile, fills the
 * tables in that folder and ends with FinishDataFile or AbandonDataFile; these two act only while
 * building_ is set. FinishDataFile goes through SaveDBDFile, which asks for a missing name, writes
 * the file, empties the folder and can register the result in FileMgr.
 */
#include "formats/exchange/ExchangeImport.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/text/Wording.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/datasave/SecondaryFolders.h"
#include "formats/exchange/ExportSource.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

using namespace literals;

namespace {

bool NameIsAsked(const std::string& name) { return name.empty() || name == "?"; }

}  // namespace

const ExchangeImportHooks& InstalledExchangeImportHooks() {
  return HooksOf<ExchangeImportHooks>().Installed();
}

// Walks by Big5 character, because the trail byte of a Chinese character can equal "\" and must
// not be taken for a path separator.
std::string SafeDataFileName(const std::string& name) {
  if (name == "?") return name;
  std::string result;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t size = Big5CharSize(name, i);
    const char c = name[i];
    if (size == 1 && (c == '/' || c == '\\')) {
      // Dropping what was gathered so far leaves the part after the last separator: "C:\DATA\AB01"
      // ends as "AB01", and a name ending in "\" as an empty one.
      result.clear();
    } else if (size == 2 || static_cast<unsigned char>(c) >= 0x20) {
      result.append(name, i, size);
    }
    i += size;
  }
  result = Trim(result);
  if (result == "." || result == "..") result.clear();
  return result;
}

ExchangeImport::ExchangeImport(const std::string& exchangeFile, const std::string& target, bool registerFiles,
                               const std::string& dataFolder)
    : source_(AddPathBackslash(Global.WorkSourcePath)), target_(target), register_(registerFiles) {
  // A target decides the folder itself.
  dataFolder_ = !target.empty()       ? FolderOfPath(target)
                : !dataFolder.empty() ? AddPathBackslash(dataFolder)
                                      : FolderOfPath(exchangeFile);
}

// With the target "D:\X\A.DBD" the first block is named "A"; for the second, blocks_ is 1 and the
// name is "A-2".
std::string ExchangeImport::NextBlockName() const {
  const std::string base = RemoveFileExt(NameOfPath(target_));
  if (blocks_ == 0) return base;
  // The name follows the block's place in the file, so reading the same
  // file again updates the files of the first reading.
  return base + "-" + std::to_string(blocks_ + 1);
}

void ExchangeImport::StartDataFile(const std::string& nameFromFile) {
  // Reset first, so that each early return below leaves a block the reader skips. A block still
  // open at this point is dropped without being saved.
  building_ = false;
  // Without the work folder Source there is nowhere to build (and nothing
  // may be emptied).
  if (source_.empty()) return;
  ClearWorkFolder(source_);
  const auto& make = InstalledDataSaveServices().MakeWorkTables;
  if (!make || !make(source_, false, false)) return;
  building_ = true;
  folder_ = dataFolder_;
  name_ = SafeDataFileName(nameFromFile);
  path_ = folder_ + name_ + ".DBD";
  // Runs on the fresh working set, before an existing data file is read and before the block fills
  // the tables.
  if (const auto& formulas = InstalledExchangeImportHooks().RunEntryFormulars) formulas("I", source_);
  if (!NameIsAsked(name_) && target_.empty() && LocalFileExists(path_))
    datasave::ReadDBDToFolder(path_, source_, false, false);
  if (!target_.empty()) {
    name_ = NextBlockName();
    path_ = folder_ + name_ + ".DBD";
  }
  // Counted when a block is begun, not when it is saved, so an abandoned or cancelled block still
  // uses up its number and the names after it do not shift.
  ++blocks_;
}

void ExchangeImport::FinishDataFile() {
  if (!building_) return;
  building_ = false;
  // SaveDBDFile may change path, folder_ and name_ when it asks for a name; the path listed is the
  // one saved. StartDataFile sets all three anew, so a folder chosen for one block does not carry
  // over to the next.
  std::string path = path_;
  if (SaveDBDFile(path, folder_, name_, register_, Title)) produced_.push_back(path);
}

void ExchangeImport::AbandonDataFile() {
  // Also makes the call at the end of the reading harmless after a block that was finished
  // normally.
  if (!building_) return;
  building_ = false;
  ClearWorkFolder(source_);
}

void ExchangeImport::ShowSummary(bool memoWhenMany) const {
  if (produced_.empty()) return;
  std::string text = "共產生 "_b5 + std::to_string(produced_.size()) + " 個 DBD 檔。"_b5;
  for (const std::string& path : produced_) text += "\r\n" + path;
  // Ten files still go to the message box, eleven to the memo viewer if one is installed.
  if (memoWhenMany && produced_.size() > 10 && InstalledExchangeImportHooks().ShowMemo) {
    InstalledExchangeImportHooks().ShowMemo(LocalizeWording("已匯入的 DBD 檔名"_b5), text);
    return;
  }
  ShowMessageBox(text, mtInformation, mbOK);
}

bool ReadExchangeFile(const std::string& file, const std::string& target, bool registerFiles,
                      bool showSummary, const std::string& dataFolder, const ExchangeFileForm& form) {
  std::vector<std::string> lines;
  if (!LocalFileExists(file) || !LoadTextLines(file, lines)) return false;
  // Converted before the head line is looked for, since IsHead and ReadBlocks work on Big5 text.
  if (form.Utf8)
    for (std::string& line : lines) line = Utf8ToBig5(line);
  std::size_t head = 0;
  while (head < lines.size() && !form.IsHead(lines[head])) ++head;
  if (head == lines.size()) {
    ShowMessageBox(file + " 不是正確的 "_b5 + form.Name + " 檔。"_b5, mtInformation, mbOK);
    return false;
  }
  ExchangeImport import(file, target, registerFiles, dataFolder);
  {
    // Declared ahead of the context calls, so its destructor puts the options back after
    // PopFileContext has run.
    const KeptOpenFileOptions kept;
    PushFileContext();
    // A last block without its end line is still open when this returns; the call after it drops
    // that block instead of saving half a file.
    form.ReadBlocks(lines, head + 1, import);
    import.AbandonDataFile();
    PopFileContext();
  }
  if (showSummary) import.ShowSummary(form.MemoWhenMany);
  // True says that the head line was found and the blocks were gone through, even when no data
  // file came out of them.
  return true;
}

bool SaveDBDFile(std::string& path, std::string& folder, std::string& name, bool registerFile,
                 const std::string& title) {
  const std::string source = AddPathBackslash(Global.WorkSourcePath);
  if (source.empty()) return false;
  if (NameIsAsked(name)) {
    SaveDialogRequest request;
    request.Filter = LocalizeWording("資料檔 [*.DBD] | *.DBD"_b5);
    if (!title.empty()) request.Title = LocalizeWording("["_b5 + title + "] 另存新檔..."_b5);
    request.InitialFolder = folder.empty() || folder == "?" ? UserFilesFolder() : folder;
    request.PromptOverwrite = true;
    request.PathMustExist = true;
    const std::string chosen = ShowSaveDialog(request);
    // Cancelling empties both folder and name, which makes the test below skip the save.
    folder = chosen.empty() ? std::string() : FolderOfPath(chosen);
    name = chosen.empty() ? std::string() : RemoveDBDExt(NameOfPath(chosen));
  }
  bool saved = false;
  if (!folder.empty() && !name.empty()) {
    path = folder + name + ".DBD";
    Global.SaveOriginTag = "ReadVYR.SaveDBDFile";
    saved = datasave::SaveFolderToDBD(source, path, true, true, false, false, false, false);
  }
  // Source is emptied whether or not the save succeeded, so the tables cannot be saved a second
  // time from here.
  ClearWorkFolder(source);
  if (registerFile && saved) RegisterImportedDataFile(folder, name, path);
  return saved;
}

void RegisterImportedDataFile(const std::string& folder, const std::string& name, const std::string& path) {
  try {
    Table fileMgr("FileMgr");
    fileMgr.SetFilter("([OPName] = :OPName) and ([FileName] = :FileName)",
                      {{"OPName", Variant(Global.OPName)}, {"FileName", Variant(name)}});
    fileMgr.SetFiltered(true);
    fileMgr.Open();
    // The registry keeps texts cut to its column widths; so is the row looked for.
    const auto stored = [&fileMgr](const char* column, const std::string& text) {
      const int size = fileMgr.FieldByName(column).Size();
      // The cut falls between Big5 characters, never inside one; a column that reports no size
      // leaves the text whole.
      return Variant(std::string(size > 0 ? Big5SafeHead(text, static_cast<std::size_t>(size)) : text));
    };
    if (fileMgr.Locate("FilePath;FileName;OPName", {stored("FilePath", folder), stored("FileName", name),
                                                    stored("OPName", Global.OPName)})) {
      fileMgr.Edit();
    } else {
      fileMgr.Append();
      fileMgr.FieldByName("Customer").SetAsString("未定"_b5);
    }
    fileMgr.FieldByName("FilePath").SetAsString(folder);
    fileMgr.FieldByName("FileName").SetAsString(name);
    fileMgr.FieldByName("OPName").SetAsString(Global.OPName);
    // Set only when empty, so importing the same file again keeps the date of the first
    // registration.
    if (fileMgr.FieldByName("CreateDate").IsNull()) fileMgr.FieldByName("CreateDate").SetAsDateTime(Today());
    // FindField is used because the column may be absent; the value is then left out.
    if (Field* seaAir = fileMgr.FindField("SeaAir")) seaAir->SetAsString(Global.AirEdition ? "A" : "S");
    fileMgr.FieldByName("IEType").SetAsString(Global.IEType);
    try {
      fileMgr.Post();
    } catch (const DbError&) {
      fileMgr.Cancel();
      // Without a stored row there is nothing for the registry loader to fill, so it is not
      // called.
      return;
    }
    if (const auto& fill = InstalledExchangeImportHooks().FillFileMgrRow) {
      std::string text;
      fill(fileMgr, path, false, text);
    }
  } catch (const DbError&) {
    // A registry that cannot be opened leaves the saved data file unregistered.
  }
}

}  // namespace vyr::exchange

namespace vyr {
template <>
HookSet<exchange::ExchangeImportHooks>& HooksOf<exchange::ExchangeImportHooks>() {
  // One set for the whole program, made at the first call, so hooks can be installed during
  // start-up in any order.
  static HookSet<exchange::ExchangeImportHooks> hooks;
  return hooks;
}
}  // namespace vyr
