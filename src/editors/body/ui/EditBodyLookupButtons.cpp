// The lookup buttons of the declaration-style screens beside the edits of
// coded fields (tariff code, country, tax method), the database button that
// runs the one of the focused edit, the import screen's car panel and the
// boxes that lock the item panels while the row has no item number.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/DeclarationScreens.h"
#include "editors/body/EditButton.h"
#include "editors/body/ui/DeclarationScreenWidgets.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// The literals are UTF-8, but LocalizeWording takes Big5, so the text goes through Big5 before it
// becomes a QString.
QString LookupWording(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

// A lookup button: the edit it serves, sitting to the right of it.
struct LookupButtonPlace {
  const char* Name;
  const char* Edit;
  const char* Hint;
};

// The export tariff edit F9_15E has no entry here; only its key is wired, further down. A new
// entry also needs its own test in the run closure, because a name that matches none of the tests
// there runs the F10_2E lookup.
constexpr LookupButtonPlace kLookupButtons[] = {
    {"F9SBtn", "F9_15", "進入稅則資料庫 (Ctrl-A)"},
    {"F12SBtn", "F12_2", "進入國別代碼資料庫 (Ctrl-A)"},
    {"F10SBtn", "F10_2", "進入納稅辦法資料庫 (Ctrl-A)"},
    {"F10ESBtn", "F10_2E", "進入稅則資料庫 (Ctrl-A)"},
};

// The box starts checked, which means locked until the row has an item number. Its toggled signal
// is connected later, so this first setChecked does not reach UpdateItemNoLock.
QCheckBox* AddItemNoBox(QWidget* panel, const char* name) {
  auto* box = new QCheckBox(LookupWording("項次"), panel);
  box->setObjectName(name);
  box->setToolTip(LookupWording("項次欄有資料才可輸入"));
  box->setChecked(true);
  return box;
}

}  // namespace

// Needs declaration_ with its panels and edits already built, since the edits are found by object
// name and the bars by their position in the panel layouts.
void TEditBodyFrm::AddDeclarationLookupButtons() {
  DeclarationScreenWidgets& screens = *declaration_;
  for (const LookupButtonPlace& place : kLookupButtons) {
    auto* edit = findChild<TBodyFieldEdit*>(place.Edit);
    // An edit that is absent, or whose parent has no grid layout, gets neither a button nor a
    // lookup key.
    auto* rows = edit != nullptr ? qobject_cast<QGridLayout*>(edit->parentWidget()->layout()) : nullptr;
    if (rows == nullptr) continue;
    auto* button = new QPushButton("...", edit->parentWidget());
    button->setObjectName(place.Name);
    button->setToolTip(LookupWording(place.Hint));
    // Without NoFocus a click would take the focus out of the edit being filled.
    button->setFocusPolicy(Qt::NoFocus);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    rows->getItemPosition(rows->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
    // Only the row comes from the edit; column 4 is fixed, so the buttons of one grid line up.
    rows->addWidget(button, row, 4);
    // A std::string makes the tests below compare text rather than pointers, and the closure keeps
    // its own copy.
    const std::string name = place.Name;
    const auto run = [this, name] {
      if (name == "F9SBtn") return F9SBtnClick();
      if (name == "F12SBtn") return RunEditLookup("F12_2", "F13_25");
      if (name == "F10SBtn") return RunEditLookup("F10_2", "F22_6");
      RunEditLookup("F10_2E", "F10_2E");
    };
    connect(button, &QPushButton::clicked, this, run);
    // Key and button share one closure, so both ways in behave the same.
    edit->OnLookupKey = run;
  }
  // F9SBtnClick picks the edit by screen type, so the same handler serves the import and the
  // export tariff field.
  if (auto* exportTariff = findChild<TBodyFieldEdit*>("F9_15E"))
    exportTariff->OnLookupKey = [this] { F9SBtnClick(); };

  // The database button and the car panel's button on the import bar,
  // before the stretch that ends it.
  auto* bar = qobject_cast<QBoxLayout*>(screens.ISpecialEditPanel->layout()->itemAt(1)->layout());
  // With five items, the stretch last at index 4, the two buttons go in at 4 and 5 and the stretch
  // ends up at 6.
  int at = bar->count() - 1;
  for (const auto& [name, caption] :
       {std::pair{"IDataBaseSBtn", "資料庫&D"}, std::pair{"ICarSBtn", "車 單"}}) {
    auto* button = new QPushButton(LookupWording(caption), screens.ISpecialEditPanel);
    button->setObjectName(name);
    // IDataBaseSBtnClick asks which edit has the focus, so this button must not take it.
    button->setFocusPolicy(Qt::NoFocus);
    bar->insertWidget(at++, button);
    if (std::string(name) == "IDataBaseSBtn")
      connect(button, &QPushButton::clicked, this, [this] { IDataBaseSBtnClick(); });
    else
      connect(button, &QPushButton::clicked, this, [this] { ICarSBtnClick(); });
  }
  // The car panel lies below the item panel, so that showing it moves
  // neither the item panel nor the condition panel. Its button opens the
  // vehicle window and comes back to the vehicle field.
  if (auto* car = qobject_cast<QGridLayout*>(screens.ICarDataPanel->layout())) {
    auto* input = new QPushButton(LookupWording("車輛資料"), screens.ICarDataPanel);
    input->setObjectName("InputCarDataSBtn");
    input->setToolTip(LookupWording("進入報單車輛資料輸入視窗 (Ctrl+A)"));
    input->setFocusPolicy(Qt::NoFocus);
    car->addWidget(input, 0, car->columnCount());
    connect(input, &QPushButton::clicked, this, [this] { InputCarDataSBtnClick(); });
  }
  // Item 0 of the panel's layout is the column of boxes, grid and edits; item 1 is the button bar
  // used above.
  auto* column = qobject_cast<QVBoxLayout*>(screens.ISpecialEditPanel->layout()->itemAt(0)->layout());
  column->addWidget(screens.ICarDataPanel);

  screens.IIsItemNoCBox = AddItemNoBox(screens.IBody3Panel, "IIsItemNoCBox");
  if (auto* items = qobject_cast<QGridLayout*>(screens.IBody3Panel->layout()))
    items->addWidget(screens.IIsItemNoCBox, items->rowCount(), 0);
  screens.EIsItemNoCBox = AddItemNoBox(screens.ESpecialEditPanel, "EIsItemNoCBox");
  if (auto* exportColumn =
          qobject_cast<QVBoxLayout*>(screens.ESpecialEditPanel->layout()->itemAt(0)->layout()))
    exportColumn->insertWidget(exportColumn->indexOf(screens.EBody2Panel), screens.EIsItemNoCBox);
  // Connected once both boxes exist, because UpdateItemNoLock reads both but tests only the import
  // one for null.
  for (QCheckBox* box : {screens.IIsItemNoCBox, screens.EIsItemNoCBox})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateItemNoLock(); });
}

