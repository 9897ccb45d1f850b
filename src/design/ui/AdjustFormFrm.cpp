/*
 * Lets the user arrange the labels of a stored form on a picture of its page and writes the result
 * back. LoadLayout reads the rows into page_ and labels_, and BuildLabels makes a widget for each
 * record. Mouse and menu actions change the records, after which SyncLabels brings position, width
 * and colour to the widgets. SaveSBtnClick writes page_ and labels_ to the tables, and the preview
 * composes from the stored form. The table pointers and the caller's names have to be set before
 * LoadLayout runs.
 */
#include "design/ui/AdjustFormFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/MessageBox.h"
#include "common/files/PictureFiles.h"
#include "common/forms/ui/FontColourDialog.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/printing/PrintUnits.h"
#include "common/printing/render/PictureImages.h"
#include "common/search/SearchResults.h"
#include "common/text/NumberTexts.h"
#include "common/text/RoundingModes.h"
#include "common/text/Wording.h"
#include "design/ui/AdjCellWidthFrm.h"
#include "design/ui/AdjusterPageView.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/render/QtComposerGraphics.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "print/printing/PrintingHooks.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kAdjustFormHelpPage = 1143;
const QColor kEntryLabelColour(255, 245, 236);
const QColor kFieldLabelColour(210, 255, 237);
// The adjuster that holds the open preview; at most one.
TAdjustFormFrm* adjusterWithPreview = nullptr;

QLineEdit* OffsetEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaximumWidth(70);
  return edit;
}

}  // namespace

TAdjustFormFrm::TAdjustFormFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TAdjustFormFrm");
  setWindowTitle(Caption("調整表單"));
  resize(1000, 760);
  // The page wants all the room there is until a preview stands beside it.
  setWindowState(windowState() | Qt::WindowMaximized);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  HOffsetDBEdit = OffsetEdit(this, "HOffsetDBEdit");
  VOffsetDBEdit = OffsetEdit(this, "VOffsetDBEdit");
  BHOffsetDBEdit = OffsetEdit(this, "BHOffsetDBEdit");
  BVOffsetDBEdit = OffsetEdit(this, "BVOffsetDBEdit");
  bar->addWidget(new QLabel(Caption("調整(水平"), this));
  bar->addWidget(HOffsetDBEdit);
  bar->addWidget(new QLabel(Caption("垂直"), this));
  bar->addWidget(VOffsetDBEdit);
  bar->addWidget(new QLabel(") mm", this));
  bar->addWidget(new QLabel(Caption("底圖位置(水平"), this));
  bar->addWidget(BHOffsetDBEdit);
  bar->addWidget(new QLabel(Caption("垂直"), this));
  bar->addWidget(BVOffsetDBEdit);
  bar->addWidget(new QLabel(") mm", this));
  bar->addStretch();
  PreviewSBtn = CaptionButton(this, "PreviewSBtn", "預覽(&V)", false);
  PrintSBtn = CaptionButton(this, "PrintSBtn", "列印(&P)", false);
  SaveSBtn = CaptionButton(this, "SaveSBtn", "存檔(&S)", false);
  ExitSBtn = CaptionButton(this, "ExitSBtn", "離開(&X)", false);
  bar->addWidget(PreviewSBtn);
  bar->addWidget(PrintSBtn);
  bar->addWidget(SaveSBtn);
  bar->addWidget(ExitSBtn);
  layout->addLayout(bar);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setAlignment(Qt::AlignCenter);
  PagePanel = new AdjusterPageView(ScrollBox);
  PagePanel->setObjectName("PagePanel");
  // The page and the labels on it report their mouse events to eventFilter; a press on the bare
  // page ends the selection.
  PagePanel->installEventFilter(this);
  ScrollBox->setWidget(PagePanel);
  layout->addWidget(ScrollBox, 1);
  for (QLineEdit* edit : {HOffsetDBEdit, VOffsetDBEdit, BHOffsetDBEdit, BVOffsetDBEdit})
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { OffsetEditExit(edit); });
  connect(PreviewSBtn, &QPushButton::clicked, this, [this] { PreviewSBtnClick(); });
  connect(PrintSBtn, &QPushButton::clicked, this, [this] { PrintSBtnClick(); });
  connect(SaveSBtn, &QPushButton::clicked, this, [this] { SaveSBtnClick(); });
  connect(ExitSBtn, &QPushButton::clicked, this, [this] { ExitSBtnClick(); });

  EntryPMenu = new QMenu(this);
  EntryPMenu->setObjectName("EntryPMenu");
  FontMItem = EntryPMenu->addAction(Caption("修改字型"), this, [this] { UpdateFontMItemClick(); });
  // Kept as a member because PressLabel enables it according to the pressed label.
  PrintWidthMItem =
      EntryPMenu->addAction(Caption("修改列印寬度"), this, [this] { UpdatePrintWidthMItemClick(); });
  EntryPMenu->addSeparator();
  EntryPMenu->addAction(Caption("不列印"), this, [this] { HideCurrentLabel("*"); });
  EntryPMenu->addAction(Caption("刪除"), this, [this] { HideCurrentLabel("Del"); });
  EntryPMenu->addSeparator();
  EntryPMenu->addAction(Caption("等寬"), this, [this] { SameWidth(); });
  EntryPMenu->addAction(Caption("向上對齊"), this, [this] { AlignSelected(LayoutAlign::Up); });
  EntryPMenu->addAction(Caption("向下對齊"), this, [this] { AlignSelected(LayoutAlign::Down); });
  EntryPMenu->addAction(Caption("向左對齊"), this, [this] { AlignSelected(LayoutAlign::Left); });
  EntryPMenu->addAction(Caption("向右對齊"), this, [this] { AlignSelected(LayoutAlign::Right); });
  // The page keeps its white paper and the labels their own colours.
  PrepareForm(this, false);
}

