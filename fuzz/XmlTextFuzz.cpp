// Replies read as XML text: split into one tag a line (as UTF-16 of either
// byte order and as Big5), tags normalised and the values taken by the tag
// paths of the reply's XMLApp rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/Global.h"
#include "common/files/LineFiles.h"
#include "common/files/XmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vyr::fuzz::StartInput();
  const std::string source =
      vyr::fuzz::WriteScratchFile("REPLY.XML", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string split = vyr::fuzz::ScratchFolder() + "REPLY.SPLIT";
  vyr::SplitUnicodeXMLFileByTags(source, split);
  vyr::SplitXMLFileByTags(source, split, false);
  std::vector<std::string> asRead;
  vyr::ReadLineFile(split, asRead);
  std::vector<std::string> lines = asRead;
  vyr::JoinOpenTagLines(lines);
  vyr::NormalizeXMLTags(lines);
  // The rows a reply's XMLApp mapping gives: tag paths of one to four levels.
  auto& rows = vyr::Global.XMLWorkArea;
  rows.assign(4, {});
  rows[1] = {"MsgID", 2, "REPLY", "MSGID", "", "", ""};
  rows[2] = {"ItemNo", 3, "REPLY", "ITEM", "NO", "", ""};
  rows[3] = {"Deep", 4, "REPLY", "ITEM", "CODE", "TEXT", ""};
  vyr::ReadXMLAppValues(lines, asRead);
  return 0;
}
