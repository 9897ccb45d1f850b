// Tables of the XML messages: XMLApp (the tag paths a reply is read by, per
// message kind) and XNoMap2 (the element numbers of the trade-facilitation
// and single-window messages mapped onto data-file fields).
#pragma once

namespace vyr {

class Catalogue;

void RegisterXmlTables(Catalogue& catalogue);

}  // namespace vyr