TAdjustFormFrm::~TAdjustFormFrm() { FreePreview(); }

// Forgets the preview before deleting it, so a PreviewClosed call that comes while the view goes
// down finds no adjuster and does nothing. Both the destructor and closeEvent call this; a second
// call finds nothing left to release.
void TAdjustFormFrm::FreePreview() {
  if (adjusterWithPreview == this) adjusterWithPreview = nullptr;
  previewOpen_ = false;
  // A preview still open goes before the composer it reads.
  if (preview_) {
    preview_->LayoutAdjusterMode = false;
    delete preview_.data();
  }
}

// Loads in the order of dependence: the page row, the picture, the page size drawn from both, and
// then the labels, whose caption heights are measured in the form's font. Modified is cleared
// last, so a freshly loaded layout closes without a question.
void TAdjustFormFrm::LoadLayout() {
  page_ = ReadLayoutPage(*FormTable);
  QImage& picture = PagePanel->Picture;
  // Emptied first, so a form without a picture file does not show the picture of an earlier load.
  picture = QImage();
  int dpi = 0;
  if (!page_.ImageFile.empty() && LoadImageFile(picture, page_.ImageFile, true))
    dpi = DeclaredBitmapDPI(LocateImageFile(page_.ImageFile, false));
  // The picture's pixels and resolution go in beside the stored size; without a picture file dpi
  // stays 0.
  const LayoutPageSize size = LayoutPageSizeOf(page_.FormWidth, page_.FormHeight, page_.Landscape,
                                               picture.width(), picture.height(), dpi);
  width_ = size.Width;
  height_ = size.Height;
  PagePanel->PictureOffset = QPoint(MMToPixels(page_.BHOffset), MMToPixels(page_.BVOffset));
  PagePanel->resize(MMToPixels(width_), MMToPixels(height_));
  HOffsetDBEdit->setText(QtFromBig5(TwoDecimalText(page_.HOffset)));
  VOffsetDBEdit->setText(QtFromBig5(TwoDecimalText(page_.VOffset)));
  BHOffsetDBEdit->setText(QtFromBig5(TwoDecimalText(page_.BHOffset)));
  BVOffsetDBEdit->setText(QtFromBig5(TwoDecimalText(page_.BVOffset)));
  QFont font(QtFromBig5(page_.FontName));
  font.setPointSize(page_.FontSize);
  const QFontMetrics metrics(font);
  labels_ = LoadLayoutLabels(page_, *EntryTable, *FieldTable, *FieldDefTable,
                             [&metrics](const std::string& caption) {
                               return PixelsToMM(metrics.boundingRect(QtFromBig5(caption)).height());
                             });
  BuildLabels();
  Modified = false;
  // An empty text means the preview is possible; any other text disables the button and becomes
  // its hint.
  const std::string refusal = AdjusterPreviewRefusal(PreviewSource());
  PreviewSBtn->setEnabled(refusal.empty());
  PreviewSBtn->setToolTip(QtFromBig5(refusal));
}

