// Selecting, moving and aligning the components of the shown page: groups
// of texts, the rubber band, drags that take the selection (and, in a body
// of lines, the other item values) along, and the four alignments. The
// window maps the mouse onto these; positions are page pixels at 100 %.
#pragma once

#include <string>
#include <vector>

#include "print/preview/PreviewPage.h"

namespace vyr {

struct PreviewSelection {
  bool GroupMove = true;  // a click takes the text's whole group
  bool MovingAllowed = false;
  int AlignAnchor = -1;       // the text the alignments align to
  bool BodyFollows = false;   // a drag moves the other item values up and down too
  std::string BodyPrintMode;  // of the shown form
};

// The texts of a text's group: in group move, the shown texts of its
// origin (when it has one); otherwise the text, with the shown texts of its
// group number when that is 4 or more (a text and its underline rows).
std::vector<int> TextGroup(const ShownPage& page, int index, bool groupMove);

void ClearSelection(ShownPage& page, PreviewSelection& selection);
// Selects the text's group, or with toggle deselects it when selected; then
// works out whether item values follow a drag.
void SelectTextGroup(ShownPage& page, PreviewSelection& selection, int index, bool toggle);
// A plain left press on a text: a text not yet selected becomes the
// selection (its group) and the anchor; a selected one keeps the selection.
void PressText(ShownPage& page, PreviewSelection& selection, int index);

// Whether a band (corners in any order) meets a component: a corner of the
// component lies in it, borders included, or it cuts across the component;
// a band wholly inside the component does not meet it.
bool BandHitsComponent(int left, int top, int width, int height, int x1, int y1, int x2, int y2);
// Selects every shown text the band meets, with its group; the first hit
// becomes the anchor. The number of texts hit.
int SelectByBand(ShownPage& page, PreviewSelection& selection, int x1, int y1, int x2, int y2);

// Moves the selected shown texts by (dx, dy), and with BodyFollows the
// other item values by dy; nothing when moving is locked. True when moved.
bool MoveSelectedTexts(ShownPage& page, const PreviewSelection& selection, int dx, int dy);

enum class AlignSide { Up, Bottom, Left, Right };
// Aligns the other selected shown texts to the anchor (or the first
// selected when the anchor is gone). False when nothing is selected.
bool AlignSelectedTexts(ShownPage& page, PreviewSelection& selection, AlignSide side);

}  // namespace vyr
