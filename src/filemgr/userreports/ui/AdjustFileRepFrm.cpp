/*
 * Runs the dialog in which a user report's page is laid out by hand. Open loads the report into
 * document_, which the view, the menu handlers and the save calls share. Most commands change
 * document_.Layout, refit the auto-sized items and repaint, and their result waits for a save;
 * adding or deleting a line also writes to the database at once, and accepted page parameters save
 * and reload everything. Leaving goes through CloseQuery, where closing_ marks that the question
 * is already settled.
 */
#include "filemgr/userreports/ui/AdjustFileRepFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "filemgr/userreports/ReportFieldLists.h"
#include "filemgr/userreports/ReportLayoutProperties.h"
#include "filemgr/userreports/ui/FileRepParamFrm.h"
#include "filemgr/userreports/ui/ReportLayoutView.h"
#include "filemgr/userreports/ui/SetLineFrm.h"
#include "filemgr/userreports/ui/SetReportFontFrm.h"
#include "platform/db/DbError.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "print/dialogs/ui/ShowMemoFrm.h"

namespace vyr {

using namespace literals;

TAdjustFileRepFrm::TAdjustFileRepFrm(QWidget* parent)
    : QDialog(parent), measurer_(std::make_unique<QtTextMeasurer>()) {
  setObjectName("TAdjustFileRepFrm");
  setWindowTitle(Caption("調整表單"));
  setWindowState(Qt::WindowMaximized);
  resize(1024, 768);
  auto* layout = new QVBoxLayout(this);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  ScrollBox->setBackgroundRole(QPalette::Button);
  // No parent is given because setWidget makes the scroll area the owner. The view gets document_
  // once, so later loads assign into that same object.
  BackImage = new ReportLayoutView(document_);
  BackImage->MovePointer = [](int dx, int dy) { QCursor::setPos(QCursor::pos() + QPoint(dx, dy)); };
  ScrollBox->setWidget(BackImage);
  layout->addWidget(ScrollBox, 1);
  auto* buttons = new QHBoxLayout;
  SaveBtn = CaptionButton(this, "SaveBtn", "存 檔 (&S)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開 (&X)", false);
  buttons->addStretch();
  buttons->addWidget(SaveBtn);
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
  BuildMenu();
  connect(BackImage, &ReportLayoutView::MenuRequested, this, [this](QPoint at) {
    // popup returns at once, so the item states must be set before it.
    PopupMenuPopup();
    PopupMenu->popup(at);
  });
  connect(BackImage, &ReportLayoutView::PageDoubleClicked, this, [this] { ScalePageMenuItemClick(); });
  connect(BackImage, &ReportLayoutView::LabelDoubleClicked, this, [this](int slot) { EditLabel(slot); });
  // The clicked slot is dropped: the handler edits whichever line is PrimaryLine.
  connect(BackImage, &ReportLayoutView::LineDoubleClicked, this,
          [this](int) { UpdateObjectMenuItemClick(); });
}

TAdjustFileRepFrm::~TAdjustFileRepFrm() = default;

// Searches the submenus as well and gives nullptr for an unknown name. PopupMenuPopup uses the
// result untested, so an object name changed in BuildMenu must change there too.
QAction* TAdjustFileRepFrm::MenuItem(const char* name) const {
  for (QAction* action : PopupMenu->findChildren<QAction*>())
    if (action->objectName() == name) return action;
  return nullptr;
}

void TAdjustFileRepFrm::BuildMenu() {
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  const auto item = [this](QMenu* menu, const char* name, const char* caption, auto handler) {
    QAction* action = menu->addAction(Caption(caption));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  const auto sub = [this](const char* name, const char* caption) {
    QMenu* menu = PopupMenu->addMenu(Caption(caption));
    menu->menuAction()->setObjectName(name);
    return menu;
  };
  // Wraps a layout change so that Changed follows it. The handler holds its own copy of command,
  // since it runs long after BuildMenu has returned.
  const auto layoutCommand = [this](auto command) {
    return [this, command] {
      command(document_.Layout);
      Changed();
    };
  };
  item(PopupMenu, "ScalePageMenuItem", "修改版面參數", [this] { ScalePageMenuItemClick(); });
  item(PopupMenu, "UpdateTokenMenuItem", "修改字串參數", [this] { UpdateTokenMenuItemClick(); });
  PopupMenu->addSeparator();
  QMenu* horizontal = sub("HAdjuestPosMenuItem", "水平位置");
  const auto align = [&](AlignCommand command) {
    return layoutCommand([command](ReportLayout& layout) { layout.Align(command); });
  };
  item(horizontal, "ScaleLeftMenuItem", "向左對齊", align(AlignCommand::Left));
  item(horizontal, "ScaleHCenter", "靠中對齊", align(AlignCommand::HCenter));
  item(horizontal, "ScaleRightMenuItem", "向右對齊", align(AlignCommand::Right));
  item(horizontal, "SpaceEqually", "平均分配",
       layoutCommand([](ReportLayout& layout) { layout.SpaceEqually(); }));
  item(horizontal, "HCenterInWindow", "在視窗中間",
       layoutCommand([](ReportLayout& layout) { layout.CenterInPage(); }));
  QMenu* vertical = sub("VAdjuestPosMenuItem", "垂直位置");
  item(vertical, "ScaleTopMenuItem", "向上對齊", align(AlignCommand::Top));
  item(vertical, "ScaleVCenter", "靠中對齊", align(AlignCommand::VCenter));
  item(vertical, "ScaleBottomMenuItem", "向下對齊", align(AlignCommand::Bottom));
  PopupMenu->addSeparator();
  item(PopupMenu, "ScaleWidthMenuItem", "同群組等寬", align(AlignCommand::SameWidth));
  item(PopupMenu, "ScaleHeightMenuItem", "同群組等高", align(AlignCommand::SameHeight));
  QMenu* fonts = sub("FontAdjuestMenuItem", "字型");
  const auto font = [&](int parts) {
    return layoutCommand([parts](ReportLayout& layout) { layout.CopyFont(parts); });
  };
  item(fonts, "ScaleFontMenuItem", "字型設定相同", font(FontPart::All));
  item(fonts, "ScaleFontNameMenuItem", "字型名稱相同", font(FontPart::Name));
  item(fonts, "ScaleFontColorMenuItem", "字型顏色相同", font(FontPart::Color));
  item(fonts, "ScaleFontSizeMenuItem", "字型大小相同", font(FontPart::Size));
  item(fonts, "ScaleFontStyleMenuItem", "字型樣式相同", font(FontPart::Style));
  PopupMenu->addSeparator();
  item(PopupMenu, "AddObjectMenuItem", "新增直線", [this] { AddObjectMenuItemClick(); });
  item(PopupMenu, "UpdateObjectMenuItem", "修改直線", [this] { UpdateObjectMenuItemClick(); });
  item(PopupMenu, "DeleteObjectMenuItem", "刪除直線", [this] { DeleteObjectMenuItemClick(); });
}

// Must succeed before the dialog is run. A missing report and a database error are both shown
// here, so the caller needs no message of its own.
bool TAdjustFileRepFrm::Open(const std::string& reportName) {
  try {
    if (!LoadReportLayout(reportName, document_)) {
      ShowMessageBox("FileRepM 資料庫找不到 "_b5 + reportName + " !", mtError, mbOK);
      return false;
    }
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  setWindowTitle(Caption("調整表單") + " (" + QtFromBig5(reportName) + ")");
  document_.Layout.FitAutoSize(*measurer_);
  BackImage->Rebuild();
  return true;
}

// Refits first, because a new font or text changes the size of auto-sized items, then schedules a
// repaint. It does not set Modified itself.
void TAdjustFileRepFrm::Changed() {
  document_.Layout.FitAutoSize(*measurer_);
  BackImage->update();
}

void TAdjustFileRepFrm::Reload() {
  const std::string name = document_.ReportName;
  // Loading into a separate document leaves the current one untouched when the load fails or finds
  // no report.
  ReportLayoutDocument fresh;
  try {
    if (!LoadReportLayout(name, fresh)) return;
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  document_ = std::move(fresh);
  document_.Layout.FitAutoSize(*measurer_);
  BackImage->Rebuild();
}

// Returns false when the database refuses the save. After true the dialog may already be closed,
// because RunExportCheck can end it, so a caller that goes on working with the page must look at
// closing_. ScalePageMenuItemClick passes false for settingsItems, having called
// WriteBackSettingsItems before its dialog.
bool TAdjustFileRepFrm::SaveBtnClick(bool settingsItems) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    SaveReportLayout(document_, settingsItems);
  } catch (const DbError& error) {
    QApplication::restoreOverrideCursor();
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  QApplication::restoreOverrideCursor();
  saved_ = true;
  RunExportCheck();
  return true;
}

// Follows each successful save. Yes lists the incomplete strings and leaves the dialog open; No
// clears the export positions and closes it; Cancel, or Yes with nothing to list, does no more. A
// failed check or clear is shown and leaves the dialog open.
void TAdjustFileRepFrm::RunExportCheck() {
  ExportPositionCheck check;
  try {
    check = CheckExportPositions(document_);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  BackImage->update();
  if (!check.Ask()) return;
  const int answer = ShowMessageBox(
      LocalizeWording(
          "此張報表有匯出 Excel 的需求嗎 ?\r\n如果沒有，請按 [否] 鈕。\r\n如果有匯出 Excel 的需求，請務必\r\n"
          "將每個抬頭及資料的列及欄設定完整。\r\n請在 [設定報表的字串參數] 視窗內的\r\n"
          "[匯出至 Excel 的位置] 設定列及欄。\r\n按 [是] 會顯示那些字串沒有定義。"_b5),
      mtConfirmation, mbYes | mbNo | mbCancel);
  if (answer == mrYes && !check.Incomplete.empty()) {
    std::vector<std::string> lines = {LocalizeWording("以下是沒有定義完整的字串"_b5)};
    lines.insert(lines.end(), check.Incomplete.begin(), check.Incomplete.end());
    ShowMemoLines(LocalizeWording("沒有定義完整的字串"_b5), lines, this);
  } else if (answer == mrNo) {
    try {
      ClearExportPositions(document_);
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
      return;
    }
    // Set before done, so that a close passes CloseQuery without a question and
    // ScalePageMenuItemClick skips its reload.
    closing_ = true;
    done(QDialog::Accepted);
  }
}

// True means the dialog may close. No gives up the unsaved layout, but line rows already added or
// deleted stay that way. Yes with a failed save returns false, which keeps the dialog and its
// edits.
bool TAdjustFileRepFrm::CloseQuery() {
  if (closing_ || !document_.Layout.Modified) return true;
  const int answer = ShowMessageBox(
      "表單的資料已被更改，是否要儲存資料 ?\r\n\r\n儲存變更資料後並離開，請按 [是]  \r\n"
      "不儲存變更資料並離開，請按 [否]   \r\n返回調整表單繼續作業，請按 [取消]"_b5,
      mtConfirmation, mbYes | mbNo | mbCancel);
  if (answer == mrCancel) return false;
  if (answer == mrYes && !SaveBtnClick()) return false;
  return true;
}

void TAdjustFileRepFrm::ExitBtnClick() {
  if (!CloseQuery()) return;
  closing_ = true;
  done(QDialog::Accepted);
}

// QDialog turns Escape into reject, so that key asks the same question as the exit button.
void TAdjustFileRepFrm::reject() { ExitBtnClick(); }

void TAdjustFileRepFrm::closeEvent(QCloseEvent* event) {
  if (!CloseQuery()) {
    event->ignore();
    return;
  }
  // QDialog::closeEvent calls reject on a visible dialog, which leads back to CloseQuery; with
  // closing_ set the question is not asked twice.
  closing_ = true;
  setResult(QDialog::Accepted);
  QDialog::closeEvent(event);
}

// Position and size items need a primary label or line, fonts a label, and the items that edit or
// delete a line need a primary line.
void TAdjustFileRepFrm::PopupMenuPopup() {
  const ReportLayout& layout = document_.Layout;
  const bool label = layout.PrimaryLabel >= 0, line = layout.PrimaryLine >= 0;
  for (const char* name : {"UpdateTokenMenuItem", "HAdjuestPosMenuItem", "VAdjuestPosMenuItem",
                           "ScaleWidthMenuItem", "ScaleHeightMenuItem"})
    MenuItem(name)->setEnabled(label || line);
  MenuItem("FontAdjuestMenuItem")->setEnabled(label);
  MenuItem("UpdateObjectMenuItem")->setEnabled(line);
  MenuItem("DeleteObjectMenuItem")->setEnabled(line);
  // A new line needs a band under the last right click, the same point from which
  // AddObjectMenuItemClick places it.
  const QPoint at = BackImage->LastRightClick();
  MenuItem("AddObjectMenuItem")->setEnabled(layout.Page.BandAt(at.x(), at.y()) >= 0);
  MenuItem("ScalePageMenuItem")->setEnabled(true);
}

void TAdjustFileRepFrm::ScalePageMenuItemClick() {
  // Runs before the dialog is handed Settings, so that it starts from what the layout holds now.
  WriteBackSettingsItems(document_);
  TFileRepParamFrm dialog(document_.Params, document_.Settings, this);
  // The same columns the definition window offers for sums.
  dialog.NumericFields =
      BuildReportFieldLists(document_.CustomFields, ReadMasterFormNames(Global.WorkMainPath)).Numeric;
  if (dialog.exec() == QDialog::Accepted) {
    document_.Params = dialog.Params();
    document_.Settings = dialog.Settings();
    // The save covers the whole layout, unsaved moves included, so the reload does not lose them.
    // A failed save, or an export check that closed the dialog, skips the reload.
    if (!SaveBtnClick(false) || closing_) return;
    Reload();
    return;
  }
  // Cancelled: what the header, summary and footer editors confirmed is in
  // the report row already; the page and its unsaved changes stay as they are.
  if (!dialog.EditorsPosted()) return;
  document_.Params = dialog.PostedParams();
  document_.Settings = dialog.Settings();
  try {
    SaveReportPageSettings(document_);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

void TAdjustFileRepFrm::UpdateTokenMenuItemClick() {
  ReportLayout& layout = document_.Layout;
  // MenuLabel goes before PrimaryLabel for this one call and is reset below. With only a line
  // selected the slot can be negative, and nothing opens.
  const int slot = layout.MenuLabel >= 0 ? layout.MenuLabel : layout.PrimaryLabel;
  if (slot >= 0) EditLabel(slot);
  layout.MenuLabel = -1;
}

void TAdjustFileRepFrm::AddObjectMenuItemClick() {
  ReportLayout& layout = document_.Layout;
  const QPoint at = BackImage->LastRightClick();
  ReportLayoutLine line = layout.NewLineAt(at.x(), at.y(), layout.NextLineSeq());
  if (line.Band < 0) {
    ShowMessageBox(LocalizeWording("直線只可以加在表頭、資料、加總及頁尾區內。"_b5), mtWarning, mbOK);
    return;
  }
  // A layout holds at most a hundred drawn lines.
  if (layout.Lines.size() >= 100) {
    ShowMessageBox("已超過可用的個數 !"_b5, mtInformation, mbOK);
    return;
  }
  // The dialog works on the local line and no result is read back, so cancelling leaves both
  // layout and table as they were.
  TSetLineFrm dialog(Caption("新增直線"), line, layout.Page, false, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The new line's row is written at once, before any save.
  try {
    WriteLayoutLine(document_, line);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  // Reached only once the row is stored, so a failed write puts no line on the page. The row
  // remains even if the user later leaves without saving.
  layout.AddLine(line);
  layout.Modified = true;
  BackImage->update();
}

void TAdjustFileRepFrm::UpdateObjectMenuItemClick() {
  ReportLayout& layout = document_.Layout;
  if (layout.PrimaryLine < 0) return;
  // With several lines selected the dialog opens on the primary one, and the parts chosen there
  // are then applied to the group.
  const bool group = layout.SelectedCount(LayoutKind::Line) > 1;
  TSetLineFrm dialog(Caption("修改直線"), layout.Lines[static_cast<std::size_t>(layout.PrimaryLine)],
                     layout.Page, group, this);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok && group) layout.ApplyLineGroup(dialog.GroupParts(), dialog.Horizontal());
  layout.Modified = true;
  BackImage->update();
}

void TAdjustFileRepFrm::DeleteObjectMenuItemClick() {
  ReportLayout& layout = document_.Layout;
  if (layout.PrimaryLine < 0) return;
  // The deleted lines' rows leave the table at once.
  std::vector<int> removed;
  // Slots must keep their index when a line is removed, as i is not set back. Seq is collected
  // before RemoveLine because the database call below needs it.
  for (std::size_t i = 0; i < layout.Lines.size(); ++i)
    if (layout.HasLine(static_cast<int>(i)) && layout.Lines[i].Selected) {
      removed.push_back(layout.Lines[i].Seq);
      layout.RemoveLine(static_cast<int>(i));
    }
  try {
    DeleteLayoutLines(document_.ReportName, removed);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  layout.PrimaryLine = -1;
  layout.Modified = true;
  BackImage->update();
}

void TAdjustFileRepFrm::EditLabel(int slot) {
  ReportLayout& layout = document_.Layout;
  if (!layout.HasLabel(slot)) return;
  // The dialog edits values, not the label, so cancelling applies nothing. The layout itself is
  // handed over here, hence the repaint before the dialog opens.
  ReportElementProperties values = BeginLabelProperties(layout, slot);
  BackImage->update();
  if (!EditReportElementProperties(this, values)) return;
  ApplyLabelProperties(layout, slot, values);
  Changed();
}

bool AdjustUserReportLayout(QWidget* parent, const std::string& reportName) {
  TAdjustFileRepFrm form(parent);
  if (!form.Open(reportName)) return false;
  // The result of exec tells nothing, as each way out ends with Accepted. Saved is asked instead,
  // and a save counts even if later changes were given up.
  form.exec();
  return form.Saved();
}

}  // namespace vyr
