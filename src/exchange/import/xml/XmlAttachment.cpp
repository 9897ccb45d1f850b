// The zipped attachment an XML data file may carry as Base64 ("::3B18::"):
// decoded into a scratch folder of its own, unpacked there, and its files
// moved beside the data file, none replaced without asking.
#include <filesystem>
#include <system_error>

#include "common/MessageBox.h"
#include "common/files/Base64.h"
#include "common/files/Unzip.h"
#include "exchange/import/dispatch/ScratchFile.h"
#include "exchange/import/xml/XmlTreeImport.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr::xmlimport {

using namespace literals;

namespace {

// A plain file name: no folder, no drive, no "." or "..", since the name
// comes from the data file and must not steer where the file is written.
bool IsPlainAttachmentName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (Big5Find(name, "/") != std::string::npos || Big5Find(name, "\\") != std::string::npos) return false;
  return Big5Find(name, ":") == std::string::npos;
}

// Moves the unpacked files into the target folder; a file already there
// is replaced only when the user says so. Returns the files that could not
// be put there, each with the system's reason (empty when all went).
std::string MoveUnpackedFiles(const std::string& from, const std::string& to) {
  std::string failed;
  std::error_code walk;
  const std::filesystem::path source = ToFsPath(from);
  const std::filesystem::path target = ToFsPath(to);
  for (auto it = std::filesystem::recursive_directory_iterator(source, walk);
       !walk && it != std::filesystem::recursive_directory_iterator(); it.increment(walk)) {
    if (!it->is_regular_file()) continue;
    const std::filesystem::path destination = target / std::filesystem::relative(it->path(), source);
    if (std::filesystem::exists(destination) &&
        ShowMessageBox("檔案 ["_b5 + FromFsPath(destination) + "] 已存在，要覆蓋嗎 ?"_b5, mtConfirmation,
                       mbYes | mbNo) != mrYes)
      continue;
    std::error_code error;
    std::filesystem::create_directories(destination.parent_path(), error);
    if (!error)
      std::filesystem::copy_file(it->path(), destination, std::filesystem::copy_options::overwrite_existing,
                                 error);
    if (error) failed += "\r\n" + FromFsPath(destination) + ": " + Utf8ToBig5(error.message());
  }
  if (walk) failed += "\r\n" + from + ": " + Utf8ToBig5(walk.message());
  return failed;
}

}  // namespace

bool XmlTreeImport::UpdateAttachment(const std::string& name, const std::string& text) {
  const TSave3B18Rec& names = tree_.Attachment;
  switch (tree_.AttachmentState) {
    case 1:
      if (name == names.ContainerElement) tree_.AttachmentState = 2;
      return true;
    case 2:
      if (name == names.TestElement) {
        tree_.AttachmentState = text == names.TestValue ? 3 : 1;
        if (tree_.AttachmentState == 1) attachmentName_.clear();
      } else if (name == names.NameElement) {
        attachmentName_ = text;
      }
      return true;
    case 3:
      if (name == names.NameElement) {
        attachmentName_ = text;
      } else if (name == names.ContentElement) {
        tree_.AttachmentState = 4;
        return WriteAttachment(text);
      }
      return true;
    default: return true;
  }
}

bool XmlTreeImport::WriteAttachment(const std::string& base64) {
  auto fail = [](const std::string& message) {
    ShowMessageBox(message, mtError, mbOK);
    return false;
  };
  if (attachmentName_.empty()) return fail("找不到附加檔的檔名無法匯出！"_b5);
  if (!IsPlainAttachmentName(attachmentName_))
    return fail("附加檔的檔名 ["_b5 + attachmentName_ + "] 不可含有資料夾 !"_b5);
  std::string bytes;
  if (!DecodeBase64(Big5ReplaceAll(base64, "||", ""), bytes)) return fail("Base64 轉檔失敗！"_b5);
  const ScratchFolder archiveFolder, unpackFolder;
  if (archiveFolder.Path().empty() || unpackFolder.Path().empty()) return fail("解壓縮附加檔案失敗！"_b5);
  const std::string archive = archiveFolder.Path() + "/" + attachmentName_;
  if (!WriteFileAtomically(archive, bytes).Ok) return fail("Base64 轉檔失敗！"_b5);
  if (const UnzipResult unzipped = UnzipFileToFolder(archive, unpackFolder.Path()); !unzipped.Ok)
    return fail("解壓縮附加檔案失敗！"_b5 + "\r\n" + unzipped.Error);
  const std::string failed = MoveUnpackedFiles(unpackFolder.Path(), attachmentFolder_);
  if (!failed.empty()) return fail("附加檔案無法拷貝到 ["_b5 + attachmentFolder_ + "]："_b5 + failed);
  return true;
}

}  // namespace vyr::xmlimport
