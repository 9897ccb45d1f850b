// The report settings window's controls bound to the columns of the report
// and item rows, and what it shows of the current report and item.
#include "filemgr/userreports/ui/SetFileReportFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/db/FieldChecks.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "filemgr/userreports/ReportBandItems.h"
#include "filemgr/userreports/ReportDefinitionCommands.h"
#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "filemgr/userreports/UserReportModel.h"
#include "filemgr/userreports/ui/AdjustFileRepFrm.h"
#include "filemgr/userreports/ui/SetFieldFrm.h"
#include "filemgr/userreports/ui/SetFileReportInternals.h"
#include "filemgr/userreports/ui/SetPageFooterFrm.h"
#include "filemgr/userreports/ui/SetPageHeaderFrm.h"
#include "filemgr/userreports/ui/SetPageSummaryFrm.h"
#include "filemgr/userreports/ui/SetPaperSizeFrm.h"
#include "filemgr/userreports/ui/SetReportFontFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

// Registers a control for LoadBindings and has the user's changes to it written to the field. The
// row set is held by address, so it must outlive the binding.
void TSetFileReportFrm::Bind(QWidget* widget, DataSet& rows, const std::string& field, int kind) {
  bindings_.push_back({widget, &rows, field, kind});
  // The lambda keeps its own copy, because a later push_back may move the vector's elements.
  const Binding binding = bindings_.back();
  const auto store = [this, binding] {
    if (!loading_) StoreBinding(binding);
  };
  if (auto* box = qobject_cast<QCheckBox*>(widget)) connect(box, &QCheckBox::clicked, this, store);
  // Unlike setText's textChanged, textEdited comes only from the user's typing, and does so at
  // each keystroke, so the field follows the text as it grows.
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) connect(edit, &QLineEdit::textEdited, this, store);
  // A pick arrives through activated; text typed into an editable box arrives through
  // editingFinished, on Enter or when the box loses the focus.
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    connect(combo, &QComboBox::activated, this, store);
    if (combo->isEditable()) connect(combo->lineEdit(), &QLineEdit::editingFinished, this, store);
  }
}

