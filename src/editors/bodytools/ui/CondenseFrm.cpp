/*
 * Asks how the items are to be condensed, then builds the condensed list while showing progress in
 * the same window. The constructor counts the items and allows OK only if there are some. The
 * caller sets Stat05Allowed and FI62Parameter before showing; OKBtnClick gathers them with the
 * choices into CondenseOptions, swaps the question panel for the work panel and runs the build on
 * the spot. SortMode remains readable after the window closes.
 */
#include "editors/bodytools/ui/CondenseFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "editors/bodytools/CondensedList.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Returns the widget with its own type, so a control can be created, named and stored in one
// expression.
template <class Widget>
Widget* NamedControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TCondenseFrm::TCondenseFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("CondenseFrm");
  setWindowTitle(QString::fromUtf8("製作濃縮表"));
  auto* layout = new QVBoxLayout(this);
  askPanel_ = NamedControl(new QWidget(this), "AskPanel");
  auto* ask = new QVBoxLayout(askPanel_);
  ask->addWidget(new QLabel(QString::fromUtf8("確定要作濃縮表嗎?"), askPanel_));
  itemNoLabel_ = NamedControl(new QLabel(askPanel_), "ItemNoLabel");
  ask->addWidget(itemNoLabel_);
  ccCodeBtn_ = NamedControl(new QRadioButton(QString::fromUtf8("依稅則號碼排列"), askPanel_), "CCCodeRBtn");
  itemNoBtn_ = NamedControl(new QRadioButton(QString::fromUtf8("依原項次號碼排列"), askPanel_), "ItemNoRBtn");
  // The two radio buttons share a parent, so Qt keeps them exclusive; checking this one gives the
  // window a definite order from the start.
  ccCodeBtn_->setChecked(true);
  bigDescBox_ =
      NamedControl(new QCheckBox(QString::fromUtf8("保留最前面的大品名"), askPanel_), "BigDescRBtn");
  brandBox_ = NamedControl(new QCheckBox(QString::fromUtf8("以商標區分濃縮"), askPanel_), "BrandCBox");
  govCodeBox_ =
      NamedControl(new QCheckBox(QString::fromUtf8("以主管機關指定代號區分濃縮"), askPanel_), "GOVCodeCBox");
  govCodeYBBox_ = NamedControl(new QCheckBox(QString::fromUtf8("主管機關指定代號為 YB 者不濃縮"), askPanel_),
                               "GOVCodeYBCBox");
  for (QWidget* widget : std::initializer_list<QWidget*>{ccCodeBtn_, itemNoBtn_, bigDescBox_, brandBox_,
                                                         govCodeBox_, govCodeYBBox_})
    ask->addWidget(widget);
  layout->addWidget(askPanel_);
  workPanel_ = NamedControl(new QWidget(this), "WorkPanel");
  auto* work = new QVBoxLayout(workPanel_);
  work->addWidget(new QLabel(QString::fromUtf8("..工作中.."), workPanel_));
  progress_ = NamedControl(new QProgressBar(workPanel_), "MainPBar");
  work->addWidget(progress_);
  // Hidden until OK, when it takes the place of the question panel.
  workPanel_->hide();
  layout->addWidget(workPanel_);
  auto* buttons = new QHBoxLayout;
  okBtn_ = NamedControl(new QPushButton(QString::fromUtf8("確 定(&O)"), this), "OKBtn");
  auto* cancel = NamedControl(new QPushButton(QString::fromUtf8("取 消(&X)"), this), "CancelBtn");
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(okBtn_, &QPushButton::clicked, this, &TCondenseFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  okBtn_->setDefault(true);

  const int count = CondensedItemCount();
  // With 12 items the label gives that number between the two phrases; with none it says that
  // there is no data. The phrases pass through LocalizeWording separately, so the number is not
  // part of the text being looked up.
  itemNoLabel_->setText(QtFromBig5(count > 0 ? LocalizeWording("本筆報單共有 "_b5) + std::to_string(count) +
                                                   LocalizeWording(" 項資料"_b5)
                                             : LocalizeWording("本筆報單沒有資料"_b5)));
  // An empty declaration leaves OK disabled, so the build is not started from the button without
  // items.
  okBtn_->setEnabled(count > 0);
  PrepareForm(this);
}

// Only a plain F1 opens the help; combined with a modifier it goes to the base class like other
// keys.
void TCondenseFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(1080);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Builds the list; a list that could not be written closes the window with
// Cancel and leaves the registry note alone.
void TCondenseFrm::OKBtnClick() {
  // The choice is kept in the member as well as in the options, so the caller can read it after
  // the window closes.
  SortMode = ccCodeBtn_->isChecked() ? 1 : itemNoBtn_->isChecked() ? 2 : 0;
  CondenseOptions options;
  options.SortMode = SortMode;
  options.KeepHeadings = bigDescBox_->isChecked();
  options.ByBrand = brandBox_->isChecked();
  options.ByAuthority = govCodeBox_->isChecked();
  options.YBAlone = govCodeYBBox_->isChecked();
  options.Stat05Allowed = Stat05Allowed;
  options.FI62Parameter = FI62Parameter;
  options.IEType = Global.IEType;
  // Called back while the build runs. The maximum is set first because QProgressBar ignores a
  // value outside its range: with the default maximum of 100, step 150 of 200 would not show.
  options.Progress = [this](int done, int total) {
    progress_->setMaximum(total);
    progress_->setValue(done);
  };
  askPanel_->hide();
  workPanel_->show();
  // The build runs on this thread, so pending events are handled now to let the work panel be
  // painted before it starts.
  QApplication::processEvents();
  if (!BuildCondensedList(options)) {
    reject();
    return;
  }
  // Reached only after a successful build, so the note is never made for a list that failed.
  MarkCondensedInRegistry();
  accept();
}

}  // namespace vyr
