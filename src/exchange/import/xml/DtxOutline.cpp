/*
 * Turns the parsed element tree into items of editable text, and such items back into indented XML
 * lines. BuildDtxOutline goes down the tree and puts comment lines between the elements where they
 * stood. WriteDtxOutline works from the item text alone, finding tag, name and element text in it
 * again, so a changed text needs no change to the parsed tree. Element text stays unescaped in the
 * items and gets its entities only on writing.
 */
#include "exchange/import/xml/DtxOutline.h"

#include "platform/text/Big5.h"

namespace vyr::xmlimport {

namespace {

DtxOutlineItem DtxCommentItem(const std::string& line) { return {line, true, {}}; }

// "&" has to be replaced first. Done last, it would turn the "&lt;" just written into "&amp;lt;".
std::string EscapeDtxElementText(const std::string& text) {
  std::string escaped = Big5ReplaceAll(text, "&", "&amp;");
  escaped = Big5ReplaceAll(escaped, "<", "&lt;");
  return Big5ReplaceAll(escaped, ">", "&gt;");
}

}  // namespace

std::string DtxOutlineText(const TDTXTreeClass& node) {
  std::string text = "<" + node.Name();
  // Items[0] is the element itself, so the attributes start at 1.
  for (std::size_t i = 1; i < node.Items.size(); ++i)
    text += " " + node.Items[i].Name + "=\"" + node.Items[i].Value + "\"";
  return text + ">" + node.Items[0].Value;
}

DtxOutlineItem BuildDtxOutline(const TDTXTreeClass& root) {
  DtxOutlineItem item{DtxOutlineText(root), false, {}};
  for (const auto& child : root.Children) {
    for (const std::string& line : child->Comments) item.Children.push_back(DtxCommentItem(line));
    item.Children.push_back(BuildDtxOutline(*child));
  }
  for (const std::string& line : root.EndComments) item.Children.push_back(DtxCommentItem(line));
  return item;
}

void WriteDtxOutline(const DtxOutlineItem& item, int indent, std::vector<std::string>& lines) {
  const std::string blanks(static_cast<std::size_t>(indent), ' ');
  if (item.Comment) {
    lines.push_back(blanks + item.Text);
    return;
  }
  const std::string& t = item.Text;
  // The first ">" ends the tag. In <A b="1">5 it is at 8, which gives the name A, the text 5 and
  // the line <A b="1">5</A>.
  const std::size_t close = Big5Find(t, ">");
  std::size_t nameEnd = Big5Find(t, " ");
  // A blank behind the ">" belongs to the text: in "<A>x y" the name must end at 2, not at 4.
  if (nameEnd == std::string::npos || nameEnd > close) nameEnd = close;
  const std::string name = t.size() > 1
                               ? t.substr(1, nameEnd == std::string::npos ? std::string::npos : nameEnd - 1)
                               : std::string();
  // An item text without ">" counts as a tag with no element text, and the ">" is added.
  const std::string tag = close == std::string::npos ? t + ">" : t.substr(0, close + 1);
  const std::string text = close == std::string::npos ? std::string() : t.substr(close + 1);
  if (!item.Children.empty()) {
    lines.push_back(blanks + tag + EscapeDtxElementText(text));
    for (const DtxOutlineItem& child : item.Children) WriteDtxOutline(child, indent + 8, lines);
    lines.push_back(blanks + "</" + name + ">");
  } else if (!text.empty()) {
    lines.push_back(blanks + tag + EscapeDtxElementText(text) + "</" + name + ">");
  } else {
    // The closing ">" is taken off again, so "<A>" becomes "<A/>".
    lines.push_back(blanks + tag.substr(0, tag.size() - 1) + "/>");
  }
}

std::vector<std::string> DtxTableLines(const std::vector<std::string>& headerLines,
                                       const DtxOutlineItem& root,
                                       const std::vector<std::string>& trailingLines) {
  std::vector<std::string> lines = headerLines;
  // A tree whose root was deleted keeps only its other lines.
  if (!root.Text.empty() || !root.Children.empty()) WriteDtxOutline(root, 0, lines);
  lines.insert(lines.end(), trailingLines.begin(), trailingLines.end());
  return lines;
}

}  // namespace vyr::xmlimport