void TSetFileReportFrm::StoreBinding(const Binding& binding) {
  DataSet& rows = *binding.Rows;
  // Without a current row there is nothing to write to, and the control's change is dropped.
  if (!HasRow(rows)) return;
  try {
    EnsureEditing(rows);
    Field& field = rows.FieldByName(binding.Field);
    if (auto* box = qobject_cast<QCheckBox*>(binding.Widget)) {
      field.SetAsBoolean(box->isChecked());
    } else if (auto* edit = qobject_cast<QLineEdit*>(binding.Widget)) {
      const std::string text = Trim(Big5FromQt(edit->text()));
      // An emptied number box clears the field. A text that does not parse, such as a lone minus
      // sign on the way to -5, leaves the field at its last value until a later keystroke makes it
      // a number.
      if (binding.Kind == kNumber) {
        std::int64_t value = 0;
        if (text.empty())
          field.Clear();
        else if (TryTextToInt(text, value))
          field.SetAsInteger(value);
      } else {
        field.SetAsString(text);
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(binding.Widget)) {
      std::string text = Trim(Big5FromQt(combo->currentText()));
      // Sort and break fields are stored by name; a text that is no caption
      // is stored as typed.
      if (binding.Kind == kFieldBox)
        if (const ReportField* chosen = lists_.FindCaption(text)) text = chosen->Name;
      // For a field box this is the name behind the chosen caption; LoadBindings does the reverse
      // when it shows the value.
      field.SetAsString(text);
    }
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // Runs after a failed write too: a tick decides which other controls are shown, and the element
  // labels repeat stored texts.
  ApplyVisibility();
}

// Fills only the controls bound to the given set, so the report's and the item's controls can be
// reloaded apart. Without a current row they are disabled and emptied.
void TSetFileReportFrm::LoadBindings(const DataSet& rows) {
  // Saved and restored rather than lowered at the end, because ShowReport calls this with the flag
  // already raised.
  const bool wasLoading = loading_;
  loading_ = true;
  // The cast serves only to reach the fields; nothing is written to the rows here.
  auto& data = const_cast<DataSet&>(rows);
  const bool has = HasRow(data);
  for (const Binding& binding : bindings_) {
    if (binding.Rows != &rows) continue;
    binding.Widget->setEnabled(has);
    const std::string value = has ? data.FieldByName(binding.Field).AsString() : std::string();
    if (auto* box = qobject_cast<QCheckBox*>(binding.Widget)) {
      box->setChecked(has && data.FieldByName(binding.Field).AsBoolean());
    } else if (auto* edit = qobject_cast<QLineEdit*>(binding.Widget)) {
      edit->setText(QtFromBig5(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(binding.Widget)) {
      // A name that lists_ does not know is shown as it is stored.
      std::string shown = value;
      if (binding.Kind == kFieldBox)
        if (const ReportField* field = lists_.FindName(value)) shown = field->Caption;
      // A value missing from the list is still shown in an editable box; a box that is only a list
      // shows no choice. The stored field stays as it is in both cases.
      const int index = combo->findText(QtFromBig5(shown));
      if (index >= 0)
        combo->setCurrentIndex(index);
      else if (combo->isEditable())
        combo->setEditText(QtFromBig5(shown));
      else
        combo->setCurrentIndex(-1);
    }
  }
  loading_ = wasLoading;
}

bool TSetFileReportFrm::HasReport() const { return HasRow(*reports_); }

bool TSetFileReportFrm::HasItem() const { return HasRow(*items_); }

std::string TSetFileReportFrm::CurrentReportName() const {
  return HasReport() ? reports_->FieldByName("ReportName").AsString() : std::string();
}

// The report's settings text is held in its SQL column. Formulas, export titles, custom paper size
// and the Excel positions of the report's own texts are all read from it.
std::string TSetFileReportFrm::Settings() const {
  return HasReport() ? reports_->FieldByName("SQL").AsString() : std::string();
}

// Replaces the whole text, so callers change a copy obtained from Settings to keep its other
// sections. It does not post the row, and a DbError is left for the caller to catch.
void TSetFileReportFrm::StoreSettings(const std::string& settings) {
  EnsureEditing(*reports_);
  reports_->FieldByName("SQL").SetAsString(settings);
}

// The field lists depend on whether the current report has AutoSetPos set, and are rebuilt only
// when that differs from the last build.
void TSetFileReportFrm::BuildFieldLists(bool force) {
  const bool custom = HasReport() && reports_->FieldByName("AutoSetPos").AsBoolean();
  // lastBuild_ is empty until the first build, so that one always runs. force is for when the user
  // columns changed while AutoSetPos did not, as after SetFieldBBtnClick.
  if (!force && lastBuild_ && *lastBuild_ == custom) return;
  lastBuild_ = custom;
  lists_ = vyr::BuildReportFieldLists(custom, ReadMasterFormNames(Global.WorkMainPath));
  const bool wasLoading = loading_;
  // Clearing and refilling changes what the boxes hold, which must not be stored as if the user
  // had chosen it.
  loading_ = true;
  // These two offer only the column captions, while the item's box below offers every field.
  // Clearing loses the shown choice, so the values have to be loaded again afterwards.
  for (QComboBox* box : {BreakDataFieldDBCBox, SortFieldDBCBox}) {
    box->clear();
    for (const std::string& caption : lists_.ColumnCaptions()) box->addItem(QtFromBig5(caption));
  }
  ItemFieldCBox->clear();
  for (const ReportField& field : lists_.Fields) ItemFieldCBox->addItem(QtFromBig5(field.Caption));
  loading_ = wasLoading;
}

void TSetFileReportFrm::ShowReport() {
  // Comes first because LoadBindings turns names into captions through lists_ and looks them up in
  // the boxes filled here.
  BuildFieldLists();
  loading_ = true;
  LoadBindings(*reports_);
  const bool has = HasReport();
  PortraitRBtn->setEnabled(has);
  LandscapeRBtn->setEnabled(has);
  SortAscRBtn->setEnabled(has);
  SortDescRBtn->setEnabled(has);
  // Bind has no case for radio buttons, so both pairs are set here: true means portrait for
  // PageOrientation and ascending for SortMode.
  if (has) {
    (reports_->FieldByName("PageOrientation").AsBoolean() ? PortraitRBtn : LandscapeRBtn)->setChecked(true);
    (reports_->FieldByName("SortMode").AsBoolean() ? SortAscRBtn : SortDescRBtn)->setChecked(true);
  }
  loading_ = false;
  // While a new report row is still being inserted, a block put up by SetBlocked stays; in other
  // states it is lifted.
  if (reports_->State() != DataSetState::Insert) {
    BlockLabel->hide();
    ItemArea->setEnabled(has);
  }
  ReopenItems();
  ApplyVisibility();
}

// Makes the item list follow the current report: the set is closed, filtered by the report's name
// and opened again at its first row.
void TSetFileReportFrm::ReopenItems() {
  try {
    items_->Close();
    // Rows with SEQ 10000 and up are kept out of the list: 9999 is shown, 10000 is not. The name
    // goes in as a parameter, so quotes in it do no harm.
    items_->SetSqlFilter("(`ReportName` = :Name) And (`SEQ` < 10000)",
                         {{"Name", Variant(CurrentReportName())}});
    items_->Open();
    items_->First();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // Done after a failed opening as well, so that grid and controls do not go on showing the
  // previous report's items.
  FileRepXDBGrid->DataChanged();
  ShowItem();
}

void TSetFileReportFrm::ShowItem() {
  LoadBindings(*items_);
  const bool wasLoading = loading_;
  loading_ = true;
  const std::string fieldName = HasItem() ? items_->FieldByName("FieldName").AsString() : std::string();
  const ReportField* field = lists_.FindName(fieldName);
  ItemFieldCBox->setEnabled(HasItem());
  // The box shows the field's caption, or the stored name when lists_ has no such field.
  ItemFieldCBox->setEditText(field ? QtFromBig5(field->Caption) : QtFromBig5(fieldName));
  loading_ = wasLoading;
  ApplyVisibility();
}

void TSetFileReportFrm::ShowElementTexts() {
  for (ElementText& element : texts_) {
    // The casts give both branches the common base type that the conditional operator needs.
    DataSet& rows = element.Item ? static_cast<DataSet&>(*items_) : static_cast<DataSet&>(*reports_);
    const bool has = element.Item ? HasItem() : HasReport();
    if (!has) {
      element.Label->clear();
      continue;
    }
    std::string value = rows.FieldByName(element.TextColumn).AsString();
    // A text that cannot be edited holds a field name, so its caption is shown. An editable one is
    // shown literally, even if it happens to equal a field name.
    if (!element.Editable)
      if (const ReportField* field = lists_.FindName(value)) value = field->Caption;
    element.Label->setText(QtFromBig5(value));
    ShowReportFont(element.Label, FontOfRow(rows, element.Prefix));
  }
}

// Ticks are read from the check boxes, not from the rows, so the controls must be loaded before
// this is called. StoreBinding, ShowReport and ShowItem each end with it.
void TSetFileReportFrm::ApplyVisibility() {
  ShowElementTexts();
  const auto visible = [this](const char* name, bool on) {
    // A name that matches no widget is passed over silently, so renaming a control means changing
    // its name here as well.
    if (QWidget* widget = findChild<QWidget*>(name)) widget->setVisible(on);
  };
  const auto ticked = [this](const char* name) {
    const auto* box = findChild<QCheckBox*>(name);
    return box != nullptr && box->isChecked();
  };
  visible("TitleDBText", ticked("TitlePrintDBCBox"));
  visible("DateTitleDBText", ticked("DatePrintDBCBox"));
  visible("DateFormatDBText", ticked("DatePrintDBCBox"));
  visible("PageTitleDBText", ticked("PagePrintDBCBox"));
  visible("PageFormatDBText", ticked("PagePrintDBCBox"));
  // The break texts depend on two ticks: the break itself and its title. Clearing the first hides
  // them even if the second stays ticked.
  const bool breaking = ticked("BreakPrintDBCBox");
  visible("BreakTitlePrintDBCBox", breaking);
  visible("BreakDataFieldDBCBox", breaking);
  visible("BreakTitleDBText", breaking && ticked("BreakTitlePrintDBCBox"));
  visible("BreakDataDBText", breaking && ticked("BreakTitlePrintDBCBox"));
  CustomSBtn->setEnabled(HasReport() && PaperSizeDBCBox->currentText() == "Custom");

  const std::string fieldName = HasItem() ? items_->FieldByName("FieldName").AsString() : std::string();
  const ReportField* field = lists_.FindName(fieldName);
  // '\0' stands for no item or an unknown field, and then no kind test below matches.
  const char kind = field ? field->Kind : '\0';
  const auto is = [kind](const char* kinds) {
    return kind != '\0' && std::string(kinds).find(kind) != std::string::npos;
  };
  MaskLabel->setText(kind == 'P' ? Caption("列印格式")
                     : is("IF")  ? Caption("數值格式")
                     : is("AE")  ? Caption("字串格式")
                                 : Caption("列印條件"));
  // For D the print condition and the date format controls are shown together; for M the mask goes
  // and MemoDBCBox appears.
  MaskLabel->setVisible(is("CIFPDEA"));
  MaskDBEdit->setVisible(is("CIFPDEA"));
  visible("MaskNoteLabel", is("IFAEP"));
  visible("MemoDBCBox", kind == 'M');
  visible("DateFormatLabel", kind == 'D');
  visible("DateFormatDBEdit", kind == 'D');
  visible("SerialDBCBox", kind == 'S');
  visible("TWCONameDBCBox", kind == 'C');
  visible("FullNameDBCBox", is("CE"));
  // An item whose field is unknown still counts as shown, because only kinds 1 to 4 are left out.
  const bool fieldShown = HasItem() && !is("1234");
  visible("ItemFieldDBText", fieldShown);
  for (const char* name :
       {"ExportStartPosLabel", "ExportStartPosDBEdit", "ExportDataLengthLabel", "ExportDataLengthDBEdit"})
    visible(name, fieldShown && kind != 'M');
}

// ShowReport takes the note away and settles ItemArea again once the report row is no longer being
// inserted.
void TSetFileReportFrm::SetBlocked(const char* note) {
  BlockLabel->setText(Caption(note));
  BlockLabel->show();
  ItemArea->setEnabled(false);
}

}  // namespace vyr
