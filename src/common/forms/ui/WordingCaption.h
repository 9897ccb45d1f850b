// Captions of the forms: written in the code as UTF-8, passed through the
// regional wording and handed to the widgets.
#pragma once

#include <QPushButton>
#include <QString>

#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

inline QString Caption(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

// A push button with its captioned text and the object name tests and
// settings find it by. Buttons of forms that take Enter in their own edits
// are made without auto-default, so Enter does not press them.
inline QPushButton* CaptionButton(QWidget* parent, const char* name, const char* utf8,
                                  bool autoDefault = true) {
  auto* button = new QPushButton(Caption(utf8), parent);
  button->setObjectName(name);
  if (!autoDefault) button->setAutoDefault(false);
  return button;
}

}  // namespace vyr
