/*
 * Runs the helper scripts in the plug-in's "Tool/" folder and turns what they leave on disk into
 * results for the screens: XML checks, certificate data and the plug-in's version. Those runs
 * share one pattern: the script gets the path of an output file, and that file decides the outcome
 * rather than the exit code. The version is kept for the process after its first detection until
 * it is forgotten. The rest formats attachment sizes, writes the rare character table from the
 * database and empties the send folders between sends.
 */
#include "edi/singlewindow/sender/PlugInTools.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/system/ExternalPrograms.h"
#include "common/system/SettingsFiles.h"
#include "common/text/TextWrap.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/sender/PlugInExchange.h"
#include "edi/singlewindow/sender/SenderOptions.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;
namespace fs = std::filesystem;

namespace {

// An empty optional means the version has not been detected yet. The reference lets
// GetPlugInVersion fill the value and ForgetPlugInVersion reset it.
std::optional<std::string>& CachedVersion() {
  static std::optional<std::string> version;
  return version;
}

std::string ToolFolder() { return AddPathBackslash(Global.PlugInPath) + "Tool/"; }

std::string Grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // Working from the right keeps the positions still to come valid: 1234567 becomes "1234,567" at
  // 4, then "1,234,567" at 1. Stopping above 0 keeps 123456 from getting a leading comma.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// Cuts the line at the index before the word when the word comes after its
// start; the rest becomes the next line.
void SplitLineBefore(std::vector<std::string>& lines, std::size_t index, const std::string& word) {
  if (index >= lines.size()) return;
  const std::size_t at = Big5Find(lines[index], word);
  if (at == std::string::npos || at == 0) return;
  // The tail is copied out before the line is shortened, or it would be lost. The insert may move
  // the vector's elements, so the line is looked up by index again afterwards.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1, lines[index].substr(at));
  lines[index].resize(at);
}

// The tool's own reasons in its log: each line's text from "Error Code:" up
// to the next "^".
void ShowCertificateToolErrors(const std::string& toolLog) {
  std::string log;
  // Without a readable log nothing is shown here; the caller still returns its own error text.
  if (!ReadWholeFile(toolLog, log)) return;
  for (const std::string& line : SplitTextLines(log)) {
    const std::size_t at = Big5Find(line, "Error Code:");
    if (at == std::string::npos) continue;
    const std::size_t end = Big5Find(line, "^", at);
    ShowMessageBox("呼叫 Plug-IN(GetCertInfo) 沒有成功 !"_b5 + "\r\n" +
                       line.substr(at, end == std::string::npos ? std::string::npos : end - at),
                   mtWarning, mbOK);
  }
}

// The error_code form does not throw when the file is missing or cannot be deleted.
void RemoveQuietly(const std::string& file) {
  std::error_code error;
  fs::remove(ToFsPath(file), error);
}

}  // namespace

// The closing bracket comes from the unit format: 1536 gives "1,536 Bytes (1.50 KB)" and 1048576
// gives "1,048,576 Bytes (1.00 MB)".
std::string AttachmentSizeText(std::uint64_t bytes) {
  char unit[32];
  if (bytes >= 1048576)
    std::snprintf(unit, sizeof unit, "%.2f MB)", static_cast<double>(bytes) / 1024 / 1024);
  else
    std::snprintf(unit, sizeof unit, "%.2f KB)", static_cast<double>(bytes) / 1024);
  return Grouped(bytes) + " Bytes (" + unit;
}

