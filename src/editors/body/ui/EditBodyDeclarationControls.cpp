// The declaration-style screens' own controls beside their edits and grids:
// the header's net-weight options for the apportioning, the header and
// print buttons, the field labels that open a field's
// parameters, and insert or overwrite typing in the edits.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "common/Global.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/MKGrid.h"
#include "common/text/Wording.h"
#include "editors/body/NetWeightOptions.h"
#include "editors/body/ui/DeclarationScreenWidgets.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/formula/sum/SumHeader.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

QString ScreenControlWording(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

// Runs the action when the watched object is clicked.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      run_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> run_;
};

// The command bar of a screen panel: the column of buttons beside its grid.
QVBoxLayout* CommandBarOf(QWidget* panel) {
  auto* row = qobject_cast<QHBoxLayout*>(panel->layout());
  return row != nullptr && row->count() > 1 ? qobject_cast<QVBoxLayout*>(row->itemAt(1)->layout()) : nullptr;
}

}  // namespace

void TEditBodyFrm::AddDeclarationScreenControls() {
  DeclarationScreenWidgets& screens = *declaration_;
  // "輸入表頭", "列印表單" and "列印F11" at the foot of each command bar.
  for (const auto& [panel, prefix] :
       {std::pair{screens.ISpecialEditPanel, "I"}, {screens.ESpecialEditPanel, "E"}}) {
    QVBoxLayout* bar = CommandBarOf(panel);
    if (bar == nullptr) continue;
    const auto button = [this, panel, bar](const std::string& name, const char* caption,
                                           void (TEditBodyFrm::*run)()) {
      auto* made = new QPushButton(ScreenControlWording(caption), panel);
      made->setObjectName(QString::fromStdString(name));
      made->setFocusPolicy(Qt::NoFocus);
      bar->insertWidget(bar->count() - 1, made);
      connect(made, &QPushButton::clicked, this, run);
    };
    button(std::string(prefix) + "EditEntrySBtn", "輸入表頭", &TEditBodyFrm::EditEntrySBtnClick);
    button(std::string(prefix) + "EditPrintSBtn", "列印表單", &TEditBodyFrm::PreviewSBtnClick);
    button(std::string(prefix) + "PrintSBtn", "列印F11", &TEditBodyFrm::PreviewSBtnClick);
    button(std::string(prefix) + "EditExitSBtn", "回主選單", &TEditBodyFrm::ExitSBtnClick);
  }

  AddDeclarationNavigators();

  // A click on a field's label opens the field's parameters.
  for (QLabel* label : screens.Labels) {
    const int fieldNo = label->property("Tag").toInt();
    label->installEventFilter(
        new ClickFilter(label, [this, fieldNo] { EditFieldParameters("F" + std::to_string(fieldNo)); }));
  }

  // Insert toggles insert and overwrite typing for the whole editor, in its
  // edits and in every one of its grids.
  for (TBodyFieldEdit* edit : screens.Edits) {
    edit->InsertMode = [this] { return dataMKGrid_->EditMode(); };
    edit->OnInsertKey = [this] { SetInsertMode(!dataMKGrid_->EditMode()); };
  }
  for (TMKGrid* grid : {screens.ISEditMKGrid, screens.TSEditMKGrid, screens.ESEditMKGrid}) {
    grid->SetEditMode(dataMKGrid_->EditMode());
    grid->OnEditMode = [this](bool& insert) { SetInsertMode(insert); };
  }

  // The apportioning options of the header: the item screen labels the
  // total in two words, "分配用" and "總淨重", the export screen in one.
  const auto netWeight = [this](QWidget* panel, QGridLayout* grid, const char* box, const char* boxCaption,
                                const char* edit, std::vector<const char*> editCaptions) {
    const int row = grid->rowCount();
    auto* check = new QCheckBox(ScreenControlWording(boxCaption), panel);
    check->setObjectName(box);
    auto* weight = new QLineEdit(panel);
    weight->setObjectName(edit);
    grid->addWidget(check, row, 0);
    auto* labels = new QHBoxLayout;
    for (const char* caption : editCaptions) {
      auto* label = new QLabel(ScreenControlWording(caption), panel);
      label->setObjectName(QString::fromLatin1(edit).replace("Edit", "Label") +
                           QString::number(labels->count() + 1));
      label->setBuddy(weight);
      labels->addWidget(label);
    }
    grid->addLayout(labels, row, 2);
    grid->addWidget(weight, row, 3);
    connect(check, &QCheckBox::clicked, this, [this](bool on) {
      if (ReadOnlyData || tables_.Entry() == nullptr) return;
      if (WriteNetWeightApportioning(*tables_.Entry(), on)) MarkWorkFileChanged();
    });
    connect(weight, &QLineEdit::editingFinished, this, [this, weight] { NetWeightEditLeft(weight); });
    netWeightEdits_.push_back(weight);
  };
  if (auto* grid = qobject_cast<QGridLayout*>(screens.IBody3Panel->layout()))
    netWeight(screens.IBody3Panel, grid, "ICalNetWeightCBox", "作淨重分攤", "INetWeightEdit",
              {"分配用", "總淨重"});
  if (auto* grid = qobject_cast<QGridLayout*>(screens.EBody2Panel->layout()))
    netWeight(screens.EBody2Panel, grid, "ECalNetWeightCBox", "是否作淨重分攤", "ENetWeightEdit",
              {"分配用總淨重"});
}

void TEditBodyFrm::ShowNetWeightOptions() {
  DataSet* entry = tables_.Entry();
  const bool apportion = Big5UpperCase(Trim(HeaderText(entry, "EY82"))) == "Y";
  const QString total = QtFromBig5(HeaderText(entry, "EY21"));
  for (const char* box : {"ICalNetWeightCBox", "ECalNetWeightCBox"})
    if (auto* check = findChild<QCheckBox*>(box)) check->setChecked(apportion);
  for (QLineEdit* edit : netWeightEdits_) {
    edit->setText(total);
    edit->setModified(false);
  }
}

void TEditBodyFrm::NetWeightEditLeft(QLineEdit* edit) {
  if (!edit->isModified() || ReadOnlyData || tables_.Entry() == nullptr) return;
  edit->setModified(false);
  std::string kept;
  bool changed = false;
  try {
    changed = WriteDistributionNetWeight(*tables_.Entry(), Big5FromQt(edit->text()), kept);
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.NetWeightEditExit", error);
    return;
  }
  for (QLineEdit* each : netWeightEdits_) each->setText(QtFromBig5(kept));
  if (!changed) return;
  tables_.ReloadEntryParameters();
  MarkWorkFileChanged();
}

void TEditBodyFrm::LeaveFocusedNetWeightEdit() {
  for (QLineEdit* edit : netWeightEdits_)
    if (edit->hasFocus()) NetWeightEditLeft(edit);
}

}  // namespace vyr
