// An XML import conversion table read line by line into its tree, its
// keyword tables and the value specs of its elements and attributes, then
// written back as the tree editor saves it and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "exchange/import/xml/DtxOutline.h"
#include "exchange/import/xml/DtxTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr::xmlimport;
  vyr::fuzz::StartInput();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  lines.push_back(line);
  DTXTree tree;
  std::string error;
  tree.ParseDTXTemplateLines(lines, error);
  for (const std::string& text : lines) ParseDTXValueSpec(text);
  const std::vector<std::string> written =
      DtxTableLines(tree.HeaderLines, BuildDtxOutline(tree.Root()), tree.TrailingLines);
  DTXTree again;
  again.ParseDTXTemplateLines(written, error);
  return 0;
}