bool ValidateXMLByPlugIn(const std::string& kind, const std::string& file, std::vector<std::string>& lines) {
  const PlugInPaths paths = CurrentPlugInPaths();
  lines.push_back("    開始用 Plug-In 檢查("_b5 + FormatDateTimeGeneral("hh:nn:ss", Now()) + ") ... ");
  std::error_code ignored;
  // A log left by an earlier run would otherwise be read as the result of this one.
  fs::remove(ToFsPath(paths.RunLog), ignored);
  const ProcessResult run =
      RunProgram(ToolFolder() + "ValidateXML.bat", {kind, file, paths.RunLog}, true, false, ToolFolder());
  std::string log;
  if (!run.Started || !ReadWholeFile(paths.RunLog, log)) {
    ShowMessageBox("檢查 XML 格式時呼叫 Plug-IN 沒有成功 !"_b5, mtWarning, mbOK);
    return false;
  }
  std::vector<std::string> worded =
      WordPlugInLog(SplitTextLines(log), DXSenderOptionOn("TranslateToChinese"));
  // Just the first worded line decides. An empty log therefore counts as a failed check, with no
  // error lines below the heading.
  if (!worded.empty() && worded.front().find("validate sucess") != std::string::npos) {
    lines.back() += "通過檢查("_b5 + FormatDateTimeGeneral("hh:nn:ss", Now()) + ")。"_b5;
    return true;
  }
  lines.push_back("    利用 Plug-In 檢查時發現錯誤："_b5);
  // The first line names the file and the second the message kind after
  // their own text: each goes on a line of its own, and every line is
  // wrapped to the width of the result list.
  SplitLineBefore(worded, 0, "檔案："_b5);
  SplitLineBefore(worded, 1, "訊息類別："_b5);
  for (const std::string& line : worded) {
    std::vector<std::string> pieces;
    WrapTextBig5(line, 57, pieces, true, false, false);
    for (const std::string& piece : pieces) lines.push_back("    " + piece);
  }
  return false;
}

// The text file beside the certificate serves as a cache: for "a.pfx" it is "a.TXT". When it
// exists, neither the certificate nor the password is looked at and the tool does not run.
// Otherwise the tool writes it, and the code and due date are read from it.
bool CheckCertificateDueDate(const std::string& certificate, const std::string& password, std::string& code,
                             std::string& dueDate, std::string& error) {
  code.clear();
  dueDate.clear();
  error.clear();
  const std::string textFile = RemoveFileExt(certificate) + ".TXT";
  if (!LocalFileExists(textFile)) {
    if (certificate.empty()) {
      error = "沒有設定憑證檔檔名 !"_b5;
      return false;
    }
    if (!LocalFileExists(certificate)) {
      error = certificate + "\r\n" + "找不到憑證檔 !"_b5;
      return false;
    }
    const std::string toolLog = RemoveFileExt(certificate) + ".log";
    const ProcessResult run =
        RunProgram(ToolFolder() + "GetCertInfo.Bat", {"PFX", certificate, password, textFile, toolLog}, true,
                   false, ToolFolder());
    // A failed start does not return here: the check for the text file below ends the call and
    // cleans up for both kinds of failure.
    if (!run.Started)
      ShowMessageBox("呼叫 GetCertInfo 時，發生錯誤 !"_b5 + "\r\n\r\n" + "PlugInToolPath : " + ToolFolder() +
                         "\r\n" + run.Error,
                     mtError, mbOK);
    if (!LocalFileExists(textFile)) {
      // The reasons must be shown before the tool's log is removed further down.
      ShowCertificateToolErrors(toolLog);
      // The command for a run by hand: the password is the user's to type.
      WriteFileAtomically(ToolFolder() + "GetCert.Bat", "GetCertInfo.Bat PFX \"" + certificate +
                                                            "\" <password> \"" + textFile + "\" \"" +
                                                            toolLog + "\"\r\n");
      error = "無法讀取憑證檔 !"_b5;
      // The result of the write is not looked at, so the hint depends on the command file being
      // there.
      if (LocalFileExists(ToolFolder() + "GetCert.Bat"))
        error += "\r\n\r\n" + "您可以用 cmd (命令提示字元) 到資料夾 "_b5 + ToolFolder() + "\r\n" +
                 "執行 GetCert.Bat，就可以產生憑證的文字檔。"_b5;
      RemoveQuietly(toolLog);
      return false;
    }
    RemoveQuietly(toolLog);
  }
  std::string text;
  ReadWholeFile(textFile, text);
  for (const std::string& line : SplitTextLines(text)) {
    // The value starts after the key and one separator character, which is not checked: column 4
    // for "RID", column 9 for "DUE_DATE", of which eight characters are taken as yyyymmdd. A later
    // line with the same key replaces the earlier value.
    if (line.rfind("RID", 0) == 0 && line.size() > 4) code = Trim(line.substr(4));
    if (line.rfind("DUE_DATE", 0) == 0 && line.size() > 9) dueDate = line.substr(9, 8);
  }
  // One of the two is enough, so a caller may get the other one empty; CertificateValidityText
  // then gives no text.
  return !code.empty() || !dueDate.empty();
}

