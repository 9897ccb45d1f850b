/*
 * Sends a picked file down one of three paths by its kind: load it, unpack it with an exchange
 * reader and load the result, or convert it. A conversion builds fresh work tables in the work
 * data folder, reads the conversion table, settles the target, then imports and saves once, or
 * once for each group of the source. Much of the state passes through Global: the table's path,
 * the multi-file key and the name the import proposes. A conversion that fails after its target is
 * chosen leaves the work folder cleared and no data file current.
 */
#include "session/openfile/OpenFile.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/text/TableWording.h"
#include "common/text/Wording.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/datafile/DataFileLoading.h"
#include "session/openfile/DataImportHooks.h"
#include "session/openfile/LineFeedFixing.h"
#include "session/openfile/MultiFileOptions.h"
#include "session/openfile/SafeFileNames.h"
#include "session/openfile/SourceGroups.h"

namespace vyr {

using namespace literals;

namespace {

// Only the name part loses its extension, so a dot in a folder name does no harm: "A.csv" with
// ".DBD" becomes "A.DBD" in the same folder.
std::string WithExtension(const std::string& path, const std::string& extension) {
  return FolderOfPath(path) + RemoveFileExt(NameOfPath(path)) + extension;
}

// A name chosen in a save dialog without extension gets ".DBD".
std::string WithDataFileExtension(const std::string& path) {
  // An empty path stays empty, so that callers can still tell a cancelled dialog from a chosen
  // name.
  return path.empty() || !ExtractFileExt(NameOfPath(path)).empty() ? path : path + ".DBD";
}

// The header formulas of the new-file mode "I" on the work data folder
// (option "FileNameOnly": only those that use the file name).
void RunNewFileFormulas(const std::string& option) {
  if (const auto& run = InstalledDataFileLoadingHooks().RunEntryFormulars)
    run("I", option, false, Global.WorkDataPath);
}

bool BuildMainWorkTables() {
  const auto& make = InstalledDataSaveServices().MakeWorkTables;
  // A service that is not installed counts as a failure, which ends the conversion before anything
  // is imported.
  return make && make(Global.WorkDataPath, false, false);
}

bool LoadDataFile(const std::string& path, bool createWithoutAsking, bool runNewFileFormulas) {
  const bool loaded = LoadOrCreateDataFile(path, createWithoutAsking, false, runNewFileFormulas);
  if (loaded) LoadMainWorkFileInfo();
  return loaded;
}

// The conversion table of the index-th (from 1) Transfer row the user may
// see, in the order the open dialog listed them.
void ReadConversionTable(int index) {
  // Cleared first, so that an index without a row, or a database error while opening the table,
  // leaves no path of an earlier conversion behind. Run then finds no table file and shows its
  // message.
  Global.TransferFilePath.clear();
  Global.TransferDataPath.clear();
  try {
    Table transfer;
    SetTransferTableFilter(transfer);
    transfer.SetOpenMode(OpenMode::ReadOnly);
    transfer.Open();
    int row = 1;
    for (transfer.First(); !transfer.Eof(); transfer.Next(), ++row) {
      // Rows count from 1: index 2 passes over the first row and takes the second.
      if (row != index) continue;
      Global.TransferFilePath = transfer.FieldByName("FilePath").AsString();
      Global.TransferDataPath = transfer.FieldByName("DataPath").AsString();
      break;
    }
  } catch (const DbError&) {
  }
}

// One conversion of a source file through a conversion table into one or
// more data files.
class Conversion {
 public:
  Conversion(const std::string& source, const std::string& presetTarget)
      : source_(source), presetTarget_(presetTarget) {}