// Gathers what decides whether a preview is possible and which form it shows. LoadLayout,
// PreviewSBtnClick and PreviewClosed all ask through it, so the button and the click follow the
// same rule.
AdjusterPreviewSource TAdjustFormFrm::PreviewSource() const {
  AdjusterPreviewSource source;
  source.DataFileOpen = !Global.OpenDataName.empty();
  source.SubForm = CallerKind == "EditLIB";
  source.LibraryFile = LibraryFile;
  source.MasterFormFile = MasterFormFile;
  source.FormName = FormName;
  source.SubFormName = SubFormName;
  return source;
}

// Makes the widgets anew, one for each record and in the same order: widgets[i] belongs to
// records[i], and LabelWidget, SyncLabels and eventFilter rely on that. Entries come first, so
// field labels, created later, lie above them where they overlap.
void TAdjustFormFrm::BuildLabels() {
  for (QLabel* label : entryLabels_) delete label;
  for (QLabel* label : fieldLabels_) delete label;
  entryLabels_.clear();
  fieldLabels_.clear();
  for (bool field : {false, true}) {
    std::vector<LayoutLabel>& records = field ? labels_.Fields : labels_.Entries;
    std::vector<QLabel*>& widgets = field ? fieldLabels_ : entryLabels_;
    for (LayoutLabel& record : records) {
      auto* label = new QLabel(QtFromBig5(record.Caption), PagePanel);
      label->setFrameShape(QFrame::Box);
      label->setTextFormat(Qt::PlainText);
      label->setCursor(Qt::PointingHandCursor);
      label->setAutoFillBackground(true);
      QPalette palette = label->palette();
      palette.setColor(QPalette::Window, field ? kFieldLabelColour : kEntryLabelColour);
      label->setPalette(palette);
      label->setToolTip(QtFromBig5(" " + record.Hint + " "));
      FitLabel(label, record);
      label->installEventFilter(this);
      // A label marked "*" or "Del" is hidden but still gets its widget, as leaving it out would
      // shift the index of each label after it.
      label->setVisible(record.Adjust != "*" && record.Adjust != "Del");
      widgets.push_back(label);
    }
  }
  SyncLabels();
}

// Brings the widgets in line with the records after a change. Left, top and width come from the
// record, the height stays that of the widget. A selected label has red text, the others their own
// colour. Visibility is not touched, so a label hidden by HideCurrentLabel stays hidden.
void TAdjustFormFrm::SyncLabels() {
  for (bool field : {false, true}) {
    const std::vector<LayoutLabel>& records = field ? labels_.Fields : labels_.Entries;
    const std::vector<QLabel*>& widgets = field ? fieldLabels_ : entryLabels_;
    for (std::size_t i = 0; i < records.size(); ++i) {
      widgets[i]->setGeometry(records[i].Left, records[i].Top, records[i].Width, widgets[i]->height());
      QPalette palette = widgets[i]->palette();
      palette.setColor(QPalette::WindowText,
                       records[i].Selected ? QColor(Qt::red) : LabelColour(records[i].Font));
      widgets[i]->setPalette(palette);
    }
  }
  RedrawBackground();
}

void TAdjustFormFrm::UpdateFontMItemClick() {
  LayoutLabel* record = Current();
  if (record == nullptr) return;
  const bool field = currentIsField_;
  const int index = currentIndex_;
  // Takes the red of the selection away, so the label shows its own colour while the dialog is
  // open. The record pointer stays valid because only flags change and no list is resized.
  ClearSelection();
  currentIsField_ = field;
  currentIndex_ = index;
  QFont font = LabelFont(record->Font);
  QColor colour = LabelColour(record->Font);
  if (PickFontAndColour(this, font, colour, "修改字型")) ApplyLabelFont(font, colour);
}

