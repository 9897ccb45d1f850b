/*
 * Turns an HTML page into plain tables and elements and answers lookups on the result.
 * ReadPortalPage lets gumbo build the tree, walks it once to number the nodes and record tables,
 * rows and elements, then goes through the numbers backwards to build the texts, and last turns
 * the recorded rows into cells. Records refer to each other by vector index, which stays valid
 * while the vectors grow. The element and table lookups return pointers into the PortalPage, so it
 * must outlive them unchanged.
 */
#include "common/web/PortalPages.h"

#include <gumbo.h>

#include <charconv>
#include <cstring>
#include <memory>

#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Long texts are of no use to the queries; the cut keeps deep or repeated
// nesting from growing the work with the square of the page.
constexpr std::size_t kPageTextLimit = 4096;

struct WalkNode {
  const GumboNode* Node = nullptr;
  int Parent = -1;    // index in the walk
  int IdParent = -1;  // nearest recorded ancestor with an id (element index)
  int Table = -1;     // nearest enclosing table (table index)
  int Element = -1;   // index in PortalPage::Elements when recorded
  std::vector<int> Children;
  std::string Text;  // UTF-8, blanks collapsed, cut at the limit
};

const char* AttributeOf(const GumboNode* node, const char* name) {
  const GumboAttribute* attribute = gumbo_get_attribute(&node->v.element.attributes, name);
  return attribute ? attribute->value : nullptr;
}

bool IsHtmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A blank is taken only after a non-blank byte, so leading blanks vanish and a run becomes one
// space: a tab, "a", two newlines and "b" give "a b". One space may remain at the end, which
// PortalPageText trims.
void AppendCollapsed(std::string& text, std::string_view more) {
  for (const char c : more) {
    if (text.size() >= kPageTextLimit) return;
    if (IsHtmlBlank(c)) {
      if (!text.empty() && text.back() != ' ') text += ' ';
    } else {
      text += c;
    }
  }
}

bool IsCell(const GumboNode* node) {
  return node->type == GUMBO_NODE_ELEMENT &&
         (node->v.element.tag == GUMBO_TAG_TD || node->v.element.tag == GUMBO_TAG_TH);
}

std::string PortalPageText(const std::string& utf8) { return Utf8ToBig5(Trim(utf8)); }

}  // namespace

