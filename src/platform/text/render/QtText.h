// Big5 texts of the core handed to Qt (widgets, painting, printing).
#pragma once

#include <QString>

#include <string>

#include "platform/text/TextCodec.h"

namespace vyr {

inline QString QtFromBig5(const std::string& big5) { return QString::fromStdString(Big5ToUtf8(big5)); }

// A name from data or from the system (a master form's field name, a table
// or column name, a code-table or phrase entry, a path, a printer, font or
// host name) made into the caption of a label with a buddy, a button, box,
// tab or menu entry: its "&" doubled, so that "C&F" reads as itself and
// marks no window key.
inline QString QtDataCaption(const std::string& big5) {
  return QtFromBig5(big5).replace(QChar('&'), QStringLiteral("&&"));
}

// What the user typed into a widget, in the core's Big5.
inline std::string Big5FromQt(const QString& text) { return Utf8ToBig5(text.toStdString()); }

}  // namespace vyr
