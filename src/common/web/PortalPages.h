// Reading the customs portal's answer pages with an HTML parser: the tables
// of a page as rows of cell texts, and the elements that carry an id or a
// class with their texts, so that the queries pick their values out of the
// page as plain data. Texts come back in Big5, blanks collapsed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

struct PortalTable {
  std::string Id;
  std::vector<std::vector<std::string>> Rows;  // the cells (td, th) of each row
};

struct PortalElement {
  std::string Tag, Id, Class, Text;
  int Parent = -1;  // the nearest enclosing element that has an id, -1 for none
};

// A page's tables in document order (a nested table comes after the one
// around it and its rows are its own), and its elements with an id or a
// class in document order.
struct PortalPage {
  std::vector<PortalTable> Tables;
  std::vector<PortalElement> Elements;
};

// Reads a page (UTF-8 bytes; broken bytes are replaced). An element's text
// is cut at 4096 bytes, and script and style texts are left out.
PortalPage ReadPortalPage(std::string_view html);

// Whether the element lies inside the element of that id (empty: anywhere).
bool ElementWithin(const PortalPage& page, const PortalElement& element, std::string_view id);
// The first element of the id inside the element of id within; nullptr when
// there is none.
const PortalElement* FindPageElement(const PortalPage& page, std::string_view id,
                                     std::string_view within = {});
// The first (or the last) element whose class attribute is exactly cls,
// inside the element of id within.
const PortalElement* FindClassElement(const PortalPage& page, std::string_view cls, std::string_view within,
                                      bool last);
// The first table of that id; nullptr when there is none.
const PortalTable* FindPageTable(const PortalPage& page, std::string_view id);

// The whole number between the first open sign and the first close sign
// after it ("共 12 筆"), trimmed; 0 when a sign is missing or no number stands
// there.
int ReadPagerTotal(std::string_view text, std::string_view openSign, std::string_view closeSign);

}  // namespace vyr
