/*
 * Carries a user's extra files from one send to the next through one header field.
 * CopyAttachedFiles makes the numbered copies and stores the source paths, each ended by CR LF;
 * LoadAttachedFiles splits that text again and drops what no longer applies.
 */
#include "edi/etrade/SovettAttachments.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "platform/db/DbError.h"
#include "platform/system/FileSystem.h"

namespace vyr {

std::vector<std::string> LoadAttachedFiles(const std::string& workFolder,
                                           const std::vector<std::string>& listed) {
  std::vector<std::string> files;
  std::string text;
  try {
    text = ReadEntryFieldIn(workFolder, kAttachedFilesField);
  } catch (const DbError&) {
    // An unreadable header counts as nothing remembered.
    return files;
  }
  for (const std::string& path : SplitTextLines(text)) {
    if (path.empty() || !LocalFileExists(path)) continue;
    // Paths are compared as exact text, so two spellings of one file both stay.
    if (std::find(listed.begin(), listed.end(), path) != listed.end()) continue;
    if (std::find(files.begin(), files.end(), path) != files.end()) continue;
    files.push_back(path);
  }
  return files;
}

bool CopyAttachedFiles(const std::string& workFolder, std::vector<std::string>& entries,
                       std::string& failed) {
  if (entries.empty()) return true;
  const std::filesystem::path xml = ToFsPath(entries[0]);
  // Work on a duplicate, so a failed copy leaves the caller's entries untouched; files already
  // copied stay on disk.
  std::vector<std::string> copies = entries;
  std::string chosen;
  for (std::size_t n = 2; n < entries.size(); ++n) {
    const std::filesystem::path source = ToFsPath(entries[n]);
    char number[24];
    // For A12.xml, a photo.jpg at n = 2 becomes A12_01.jpg.
    std::snprintf(number, sizeof number, "_%02zu", n - 1);
    const std::filesystem::path target =
        xml.parent_path() / (xml.stem().string() + number + source.extension().string());
    std::error_code error;
    if (!std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                                    error) ||
        error) {
      failed = entries[n];
      return false;
    }
    copies[n] = FromFsPath(target);
    // Remember the source, not the copy, so the next send starts from the user's own file.
    chosen += entries[n] + "\r\n";
  }
  entries = copies;
  try {
    WriteEntryFieldIn(workFolder, kAttachedFilesField, chosen);
  } catch (const DbError&) {
    // The copies stand; only the memory of the choice for the next send is lost.
  }
  return true;
}

}  // namespace vyr
