// 工具 › 其他... › 合併 PDF 檔: the merge window, opened empty.
#include "filemgr/pdfmerge/ui/MergePDFFrm.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr {

void TVYRFrm::MergePDFMenuItemClick() { ShowMergePDFForm({}, false, this); }

}  // namespace vyr
