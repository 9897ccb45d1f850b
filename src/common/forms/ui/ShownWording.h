// Texts worded at run time (LocalizeWording, Big5) as the widgets show them.
#pragma once

#include <QString>
#include <string>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

// In simplified characters in mainland mode, as the message box shows its
// texts; outside it the text as it stands.
inline QString ShownWording(const std::string& big5) {
  return IsMainlandMode() ? QString::fromStdString(ToMainlandText(Big5ToUtf8(big5))) : QtFromBig5(big5);
}

}  // namespace vyr
