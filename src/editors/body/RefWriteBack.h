// Writing the values of the line-item editor's items back into the
// reference table of a field's lookup, so that the next lookup of the same
// key fills a row with them: the reverse of the reference lookup.
#pragma once

namespace vyr {

class BodyEditor;

// Writes the item of the current row (singleRow) or every numbered item
// (role IV00) into the reference table of the current field's lookup; a
// field without list pairs writes through the lookup of the item's data
// number (IV16, PK29 on the packing list). Existing records are overwritten
// and missing ones added as the user answers (YesToAll and NoToAll hold for
// the rest of the command). Reference tables are written only by users with
// the database right or supervisors. With IsZVNTaiwan, GOODS_FELMAR is
// written through the lookup session's customer-goods query, where only the
// customer's own record counts as found. The row position comes back.
// Returns the records written.
int WriteBackToRefDB(BodyEditor& editor, bool singleRow);

}  // namespace vyr
