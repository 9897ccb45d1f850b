// 工具 › 其他... › 轉換 BMP 與 TIF 圖檔: the picture library tool.
#include "mainwindow/ui/VYRFrm.h"
#include "print/composer/ui/BMP2TIFFrm.h"

namespace vyr {

void TVYRFrm::BMP2TIFClick() {
  TBMP2TIFFrm form(this);
  form.exec();
}

}  // namespace vyr