std::string CertificateDueWarning(double dueDay) {
  const TDateTime today = Today();
  // A certificate due today is not yet expired and gets the second warning, as does one due in 29
  // days; one due in 30 days gets none.
  if (dueDay < today) return "憑證已到期"_b5;
  if (dueDay < today + 30) return "憑證將到期"_b5;
  return {};
}

std::string CertificateValidityText(const std::string& code, const std::string& dueDate) {
  if (code.empty() || dueDate.empty()) return {};
  TDateTime due = 0;
  std::string shown = dueDate, warning;
  // A date that cannot be parsed is shown as it came, without a warning.
  if (ParseDateText(dueDate, due)) {
    shown = FormatDateTimeGeneral("yyyy/mm/dd", due);
    warning = CertificateDueWarning(due);
  }
  std::string text = "憑證代碼："_b5 + code + "\r\n" + "有效日期："_b5 + shown;
  if (!warning.empty()) text += "\r\n\r\n" + warning;
  return text;
}

std::string DetectPlugInVersion() {
  std::string version = kDefaultPlugInVersion;
  const std::string getter = ToolFolder() + "PlugInGetVersion.Bat";
  if (!Global.PlugInPath.empty() && LocalFileExists(getter)) {
    const std::string log = UserDataFolder() + "PlugInVersion.log";
    std::error_code made;
    fs::create_directories(ToFsPath(UserDataFolder()), made);
    // Removing the old log keeps an earlier run's version from being taken for this one's.
    RemoveQuietly(log);
    // The tool writes its version to its output; the output goes to the log.
    const JavaWaitHooks& wait = HooksOf<JavaWaitHooks>().Installed();
    if (wait.Show) wait.Show();
    // The two paths are passed as $0 and $1 instead of being pasted into the command, so spaces or
    // quotes in them are not read as shell syntax.
    const ProcessResult run =
        RunProgram("/bin/sh", {"-c", "exec \"$0\" > \"$1\"", getter, log}, true, false, ToolFolder());
    if (wait.Close) wait.Close();
    std::string text;
    if (run.Started && ReadWholeFile(log, text)) {
      const std::vector<std::string> lines = SplitTextLines(text);
      // The version is expected on the second line. More than 10 characters is treated as an error
      // message and shown in debug mode only, leaving the default in place.
      if (lines.size() > 1 && Trim(lines[1]).size() <= 10 && !Trim(lines[1]).empty())
        version = Trim(lines[1]);
      else if (lines.size() > 1 && Trim(lines[1]).size() > 10 && Global.VYRDebugMode)
        ShowMessageBox("讀取 PlugIn 版本時發生錯誤 !"_b5 + "\r\n" + lines[1], mtInformation, mbOK);
    }
    RemoveQuietly(log);
  }
  // Versions are compared as text, which orders them properly only while each part has two digits:
  // "01.10.00" sorts after "01.09.05", but "1.9" would not fit in. The release notes are consulted
  // when the tool gave nothing newer than the default, and their last "Version:" line wins.
  if (version <= std::string(kDefaultPlugInVersion)) {
    std::string notes;
    if (ReadWholeFile(AddPathBackslash(Global.PlugInPath) + "RELEASE-NOTE.txt", notes))
      for (const std::string& line : SplitTextLines(notes))
        if (line.rfind("Version:", 0) == 0 && line.size() > 9) version = Trim(line.substr(9));
    if (version == "01.01.03") version = "01.02.01";
  }
  if (Global.VYRDebugMode && version < std::string("01.09.05"))
    ShowMessageBox("PlugIn 不是最新的版本 !"_b5, mtInformation, mbOK);
  return version;
}

template <>
HookSet<JavaWaitHooks>& HooksOf<JavaWaitHooks>() {
  // Created at the first call, so hooks can be installed from other static initialisers regardless
  // of their order.
  static HookSet<JavaWaitHooks> hooks;
  return hooks;
}