// Stores the picked font and colour in the current record and refits its widget. The label must be
// current; without one nothing happens.
void TAdjustFormFrm::ApplyLabelFont(const QFont& font, const QColor& colour) {
  LayoutLabel* record = Current();
  if (record == nullptr) return;
  LayoutFont& own = record->Font;
  const std::string name = Big5FromQt(font.family());
  // The form's own name and size stay unnamed, so a later change of the
  // form's font reaches the label.
  own.Name = name == page_.FontName ? std::string() : name;
  own.Size = font.pointSize() == page_.FontSize ? 0 : font.pointSize();
  // The style is a sum of flags: bold 1, italic 2, underline 4, strikeout 8. Bold and underlined
  // together store 5.
  own.Style = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
              (font.strikeOut() ? 8 : 0);
  own.Color = ColorNumberOf(colour);
  FitLabel(LabelWidget(currentIsField_, currentIndex_), *record);
  Modified = true;
  SyncLabels();
}

QLabel* TAdjustFormFrm::LabelWidget(bool field, int index) const {
  const std::vector<QLabel*>& widgets = field ? fieldLabels_ : entryLabels_;
  return index >= 0 && index < static_cast<int>(widgets.size()) ? widgets[index] : nullptr;
}

// The current label is the last one pressed and the target of the menu's single-label actions; it
// need not be selected. Null when no index fits the list. The pointer goes into labels_, so it
// must not be kept across a LoadLayout.
LayoutLabel* TAdjustFormFrm::Current() {
  std::vector<LayoutLabel>& records = currentIsField_ ? labels_.Fields : labels_.Entries;
  return currentIndex_ >= 0 && currentIndex_ < static_cast<int>(records.size()) ? &records[currentIndex_]
                                                                                : nullptr;
}

// Also drops the anchor, since it counts only while selected. The current label stays, so a menu
// action can still find it.
void TAdjustFormFrm::ClearSelection() {
  for (auto* list : {&labels_.Entries, &labels_.Fields})
    for (LayoutLabel& label : *list) label.Selected = false;
  anchorIndex_ = -1;
  SyncLabels();
}

// Applies a press to the selection and makes the label current. A plain press on an unselected
// label selects it alone and makes it the anchor. A plain press on a selected label leaves the
// group as it is, so the group can be dragged. A toggling press flips this label only and leaves
// the anchor where it was: press A, then toggle B, and both are selected with A as the anchor.
void TAdjustFormFrm::PressLabel(bool field, int index, bool toggle) {
  LayoutLabel& record = field ? labels_.Fields[index] : labels_.Entries[index];
  if (toggle) {
    record.Selected = !record.Selected;
  } else if (!record.Selected) {
    ClearSelection();
    record.Selected = true;
    // Set after ClearSelection, which resets the anchor index to -1.
    anchorIsField_ = field;
    anchorIndex_ = index;
  }
  currentIsField_ = field;
  currentIndex_ = index;
  // The print width can be changed only for entries of type E, C or K; UpdatePrintWidthMItemClick
  // relies on this state instead of testing the type again.
  PrintWidthMItem->setEnabled(!field && (record.Type == "E" || record.Type == "C" || record.Type == "K"));
  SyncLabels();
}

void TAdjustFormFrm::DragLabel(bool field, int index, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  DragLayoutLabel(labels_, field, index, dx, dy, IsFreeBodyMode(page_.BodyPrintMode));
  Modified = true;
  SyncLabels();
}

// Records the code and hides the widget. The record stays in its list, which keeps the indexes
// matched and lets SaveLayoutLabels receive the code with the next save.
void TAdjustFormFrm::HideCurrentLabel(const std::string& code) {
  LayoutLabel* record = Current();
  if (record == nullptr) return;
  record->Adjust = code;
  LabelWidget(currentIsField_, currentIndex_)->hide();
  Modified = true;
}

