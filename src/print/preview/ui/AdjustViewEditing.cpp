// The adjusting window's editing of the shown page: the selection deleted,
// aligned and moved, texts added and edited, components copied and pasted,
// and pictures placed.
#include "print/preview/ui/AdjustViewForm.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/printing/PrintUnits.h"
#include "common/printing/render/PictureImages.h"
#include "common/printing/render/PrinterDevice.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/ItemWriters.h"
#include "print/preview/PreviewEditing.h"
#include "print/preview/render/PageDrawing.h"
#include "print/preview/ui/AdjustEditTextForm.h"
#include "print/preview/ui/AdjustImageFrm.h"
#include "print/preview/ui/AdjustViewPaper.h"
#include "print/printing/PrintClasses.h"
#include "print/printing/PrintSequence.h"
#include "print/printing/PrinterFontPrinting.h"
#include "print/printing/PrintingHooks.h"
#include "print/printing/render/QtPagePrinter.h"
#include "print/printing/ui/AdvancePrintDialogFrm.h"
#include "print/printing/ui/BreakOffForm.h"
#include "print/printing/ui/PrintDlgForm.h"

namespace vyr {

using namespace literals;

namespace {

// The program's own clipboard block of copied components.
constexpr char kClipboardMimeType[] = "application/x-vyrclipboard";

}  // namespace

// Changes the page held in page_ at the user's request and repaints BackPanel to show the result.
// Tool bar, keys and popup menu lead here; the methods work on the items marked as selected, on
// the one in clickedText_, or at pressPoint_, where new items are put. PageEdited is set once a
// change is made, not when a dialog is cancelled. Deleting only makes items invisible, so indexes
// such as clickedText_ and the slot of a picture dialog stay valid. The enabled state of popup
// entries also decides whether some keys act, so it has to follow the selection, the clipboard and
// the picture dialog.
void TAdjustViewForm::DeleteSelection() {
  bool any = false;
  for (const PageText& text : page_.Texts) any = any || (text.Visible && text.Selected);
  for (const PagePicture& picture : page_.Pictures) any = any || (picture.Visible && picture.Selected);
  if (!any) return;
  if (ShowMessageBox("是否確定要刪除所選取的資料？"_b5, mtInformation, mbOK | mbCancel) != mrOk) return;
  for (PageText& text : page_.Texts) {
    if (text.Visible && text.Selected) text.Visible = false;
  }
  for (PagePicture& picture : page_.Pictures) {
    if (picture.Visible && picture.Selected) picture.Visible = false;
  }
  // Comes after both loops, since they find their items by the Selected marks and those must still
  // be set.
  ClearPageSelection();
  PageEdited = true;
  BackPanel->update();
}

void TAdjustViewForm::Align(AlignSide side) {
  // Ctrl+T, B, L and R come here whether or not the align entries are visible, so a false answer
  // has to end the call before the page counts as edited.
  if (!AlignSelectedTexts(page_, selection_, side)) return;
  PageEdited = true;
  BackPanel->update();
}

// A mode already in force is left as it is: its popup entry stays ticked.
void TAdjustViewForm::SetMovingAllowed(bool allowed) {
  // Qt flips a checkable entry before its handler runs, so choosing the ticked one unticks it.
  // Setting both ticks ahead of the early return puts that right even when the mode does not
  // change.
  PopupEntry("LockComponent")->setChecked(!allowed);
  PopupEntry("UnLockComponent")->setChecked(allowed);
  if (selection_.MovingAllowed == allowed) return;
  selection_.MovingAllowed = allowed;
  // Each button names the mode it switches to, so the one for locking shows while moving is
  // allowed.
  LockSBtn->setVisible(allowed);
  UnLockSBtn->setVisible(!allowed);
  UpdateModeStatus(!allowed);
}

void TAdjustViewForm::SetGroupMove(bool group) {
  PopupEntry("MoveGroup")->setChecked(group);
  PopupEntry("MoveSingle")->setChecked(!group);
  if (selection_.GroupMove == group) return;
  // Only a real change of mode drops the selection; choosing the mode already in force returned
  // above and kept it.
  ClearPageSelection();
  selection_.GroupMove = group;
  MoveSingleSBtn->setVisible(group);
  MoveGroupSBtn->setVisible(!group);
  UpdateModeStatus();
  BackPanel->update();
}

void TAdjustViewForm::UpdateModeStatus(bool locking) {
  // Example: locking in single mode gives "單筆 / 鎖位", while locking in group mode gives "群組 / 鎖住";
  // with moving allowed, the value of locking makes no difference.
  const std::string group = selection_.GroupMove ? "群組"_b5 : "單筆"_b5;
  const std::string move =
      selection_.MovingAllowed ? "移動"_b5 : (locking && !selection_.GroupMove ? "鎖位"_b5 : "鎖住"_b5);
  StatusPanels[1]->setText(QtFromBig5(LocalizeWording(group + " / " + move)));
}

void TAdjustViewForm::ClearPageSelection() {
  ClearSelection(page_, selection_);
  SetDeleteEnabled(false);
  for (const char* name : {"AlignUp", "AlignBottom", "AlignLeft", "AlignRight"})
    PopupEntry(name)->setVisible(false);
}

// Button and popup entry change together because Ctrl+D asks the popup entry whether it may
// delete.
void TAdjustViewForm::SetDeleteEnabled(bool enabled) {
  DelSBtn->setEnabled(enabled);
  PopupEntry("DelComponent")->setEnabled(enabled);
}

void TAdjustViewForm::SelectionChanged() {
  // It takes a visible, selected text to enable deletion; an invisible one left in the list does
  // not count. An open picture dialog keeps deletion off whatever is selected.
  const bool any = std::any_of(page_.Texts.begin(), page_.Texts.end(),
                               [](const PageText& text) { return text.Visible && text.Selected; });
  SetDeleteEnabled(any && !PictureDialogShowing());
}

void TAdjustViewForm::PressedOn(Pressed pressed) {
  // While the picture dialog is up, the entries that would open another one or add a picture stay
  // disabled; editing a text depends only on what was pressed.
  const bool dialog = PictureDialogShowing();
  EditSBtn->setEnabled(pressed == Pressed::Text);
  PopupEntry("EditText")->setEnabled(pressed == Pressed::Text);
  PopupEntry("AdjustImage")->setEnabled(pressed == Pressed::Picture && !dialog);
  for (const char* name : {"AddGraphic1", "AddGraphic2"})
    PopupEntry(name)->setEnabled(pressed != Pressed::Picture && !dialog);
}

// A dialog that was closed stays in pictureDialog_ until the next reset, so the pointer alone does
// not tell whether it is on screen.
bool TAdjustViewForm::PictureDialogShowing() const { return pictureDialog_ && pictureDialog_->isVisible(); }

// Runs at each clipboard change and after copying. Ctrl+V relies on this entry too, so a clipboard
// without the program's block or text turns both ways of pasting off.
void TAdjustViewForm::UpdatePasteEntry() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  PopupEntry("PasteComponent")
      ->setEnabled(data != nullptr &&
                   (data->hasFormat(QString::fromLatin1(kClipboardMimeType)) || data->hasText()));
}

