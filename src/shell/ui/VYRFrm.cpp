#include "shell/ui/VYRFrm.h"

#include <QString>

#include "common/Global.h"
#include "platform/text/TextCodec.h"

namespace vyr {

TVYRFrm::TVYRFrm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("VYRFrm");
  setWindowTitle(QString::fromStdString(Big5ToUtf8(Global.ProductTitle)));
  resize(800, 600);
}

}  // namespace vyr