const LayoutLabel* TAdjustFormFrm::FindAnchorLabel() const {
  // The anchor while still selected, else the first selected entry, else the
  // first selected field.
  if (anchorIndex_ >= 0) {
    // An anchor that was toggled off keeps its index, so its Selected flag decides whether it
    // still counts.
    const LayoutLabel& anchor = anchorIsField_ ? labels_.Fields[anchorIndex_] : labels_.Entries[anchorIndex_];
    if (anchor.Selected) return &anchor;
  }
  for (const auto* list : {&labels_.Entries, &labels_.Fields})
    for (const LayoutLabel& label : *list)
      if (label.Selected) return &label;
  return nullptr;
}

// Aligns the selected labels to the anchor found by FindAnchorLabel; with nothing selected it does
// nothing and leaves Modified as it is.
void TAdjustFormFrm::AlignSelected(LayoutAlign side) {
  const LayoutLabel* reference = FindAnchorLabel();
  if (reference == nullptr) return;
  // Heights are taken from the widgets. The record is found by its address, so this answers only
  // for the elements of labels_ themselves; a copy of one would get 0.
  auto heightOf = [this](const LayoutLabel& label) {
    for (bool field : {false, true}) {
      const std::vector<LayoutLabel>& records = field ? labels_.Fields : labels_.Entries;
      const std::vector<QLabel*>& widgets = field ? fieldLabels_ : entryLabels_;
      for (std::size_t i = 0; i < records.size(); ++i)
        if (&records[i] == &label) return widgets[i]->height();
    }
    return 0;
  };
  AlignLayoutLabels(labels_, *reference, side, IsFreeBodyMode(page_.BodyPrintMode), heightOf);
  Modified = true;
  SyncLabels();
}

// Gives the selected entries the width of the anchor. A field may serve as the anchor, but no
// field is changed. Width is in pixels and PrintWidth in millimetres, so both are set together,
// and WidthChanged marks the entry as altered.
void TAdjustFormFrm::SameWidth() {
  const LayoutLabel* reference = FindAnchorLabel();
  if (reference == nullptr) return;
  const int width = reference->Width;
  for (LayoutLabel& label : labels_.Entries)
    if (label.Selected) {
      label.Width = width;
      label.PrintWidth = PixelsToMM(width);
      label.WidthChanged = true;
    }
  Modified = true;
  SyncLabels();
}

void TAdjustFormFrm::UpdatePrintWidthMItemClick() {
  LayoutLabel* record = Current();
  if (record == nullptr || currentIsField_ || !PrintWidthMItem->isEnabled()) return;
  QLabel* label = LabelWidget(false, currentIndex_);
  // The dialog resizes the widget directly while the record keeps the old width. Cancel restores
  // the widget by itself, so only an accepted dialog needs AcceptPrintWidth.
  TAdjCellWidthFrm dialog(label, PagePanel->x(), ScrollBox->verticalScrollBar()->value(), this);
  if (dialog.exec() == QDialog::Accepted) AcceptPrintWidth();
}

// Takes the width over from the widget, which the dialog has already resized, and derives the
// millimetres from those pixels so that both values of the record agree.
void TAdjustFormFrm::AcceptPrintWidth() {
  LayoutLabel* record = Current();
  if (record == nullptr || currentIsField_) return;
  record->Width = LabelWidget(false, currentIndex_)->width();
  record->PrintWidth = PixelsToMM(record->Width);
  record->WidthChanged = true;
  Modified = true;
  SyncLabels();
}

// The label positions already contain the old offset, so they move by the difference alone: from 2
// mm to 5 mm shifts them by the pixels of 3 mm.
void TAdjustFormFrm::SetLabelOffsets(double hOffset, double vOffset) {
  const int dx = MMToPixels(hOffset - page_.HOffset), dy = MMToPixels(vOffset - page_.VOffset);
  // The edits also report when they merely lose the focus; equal values must not mark the layout
  // as modified.
  if (hOffset == page_.HOffset && vOffset == page_.VOffset) return;
  ShiftAllLayoutLabels(labels_, dx, dy);
  page_.HOffset = hOffset;
  page_.VOffset = vOffset;
  Modified = true;
  SyncLabels();
}

