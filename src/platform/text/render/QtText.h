// Big5 texts of the core handed to Qt (widgets, painting, printing).
#pragma once

#include <QString>

#include <string>

#include "platform/text/TextCodec.h"

namespace vyr {

inline QString QtFromBig5(const std::string& big5) { return QString::fromStdString(Big5ToUtf8(big5)); }

// What the user typed into a widget, in the core's Big5.
inline std::string Big5FromQt(const QString& text) { return Utf8ToBig5(text.toStdString()); }

}  // namespace vyr
