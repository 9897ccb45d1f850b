#include "common/datafile/LostWork.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRepair.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace fs = std::filesystem;

using namespace literals;

namespace {

constexpr int kRecoveryNames = 200;

// The work tables a data file is unpacked into; all must be there.
const char* const kWorkTables[] = {"Entry", "Item", "Packing", "eTrade", "Body", "Statis", "CB22D"};

bool HoldsWholeWorkSet(const std::string& folder) {
  for (const char* table : kWorkTables) {
    if (!TableExistsIn(table, folder)) return false;
  }
  return true;
}

}  // namespace

std::string NumberedRecoveryName(const std::string& dataFilePath) {
  const fs::path path = ToFsPath(dataFilePath);
  const std::string folder = FromFsPath(path.parent_path());
  const std::string stem = FromFsPath(path.stem());
  for (int n = 1; n <= kRecoveryNames; ++n) {
    const std::string candidate = AddPathBackslash(folder) + stem + "-" + std::to_string(n) + ".DBD";
    if (!LocalFileExists(candidate)) return candidate;
  }
  return {};
}

void RecoverLostWork(const std::string& workDataFolder) {
  std::error_code error;
  if (workDataFolder.empty() || !fs::is_directory(ToFsPath(workDataFolder), error)) return;
  const std::string folder = AddPathBackslash(workDataFolder);
  const std::string nameFile = folder + "DataName.SYS";
  if (!LocalFileExists(nameFile) || !HoldsWholeWorkSet(folder) || !VerifyEntryTable(folder)) return;

  const std::string keptIEType = Global.DataIEType;
  const std::vector<std::string> keptTables = Global.DataTables;
  std::vector<std::string> lines;
  ReadLineFile(nameFile, lines);
  const std::string dataFile = lines.size() > 0 ? Trim(lines[0]) : std::string();
  Global.DataIEType = lines.size() > 1 ? lines[1] : std::string();
  Global.DataTables.clear();
  if (lines.size() > 2 && !lines[2].empty()) Global.DataTables.push_back(lines[2]);

  // With all numbered names taken there is nowhere to save: the work stays
  // where it is until the work folders are emptied.
  const std::string target = dataFile.empty() ? std::string() : NumberedRecoveryName(dataFile);
  if (!target.empty()) {
    // The writer refuses a folder whose DataName.SYS names another file: the
    // note now names the numbered copy the work is saved as.
    lines.resize(std::max<std::size_t>(lines.size(), 1));
    lines[0] = target;
    WriteLineFile(nameFile, lines);
    Global.SaveOriginTag = "Tools.SaveLastDBDFile";
    if (WriteDBDFile(folder, target, false, false, false, false, false, false)) {
      const std::string question =
          "在工作資料夾發現 DBD 檔的資料，\r\n已將這些資料存入下列的 DBD 檔。\r\n"_b5 + target +
          "\r\n\r\n如果確定是您遺失的資料，請打開\r\n[檔案管理員]用[+]功能加入系統。\r\n\r\n要保留此檔請按 [是](建議)，\r\n不須保留此檔按 [否]。"_b5;
      if (ShowMessageBox(question, mtInformation, mbYes | mbNo) != mrYes) ForceDeleteFile(target);
    }
  }
  Global.DataIEType = keptIEType;
  Global.DataTables = keptTables;
}

}  // namespace vyr