// Moves only the background picture; the labels keep their places.
void TAdjustFormFrm::SetPictureOffsets(double bhOffset, double bvOffset) {
  if (bhOffset == page_.BHOffset && bvOffset == page_.BVOffset) return;
  page_.BHOffset = bhOffset;
  page_.BVOffset = bvOffset;
  PagePanel->PictureOffset = QPoint(MMToPixels(bhOffset), MMToPixels(bvOffset));
  PagePanel->update();
  Modified = true;
}

// Reads both edits of the pair the edit belongs to, whichever of them was left. A text that is no
// number counts as the value already in page_, so it changes nothing.
void TAdjustFormFrm::OffsetEditExit(QLineEdit* edit) {
  auto value = [](QLineEdit* from, double kept) {
    return TextToFloatOrDefault(Big5FromQt(from->text()), kept);
  };
  if (edit == HOffsetDBEdit || edit == VOffsetDBEdit)
    SetLabelOffsets(value(HOffsetDBEdit, page_.HOffset), value(VOffsetDBEdit, page_.VOffset));
  else
    SetPictureOffsets(value(BHOffsetDBEdit, page_.BHOffset), value(BVOffsetDBEdit, page_.BVOffset));
}

// Stores the form row first, then the labels. Sizes the row has as 0 are filled from the page on
// screen, while sizes already stored are left alone.
void TAdjustFormFrm::SaveSBtnClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DataSet& form = *FormTable;
  try {
    if (form.State() != DataSetState::Edit) form.Edit();
    if (form.FieldByName("FormWidth").AsFloat() == 0) form.FieldByName("FormWidth").SetAsFloat(width_);
    if (form.FieldByName("FormHeight").AsFloat() == 0) form.FieldByName("FormHeight").SetAsFloat(height_);
    // A missing body height is worked out from the topmost field label: on a page 297 mm high with
    // that label at 100 mm, 297 - 100 - 15 gives 182.
    if (form.FieldByName("BodyHeight").AsFloat() == 0 && !labels_.Fields.empty()) {
      int top = labels_.Fields.front().Top;
      for (const LayoutLabel& label : labels_.Fields) top = std::min(top, label.Top);
      form.FieldByName("BodyHeight").SetAsFloat(height_ - PixelsToMM(top) - 15);
    }
    form.FieldByName("HOffset").SetAsFloat(page_.HOffset);
    form.FieldByName("VOffset").SetAsFloat(page_.VOffset);
    form.FieldByName("BHOffset").SetAsFloat(page_.BHOffset);
    form.FieldByName("BVOffset").SetAsFloat(page_.BVOffset);
    form.Post();
  } catch (const DbError& error) {
    // Post may have failed with the row still in edit state; Cancel then drops the pending values.
    // An error with code 0 is passed over without a message.
    if (form.State() == DataSetState::Edit) form.Cancel();
    if (error.Code() != 0) ShowMessageBox(error.what(), mtError, mbOK);
  }
  SaveLayoutLabels(*EntryTable, *FieldTable, labels_.Entries, labels_.Fields, page_.HOffset, page_.VOffset,
                   IsFreeBodyMode(page_.BodyPrintMode), labels_.BodyEntryNo);
  // A master form is written by its editor; a library at once.
  if (CallerKind == "EditLIB") SaveDBLFile(Global.WorkLibraryPath, LibraryFile);
  Modified = false;
  Saved = true;
  QApplication::restoreOverrideCursor();
}

