// Where the reply panels find a reply's XML file: the path kept with the
// reply, or the name in the reply folder or its dated sub-folder.
#pragma once

#include <string>

namespace vyr {

// The file to show for a reply: a full path that exists as it is; else the
// folder + name when it exists, or the name in the XML input folder (dated
// or not) when that exists; without a folder the name in the XML input
// folder. The path tried last when none exists; empty for an empty name.
std::string ReplyXmlFilePath(const std::string& folder, const std::string& name, bool fullPath);

}  // namespace vyr