std::string GetPlugInVersion() {
  // Detection starts a program and may open message boxes, so it is not repeated until
  // ForgetPlugInVersion clears the value.
  if (!CachedVersion()) CachedVersion() = DetectPlugInVersion();
  return *CachedVersion();
}

void ForgetPlugInVersion() { CachedVersion().reset(); }

// Writes a table with a first column ten characters wide and returns its path, or an empty string
// when the write fails. Without the database table, the file holds just the heading.
std::string MapRareCharacters(const std::string& targetFormat) {
  const std::string path =
      Global.PlugInTurnBigFile.empty() ? UserDataFolder() + "TurnBig.txt" : Global.PlugInTurnBigFile;
  std::string text = "Code      CNS\r\n";
  const auto padded = [](std::string value) {
    if (value.size() < 10) value += std::string(10 - value.size(), ' ');
    return value;
  };
  try {
    if (FindDatabase("")->TableExists("DXBigMap")) {
      Query rows;
      rows.SetSQL("Select * From `DXBigMap`");
      rows.Open();
      for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string big5 = rows.FieldByName("Big5").AsString();
        if (Global.ExtendedBig5) {
          // Keeps the codes FA40 to FA63. The casts matter where char is signed: the byte 0xFA
          // would be negative and never equal 0xFA.
          const bool inRange = big5.size() == 2 && static_cast<unsigned char>(big5[0]) == 0xFA &&
                               static_cast<unsigned char>(big5[1]) >= 0x40 &&
                               static_cast<unsigned char>(big5[1]) <= 0x63;
          if (!inRange) continue;
        }
        const std::string codeText =
            Trim(rows.FieldByName(targetFormat == "XML" ? "WUTF16" : "Big5Code").AsString());
        const std::string cns = Trim(rows.FieldByName("CNS").AsString());
        // A row needs more than three characters in both codes, so rows with a blank or very short
        // code are left out.
        if (codeText.size() > 3 && cns.size() > 3) text += padded(codeText) + padded(cns) + "\r\n";
      }
    }
  } catch (const DbError&) {
    // The map keeps the rows read so far.
  }
  std::error_code made;
  fs::create_directories(ToFsPath(FolderOfPath(path)), made);
  return WriteFileAtomically(path, text).Ok ? path : std::string();
}

std::vector<std::string> ClearPlugInSendFolders() {
  std::vector<std::string> moved;
  std::error_code error;
  // Files in these two folders are deleted outright; subfolders stay.
  for (const std::string& folder : {Global.XMLEDISenderPath, Global.XMLEDIAttachPath}) {
    if (folder.empty()) continue;
    for (const auto& entry : fs::directory_iterator(ToFsPath(folder), error))
      if (entry.is_regular_file(error)) fs::remove(entry.path(), error);
  }
  // Packets the plug-in has not sent are kept as evidence, not deleted.
  const std::string errorFolder = AddPathBackslash(Global.PlugInSendErrPath) + "VYR" +
                                  FormatDateTimeGeneral("yyyymmdd", Now()) + "/" +
                                  FormatDateTimeGeneral("hhnnss", Now()) + "/";
  const std::string outbox = Global.PlugInOutboxPath;
  for (const std::string& folder : {Global.PlugInSendTargetPath, outbox}) {
    // With no error folder set there is nowhere to keep the packets, so they stay where they are.
    if (folder.empty() || Global.PlugInSendErrPath.empty()) continue;
    for (const auto& entry : fs::directory_iterator(ToFsPath(folder), error)) {
      if (!entry.is_regular_file(error)) continue;
      // Created once a packet is found, so a clearing with nothing to move leaves no empty dated
      // folder behind.
      fs::create_directories(ToFsPath(errorFolder), error);
      const std::string name = FromFsPath(entry.path().filename());
      // Names are returned for packets really moved; one that could not be moved is not listed.
      if (MoveFileAtomically(FromFsPath(entry.path()), errorFolder + name).Ok) moved.push_back(name);
    }
  }
  return moved;
}

void InstallPlugInTools() {
  // Code that asks for the version through the hook gets the cached value, with detection at the
  // first request rather than at installation.
  InstallHook(&PlugInVersionHooks::Version, [] { return GetPlugInVersion(); });
}

}  // namespace vyr
