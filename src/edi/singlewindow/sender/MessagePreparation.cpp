/*
 * Turns the lines of a message into the file the plug-in sends, with a copy in the send source
 * folder and copies of the attached files. ConvertUDFToXML leads: it clears the send folders,
 * settles the name, has the lines written as XML or converted from a UDF text by a batch file,
 * then copies the message and after it the attachments. A step runs only when the one before it
 * succeeded, and a failure on the way removes the message files again. The folders come from
 * Global, and the work set's attachment list is emptied once all its files are copied.
 */
#include "edi/singlewindow/sender/MessagePreparation.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/system/ExternalPrograms.h"
#include "common/system/SettingsFiles.h"
#include "edi/singlewindow/messages/FileNumbers.h"
#include "edi/singlewindow/sender/PlugInExchange.h"
#include "edi/singlewindow/sender/PlugInTools.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;
namespace fs = std::filesystem;

namespace {

// Copies through a temporary file, so a failed copy never leaves half a
// file under the target's name; false when the copy is not there after.
bool CopyPreparedFile(const std::string& source, const std::string& target) {
  std::string bytes;
  if (!ReadWholeFile(source, bytes)) return false;
  std::error_code made;
  // The result of making the folder is not tested here, since the write and the check after it
  // decide the outcome.
  fs::create_directories(ToFsPath(target).parent_path(), made);
  return WriteFileAtomically(target, bytes).Ok && LocalFileExists(target);
}

// A file that is not there is no error: the caller only needs it gone, and the error code overload
// keeps the call from throwing.
void RemovePreparedFile(const std::string& file) {
  std::error_code ignored;
  if (!file.empty()) fs::remove(ToFsPath(file), ignored);
}

// True means that the converter finished and its log could be read. Whether the XML came out is
// for ConvertUDFToXML to check on messageFile afterwards.
bool RunUDF2XML(const std::string& kind, const std::string& udfFile, const std::string& messageFile,
                const DXLogKeys& keys) {
  const std::string toolFolder = AddPathBackslash(Global.PlugInPath) + "Tool/";
  const std::string converterLog = RemoveFileExt(udfFile) + ".log";
  // A log left by an earlier conversion would otherwise be stored as this one's if the converter
  // wrote none.
  RemovePreparedFile(converterLog);
  const ProcessResult run = RunProgram(toolFolder + "UDF2XML.bat", {kind, udfFile, messageFile, converterLog},
                                       true, false, toolFolder);
  if (!run.Started) {
    // The converter could not start at all: the command and the system's
    // reason, for a run by hand.
    ShowMessageBox(toolFolder + "UDF2XML.bat " + kind + " " + udfFile + " " + messageFile + " " +
                       converterLog + "\r\n" + "執行 UDF2XML 指令時，發生錯誤 !"_b5 + "\r\n\r\n" +
                       "PlugInToolPath : " + toolFolder + "\r\n" + run.Error,
                   mtError, mbOK);
    return false;
  }
  if (!run.Finished) {
    ShowMessageBox("呼叫 Plug-IN(UDF2XML) 沒有成功 !"_b5, mtWarning, mbOK);
    return false;
  }
  // Without a readable log the conversion counts as failed, even though the program ran to its
  // end.
  std::vector<std::string> logLines;
  if (!LoadTextLines(converterLog, logLines)) return false;
  WriteDXLogLines(logLines, keys.BoxNo, keys.Broker, keys.DeclNo, kind);
  RemovePreparedFile(converterLog);
  return true;
}

// Copies the run's attached files into the output folder and the send
// source's Attach folder and notes each; false after the error at the first
// that is missing or cannot be copied.
bool CopyAttachments(DXWorkSet& run, PreparedMessage& prepared) {
  std::uint64_t total = 0;
  for (const TAddDOCFile& file : run.AttachmentFiles) {
    if (!LocalFileExists(file.SourcePath)) {
      ShowMessageBox("檢附檔案 ["_b5 + file.SourcePath + "] 不存在 !"_b5, mtError, mbOK);
      return false;
    }
    const std::string outputCopy = AddPathBackslash(Global.XMLEDIOutputPath) + file.SendName;
    const std::string sendCopy = AddPathBackslash(Global.XMLEDIAttachPath) + file.SendName;
    // Both copies must succeed before the file is noted, so the notes name only files that are in
    // both folders.
    for (const std::string& target : {outputCopy, sendCopy})
      if (!CopyPreparedFile(file.SourcePath, target)) {
        ShowMessageBox("檢附檔案 ["_b5 + file.SourcePath + "] 拷貝至下列檔案時失敗 !\r\n"_b5 + target,
                       mtError, mbOK);
        return false;
      }
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(ToFsPath(file.SourcePath), sizeError);
    // A size that cannot be read counts as 0 and does not fail the attachment, which is already
    // copied by now.
    const std::uint64_t bytes = sizeError ? 0 : static_cast<std::uint64_t>(size);
    total += bytes;
    prepared.AttachmentNotes.push_back("原始檔案名稱："_b5 + file.SourcePath);
    prepared.AttachmentNotes.push_back("　備份資料夾："_b5 + FolderOfPath(outputCopy));
    prepared.AttachmentNotes.push_back("　編碼後名稱："_b5 + file.SendName);
    prepared.AttachmentNotes.push_back("　檔案大小為："_b5 + AttachmentSizeText(bytes));
    ++prepared.AttachedCount;
  }
  // Emptied only after the last file is copied, so a failure leaves the whole list in place for
  // another attempt.
  run.AttachmentFiles.clear();
  // The sum is added for two or more files only: one file gives four notes, two files give eight
  // and the line with the total.
  if (prepared.AttachedCount > 1 && total > 0)
    prepared.AttachmentNotes.push_back("檔案個數 "_b5 + std::to_string(prepared.AttachedCount) +
                                       "，全部的檔案大小為 "_b5 + AttachmentSizeText(total));
  return true;
}

}  // namespace

