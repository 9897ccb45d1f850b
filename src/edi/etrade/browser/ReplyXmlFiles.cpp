/*
 * Tests the candidate places for a reply's XML file in order of preference and returns a path even
 * when no test succeeds.
 */
#include "edi/etrade/browser/ReplyXmlFiles.h"

#include "common/files/FileHelpers.h"
#include "edi/singlewindow/sender/ReplyFolders.h"

namespace vyr {

std::string ReplyXmlFilePath(const std::string& folder, const std::string& name, bool fullPath) {
  if (name.empty()) return {};
  if (fullPath && LocalFileExists(name)) return name;
  const std::string inInputFolder = GetXMLEDIInputFilePath(name, false);
  if (folder.empty()) return inInputFolder;
  const std::string inFolder = AddPathBackslash(folder) + name;
  if (LocalFileExists(inFolder)) return inFolder;
  // A result can therefore name a missing file, in the reply folder when one is given.
  return LocalFileExists(inInputFolder) ? inInputFolder : inFolder;
}

}  // namespace vyr
