/*
 * Turns the output paths of a run into the list of files that really exist on disk. Each path is
 * split into folder, stem and ending; the ending selects the companion endings, and the folder is
 * then searched for regular files with that stem and one of those endings. Matches are sorted per
 * output and added in the order of the outputs, without repeats.
 */
#include "exchange/dbexport/ExportCompanionFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/files/FileHelpers.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

// The endings kept beside a table file of that ending.
std::vector<std::string> CompanionEndings(const std::string& ending) {
  // The ending arrives in upper case, so ".dbf" selects the same pair as ".DBF". An ending without
  // companions stands for itself alone.
  if (ending == ".DB") return {".DB", ".PX", ".MB"};
  if (ending == ".DBF") return {".DBF", ".DBT"};
  return {ending};
}

// The comparison is exact, so it relies on paths being spelled alike.
void AddOnce(std::vector<std::string>& files, const std::string& file) {
  if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
}

}  // namespace

std::vector<std::string> FilesToSendAfterExport(const std::vector<std::string>& outputs) {
  std::vector<std::string> files;
  for (const std::string& output : outputs) {
    if (output.empty()) continue;
    const std::size_t slash = output.find_last_of('/');
    const std::size_t dot = output.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/out" has no ending, so only that very
    // file is looked for.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
      if (LocalFileExists(output)) AddOnce(files, output);
      continue;
    }
    const std::string folder = output.substr(0, slash == std::string::npos ? 0 : slash + 1);
    // "exp/OUT.DB" gives the folder "exp/", the stem "OUT" and the ending ".DB".
    const std::string stem = output.substr(folder.size(), dot - folder.size());
    const std::vector<std::string> endings = CompanionEndings(Big5UpperCase(output.substr(dot)));
    // The folder is read so that a companion written in another letter case
    // (out.px beside OUT.DB) is found too.
    std::error_code error;
    std::vector<std::string> found;
    // A folder that cannot be opened sets error instead of throwing, and the output then adds no
    // files.
    for (const auto& entry :
         std::filesystem::directory_iterator(ToFsPath(folder.empty() ? "." : folder), error)) {
      if (!entry.is_regular_file(error)) continue;
      const std::string name = FromFsPath(entry.path().filename());
      const std::size_t nameDot = name.find_last_of('.');
      if (nameDot == std::string::npos || !Big5SameText(name.substr(0, nameDot), stem)) continue;
      const std::string ending = Big5UpperCase(name.substr(nameDot));
      if (std::find(endings.begin(), endings.end(), ending) != endings.end()) found.push_back(folder + name);
    }
    // The target itself first, then its companions in a steady order.
    std::sort(found.begin(), found.end(), [&output](const std::string& a, const std::string& b) {
      if (Big5SameText(a, output) != Big5SameText(b, output)) return Big5SameText(a, output);
      return a < b;
    });
    for (const std::string& file : found) AddOnce(files, file);
  }
  return files;
}

}  // namespace vyr
