/*
 * Finds the settings files, reads single values from them and writes values back. The system file
 * is looked up by LocateINIFile, which also refreshes RemoteDesktopMode and may create the user's
 * copy, so even a read can change global state and the disk. A write loads the file, changes one
 * value in memory and replaces the whole text through SaveSettingsText. SettingsReadOnly is tested
 * in WriteSystemINI and WriteINIString; SaveSettingsText itself does not look at it.
 */
#include "common/system/SettingsFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/system/SystemNames.h"
#include "platform/ini/IniFile.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace fs = std::filesystem;

using namespace literals;

namespace {

constexpr const char* kRemoteDesktopTemplate = "VYR(RemoteDesktop).INI";
constexpr const char* kTraceFile = "CurrentVYRINI.TXT";
constexpr std::size_t kTraceLines = 20;

// The value of a named command-line value "-KEY:value"; empty when absent.
std::string CommandLineValue(const std::string& key) {
  const std::string prefix = "-" + Big5UpperCase(key) + ":";
  for (const auto& argument : Global.ProgramArguments) {
    // Key and argument are compared in capitals, but the value is cut from the argument as typed:
    // "-vyrini:/Data" yields "/Data".
    if (Big5UpperCase(argument.substr(0, prefix.size())) == prefix) return argument.substr(prefix.size());
  }
  return {};
}

std::string SettingsFolderFromCommandLine() {
  if (const std::string folder = CommandLineValue("VYRINI"); FolderExists(folder)) return folder;
  // Only a lone argument is taken as a bare folder name; with two or more, the folder must come
  // through the key.
  if (Global.ProgramArguments.size() >= 2 || Global.ProgramArguments.empty()) return {};
  const std::string first = Trim(Global.ProgramArguments.front());
  return FolderExists(first) ? first : std::string();
}

void CopyFileQuietly(const std::string& from, const std::string& to) {
  std::string bytes;
  // Saving through SaveSettingsText makes the copy owner-only whatever the source's rights; an
  // unreadable source leaves no copy, and the caller is not told.
  if (ReadWholeFile(from, bytes)) SaveSettingsText(to, bytes);
}

void TraceLocatedPath(const std::string& path) {
  const std::string traceFile = Global.WindowsPath + kTraceFile;
  std::vector<std::string> lines;
  ReadLineFile(traceFile, lines);
  // Leaves 19 lines so that the new one makes 20: of 25 lines the first 6 go.
  if (lines.size() >= kTraceLines) lines.erase(lines.begin(), lines.end() - (kTraceLines - 1));
  lines.push_back(FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss.zzz", Now()) + " " + path);
  WriteLineFile(traceFile, lines);
}

bool WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) {
  IniFile ini(file);
  ini.WriteValue(section, key, value);
  return SaveSettingsText(file, ini.Text());
}

}  // namespace

std::string LocateINIFile(const std::string& name) {
  const std::string fileName = name + ".INI";
  std::string folder = SettingsFolderFromCommandLine();
  if (folder.empty()) folder = Global.WindowsPath;
  std::string path = AddPathBackslash(folder) + fileName;

  Global.RemoteDesktopMode = LocalFileExists(Global.ProgramPath + kRemoteDesktopTemplate);
  if (!LocalFileExists(path) || Global.RemoteDesktopMode) {
    // The program folder's copy stands in for a missing one; with neither,
    // the file is to be made in the user's own folder, which the program
    // folder of an installed program is not.
    if (!LocalFileExists(path) && LocalFileExists(Global.ProgramPath + fileName))
      path = Global.ProgramPath + fileName;
    if (Global.RemoteDesktopMode) {
      // Each user's copy of the template lives in the user's own folder: the
      // program folder is read only.
      Global.WindowsUserName = ReadWindowsUserName();
      path = AddPathBackslash(folder) + "VYR(" + Global.WindowsUserName + ").INI";
      // An existing copy is left alone, so the user's own changes outlive later calls.
      if (!LocalFileExists(path)) CopyFileQuietly(Global.ProgramPath + kRemoteDesktopTemplate, path);
    }
  }
  if (Global.VYRDebugMode) TraceLocatedPath(path);
  return path;
}

std::string SystemINIPath() {
  const std::string path = LocateINIFile("VYR");
  if (!LocalFileExists(path)) SaveSettingsText(path, {});
  return path;
}

std::string StripINIComment(const std::string& text) {
  // The first ";" ends the value wherever it stands, so a value that may hold one has to be read
  // through IniFile directly, as ReadSecretValue does.
  const std::size_t semicolon = text.find(';');
  if (semicolon == std::string::npos) return text;
  return Trim(std::string_view(text).substr(0, semicolon));
}

std::string ReadINIValue(const std::string& file, const std::string& section, const std::string& key) {
  return StripINIComment(IniFile(file).ReadValue(section, key));
}

std::string ReadSystemINI(const std::string& section, const std::string& key,
                          const std::string& defaultValue) {
  std::string value = ReadINIValue(SystemINIPath(), section, key);
  // A value that is only a comment is empty by now and gives the default as well.
  return value.empty() ? defaultValue : value;
}

bool WriteSystemINI(const std::string& section, const std::string& key, const std::string& value,
                    bool force) {
  // Tested before the path is looked up, since SystemINIPath would create a missing file.
  if (Global.SettingsReadOnly) return false;
  const std::string path = SystemINIPath();
  if (!LocalFileExists(path)) return false;
  // An early write is dropped, not kept for later; start-up code that must save passes force,
  // which WriteSystemINIBool and WriteSystemINIInt have no parameter for.
  if (!force && !(Global.StartupComplete && Global.MainWindowReady)) return false;
  return WriteIniValue(path, section, key, value);
}

bool WriteSystemINIBool(const std::string& section, const std::string& key, bool on) {
  return WriteSystemINI(section, key, on ? "Yes" : "No");
}

bool WriteSystemINIInt(const std::string& section, const std::string& key, std::int64_t value) {
  return WriteSystemINI(section, key, std::to_string(value));
}

bool WriteINIString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value) {
  if (Global.SettingsReadOnly) return false;
  return WriteIniValue(file, section, key, value);
}

bool SaveSettingsText(const std::string& file, const std::string& text) {
  // The temporary the text is written to is the owner's alone from its
  // first byte: a secret never lies open to other users during the write.
  std::error_code error;
  // A failure here is not looked at; the result of the write below is what the caller gets.
  fs::create_directories(ToFsPath(file).parent_path(), error);
  return WriteOwnerOnlyFileAtomically(file, text).Ok;
}

std::string LastWinErrorText() {
  // errno must still be that of the failed call, so this has to run before other system or library
  // calls.
  std::string text = std::strerror(errno);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return Utf8ToBig5(text);
}

void ShowClipboardError() {
  ShowMessageBox("從 Windows 剪貼簿暫存區拷貝資料時發生錯誤 !"_b5, mtWarning, mbOK);
}

}  // namespace vyr
