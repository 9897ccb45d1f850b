/*
 * Keeps an editor's caret and selection as offsets into the Big5 bytes of its text, while
 * QLineEdit itself counts UTF-16 units. State reads text, caret and selection out and SetState
 * puts them back. Both convert a position by recoding the text in front of it.
 */
#include "common/forms/ui/MKGridEditor.h"

#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// With the caret behind 第A, position 2 gives 3 bytes: two for the Chinese character, one for the
// letter.
std::size_t BytesBefore(const QString& text, int position) {
  return Utf16ToBig5(text.left(position).toStdU16String()).size();
}

// The editor position of a byte offset (on a character boundary).
int PositionOf(const std::string& big5, std::size_t bytes) {
  return static_cast<int>(Big5ToUtf16(std::string_view(big5).substr(0, std::min(bytes, big5.size()))).size());
}

}  // namespace

TMKGridEditor::TMKGridEditor(QWidget* parent) : QLineEdit(parent) { setFrame(false); }

std::string TMKGridEditor::Big5Text() const { return Utf16ToBig5(text().toStdU16String()); }

CellEdit TMKGridEditor::State() const {
  CellEdit edit;
  const QString shown = text();
  edit.Text = Utf16ToBig5(shown.toStdU16String());
  edit.Caret = BytesBefore(shown, cursorPosition());
  if (hasSelectedText()) {
    edit.SelStart = BytesBefore(shown, selectionStart());
    edit.SelLength = BytesBefore(shown, selectionStart() + selectionLength()) - edit.SelStart;
  } else {
    edit.SelStart = edit.Caret;
  }
  return edit;
}

void TMKGridEditor::SetState(const CellEdit& edit) {
  // setText drops the selection and moves the caret to the end, so it runs only for a changed text
  // and before either is placed.
  if (Big5Text() != edit.Text) setText(QtFromBig5(edit.Text));
  if (edit.SelLength > 0)
    SelectBytes(edit.SelStart, edit.SelLength);
  else
    setCursorPosition(PositionOf(edit.Text, edit.Caret));
}

void TMKGridEditor::SetBig5Text(const std::string& text) { setText(QtFromBig5(text)); }

void TMKGridEditor::SelectBytes(std::size_t start, std::size_t length) {
  const std::string big5 = Big5Text();
  const int from = PositionOf(big5, start);
  setSelection(from, PositionOf(big5, start + length) - from);
}

}  // namespace vyr