void TAdjustFormFrm::PreviewSBtnClick() {
  if (previewOpen_ || !AdjusterPreviewRefusal(PreviewSource()).empty()) return;
  // The composer is pointed at the stored form and not at labels_, so changes must be saved before
  // they can show. Any answer but yes ends the preview here.
  if (Modified) {
    if (ShowMessageBox(
            "表單格式已被更改，"_b5 + "\r\n" + "需存檔才可以預覽。"_b5 + "\r\n\r\n" + "要存檔再預覽嗎 ?"_b5,
            mtInformation, mbYes | mbNo) != mrYes)
      return;
    SaveSBtnClick();
  }
  // The old composer was built on the measurer and graphics that are replaced next, so it has to
  // go before them.
  composer_.reset();
  measurer_ = std::make_unique<QtTextMeasurer>();
  graphics_ = std::make_unique<QtComposerGraphics>();
  composer_ = std::make_unique<FormPageComposer>(*measurer_, *graphics_);
  composer_->SourceFormFolder = Global.WorkMainPath;
  composer_->SourceFormTable = "CB20";
  composer_->FormRefList = {AdjusterPreviewFormRef(PreviewSource())};
  // The adjuster steps aside to the left for the preview.
  if (const QScreen* screen = this->screen()) {
    const WindowPlace place = AdjusterPlaceBesidePreview(PagePanel->width(), screen->geometry().width(),
                                                         screen->geometry().height());
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setGeometry(place.Left, place.Top, place.Width, place.Height);
  }
  composer_->CurrentDataFilePath = Global.OpenDataFolder + Global.OpenDataName;
  composer_->ComposeOnShow = true;
  composer_->PreviewJob = true;
  // Composing never marks the open data file as changed.
  const bool dataChanged = Global.WorkFileSlots[0].Modified;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool composed = false;
  try {
    // A failure that throws counts as not composed, so the cursor and the data file's Modified
    // flag are put back on either path, and no view is opened.
    composed = composer_->ComposePages();
  } catch (const std::exception&) {
    composed = false;
  }
  QApplication::restoreOverrideCursor();
  Global.WorkFileSlots[0].Modified = dataChanged;
  if (composed) AdoptPreview(new TAdjustViewForm(*composer_, this));
}

// Takes charge of an opened preview. The view deletes itself when closed; FreePreview deletes one
// that is still open. The button stays disabled meanwhile, which together with previewOpen_ keeps
// this adjuster to one preview at a time.
void TAdjustFormFrm::AdoptPreview(TAdjustViewForm* view) {
  view->LayoutAdjusterMode = true;
  view->setAttribute(Qt::WA_DeleteOnClose);
  adjusterWithPreview = this;
  preview_ = view;
  previewOpen_ = true;
  PreviewSBtn->setEnabled(false);
  view->show();
}

// Reached through the printing hook. It acts only when this adjuster's preview is marked open, and
// then asks again whether a preview is possible, as the answer may have changed since the button
// was disabled.
void TAdjustFormFrm::PreviewClosed() {
  if (adjusterWithPreview != this || !previewOpen_) return;
  previewOpen_ = false;
  adjusterWithPreview = nullptr;
  PreviewSBtn->setEnabled(AdjusterPreviewRefusal(PreviewSource()).empty());
}

void TAdjustFormFrm::ExitSBtnClick() { close(); }

void TAdjustFormFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(kAdjustFormHelpPage);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Escape goes through close() and so meets the same question about unsaved changes as the exit
// button.
void TAdjustFormFrm::reject() { close(); }

// Asks about unsaved changes, where Cancel keeps the window open. After that a form row still in
// edit state is cancelled and the preview released.
void TAdjustFormFrm::closeEvent(QCloseEvent* event) {
  if (Modified) {
    const int answer = ShowMessageBox(" 儲存變更資料後並離開，請按 [是]"_b5 + "\r\n" +
                                          " 不儲存變更資料並離開，請按 [否]"_b5 + "\r\n" +
                                          " 返回調整表格繼續作業，請按 [取消]"_b5,
                                      mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel) {
      event->ignore();
      return;
    }
    if (answer == mrYes) SaveSBtnClick();
  }
  if (FormTable && FormTable->State() == DataSetState::Edit) FormTable->Cancel();
  FreePreview();
  event->accept();
  // Ends exec(). done() is called directly because reject() would lead back to close(). The result
  // is Rejected even after a save, so callers look at Saved.
  QDialog::done(QDialog::Rejected);
}

