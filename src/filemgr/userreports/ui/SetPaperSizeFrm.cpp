/*
 * Lets the user type two paper sizes as text and hands them back as numbers. The constructor turns
 * the given sizes into edit texts and wires the OK button to OkBtnClick, which reads both texts
 * back and closes the dialog only when ReadPaperSizeText accepts both. Cancel rejects without
 * touching PaperWidth and PaperHeight, which then still hold the sizes passed in.
 */
#include "filemgr/userreports/ui/SetPaperSizeFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "filemgr/userreports/ReportDefinitionCommands.h"
#include "filemgr/userreports/ui/SetReportFontFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TSetPaperSizeFrm::TSetPaperSizeFrm(double width, double height, QWidget* parent)
    : QDialog(parent), PaperWidth(width), PaperHeight(height) {
  setObjectName("SetPaperSizeFrm");
  setWindowTitle(Caption("自定紙張大小"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  WidthEdit = new QLineEdit(QtFromBig5(PaperSizeText(width)), this);
  WidthEdit->setObjectName("WidthEdit");
  HeightEdit = new QLineEdit(QtFromBig5(PaperSizeText(height)), this);
  HeightEdit->setObjectName("HeightEdit");
  grid->addWidget(new QLabel(Caption("紙的寬度"), this), 0, 0);
  grid->addWidget(WidthEdit, 0, 1);
  grid->addWidget(new QLabel(Caption("mm"), this), 0, 2);
  grid->addWidget(new QLabel(Caption("紙的高度"), this), 1, 0);
  grid->addWidget(HeightEdit, 1, 1);
  grid->addWidget(new QLabel(Caption("mm"), this), 1, 2);
  layout->addLayout(grid);
  AddReportDialogButtons(
      this, layout, [this] { OkBtnClick(); }, "確 定(&O)", "取 消(&X)");
  PrepareForm(this);
}

void TSetPaperSizeFrm::OkBtnClick() {
  double width = 0, height = 0;
  if (!ReadPaperSizeText(Big5FromQt(WidthEdit->text()), width)) {
    ShowMessageBox("紙張寬度的數值錯誤 !"_b5, mtWarning, mbOK);
    WidthEdit->setFocus();
    return;
  }
  if (!ReadPaperSizeText(Big5FromQt(HeightEdit->text()), height)) {
    ShowMessageBox("紙張高度的數值錯誤 !"_b5, mtWarning, mbOK);
    HeightEdit->setFocus();
    return;
  }
  // Both texts are read into locals first, so a good width with a bad height stores neither and
  // the dialog stays open with the old pair.
  PaperWidth = width;
  PaperHeight = height;
  accept();
}

}  // namespace vyr
