// Turning each data-file block of an exchange file (VYRText or VYRXML) into a
// data file: a fresh working set in the work folder Source is filled from
// the block, saved as a .DBD and registered in the file registry (FileMgr).
//
// Where the data files go: names read from an exchange file are made safe
// file names, and every data file is written in one folder, the data folder
// of the reading (the target's folder; else the folder the caller gives;
// else the exchange file's own folder). The folder written in the file is not
// followed: it named a folder of the installation that wrote the file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {
class DataSet;
}

namespace vyr::exchange {

// What the import needs of other subsystems, each member installed on its
// own with InstallHook. Members left empty do nothing.
struct ExchangeImportHooks {
  // Runs the header formulas of the loaded master form of one mode on the
  // Entry table of a work folder (mode "I": the new-file formulas).
  std::function<void(const std::string& mode, const std::string& folder)> RunEntryFormulars;
  // The file manager's registry loader (TLoadFileMgrDataFrm): fills the other
  // columns of the FileMgr row the table stands on from the data file at
  // path; flag and text as the loader defines them.
  std::function<void(DataSet& fileMgr, const std::string& path, bool flag, std::string& text)> FillFileMgrRow;
  // The memo viewer (TShowMemoFrm) showing a text under a heading. Not
  // installed: the text goes to an information message instead.
  std::function<void(const std::string& heading, const std::string& text)> ShowMemo;
};
const ExchangeImportHooks& InstalledExchangeImportHooks();

// The name read from an exchange file as a file name: only the part after
// the last "/" or "\", control characters dropped, trimmed; "." and ".."
// give an empty name (a name is then asked for). "?" stays "?".
std::string SafeDataFileName(const std::string& name);

// The reading of one exchange file.
class ExchangeImport {
 public:
  // target: when given, the path the data file of the first block is saved
  // under; the following blocks get the target's name with "-2", "-3" ...
  // by their place in the file, in the same folder, so that no block
  // overwrites another and a second reading updates the same files. dataFolder: see above (ignored with a
  // target).
  ExchangeImport(const std::string& exchangeFile, const std::string& target, bool registerFiles,
                 const std::string& dataFolder = {});

  // The title of the save dialog asked for a name (VYRText only).
  std::string Title;

  // At a block's file-name line: empties the work folder Source and builds
  // its working set (a block whose set cannot be built is not read), runs
  // the new-file formulas and, for an existing data file of that name and no
  // target, reads it first so that the block updates it.
  void StartDataFile(const std::string& nameFromFile);
  bool Building() const { return building_; }
  // The work folder the block fills.
  const std::string& SourceFolder() const { return source_; }
  // At a block's end: saves the data file (SaveDBDFile) and lists it.
  void FinishDataFile();
  // A block that failed to fill (a database error): nothing is saved.
  void AbandonDataFile();

  // The data files produced, in order.
  const std::vector<std::string>& Produced() const { return produced_; }
  // "共產生 n 個 DBD 檔。" and the paths; with memoWhenMany more than ten
  // files go to the memo viewer. Nothing when no file was produced.
  void ShowSummary(bool memoWhenMany) const;

 private:
  std::string NextBlockName() const;

  std::string source_, target_, dataFolder_;
  bool register_ = false;
  bool building_ = false;
  int blocks_ = 0;
  std::string folder_, name_, path_;
  std::vector<std::string> produced_;
};

// What sets one exchange form apart for reading: its name in the message
// about a file of another kind, its head line, whether the file is UTF-8,
// whether a long summary goes to the memo viewer, and the reading of its
// blocks from the line after the head.
struct ExchangeFileForm {
  std::string Name;
  std::function<bool(const std::string& line)> IsHead;
  bool Utf8 = false;
  bool MemoWhenMany = false;
  std::function<void(const std::vector<std::string>& lines, std::size_t from, ExchangeImport& import)>
      ReadBlocks;
};

// The frame of both readers: false without a message for a missing file,
// with a message for a file without the head line; otherwise the blocks
// are read with the open data file's options kept aside, the summary is
// shown when asked, and the result is true.
bool ReadExchangeFile(const std::string& file, const std::string& target, bool registerFiles,
                      bool showSummary, const std::string& dataFolder, const ExchangeFileForm& form);

// Saves the work folder Source as folder + name + ".DBD" (a name of "?" or
// none is asked for in a save dialog; cancelling saves nothing), empties
// Source and, with registerFile, registers the saved file. path takes the
// saved path. True when the data file was saved.
bool SaveDBDFile(std::string& path, std::string& folder, std::string& name, bool registerFile,
                 const std::string& title);

// The registry row of a saved data file for the logged-in user: edited, or
// appended with the customer "未定"; then the registry loader fills the rest.
void RegisterImportedDataFile(const std::string& folder, const std::string& name, const std::string& path);

}  // namespace vyr::exchange

namespace vyr {
template <>
HookSet<exchange::ExchangeImportHooks>& HooksOf<exchange::ExchangeImportHooks>();
}  // namespace vyr
