// An editor holding work tables open while one of its saves may end in the
// data file read again: another workstation saved the file meanwhile and
// the user chose its save over this one's edits. The read must not happen
// under the editor's open tables, and the editor must learn afterwards that
// its tables hold what was read, not what it showed.
#pragma once

#include <functional>
#include <string>

namespace vyr {

class DataFileRereadWatch {
 public:
  // letGo closes the editor's tables and answers whether any were open. It
  // runs before each such read for as long as the watch lives; watches of
  // editors opened over one another nest.
  explicit DataFileRereadWatch(std::function<bool()> letGo);
  ~DataFileRereadWatch();
  DataFileRereadWatch(const DataFileRereadWatch&) = delete;
  DataFileRereadWatch& operator=(const DataFileRereadWatch&) = delete;

  // True once after a read that let go of the editor's open tables: they
  // are to be opened again on what was read.
  bool TakeReread();

 private:
  std::function<bool()> letGo_;
  // The read as it was installed before this watch.
  std::function<bool(const std::string&)> readBefore_;
  bool reread_ = false;
};

// After SaveSlotWorkFileToDBD failed: says that the edits stay in the work
// folder, unless the slot no longer counts as changed because the user gave
// the edits up for the file read again or saved them under another name.
void ReportFailedSlotSave(int slot);

}  // namespace vyr
