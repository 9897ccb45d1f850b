/*
 * Shows three tabbed lists of check boxes, ticked from the suspension texts held in Global, and
 * turns the ticks back into such texts on OK. The constructor collects the items first and then
 * builds a page from each vector. Row i of a list is item i of its vector, and OkBtnClick depends
 * on this when it pairs ticks with items, so neither may be reordered while the dialog is open.
 * Until OK the lists in Global are only read, which is why Cancel has nothing to undo.
 */
#include "editors/body/ui/StopFormularFrm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"

namespace vyr {

namespace {

// Builds one page and adds its rows in the order of items, which TicksOf and OkBtnClick count on.
// The tab widget owns the list it returns.
QListWidget* CheckList(QTabWidget* pages, const char* name, const char* caption,
                       const std::vector<SuspensionItem>& items, const std::string& list) {
  auto* box = new QListWidget(pages);
  box->setObjectName(name);
  QFont fixed(QStringLiteral("monospace"));
  // The hint lets Qt pick another fixed-width font where no family is named "monospace".
  fixed.setStyleHint(QFont::Monospace);
  box->setFont(fixed);
  const std::vector<bool> ticked = TickedFromList(items, list);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* item = new QListWidgetItem(QtFromBig5(items[i].Text), box);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A list item shows a check box only once it has a check state, so unticked rows get one too.
    item->setCheckState(ticked[i] ? Qt::Checked : Qt::Unchecked);
  }
  pages->addTab(box, Caption(caption));
  return box;
}

// One flag per row from the top, the same indexing that TickedFromList gives in CheckList.
std::vector<bool> TicksOf(const QListWidget* box) {
  std::vector<bool> ticked;
  for (int i = 0; i < box->count(); ++i) ticked.push_back(box->item(i)->checkState() == Qt::Checked);
  return ticked;
}

}  // namespace

TStopFormularFrm::TStopFormularFrm(QWidget* parent)
    : QDialog(parent),
      bodyItems_(BodySuspensionItems()),
      entryItems_(EntrySuspensionItems(Global.WorkMainPath)),
      switchItems_(SwitchSuspensionItems()) {
  setObjectName("StopFormularFrm");
  setWindowTitle(Caption("進階暫停公式"));
  auto* layout = new QVBoxLayout(this);
  FormularPageControl = new QTabWidget(this);
  FormularPageControl->setObjectName("FormularPageControl");
  BodyCListBox =
      CheckList(FormularPageControl, "BodyCListBox", "暫停表身公式", bodyItems_, Global.SuspendBody);
  EntryCListBox =
      CheckList(FormularPageControl, "EntryCListBox", "暫停表頭尾公式", entryItems_, Global.SuspendEntry);
  FormularCListBox =
      CheckList(FormularPageControl, "FormularCListBox", "暫停大公式", switchItems_, Global.SuspendFormular);
  FormularPageControl->setCurrentIndex(0);
  layout->addWidget(FormularPageControl, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OkBtn = CaptionButton(this, "OkBtn", "確 定 (&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OkBtn, &QPushButton::clicked, this, &TStopFormularFrm::OkBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
  resize(640, 480);
}

// All three lists are replaced together, whichever page is in front.
void TStopFormularFrm::OkBtnClick() {
  Global.SuspendBody = ListFromTicked(bodyItems_, TicksOf(BodyCListBox));
  Global.SuspendEntry = ListFromTicked(entryItems_, TicksOf(EntryCListBox));
  Global.SuspendFormular = ListFromTicked(switchItems_, TicksOf(FormularCListBox));
  accept();
}

}  // namespace vyr
