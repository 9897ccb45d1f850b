#include "filemgr/pdfmerge/PdfMerge.h"

// Only the shared-pointer interface of libqpdf is used.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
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

}  // namespace

bool MergePdfFiles(const std::vector<std::string>& files, const std::string& output, std::string& error) {
  std::string bytes;
  try {
    // The inputs stay open until the output is written: its pages refer to
    // their objects.
    std::vector<std::unique_ptr<QPDF>> inputs;
    QPDF merged;
    merged.emptyPDF();
    QPDFPageDocumentHelper target(merged);
    for (const std::string& file : files) {
      auto input = std::make_unique<QPDF>();
      input->processFile(ToFsPath(file).string().c_str());
      for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*input).getAllPages())
        target.addPage(page, false);
      inputs.push_back(std::move(input));
    }
    QPDFWriter writer(merged);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    bytes.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  } catch (const std::exception& failure) {
    error = failure.what();
    return false;
  }
  const AtomicWriteResult written = WriteFileAtomically(output, bytes);
  if (!written.Ok) error = written.Error.empty() ? "無法寫入檔案 "_b5 + output : written.Error;
  return written.Ok;
}

int PdfPageCount(const std::string& file) {
  try {
    QPDF pdf;
    pdf.processFile(ToFsPath(file).string().c_str());
    return static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
  } catch (const std::exception&) {
    return -1;
  }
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
