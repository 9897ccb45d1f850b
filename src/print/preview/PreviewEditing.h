// The edit commands of the preview on the shown page: free texts added with
// their underline rows, a text changed, the selection copied as the
// program's own clipboard block or as plain text, and pasted back.
#pragma once

#include <string>
#include <vector>

#include "print/preview/PreviewPage.h"

namespace vyr {

// The text dialog's values: the lines, the underline character repeated
// along each line, the underline text laid over each line, and the font.
struct TextDialogValues {
  std::vector<std::string> Lines;
  std::string UnderlineChar;
  std::string UnderlineText;
  FontSpec Font;
};

// Adds the text's lines from (x, y), one line height apart, as "A" rows
// with their "_" and "v" rows; with an underline they share one new group
// number, else group 2; one "TempE-" origin numbered by counter (which
// grows). The indexes of the texts added.
std::vector<int> AddPageText(ShownPage& page, int x, int y, const TextDialogValues& values, int lineHeight,
                             int& counter);

// What the text dialog opens with for the clicked text: the text of its
// group (the last "A" row) and its underlines; -1 when there is none.
int EditedTextOf(const ShownPage& page, int clicked, TextDialogValues& values);
// Puts the dialog's values into the edited text's group: the first line in
// the text, further lines below it, underline rows changed, added or
// hidden; a text left without underline goes back to group 2.
void ChangePageText(ShownPage& page, int clicked, const TextDialogValues& values, int lineHeight);

// The selected shown texts and pictures as the program's clipboard block.
// Empty when nothing is selected.
std::string CopySelectionBlock(const ShownPage& page);
// The texts of the selected shown texts, one a line ending in CR LF.
std::string CopySelectionText(const ShownPage& page);
// Pastes a block offset by (offset, offset): texts as new "TempE-" texts of
// group 2, selected; pictures unselected. A block that is not whole and
// well-formed pastes nothing: false.
bool PasteBlock(ShownPage& page, const std::string& block, int offset, int& counter);
// Pastes plain text as one "A" text a line from (x, y) in the page's
// default font, selected.
void PastePlainText(ShownPage& page, const std::string& text, int x, int y, int lineHeight, int& counter);

// The picture dialog's sizes: the other side of a picture kept in the
// starting proportion (-1 when the starting side is 0), and a size moved by
// a step ("<<" down to 10 at the least, ">>" up without bound); the step
// edit's text gives 10 when it is no number; -1 when the size is not above 0.
int KeepAspect(int size, int startSize, int startOther);
int StepPictureSize(const std::string& sizeText, const std::string& stepText, bool larger);

// A picture's size on the page at its physical size: its pixels at its
// resolution (300 when it has none) in page pixels.
int PictureLengthOnPage(int pixels, int dpi);

}  // namespace vyr
