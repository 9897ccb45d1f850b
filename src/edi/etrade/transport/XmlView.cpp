/*
 * Turns a stored XML data file into lines for the viewer or into an indented copy on disk, and
 * starts the text editor on a file. Showing goes through an installed hook, so this code needs no
 * window of its own. Both readers share one loading step, which fails on a missing or unreadable
 * file before anything is indented or written.
 */
#include "edi/etrade/transport/XmlView.h"

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/files/XmlViewTexts.h"
#include "common/system/ExternalPrograms.h"
#include "common/system/SettingsFiles.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"

namespace vyr {

template <>
HookSet<XmlViewHooks>& HooksOf<XmlViewHooks>() {
  static HookSet<XmlViewHooks> hooks;
  return hooks;
}

bool ShowXMLFile(const XmlViewRequest& request) {
  const auto& show = HooksOf<XmlViewHooks>().Installed().ShowXML;
  return show ? show(request) : false;
}

namespace {

bool ReadXmlLines(const std::string& file, std::vector<std::string>& lines) {
  lines.clear();
  std::string text;
  if (!LocalFileExists(file) || !ReadWholeFile(file, text)) return false;
  lines = SplitTextLines(text);
  return true;
}

}  // namespace

bool XmlViewLines(const std::string& file, bool viewOnly, std::vector<std::string>& lines) {
  if (!ReadXmlLines(file, lines)) return false;
  // View-only decides first, so the setting is not even read in that mode.
  const bool indent = viewOnly || IsNoKeyOn(ReadSystemINI("System", "EDIPreviewXML"));
  IndentXmlLines(lines, indent, true);
  return true;
}

std::string WriteExpandedXmlCopy(const std::string& file) {
  std::vector<std::string> lines;
  if (!ReadXmlLines(file, lines)) return {};
  IndentXmlLines(lines, true, false);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  const std::string folder = AddPathBackslash(UserDataFolder());
  std::error_code error;
  // The error is not looked at: a folder that could not be made shows up as a failed write below,
  // which gives the empty path.
  std::filesystem::create_directories(ToFsPath(folder), error);
  const std::string copy = folder + "tempXMLFileForNotepad.XML";
  return WriteFileAtomically(copy, text).Ok ? copy : std::string();
}

bool OpenInTextEditor(const std::string& file) {
  const std::string editor = Trim(ReadSystemINI("System", "XMLEditor"));
  if (editor.empty()) return OpenWithDesktop(file);
  return RunProgram(editor, {file}, false).Started;
}

}  // namespace vyr