int TAdjustViewForm::LineHeightOf(const FontSpec& font) const {
  // An empty font name stands for the page's font, and the size is compared rounded: 11.4 matches
  // a page size of 11. Such texts get the default line height without measuring.
  if ((font.Name.empty() || font.Name == page_.FontName) && std::lround(font.Size) == page_.FontSize)
    return MMToPixels(kDefaultLineHeightMM);
  const QFontMetricsF metrics(ReportQFont(font, 1, BackPanel->logicalDpiY()), BackPanel);
  const int height = static_cast<int>(std::lround(metrics.boundingRect(QStringLiteral("W")).height()));
  // Adds a twelfth as spacing, rounded on its own: a height of 24 becomes 26, and 18 becomes 20
  // because 1.5 rounds up to 2.
  return height + static_cast<int>(std::lround(height / 12.0));
}

void TAdjustViewForm::AddText() {
  TAdjustEditTextForm dialog(this, QtFromBig5(LocalizeWording("增加字串資料"_b5)));
  TextDialogValues values;
  values.Font.Name = page_.FontName;
  // A page without a positive font size would give the dialog an unusable start value, so 11 is
  // taken.
  values.Font.Size = page_.FontSize > 0 ? page_.FontSize : 11;
  dialog.LoadDialogValues(values);
  if (dialog.exec() != QDialog::Accepted) return;
  AddPageText(page_, pressPoint_.x(), pressPoint_.y(), dialog.Values, LineHeightOf(dialog.Values.Font),
              newTextCounter_);
  PageEdited = true;
  BackPanel->update();
}