// Runs the lookup of one edit as a grid button click on its field, then redraws and moves on to
// focusName. Nothing happens while the edit is missing, unbound or disabled, or there is no
// editor.
void TEditBodyFrm::RunEditLookup(const char* editName, const char* focusName) {
  auto* edit = findChild<TBodyFieldEdit*>(editName);
  BodyEditor* editor = tables_.Editor();
  if (edit == nullptr || !edit->Bound() || !edit->isEnabled() || editor == nullptr) return;
  editor->CurFieldName = edit->DataField;
  // The lookup receives the text now on screen, converted to Big5.
  DataMKGridEditButtonClick(*editor, edit->DataField, Big5FromQt(edit->text()), false);
  RefreshSpecialGrid();
  RefreshSpecialEdits();
  FollowTariffNotice();
  // The next edit is tested after the refresh, and a disabled one does not get the focus. F10_2E
  // names itself, so there the focus stays put.
  if (auto* next = findChild<TBodyFieldEdit*>(focusName); next != nullptr && next->isEnabled())
    next->setFocus();
}

void TEditBodyFrm::F9SBtnClick() {
  if (DeclarationScreenType(EditIEType) == "E")
    RunEditLookup("F9_15E", "F11_13E");
  else
    RunEditLookup("F9_15", "F11_13");
}

// The name is copied before a lookup runs; the lookup moves the focus, and the later tests must
// still see the edit the user started from.
void TEditBodyFrm::IDataBaseSBtnClick() {
  auto* edit = dynamic_cast<TBodyFieldEdit*>(QApplication::focusWidget());
  if (edit == nullptr) return;
  const QString name = edit->objectName();
  if (name == "F12_2") RunEditLookup("F12_2", "F13_25");
  if (name == "F9_15" || name == "F9_15E") F9SBtnClick();
  if (name == "F10_2") RunEditLookup("F10_2", "F22_6");
}

void TEditBodyFrm::InputCarDataSBtnClick() {
  if (ReadOnlyData) return;
  // The button on the car panel has this object name too; asking for a QAction finds the command
  // and not the button.
  if (auto* command = findChild<QAction*>("InputCarDataSBtn")) command->trigger();
  RefreshSpecialGrid();
  RefreshSpecialEdits();
  if (auto* vehicle = findChild<TBodyFieldEdit*>("F56_18"); vehicle != nullptr && vehicle->isEnabled())
    vehicle->setFocus();
}

void TEditBodyFrm::ICarSBtnClick() {
  if (DeclarationScreenType(EditIEType) != "I") return;
  declaration_->ICarDataPanel->setVisible(!declaration_->ICarDataPanel->isVisible());
}

// A panel is open when its box is unchecked or the current row has an item number in F1. The car
// panel follows the import box.
void TEditBodyFrm::UpdateItemNoLock() {
  if (declaration_ == nullptr || declaration_->IIsItemNoCBox == nullptr) return;
  DataSet* body = tables_.Body();
  bool numbered = false;
  // An empty body in Browse has no row to read, but a row just being inserted counts although the
  // body may still be empty.
  if (body != nullptr && body->Active() && (body->State() != DataSetState::Browse || !body->IsEmpty()))
    if (const Field* item = body->FindField("F1")) numbered = !Trim(item->AsString()).empty();
  // With the box checked, F1 of "3" opens the panels and F1 of blanks locks them; unchecked, both
  // are open.
  const bool importOpen = !declaration_->IIsItemNoCBox->isChecked() || numbered;
  declaration_->IBody3Panel->setEnabled(importOpen);
  declaration_->ICarDataPanel->setEnabled(importOpen);
  declaration_->EBody2Panel->setEnabled(!declaration_->EIsItemNoCBox->isChecked() || numbered);
}

}  // namespace vyr