  // Steps build on one another: the work tables must exist before the import fills them, and the
  // options must be read before the target is chosen, because they decide whether a file name or
  // only a folder is wanted.
  bool Run(int tableIndex) {
    source_ = ExpandFileName(source_);
    if (!LocalFileExists(source_)) {
      ShowMessageBox("資料檔 ["_b5 + source_ + "] 不存在 !"_b5, mtError, mbOK);
      return false;
    }
    // A remembered name means that the work folder still holds a loaded data file, whose tables
    // must go before new ones are built.
    if (!Global.LastLoadedName.empty()) {
      ClearWorkFolder(Global.WorkDataPath);
      Global.LastLoadedName.clear();
    }
    if (!BuildMainWorkTables()) return false;
    {
      // The block ends the busy cursor before a message or the save dialog can appear.
      const BusyCursor busy;
      RunNewFileFormulas("");
      ReadConversionTable(tableIndex);
    }
    bool converted = false;
    if (!LocalFileExists(Global.TransferFilePath)) {
      ShowMessageBox("轉換表檔 ["_b5 + Global.TransferFilePath + "] 不存在 !"_b5, mtError, mbOK);
    } else {
      std::vector<std::string> lines;
      LoadTextLines(Global.TransferFilePath, lines);
      ReadMultiFileOptions(lines, options_);
      Global.MultiFileLineMode = options_.LineMode;
      Global.MultiFileSheetMode = options_.SheetMode;
      // A plain conversion sets no key later, so ShowImportForm must not pass on the one left by
      // an earlier multi-file run.
      Global.MultiFileKey.clear();
      // Cancelling comes after the work tables were built, so they are cleared again here.
      if (!ChooseTarget()) {
        ClearWorkFolder(Global.WorkDataPath);
        ClearCurrentDBDFile();
        return false;
      }
      // For many data files the name in target_ is not used for saving, only its folder. For a
      // single one the save runs only after a successful import.
      converted =
          options_.MultiFile() ? ConvertGroups() : ShowImportForm(source_) && SaveImportedDataFile(target_);
    }
    if (converted) {
      LoadMainWorkFileInfo();
    } else {
      ClearCurrentDBDFile();
      ClearWorkFolder(Global.WorkDataPath);
    }
    // Empty after a failure, so that the next run does not take the cleared work folder for a
    // loaded file.
    Global.LastLoadedName = converted ? Global.OpenDataBareName : std::string();
    // The formulas that use the file name wait until here, since the name is settled only by the
    // save.
    RunNewFileFormulas("FileNameOnly");
    return converted;
  }

 private:
  // A preset target wins over the table's wish to use the source's name, and the dialog comes
  // last. False means only that the dialog was cancelled.
  bool ChooseTarget() {
    if (!presetTarget_.empty()) {
      target_ = presetTarget_;
    } else if (options_.NameFromSourceFile) {
      target_ = WithExtension(source_, ".DBD");
    } else {
      SaveDialogRequest request;
      request.Filter = LocalizeWording("資料檔(*.DBD)|*.DBD"_b5);
      request.InitialFolder = Global.DefaultDataPath;
      // The dialog does not ask about an existing file, because SaveImportedDataFile asks itself
      // and offers another name as well. Otherwise the user would be asked twice.
      request.PromptOverwrite = false;
      if (options_.MultiFile()) {
        // Only the folder counts here. The text in the name field tells the user to pick a folder
        // and press save, and also lets the dialog close with a name.
        request.FileName = "選擇資料夾後直接按存檔"_b5;
        request.Title = "確定 VYR 資料檔 (*.DBD) 的位置..."_b5;
      } else {
        request.FileName = RemoveFileExt(NameOfPath(source_)) + ".DBD";
        request.Title = "確定 VYR 資料檔 (*.DBD) 的檔名及位置..."_b5;
      }
      target_ = WithDataFileExtension(ShowSaveDialog(request));
      if (target_.empty()) return false;
    }
    targetFolder_ = FolderOfPath(target_);
    return true;
  }

  // Runs the import on one file with the key column and the key of the current group. The text it
  // gives back is not used, and without an installed import the result is false.
  bool ShowImportForm(const std::string& file) {
    const BusyCursor busy;
    const auto& import = InstalledDataImportHooks().ImportDataFileHeadless;
    std::string text;
    return import && import(file, text, options_.KeyPosition, Global.MultiFileKey, true);
  }

