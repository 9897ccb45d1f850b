/*
 * Builds a small modeless window with one flat red button and turns a click on it into the public
 * Interrupted flag. The click stops nothing by itself: the flag stays set until other code clears
 * it, and the running work has to look at it.
 */
#include "print/printing/ui/BreakOffForm.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/text/Wording.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TBreakOffForm::TBreakOffForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BreakOffForm"));
  setWindowTitle(QStringLiteral("中斷工作"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("BreakOffPanel"));
  auto* inner = new QVBoxLayout(panel);
  BreakOffSBtn = new QPushButton(panel);
  BreakOffSBtn->setObjectName(QStringLiteral("BreakOffSBtn"));
  BreakOffSBtn->setFlat(true);
  inner->addWidget(BreakOffSBtn);
  layout->addWidget(panel);
  SetBreakOffCaption(QStringLiteral("處理資料中，要中斷請按此扭！"), 20);
  connect(BreakOffSBtn, &QPushButton::clicked, this, [this] { BreakOffSBtnClick(); });
  PrepareForm(this);
  resize(562, 75);
}

// The caption passes through Big5 because the wording step works on Big5 text. The style sheet
// gives only the colour, so the font's family and size stay in force.
void TBreakOffForm::SetBreakOffCaption(const QString& caption, int fontSize) {
  BreakOffSBtn->setText(QtFromBig5(LocalizeWording(Utf8ToBig5(caption.toStdString()))));
  QFont font;
  font.setFamilies(FontFamiliesFor("標楷體"_b5));
  font.setPointSize(fontSize);
  BreakOffSBtn->setFont(font);
  BreakOffSBtn->setStyleSheet(QStringLiteral("color: red;"));
}

void TBreakOffForm::BreakOffSBtnClick() {
  Interrupted = true;
  // This caption stays on the button for the next showing unless SetBreakOffCaption is called
  // again.
  BreakOffSBtn->setText(QtFromBig5(LocalizeWording("處理使用者中斷工作。"_b5)));
  hide();
}

}  // namespace vyr