bool WriteXMLMessage(const std::string& kind, const std::vector<std::string>& lines,
                     const std::string& file) {
  // X101 and X401 are built in UTF-8 already.
  std::vector<std::string> written = lines;
  // The recoding works on a copy, so the caller's lines stay in Big5.
  if (kind != "X101" && kind != "X401")
    for (std::string& line : written) line = Big5ToUtf8(line);
  // The setting only picks the writer; both get the same recoded lines, so the encoding does not
  // depend on it.
  if (IsNoKeyOn(ReadSystemINI("System", "XMLSaveMoneyMode"))) return WriteLinesToFile(written, file);
  std::string error;
  return SaveTextLines(written, file, error);
}

bool ConvertUDFToXML(DXWorkSet& run, const std::string& kind, const std::vector<std::string>& lines,
                     const std::string& target, const DXLogKeys& keys, PreparedMessage& prepared) {
  // Notes and count of an earlier message must not run on into this one, as CopyAttachments
  // appends to them.
  prepared = {};
  // Has to come before the first write, because the files made below go into the send folders.
  ClearPlugInSendFolders();
  // With kind "X101" and a first attachment whose FileNo is "A1" the name is the output folder and
  // "X101.A1".
  const std::string name = run.AttachmentFiles.empty() ? CheckBrokerBANLength(run, kind, nullptr, 1)
                                                       : AddPathBackslash(Global.XMLEDIOutputPath) + kind +
                                                             "." + run.AttachmentFiles.front().FileNo;
  // An empty FileNo would leave a name that ends in the dot, "X101.", so it is refused like a
  // missing name, before anything is written.
  if (name.empty() || (!run.AttachmentFiles.empty() && run.AttachmentFiles.front().FileNo.empty()))
    return false;

  const std::string messageFile = name;
  const std::string sendCopy = AddPathBackslash(Global.XMLEDISenderPath) + NameOfPath(messageFile);
  std::string written;
  bool ok = false;
  // Any target other than "UDF" is treated as XML.
  if (target == "UDF") {
    written = messageFile + ".TXT";
    std::string error;
    ok = SaveTextLines(lines, written, error) && CheckFileCreated(written) &&
         RunUDF2XML(kind, written, messageFile, keys);
  } else {
    written = messageFile;
    ok = WriteXMLMessage(kind, lines, messageFile);
  }
  // Set whatever the outcome, so the name alone does not tell that the file exists; the return
  // value does.
  prepared.FileName = messageFile;
  // The chain stops at the first false, so attachments are copied only once the message and its
  // send copy are in place.
  ok = ok && CheckFileCreated(messageFile) && CopyPreparedFile(messageFile, sendCopy) &&
       CheckFileCreated(sendCopy) && CopyAttachments(run, prepared);
  if (!ok) {
    // A half-prepared message must not be sent by a later run.
    RemovePreparedFile(written);
    // For XML this is the same name as the one just removed, and the second removal finds nothing
    // to do.
    RemovePreparedFile(messageFile);
    RemovePreparedFile(sendCopy);
  }
  return ok;
}

}  // namespace vyr
