// A registered data file that is not open standing in as the current data
// file while a file-manager command prints, sums or hands it on: what makes
// up the open file is kept and put back afterwards.
#pragma once

#include <string>

#include "common/Global.h"
#include "formats/exchange/ExportSource.h"

namespace vyr {

// The open data file's slot, folder, name, work folder and read-only
// option; the reader sets the options of the file it reads, which are kept
// too.
struct OpenFileState {
  TDBDInfo Slot;
  std::string Folder, Name, WorkData;
  bool ReadOnly;
  exchange::KeptOpenFileOptions Options;

  OpenFileState();
  void Restore() const;
};

// Whether folder and name (without ".DBD") are the open data file's,
// regardless of case.
bool IsOpenDataFileRow(const std::string& folder, const std::string& name);

// Makes the data file (name without ".DBD") the current one, its slot
// unchanged and working in WorkDataPath.
void StandInForOpenFile(const std::string& folder, const std::string& name);

}  // namespace vyr