// Handles the mouse for the page and its labels. A label is looked up among the fields, then the
// entries, and its position there is the index of its record. Answering true ends the event at the
// label; a press passed on could reach the page, whose press clears the selection.
bool TAdjustFormFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PagePanel && event->type() == QEvent::MouseButtonPress) {
    ClearSelection();
    return false;
  }
  auto* label = qobject_cast<QLabel*>(watched);
  if (label == nullptr || label->parent() != PagePanel) return QDialog::eventFilter(watched, event);
  auto found = std::find(fieldLabels_.begin(), fieldLabels_.end(), label);
  const bool field = found != fieldLabels_.end();
  if (!field) found = std::find(entryLabels_.begin(), entryLabels_.end(), label);
  const int index = static_cast<int>(found - (field ? fieldLabels_.begin() : entryLabels_.begin()));
  if (!field && found == entryLabels_.end()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A modifier key or another button makes the press a toggle. A plain right press selects
      // like a left one, so the menu that follows has a current label.
      const bool plain = mouse->modifiers() == Qt::NoModifier &&
                         (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton);
      PressLabel(field, index, !plain);
      pressPoint_ = mouse->position().toPoint();
      return true;
    }
    case QEvent::MouseButtonDblClick:
      currentIsField_ = field;
      currentIndex_ = index;
      UpdateFontMItemClick();
      return true;
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->buttons() != Qt::LeftButton) return true;
      // Both points are in the label's own coordinates, so pressPoint_ stays fixed: a pointer 3
      // pixels right gives a step of 3, and once the label has followed, the difference is 0
      // again.
      const QPoint step = mouse->position().toPoint() - pressPoint_;
      DragLabel(field, index, step.x(), step.y());
      return true;
    }
    case QEvent::ContextMenu:
      EntryPMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    default: return false;
  }
}

// Runs the adjuster on the current row of a master form. A table that is at both its start and its
// end is empty, and the answer is then false without a window. The adjuster keeps pointers to the
// tables, which is sound because exec() returns before they can go. True means something was
// saved, even if later changes were dropped.
bool AdjustFormLayout(QWidget* owner, DataSet& forms, DataSet& fieldDefs, DataSet& entries, DataSet& fields) {
  if (forms.Eof() && forms.Bof()) return false;
  TAdjustFormFrm form(owner);
  form.FormTable = &forms;
  form.FieldDefTable = &fieldDefs;
  form.EntryTable = &entries;
  form.FieldTable = &fields;
  form.FormName = forms.FieldByName("FormName").AsString();
  form.LoadLayout();
  form.exec();
  return form.Saved;
}

bool AdjustSubFormLayout(QWidget* owner, DataSet& subForms, DataSet& fieldDefs, DataSet& entries,
                         DataSet& fields, DataSet& masterForms, const std::string& libraryFile) {
  if (subForms.Eof() && subForms.Bof()) return false;
  TAdjustFormFrm form(owner);
  // Set before LoadLayout, which already asks PreviewSource whether this is a sub-form;
  // SaveSBtnClick later writes the library file on the strength of it.
  form.CallerKind = "EditLIB";
  form.FormTable = &subForms;
  form.FieldDefTable = &fieldDefs;
  form.EntryTable = &entries;
  form.FieldTable = &fields;
  form.MasterFormTable = &masterForms;
  form.SubFormName = subForms.FieldByName("FormName").AsString();
  // The master form's form of the sub-form's number names what the preview composes.
  form.FormName.clear();
  // Moves the master table to the form with the sub-form's number. Without such a form FormName
  // stays empty.
  if (masterForms.Locate("FormNo", {subForms.FieldByName("FormNo").Value()}))
    form.FormName = masterForms.FieldByName("FormName").AsString();
  form.LibraryFile = libraryFile;
  form.MasterFormFile = Global.MasterFormFile;
  form.LoadLayout();
  form.exec();
  return form.Saved;
}

// The hook captures nothing and finds its adjuster through adjusterWithPreview, so closing a
// preview while no adjuster holds one has no effect here.
void InstallLayoutAdjusterHooks() {
  InstallHook(&PrintingHooks::PreviewClosed, [] {
    if (adjusterWithPreview) adjusterWithPreview->PreviewClosed();
  });
}

}  // namespace vyr