void TAdjustViewForm::EditText() {
  TextDialogValues values;
  if (EditedTextOf(page_, clickedText_, values) < 0) return;
  // The selection is dropped before the dialog opens, so it is gone even when the edit is
  // cancelled.
  ClearPageSelection();
  TAdjustEditTextForm dialog(this, QtFromBig5(LocalizeWording("修改字串資料"_b5)));
  dialog.LoadDialogValues(values);
  if (dialog.exec() != QDialog::Accepted) return;
  ChangePageText(page_, clickedText_, dialog.Values, LineHeightOf(dialog.Values.Font));
  PageEdited = true;
  BackPanel->update();
}

void TAdjustViewForm::CopySelection() {
  const std::string block = CopySelectionBlock(page_);
  // Nothing to copy leaves the clipboard with its former content.
  if (block.empty()) return;
  auto* data = new QMimeData;
  // The block goes in with its explicit length, so zero bytes inside it do not cut it short. The
  // plain text beside it serves other programs.
  data->setData(QString::fromLatin1(kClipboardMimeType),
                QByteArray(block.data(), static_cast<qsizetype>(block.size())));
  data->setText(QtFromBig5(CopySelectionText(page_)));
  // The clipboard takes ownership of data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
  UpdatePasteEntry();
}

void TAdjustViewForm::Paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) return;
  ClearPageSelection();
  // The program's own block first: it keeps fonts, underline rows and
  // pictures that the plain text beside it loses.
  if (data->hasFormat(QString::fromLatin1(kClipboardMimeType))) {
    const QByteArray bytes = data->data(QString::fromLatin1(kClipboardMimeType));
    // A block that PasteBlock turns down leaves PageEdited alone, and the plain text is not tried
    // in its place.
    if (PasteBlock(page_, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), 15,
                   newTextCounter_)) {
      PageEdited = true;
    }
  } else if (data->hasText()) {
    // Clipboard text is Unicode while page texts are Big5, hence the conversion. It carries no
    // font, so the default line height applies.
    PastePlainText(page_, Utf8ToBig5(data->text().toStdString()), pressPoint_.x(), pressPoint_.y(),
                   MMToPixels(kDefaultLineHeightMM), newTextCounter_);
    PageEdited = true;
  }
  BackPanel->update();
}

void TAdjustViewForm::OpenPictureDialog(int slot) {
  // An earlier dialog goes first, even when the slot then proves unusable. A slot of -1, one past
  // the end or a deleted picture opens nothing.
  pictureDialog_.reset();
  if (slot < 0 || slot >= static_cast<int>(page_.Pictures.size()) || !page_.Pictures[slot].Visible) return;
  pictureDialog_ = std::make_unique<TAdjustImageFrm>(*this, slot);
  pictureDialog_->show();
  // Set here as well as in PressedOn and SelectionChanged, because those run only at the next
  // press or selection.
  for (const char* name : {"AddGraphic1", "AddGraphic2", "AdjustImage"}) PopupEntry(name)->setEnabled(false);
  SetDeleteEnabled(false);
}

void TAdjustViewForm::PictureChanged() {
  PageEdited = true;
  BackPanel->update();
}

void TAdjustViewForm::AddPictureFromFile(bool transparent) {
  // The open picture dialog is closed before a file is asked for, so cancelling the choice does
  // not bring it back.
  pictureDialog_.reset();
  OpenDialogRequest request;
  request.Title = "新增圖檔"_b5;
  request.Filter = PreviewPictureFilter();
  request.InitialFolder = Global.UserImagePath;
  request.FileMustExist = true;
  const std::string file = ShowOpenDialog(request).Path;
  if (file.empty()) return;
  QImage picture;
  // Both stay 0 when the file does not load; the picture is still added under its file name.
  int width = 0, height = 0;
  if (LoadImageFile(picture, file, false) && !picture.isNull()) {
    // The size on the page follows from the picture's own resolution, so equal pixel counts at
    // different DPI give different sizes.
    const int dpi = GetBitmapDPI(picture);
    width = PictureLengthOnPage(picture.width(), dpi);
    height = PictureLengthOnPage(picture.height(), dpi);
  }
  // The vertical position comes before the horizontal one in this list; swapping them would
  // compile and misplace the picture.
  page_.Pictures.push_back({file, transparent, pressPoint_.y(), pressPoint_.x(), width, height});
  PageEdited = true;
  BackPanel->update();
}

}  // namespace vyr
