// The condensed list ordered by the item numbers its rows came from
// ("依原項次號碼排列"), after the condensing tool has built it.
#pragma once

namespace vyr {

class BodyEditor;

// The heading rows at the top ("B" in ST20) are taken off, the rows are
// sorted by ST20 and the headings put back on top in their order; every
// "SUMMARY..., ..." text in ST21 is numbered SUMMARY1, SUMMARY2 ... before
// its comma. One batch update; nothing for a read-only file.
void OrderCondensedListByItems(BodyEditor& editor);

}  // namespace vyr