  // Saves the work data folder as the data file target names, asking when
  // a file of that name exists; the saved file becomes the open data file.
  bool SaveImportedDataFile(std::string target) {
    std::string path;
    // Each round checks one name. Choosing another name starts a new round, so that a second name
    // already taken is asked about too. The loop is left with a free name or with leave to
    // overwrite.
    while (true) {
      // Only the extension goes: names that differ after a dot ("A.1",
      // "A.2") stay two files.
      const std::string name = RemoveDBDExt(NameOfPath(target));
      if (name.empty()) return false;
      path = DBDFilePathOf(FolderOfPath(target), NameOfPath(target));
      if (!LocalFileExists(path)) break;
      // With the table's overwrite option the question is skipped and the answer taken as No,
      // which here means overwrite, not refuse.
      const int answer =
          options_.OverwriteDataFiles
              ? mrNo
              : ShowMessageBox("警告 !\r\n["_b5 + path + "]\r\n" + "已有同名的檔案存在 !\r\n"_b5 +
                                   "要另存新檔請按 [是]，\r\n"_b5 + "要覆寫資料檔按 [否]，\r\n"_b5 +
                                   "要取消讀取請按 [取消]。"_b5,
                               mtWarning, mbYes | mbNo | mbCancel);
      if (answer == mrNo) break;
      if (answer == mrYes) {
        SaveDialogRequest request;
        request.Filter = LocalizeWording("資料檔(*.DBD)|*.DBD"_b5);
        request.InitialFolder = FolderOfPath(path);
        request.FileName = name + ".DBD";
        request.PromptOverwrite = false;
        target = WithDataFileExtension(ShowSaveDialog(request));
        if (!target.empty()) continue;
      }
      // Reached by Cancel and by closing the dialog without a name. In a multi-file run this ends
      // the walk, so the remaining groups are not converted.
      stopped_ = true;
      return false;
    }
    SetCurrentDBDFile(path);
    if (Global.DefaultDataPath.empty()) Global.DefaultDataPath = Global.OpenDataFolder;
    Global.SaveOriginTag = "OpenFile.OpenDataFile";
    const bool saved = WriteDBDFile(Global.WorkDataPath, path, true, true, false, false, false, true);
    Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].Modified = false;
    Global.ItemJumper.clear();
    Global.PakgJumper.clear();
    Global.StatJumper.clear();
    Global.PK13Jumper.clear();
    Global.PK15Jumper.clear();
    Global.PK16Jumper.clear();
    // The path may differ from the target handed in when the user chose another name, so the
    // registration in ImportSourceGroup uses this one.
    if (saved) savedPath_ = path;
    return saved;
  }

  // Cuts the source into groups and imports them one by one. The temporary file lies in the target
  // folder and, in type CL, serves twice: first for the whole sheet as CSV, then for the lines of
  // each group. This works because the CSV is already in memory when the first group overwrites
  // it.
  bool ConvertGroups() {
    Global.MultiFileTarget = target_;
    Global.MultiFileGroupStart = 0;
    groupFile_ = targetFolder_ + "TempText.Src";
    std::vector<std::string> lines;
    bool readable = true;
    if (options_.SheetMode) {
      std::string message;
      readable = ConvertSheetToCSV(source_, options_.Sheet, groupFile_, Global.ReadByOwnReaders, message) &&
                 LoadTextFixingLineFeeds(groupFile_, lines);
      if (!message.empty()) ShowMessageBox(message, mtError, mbOK);
    } else {
      readable = LoadTextLines(source_, lines);
    }
    int imported = 0;
    const bool walked = readable && WalkSourceGroups(lines, options_, [&](const SourceGroup& group) {
                          if (stopped_ || !ImportSourceGroup(group)) return false;
                          ++imported;
                          return true;
                        });
    // Removed after a failed or stopped walk as well.
    ForceDeleteFile(groupFile_);
    // A source without any group gives no data file.
    return walked && imported > 0;
  }

