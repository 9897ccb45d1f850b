// The XML conversion table as the tree editor shows it: one outline item per
// element ("<name a="v">text"), and the comment lines that stood between the
// elements; written back as indented XML after the table's header lines.
#pragma once

#include <string>
#include <vector>

#include "exchange/import/xml/DtxTree.h"

namespace vyr::xmlimport {

struct DtxOutlineItem {
  std::string Text;
  bool Comment = false;  // a comment or "*" line, written as it stands
  std::vector<DtxOutlineItem> Children;
};

// "<" name, each attribute as name="value", ">" and the element text.
std::string DtxOutlineText(const TDTXTreeClass& node);

// The root's item with every element and comment below it.
DtxOutlineItem BuildDtxOutline(const TDTXTreeClass& root);

// The XML lines of an item and its sub-items, indented by 8 blanks a level.
// Element texts are written with "&", "<" and ">" as entities, so that the
// table reads back as it was; attribute values stand as they were written.
void WriteDtxOutline(const DtxOutlineItem& item, int indent, std::vector<std::string>& lines);

// The whole table: the header lines, the root's lines and the trailing lines.
std::vector<std::string> DtxTableLines(const std::vector<std::string>& headerLines,
                                       const DtxOutlineItem& root,
                                       const std::vector<std::string>& trailingLines);

}  // namespace vyr::xmlimport
