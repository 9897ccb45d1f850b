/*
 * Puts an editor's own step in front of the installed reread routine, and reports a save that
 * failed.
 */
#include "common/datafile/DataFileRereads.h"

#include <cstddef>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

DataFileRereadWatch::DataFileRereadWatch(std::function<bool()> letGo)
    : letGo_(std::move(letGo)), readBefore_(InstalledDataFileHooks().ReloadChangedDataFile) {
  InstallHook(&DataFileHooks::ReloadChangedDataFile, [this](const std::string& path) {
    // The tables are let go before the earlier routine reads, and even when none is installed.
    reread_ = letGo_();
    return readBefore_ && readBefore_(path);
  });
}

DataFileRereadWatch::~DataFileRereadWatch() {
  // Puts back what the constructor found, so nested watches must end in reverse order of their
  // making.
  InstallHook(&DataFileHooks::ReloadChangedDataFile, readBefore_);
}

bool DataFileRereadWatch::TakeReread() { return std::exchange(reread_, false); }

void ReportFailedSlotSave(int slot) {
  if (!Global.WorkFileSlots[static_cast<std::size_t>(slot)].Modified) return;
  ShowMessageBox(LocalizeWording("資料檔儲存失敗，修改的資料仍保留在工作區中。"_b5), mtError, mbOK);
}

}  // namespace vyr
