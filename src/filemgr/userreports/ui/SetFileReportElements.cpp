// The report settings window's editing of a report's and an item's texts,
// fonts, positions and formulas, and of the page header, summary and footer.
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
#include "common/files/TextFiles.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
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

namespace vyr {

using namespace literals;

// Copies one text's properties from its row into a plain struct, has EditProperties change them,
// and writes them back. An unknown name, or no current report or item, ends it without effect.
void TSetFileReportFrm::EditElement(const std::string& textName) {
  ElementText* element = nullptr;
  for (ElementText& candidate : texts_)
    if (textName == candidate.Name) element = &candidate;
  if (element == nullptr) return;
  DataSet& rows = element->Item ? static_cast<DataSet&>(*items_) : static_cast<DataSet&>(*reports_);
  if (element->Item ? !HasItem() : !HasReport()) return;
  // The element's columns share this prefix, so the same code serves each text: prefix + "Top",
  // prefix + "Left" and so on.
  const std::string prefix = element->Prefix;
  const auto number = [&rows](const std::string& column) {
    return static_cast<int>(rows.FieldByName(column).AsInteger());
  };
  // True for an item's field text whose field is of kind M. The lambda is called on the spot and
  // looks the field up only when the first two conditions hold.
  const bool memo = element->Item && !element->Editable && [&] {
    const ReportField* field = lists_.FindName(rows.FieldByName("FieldName").AsString());
    return field != nullptr && field->Kind == 'M';
  }();
  ReportElementProperties values;
  values.Text = rows.FieldByName(element->TextColumn).AsString();
  values.TextEditable = element->Editable;
  values.Font = FontOfRow(rows, prefix);
  // A memo is always sized automatically, whatever is stored, and the choice is locked in the
  // dialog.
  values.AutoSize = memo || rows.FieldByName(prefix + "AutoSize").AsBoolean();
  values.AutoSizeEnabled = !memo;
  values.Alignment = number(prefix + "Alignment");
  values.Top = number(prefix + "Top");
  values.Left = number(prefix + "Left");
  values.Width = number(prefix + "Width");
  values.Height = number(prefix + "Height");
  if (element->Item) {
    values.Row = number(prefix + "Row");
    values.Column = number(prefix + "Column");
  } else {
    // An item has columns of its own for its Excel place; a report's text keeps it in the settings
    // under its ExcelKey, followed by HRow and HColumn.
    const std::string settings = Settings();
    values.Row = SettingsInteger(settings, std::string(element->ExcelKey) + "HRow");
    values.Column = SettingsInteger(settings, std::string(element->ExcelKey) + "HColumn");
  }
  // Nothing has been written up to here, so a cancelled dialog, or no EditProperties set, leaves
  // the row untouched.
  if (!EditProperties || !EditProperties(values)) return;
  try {
    EnsureEditing(rows);
    if (element->Editable) rows.FieldByName(element->TextColumn).SetAsString(values.Text);
    rows.FieldByName(prefix + "FontName").SetAsString(values.Font.Name);
    rows.FieldByName(prefix + "FontSize").SetAsInteger(values.Font.Size);
    // Only the lowest four style bits are stored: 19 (16 + 3) becomes 3.
    rows.FieldByName(prefix + "FontStyle").SetAsInteger(values.Font.Style & 15);
    rows.FieldByName(prefix + "FontColor").SetAsInteger(values.Font.Color);
    rows.FieldByName(prefix + "AutoSize").SetAsBoolean(values.AutoSize);
    rows.FieldByName(prefix + "Alignment").SetAsInteger(values.Alignment);
    rows.FieldByName(prefix + "Top").SetAsInteger(values.Top);
    rows.FieldByName(prefix + "Left").SetAsInteger(values.Left);
    rows.FieldByName(prefix + "Width").SetAsInteger(values.Width);
    rows.FieldByName(prefix + "Height").SetAsInteger(values.Height);
    if (element->Item) {
      rows.FieldByName(prefix + "Row").SetAsInteger(values.Row);
      rows.FieldByName(prefix + "Column").SetAsInteger(values.Column);
    } else {
      // Both positions go into one copy that is stored once. Storing replaces the whole text, so
      // two copies made from the same start would lose the first position.
      std::string settings = Settings();
      settings = WriteExcelPosition(settings, std::string(element->ExcelKey) + "HRow", values.Row);
      settings = WriteExcelPosition(settings, std::string(element->ExcelKey) + "HColumn", values.Column);
      StoreSettings(settings);
    }
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FileRepXDBGrid->DataChanged();
  ShowElementTexts();
}

// The common frame for changes to the settings text: edit works on a copy, and only when it
// returns true is that copy stored. With no current report edit is not called at all.
void TSetFileReportFrm::EditSettings(const std::function<bool(std::string& settings)>& edit) {
  if (!HasReport()) return;
  std::string settings = Settings();
  if (!edit(settings)) return;
  try {
    StoreSettings(settings);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

void TSetFileReportFrm::SetPosSBtnClick() {
  // ReadReportItems is given only the report's name, so edits still open in the window have to be
  // posted before it reads.
  if (!HasReport() || !PostPending()) return;
  std::string error;
  const std::string name = CurrentReportName();
  // Taken before the positions are written, so that the same item can be made current again after
  // the refresh.
  const Bookmark here = items_->GetBookmark();
  if (!StoreExportPositions(name, AutoExportPositions(ReadReportItems(name), lists_), error))
    ShowMessageBox(error, mtError, mbOK);
  // StoreExportPositions works by report name and not through items_, so the set has to be read
  // again to show the new positions.
  items_->Refresh();
  // Without the test a row that the refresh no longer holds would be looked for.
  if (items_->BookmarkValid(here)) items_->GotoBookmark(here);
  FileRepXDBGrid->DataChanged();
  ShowItem();
}

void TSetFileReportFrm::FormularBtnClick() {
  EditSettings([](std::string& settings) {
    std::string text;
    // The lines are joined for the editor with a line end after each, so a and b become
    // "a\r\nb\r\n".
    for (const std::string& line : SettingsSectionList(settings, "Formular")) text += line + "\r\n";
    if (EditTextInMemory(text, LocalizeWording("設定報表的計算公式"_b5), "自定報表如何設定欄位公式"_b5,
                         UserReportFormulaHelp()) != mrOk)
      return false;
    // The whole section is written anew from the edited text, so a line removed in the editor is
    // gone from the settings too.
    settings = WriteSettingsSectionList(settings, "Formular", 'F', text);
    return true;
  });
}

void TSetFileReportFrm::SetTitleSBtnClick() {
  // Works as the formulas do, on the TextTitle section and without a help text; leaving the editor
  // with anything but OK keeps the old section.
  EditSettings([](std::string& settings) {
    std::string text;
    for (const std::string& line : SettingsSectionList(settings, "TextTitle")) text += line + "\r\n";
    if (EditTextInMemory(text, LocalizeWording("編輯文字匯出檔抬頭"_b5)) != mrOk) return false;
    settings = WriteSettingsSectionList(settings, "TextTitle", 'T', text);
    return true;
  });
}

void TSetFileReportFrm::CustomSBtnClick() {
  // ApplyVisibility enables the button only while the paper box reads Custom. The dialog starts
  // from the size in the settings and its result is read before it goes out of scope.
  EditSettings([this](std::string& settings) {
    const ReportPaperMm paper = ReportCustomPaper(settings);
    TSetPaperSizeFrm dialog(paper.Width, paper.Height, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    settings = WriteCustomPaper(settings, dialog.PaperWidth, dialog.PaperHeight);
    return true;
  });
}

// The header's settings are split: the frame lies in columns of the report row, the rest in the
// settings text. The dialog changes both, so the frame is copied out first and written back
// afterwards.
void TSetFileReportFrm::SetPageHeaderBBtnClick() {
  if (!HasReport()) return;
  BandFrameSettings frame;
  frame.Top = reports_->FieldByName("TitleFrameTop").AsBoolean();
  frame.Bottom = reports_->FieldByName("TitleFrameBottom").AsBoolean();
  frame.Left = reports_->FieldByName("TitleFrameLeft").AsBoolean();
  frame.Right = reports_->FieldByName("TitleFrameRight").AsBoolean();
  frame.PenWidth = static_cast<int>(reports_->FieldByName("TitleFramePenWidth").AsInteger());
  frame.Height = static_cast<int>(reports_->FieldByName("TitleFrameHeight").AsInteger());
  EditSettings([&](std::string& settings) { return EditPageHeader(this, settings, frame); });
  // Storing the settings puts the row into editing, so a row still in Browse means nothing was
  // accepted and the frame must not be written.
  if (reports_->State() == DataSetState::Browse) return;
  reports_->FieldByName("TitleFrameTop").SetAsBoolean(frame.Top);
  reports_->FieldByName("TitleFrameBottom").SetAsBoolean(frame.Bottom);
  reports_->FieldByName("TitleFrameLeft").SetAsBoolean(frame.Left);
  reports_->FieldByName("TitleFrameRight").SetAsBoolean(frame.Right);
  reports_->FieldByName("TitleFramePenWidth").SetAsInteger(frame.PenWidth);
  reports_->FieldByName("TitleFrameHeight").SetAsInteger(frame.Height);
  // The frame was set directly on the fields, so controls bound to them are filled again.
  LoadBindings(*reports_);
}

void TSetFileReportFrm::SummaryBBtnClick() {
  // The summary is offered the numeric fields from lists_, so the lists must already be built for
  // the current report.
  EditSettings([this](std::string& settings) { return EditPageSummary(this, settings, lists_.Numeric); });
}

void TSetFileReportFrm::SetPageFooterBBtnClick() {
  EditSettings([this](std::string& settings) { return EditPageFooter(this, settings); });
}

// Places the item titles, lets AdjustLayout change the layout, then shows the report afresh.
void TSetFileReportFrm::AdjustFormBtnClick() {
  if (!HasReport() || !PostPending()) return;
  const std::string name = CurrentReportName();
  std::string error;
  const int height = static_cast<int>(reports_->FieldByName("TitleFrameHeight").AsInteger());
  // The title places depend on the height of the title frame and are stored before AdjustLayout
  // runs; if storing them fails, the layout is not opened.
  if (!StoreTitlePlaces(name, PlaceItemTitles(ReadReportItems(name), height), error)) {
    ShowMessageBox(error, mtError, mbOK);
    return;
  }
  // AdjustLayout may be unset, which counts as not saved; the report rows are read again only
  // after a save.
  const bool saved = AdjustLayout && AdjustLayout(name);
  if (saved) reports_->Refresh();
  // The refresh may leave another row current, so the report is found again by name, or else the
  // first one is taken.
  if (!reports_->Locate("ReportName", {Variant(name)})) reports_->First();
  FileRepMDBGrid->DataChanged();
  // Needed even when the layout was not saved, because the title places of the items were already
  // stored above.
  ShowReport();
}

void TSetFileReportFrm::SetFieldBBtnClick() {
  if (!PostPending()) return;
  TSetFieldFrm form(this);
  if (form.exec() != QDialog::Accepted) return;
  // Forced because AutoSetPos is the same as before and BuildFieldLists would otherwise keep the
  // lists with the old user columns. For other reports the lists stay.
  if (HasReport() && reports_->FieldByName("AutoSetPos").AsBoolean()) BuildFieldLists(true);
  ShowReport();
}

}  // namespace vyr