  bool ImportSourceGroup(const SourceGroup& group) {
    Global.MultiFileKey = group.Key;
    Global.MultiFileGroupStart = group.StartIndex;
    // Every group starts from fresh tables, or rows of the group before would end up in its data
    // file.
    ClearWorkFolder(Global.WorkDataPath);
    if (!BuildMainWorkTables()) return false;
    // Names from the source decide where a data file goes: they are made
    // plain file names, so every group lands in the folder the user chose.
    const std::string keyName = SafeDataFileName(Global.MultiFileKey);
    const auto& read = InstalledDataSaveServices().ReadDBDFile;
    // Groups cut by a split line carry no Key, so the name is empty and they take the formula
    // branch even with the overwrite option. For the others an existing data file is read first
    // and the import runs on top of it.
    const std::string existing = keyName.empty() ? std::string() : DBDFilePathOf(targetFolder_, keyName);
    if (options_.OverwriteDataFiles && !keyName.empty() && LocalFileExists(existing) && read) {
      read(existing, Global.WorkDataPath, false, false);
    } else {
      RunNewFileFormulas("");
    }
    SaveStringsWithPrompt(group.Lines, groupFile_);
    // The group's name is only a proposal: the import may replace it, so it is read back after the
    // import has run.
    Global.ImportedDataName = Trim(group.GroupKey);
    Global.ImportRenameChoice.clear();
    // Type CL hands over the whole spreadsheet and lets the key pick the rows, while the other
    // modes hand over a file with this group's lines alone.
    bool imported = ShowImportForm(options_.SheetMode ? source_ : groupFile_);
    std::string name = SafeDataFileName(Global.ImportedDataName);
    // Without a name this is the bare folder, so the dialog below opens there with an empty name
    // field.
    std::string target = name.empty() ? targetFolder_ : targetFolder_ + name + ".DBD";
    if (Global.ImportRenameChoice == "1" || name.empty()) {
      SaveDialogRequest request;
      request.Title = "另存新檔..."_b5;
      request.Filter = "VYR 資料檔 [*.DBD]|*.DBD"_b5;
      request.InitialFolder = FolderOfPath(target);
      request.FileName = NameOfPath(target);
      target = WithDataFileExtension(ShowSaveDialog(request));
      if (target.empty()) return false;
      name = RemoveDBDExt(NameOfPath(target));
      Global.ImportedDataName = name;
    }
    if (imported && !name.empty()) {
      imported = SaveImportedDataFile(target);
      if (imported) {
        // No customer filter, or the entry for all customers, names no single customer, so the
        // file is registered under the wording for "undecided".
        const std::string customer = Global.FileMgrFilterCustomer;
        RegisterDataFileInFileMgr(savedPath_, customer.empty() || customer == LocalizeWording("全部"_b5)
                                                  ? LocalizeWording("未定"_b5)
                                                  : customer);
      }
    }
    return imported;
  }

  std::string source_;
  std::string presetTarget_;
  std::string target_;
  std::string targetFolder_;
  std::string groupFile_;
  std::string savedPath_;
  MultiFileOptions options_;
  bool stopped_ = false;  // a same-name question or its dialog was cancelled
};

}  // namespace

bool ReloadDataFile(const std::string& path) {
  // The work folder's changes are given up: nothing asks to save them first.
  Global.WorkFileSaved = true;
  return LoadDataFile(path, false, false);
}

bool OpenDataFile(const std::string& source, int kind, bool createWithoutAsking,
                  const std::string& presetTarget, bool registerExchangeFiles, bool runNewFileFormulas) {
  if (kind == dfkVYRXML || kind == dfkVYRText) {
    const ExchangeReaders& readers = InstalledExchangeReaders();
    const auto& read = kind == dfkVYRXML ? readers.ReadVYRXMLFile : readers.ReadVYRTextFile;
    // The extension is forced by the kind, and source doubles as the reader's target: picking
    // "A.DBD" as VYRText reads "A.TXT" and gives "A.DBD" as the target.
    const std::string file = WithExtension(source, kind == dfkVYRXML ? ".XML" : ".TXT");
    if (!read || !read(file, source, registerExchangeFiles, false)) return false;
    const std::string path = createWithoutAsking ? source : WithExtension(source, ".DBD");
    return LoadDataFile(path, createWithoutAsking, runNewFileFormulas);
  }
  if (kind < dfkFirstConversion) return LoadDataFile(source, createWithoutAsking, runNewFileFormulas);
  // Kind 4 becomes table index 1, kind 6 index 3.
  return Conversion(source, presetTarget).Run(kind - dfkFirstConversion + 1);
}

}  // namespace vyr