PortalPage ReadPortalPage(std::string_view html) {
  PortalPage page;
  // Owns the parse tree. The walk keeps bare pointers into it, and IsCell still reads them in the
  // last loop, so the tree has to live until the function returns.
  const std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
      gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()),
      [](GumboOutput* parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
  if (!output) return page;
  // Pre-order walk with an explicit stack: pages may nest deeper than the
  // call stack would allow.
  std::vector<WalkNode> nodes;
  // Each entry pairs a node with its parent's index in nodes; the root has -1.
  std::vector<std::pair<const GumboNode*, int>> stack{{output->root, -1}};
  std::vector<int> trParents;  // walk indices of the table rows
  std::vector<int> tableNodes;
  while (!stack.empty()) {
    const auto [node, parent] = stack.back();
    stack.pop_back();
    // The place this node takes at the push_back that ends the pass. Nothing else may be added to
    // nodes in between, or the parent's Children and the entries pushed below would point at the
    // wrong node.
    const int index = static_cast<int>(nodes.size());
    WalkNode walk;
    walk.Node = node;
    walk.Parent = parent;
    walk.IdParent = parent >= 0 ? nodes[static_cast<std::size_t>(parent)].IdParent : -1;
    walk.Table = parent >= 0 ? nodes[static_cast<std::size_t>(parent)].Table : -1;
    if (parent >= 0) nodes[static_cast<std::size_t>(parent)].Children.push_back(index);
    if (node->type == GUMBO_NODE_ELEMENT) {
      const GumboTag tag = node->v.element.tag;
      const char* id = AttributeOf(node, "id");
      const char* cls = AttributeOf(node, "class");
      if (tag == GUMBO_TAG_TABLE) {
        // A table replaces the inherited index with its own, so the rows below it go to the
        // innermost table.
        walk.Table = static_cast<int>(page.Tables.size());
        page.Tables.push_back({id ? id : "", {}});
        tableNodes.push_back(index);
      } else if (tag == GUMBO_TAG_TR && walk.Table >= 0) {
        trParents.push_back(index);
      }
      if (id || cls) {
        // The element is recorded with the inherited IdParent before it becomes the IdParent of
        // its descendants; the other way round it would be its own parent. With a div of id "a"
        // (0) around a span that has only a class (1) around a b of id "c" (2), both inner
        // elements get Parent 0, and whatever lies inside the b gets 2.
        walk.Element = static_cast<int>(page.Elements.size());
        page.Elements.push_back(
            {gumbo_normalized_tagname(tag), id ? id : "", cls ? cls : "", {}, walk.IdParent});
        if (id) walk.IdParent = walk.Element;
      }
      const bool hidden = tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE;
      // Children are pushed last to first, so the first is popped next and the walk keeps document
      // order. A script or style element may itself be recorded, but its children are not pushed
      // and its text stays empty.
      const GumboVector& children = node->v.element.children;
      if (!hidden)
        for (unsigned i = children.length; i > 0; --i)
          stack.emplace_back(static_cast<const GumboNode*>(children.data[i - 1]), index);
    } else if (node->type == GUMBO_NODE_DOCUMENT) {
      const GumboVector& children = node->v.document.children;
      for (unsigned i = children.length; i > 0; --i)
        stack.emplace_back(static_cast<const GumboNode*>(children.data[i - 1]), index);
    } else if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
               node->type == GUMBO_NODE_CDATA) {
      AppendCollapsed(walk.Text, node->v.text.text);
    }
    nodes.push_back(std::move(walk));
  }
  // Children come after their parent in pre-order: backwards, each text is
  // complete before its parent's is made of it.
  for (std::size_t i = nodes.size(); i > 0; --i) {
    WalkNode& walk = nodes[i - 1];
    for (const int child : walk.Children)
      AppendCollapsed(walk.Text, nodes[static_cast<std::size_t>(child)].Text);
    if (walk.Element >= 0)
      page.Elements[static_cast<std::size_t>(walk.Element)].Text = PortalPageText(walk.Text);
  }
  for (const int tr : trParents) {
    const WalkNode& row = nodes[static_cast<std::size_t>(tr)];
    std::vector<std::string> cells;
    // Only direct children count as cells, so those of a nested table stay with their own rows,
    // though their text is also part of the outer cell's text. A row without cells is kept as an
    // empty one.
    for (const int child : row.Children)
      if (IsCell(nodes[static_cast<std::size_t>(child)].Node))
        cells.push_back(PortalPageText(nodes[static_cast<std::size_t>(child)].Text));
    page.Tables[static_cast<std::size_t>(row.Table)].Rows.push_back(std::move(cells));
  }
  return page;
}

bool ElementWithin(const PortalPage& page, const PortalElement& element, std::string_view id) {
  if (id.empty()) return true;
  // Starts at the parent, so an element does not lie within itself. In a page from ReadPortalPage
  // each Parent index is lower than the element's own, which ends the climb.
  for (int at = element.Parent; at >= 0; at = page.Elements[static_cast<std::size_t>(at)].Parent)
    if (page.Elements[static_cast<std::size_t>(at)].Id == id) return true;
  return false;
}

const PortalElement* FindPageElement(const PortalPage& page, std::string_view id, std::string_view within) {
  for (const PortalElement& element : page.Elements)
    if (element.Id == id && ElementWithin(page, element, within)) return &element;
  return nullptr;
}

const PortalElement* FindClassElement(const PortalPage& page, std::string_view cls, std::string_view within,
                                      bool last) {
  const PortalElement* found = nullptr;
  for (const PortalElement& element : page.Elements) {
    // The attribute is compared as a whole: "row" does not match an element of class "row odd".
    if (element.Class != cls || !ElementWithin(page, element, within)) continue;
    found = &element;
    if (!last) break;
  }
  return found;
}

// Tables without an id carry an empty Id, so an empty id finds the first of those.
const PortalTable* FindPageTable(const PortalPage& page, std::string_view id) {
  for (const PortalTable& table : page.Tables)
    if (table.Id == id) return &table;
  return nullptr;
}

int ReadPagerTotal(std::string_view text, std::string_view openSign, std::string_view closeSign) {
  const std::size_t open = Big5Find(text, openSign);
  if (open == std::string_view::npos) return 0;
  const std::size_t close = Big5Find(text, closeSign, open + openSign.size());
  if (close == std::string_view::npos) return 0;
  // In the Big5 text "共 12 筆" the signs take two bytes each and stand at 0 and 6, so the four
  // bytes from 2 are cut out and trimmed to "12".
  const std::string number = Trim(text.substr(open + openSign.size(), close - open - openSign.size()));
  int total = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), total);
  // The number must fill the whole text: "1,234" stops at the comma and gives 0, as do an
  // overflow, an empty text and a negative number.
  return error == std::errc() && end == number.data() + number.size() && total > 0 ? total : 0;
}

}  // namespace vyr
