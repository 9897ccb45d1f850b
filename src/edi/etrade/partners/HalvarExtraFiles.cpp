/*
 * Copies the documents chosen for a proposal beside it under names derived from the proposal's,
 * and keeps their source paths in a header field of the work folder. Loading reads that field back
 * into the order of kHalvarDocumentCodes, the order copying also uses for its input, so the
 * position in the array ties a path to its code.
 */
#include "edi/etrade/partners/HalvarExtraFiles.h"

#include <filesystem>
#include <system_error>

#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

std::array<std::string, 5> LoadHalvarDocumentNumbers(const std::string& workFolder) {
  std::array<std::string, 5> paths;
  for (const std::string& line : SplitTextLines(ReadEntryFieldIn(workFolder, kHalvarDocumentsField))) {
    for (std::size_t i = 0; i < kHalvarDocumentCodes.size(); ++i) {
      const std::string prefix = std::string(kHalvarDocumentCodes[i]) + ":";
      // The path is all that follows the first colon, so "INV:C:\x.pdf" gives "C:\x.pdf" with its
      // drive colon. Of two lines with one code the later wins; lines with other codes are
      // ignored.
      if (line.rfind(prefix, 0) == 0) paths[i] = Trim(line.substr(prefix.size()));
    }
  }
  return paths;
}

HalvarCopyResult CopyHalvarExtraFiles(const std::string& workFolder, const std::string& proposalFile,
                                      const std::array<std::string, 5>& chosen) {
  HalvarCopyResult result;
  std::string recorded;
  // For the proposal "C:\out\A1.xml" the stem is "C:\out\A1", and the invoice is copied to
  // "C:\out\A1-INV.pdf".
  const std::string stem =
      AddPathBackslash(FolderOfPath(proposalFile)) + RemoveFileExt(NameOfPath(proposalFile));
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const std::string& file = chosen[i];
    if (file.empty()) continue;
    // A refusal warns and marks the result, while the loop goes on with the remaining documents.
    const auto refuse = [&](const std::string& why) {
      ShowMessageBox(file + "\r\n" + why, mtWarning, mbOK);
      result.AllCopied = false;
    };
    if (!LocalFileExists(file)) {
      refuse("找不到此檔案 !"_b5);
      continue;
    }
    if (Big5UpperCase(ExtractFileExt(file)) != ".PDF") {
      refuse("必須為 PDF 檔 !"_b5);
      continue;
    }
    const std::string copy = stem + "-" + kHalvarDocumentCodes[i] + ".pdf";
    // With an error code copy_file reports a failure instead of throwing, so one bad copy cannot
    // end the loop before the field is written.
    std::error_code error;
    std::filesystem::copy_file(ToFsPath(file), ToFsPath(copy),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error || !LocalFileExists(copy)) {
      refuse("無法拷貝此檔案 !"_b5);
      continue;
    }
    // The path the user chose is recorded, not that of the copy, so the next send copies from the
    // source again.
    recorded += (recorded.empty() ? "" : "\r\n") + std::string(kHalvarDocumentCodes[i]) + ":" + file;
    result.Copies.push_back(copy);
  }
  // The documents that were copied are remembered even when another failed,
  // so that the form shows them again on the next try.
  WriteEntryFieldIn(workFolder, kHalvarDocumentsField, recorded);
  result.Saved = SaveWorkFileToDBD();
  return result;
}

}  // namespace vyr
