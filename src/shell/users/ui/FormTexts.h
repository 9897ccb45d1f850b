// Texts of the user and help forms: Big5 to and from the widgets' strings,
// and captions passed through the regional wording.
#pragma once

#include <QString>

#include <string>

#include "common/forms/ui/WordingCaption.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr::forms {

inline QString Q(const std::string& big5) { return QtFromBig5(big5); }
inline std::string B5(const QString& text) { return Utf8ToBig5(text.toStdString()); }

}  // namespace vyr::forms
