// Captions of the forms: written in the code as UTF-8, passed through the
// regional wording and handed to the widgets.
#pragma once

#include <QString>

#include "common/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

inline QString Caption(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

}  // namespace vyr
