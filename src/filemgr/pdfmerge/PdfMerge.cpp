#include "filemgr/pdfmerge/PdfMerge.h"

// libqpdf through its C interface: its C++ headers do not build with every
// compiler the project uses (clang in C++20 mode refuses their JSON class).
#include <qpdf/qpdf-c.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/system/SettingsFiles.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool IsSamePdfFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::equivalent(ToFsPath(a), ToFsPath(b), error)) return true;
  return std::filesystem::weakly_canonical(ToFsPath(a), error) ==
         std::filesystem::weakly_canonical(ToFsPath(b), error);
}

// One document of libqpdf, freed with its object. Its errors and the
// warnings about damage it mends are kept, not printed on standard error.
struct QpdfDocument {
  QpdfDocument() : Data(qpdf_init()) {
    qpdf_silence_errors(Data);
    qpdf_set_suppress_warnings(Data, QPDF_TRUE);
  }
  ~QpdfDocument() {
    if (!Data) return;
    // An error left unread is printed by the clean-up; it has been answered.
    if (qpdf_has_error(Data)) qpdf_get_error(Data);
    qpdf_cleanup(&Data);
  }
  QpdfDocument(QpdfDocument&& other) noexcept : Data(other.Data) { other.Data = nullptr; }
  QpdfDocument(const QpdfDocument&) = delete;
  QpdfDocument& operator=(const QpdfDocument&) = delete;
  QpdfDocument& operator=(QpdfDocument&&) = delete;

  // True unless the call reported an error, whose text then goes into error;
  // warnings (a damaged file qpdf could mend) do not count.
  bool Ok(QPDF_ERROR_CODE code, std::string& error) {
    if (!(code & QPDF_ERRORS) && !qpdf_has_error(Data)) return true;
    const qpdf_error fault = qpdf_get_error(Data);
    error = fault ? qpdf_get_error_full_text(Data, fault) : "qpdf";
    return false;
  }

  qpdf_data Data;
};

}  // namespace

bool MergePdfFiles(const std::vector<std::string>& files, const std::string& output, std::string& error) {
  // The inputs stay open until the output is written: its pages refer to
  // their objects.
  std::vector<QpdfDocument> inputs;
  QpdfDocument merged;
  if (!merged.Ok(qpdf_empty_pdf(merged.Data), error)) return false;
  for (const std::string& file : files) {
    QpdfDocument& input = inputs.emplace_back();
    if (!input.Ok(qpdf_read(input.Data, ToFsPath(file).string().c_str(), nullptr), error)) return false;
    const int pages = qpdf_get_num_pages(input.Data);
    if (!input.Ok(pages < 0 ? QPDF_ERRORS : QPDF_SUCCESS, error)) return false;
    for (int i = 0; i < pages; ++i) {
      const qpdf_oh page = qpdf_get_page_n(input.Data, static_cast<std::size_t>(i));
      if (!merged.Ok(qpdf_add_page(merged.Data, input.Data, page, QPDF_FALSE), error)) return false;
    }
  }
  if (!merged.Ok(qpdf_init_write_memory(merged.Data), error) || !merged.Ok(qpdf_write(merged.Data), error))
    return false;
  const std::string bytes(reinterpret_cast<const char*>(qpdf_get_buffer(merged.Data)),
                          qpdf_get_buffer_length(merged.Data));
  const AtomicWriteResult written = WriteFileAtomically(output, bytes);
  if (!written.Ok) error = written.Error.empty() ? "無法寫入檔案 "_b5 + output : written.Error;
  return written.Ok;
}

int PdfPageCount(const std::string& file) {
  QpdfDocument pdf;
  std::string error;
  if (!pdf.Ok(qpdf_read(pdf.Data, ToFsPath(file).string().c_str(), nullptr), error)) return -1;
  const int pages = qpdf_get_num_pages(pdf.Data);
  return pages < 0 || qpdf_has_error(pdf.Data) ? -1 : pages;
}

PdfMergeRun RunPdfMerge(const std::vector<std::string>& files, const std::string& output, bool deleteParts) {
  PdfMergeRun run;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    std::string problem;
    if (!LocalFileExists(file))
      problem = "找不到 "_b5 + file;
    else if (!Big5SameText(ExtractFileExt(file), ".PDF"))
      problem = file + "\r\n" + "不是 PDF 檔 !"_b5;
    if (problem.empty()) continue;
    if (run.BadEntry < 0) run.BadEntry = static_cast<int>(i);
    ShowMessageBox(problem, mtWarning, mbOK);
  }
  if (run.BadEntry >= 0) return run;
  const std::string target = Trim(output);
  if (files.empty() || target.empty()) {
    ShowMessageBox(files.empty() ? "沒有要合併的 PDF 檔 !"_b5 : "沒有設定合併後的 PDF 檔名稱 !"_b5, mtWarning,
                   mbOK);
    return run;
  }
  // Written over one of its parts, the merge would destroy its own input,
  // and with the delete option remove the result with the parts.
  for (std::size_t i = 0; i < files.size(); ++i)
    if (IsSamePdfFile(files[i], target)) {
      run.BadEntry = static_cast<int>(i);
      ShowMessageBox(target + "\r\n" + "合併後的 PDF 檔不可以是要合併的檔案 !"_b5, mtWarning, mbOK);
      return run;
    }
  std::string error;
  const bool merged = MergePdfFiles(files, target, error);
  Global.Settings.Texts["ExportPath"] = FolderOfPath(target);
  WriteSystemINI("System", "ExportPath", FolderOfPath(target));
  if (!merged || !LocalFileExists(target)) {
    ShowMessageBox("合併 PDF 檔時失敗 !\r\n"_b5 + error, mtWarning, mbOK);
    return run;
  }
  if (deleteParts)
    for (const std::string& file : files) {
      std::error_code ignored;
      std::filesystem::remove(ToFsPath(file), ignored);
    }
  run.Done = true;
  return run;
}

void AddPdfFilesToList(std::vector<std::string>& list, const std::vector<std::string>& paths) {
  for (const std::string& path : paths)
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

int MovePdfListEntry(std::vector<std::string>& list, int from, int at) {
  if (from < 0 || from >= static_cast<int>(list.size())) return from;
  std::string entry = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  const int position = std::clamp(at, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + position, std::move(entry));
  return position;
}

}  // namespace vyr
