// A data file that is not the open one stands in for it while a command
// prints, exports or sends it: the open file's slot, names, work folder and
// options are kept and put back afterwards, also when the read fails.
#pragma once

#include <string>

#include "common/Global.h"
#include "formats/exchange/ExportSource.h"

namespace vyr {

// What stands for the open data file while another one is worked on; the
// reader sets the options of the file it reads, which are kept too.
class KeptOpenFileState {
 public:
  KeptOpenFileState();
  KeptOpenFileState(const KeptOpenFileState&) = delete;
  KeptOpenFileState& operator=(const KeptOpenFileState&) = delete;

  void Restore() const;
  // The open file as it was kept.
  const TDBDInfo& Slot() const { return slot_; }
  const std::string& Folder() const { return folder_; }
  const std::string& Name() const { return name_; }

 private:
  TDBDInfo slot_;
  std::string folder_, name_, workData_;
  bool readOnly_;
  exchange::KeptOpenFileOptions options_;
};

// True when folder and name (without ".DBD") are the open data file's,
// compared without regard to case.
bool IsOpenDataFileRow(const std::string& folder, const std::string& name);

// Makes the data file folder + name + ".DBD" the current one, its slot on
// the work data folder, while it is worked on.
void StandInForOpenFile(const std::string& folder, const std::string& name);

}  // namespace vyr
