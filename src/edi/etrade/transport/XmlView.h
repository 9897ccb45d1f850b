// The XML data file viewer as the rest of the program asks for it: a file
// shown as readable text, in view-only mode or with the choice to confirm
// the action on it. The window is installed by the user interface; without
// it nothing is shown and nothing counts as confirmed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {

struct XmlViewRequest {
  std::string File;
  // Hides the confirm button; the cancel button becomes a plain exit.
  bool ViewOnly = false;
  // The operator who read the message in, named beside its folder.
  std::string ReaderName;
  // Empty texts keep the window's own caption and labels.
  std::string Caption, FolderLabel, NameLabel;
  // Hides the two editor buttons.
  bool HideEditorButtons = false;
};

struct XmlViewHooks {
  // Shows the file modally; true when the user confirms.
  std::function<bool(const XmlViewRequest& request)> ShowXML;
};
template <>
HookSet<XmlViewHooks>& HooksOf<XmlViewHooks>();

// Through the installed window; false without one.
bool ShowXMLFile(const XmlViewRequest& request);

// The lines the viewer shows: converted from UTF-8 up to the first line Big5
// lacks, and indented anew when the setting EDIPreviewXML is on or the view
// is view-only. False when the file does not exist.
bool XmlViewLines(const std::string& file, bool viewOnly, std::vector<std::string>& lines);

// Writes the file re-indented, as stored (no conversion), to
// tempXMLFileForNotepad.XML in the user's data folder (the program folder
// may be read-only) and gives that path; empty when the file cannot be read
// or the copy not written.
std::string WriteExpandedXmlCopy(const std::string& file);

// Opens the file in the text editor (setting XMLEditor, default xdg-open),
// without waiting; false when it could not be started.
bool OpenInTextEditor(const std::string& file);

}  // namespace vyr
