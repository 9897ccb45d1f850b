// Big5 texts of the core handed to Qt (widgets, painting, printing).
#pragma once

#include <QString>

#include <string>

#include "platform/text/TextCodec.h"

namespace vyr {

inline QString QtFromBig5(const std::string& big5) { return QString::fromStdString(Big5ToUtf8(big5)); }

}  // namespace vyr
