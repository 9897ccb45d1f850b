// TAdjustFormFrm, the layout adjuster: one form of the loaded master form as
// a page, its picture under movable labels of its entries and fields; the
// labels are dragged, aligned, hidden or deleted, the offsets changed, and
// the places saved back into the form's rows. Its preview opens beside it
// and tells it when it closes.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "design/AdjusterPreview.h"
#include "design/LayoutLabels.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QScrollArea;

namespace vyr {

class DataSet;
class FormPageComposer;
class QtComposerGraphics;
class QtTextMeasurer;
class AdjusterPageView;
class TAdjustViewForm;

class TAdjustFormFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TAdjustFormFrm(QWidget* owner = nullptr);
  ~TAdjustFormFrm() override;

  // Set by the caller before LoadLayout: the form row (CB20 on the form), the
  // field dictionary (CB22) and the form's entry and field rows (CB23, CB24
  // limited to the form).
  std::string CallerKind = "EditTBL";
  DataSet* FormTable = nullptr;
  DataSet* FieldDefTable = nullptr;
  DataSet* EntryTable = nullptr;
  DataSet* FieldTable = nullptr;
  std::string FormName;
  // For a sub-form of a library (CallerKind "EditLIB"): its name, the master
  // form's form table the preview composes from, and the library and master-
  // form files (folder and name). Saving writes the library at once.
  std::string SubFormName;
  DataSet* MasterFormTable = nullptr;
  std::string LibraryFile, MasterFormFile;

  void LoadLayout();
  // What the preview needs to know of the form.
  AdjusterPreviewSource PreviewSource() const;
  bool Modified = false;
  // Set by every save: the caller's tables hold new places.
  bool Saved = false;
  const LayoutPage& Page() const { return page_; }
  LayoutLabels& Labels() { return labels_; }
  // The label widget of an entry or a field, for tests and the menu.
  QLabel* LabelWidget(bool field, int index) const;
  // The page size in mm, after the picture and the A4 default.
  double PageWidthMM() const { return width_; }
  double PageHeightMM() const { return height_; }
  // The column divider's x on the page in pixels; -1 when the body mode has
  // none.
  int ColumnDividerX() const;

  // A press on a label: the plain one makes it the only selected label
  // unless it is selected already; with toggle it joins or leaves.
  void PressLabel(bool field, int index, bool toggle);
  // Moves the pressed label by pixels, the others following it.
  void DragLabel(bool field, int index, int dx, int dy);
  // "不列印" ("*") and "刪除" ("Del") of the pressed label.
  void HideCurrentLabel(const std::string& code);
  void AlignSelected(LayoutAlign side);
  // "修改列印寬度" of the pressed entry label ("E", "C" or "K"): the width
  // dialog, and on OK the label's new width becomes its print width.
  void UpdatePrintWidthMItemClick();
  void AcceptPrintWidth();
  // "修改字型" and a double click: the font dialog for the pressed label.
  void UpdateFontMItemClick();
  // The chosen font and colour on the pressed label and its record.
  void ApplyLabelFont(const QFont& font, const QColor& colour);
  void SameWidth();
  // The offsets (mm) as typed into their edits; labels or picture follow.
  void SetLabelOffsets(double hOffset, double vOffset);
  void SetPictureOffsets(double bhOffset, double bvOffset);
  void SaveSBtnClick();
  // The printer dialog, then the page as laid out: picture and every
  // label's caption in its font.
  void PrintSBtnClick();
  void PaintLayoutPage(QPainter& painter);
  void PreviewSBtnClick();
  // Shows a preview of the composed form beside the adjuster, which holds it
  // until it closes: Preview stays off meanwhile.
  void AdoptPreview(TAdjustViewForm* view);
  // The preview opened here closed: Preview may be pressed again. An
  // adjuster that no longer holds a preview leaves its button as it is.
  void PreviewClosed();
  // Frees a preview still open; it tells nobody that it closed.
  void FreePreview();
  void ExitSBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void BuildLabels();
  // The page under the labels: block texts at their labels, the divider.
  void RedrawBackground();
  QFont LabelFont(const LayoutFont& own) const;
  static QColor LabelColour(const LayoutFont& own);
  // The label in its record's font, sized to its caption or print size.
  void FitLabel(QLabel* label, LayoutLabel& record);
  void SyncLabels();
  void ClearSelection();
  // The reference of align and same width; null when nothing is selected.
  const LayoutLabel* FindAnchorLabel() const;
  LayoutLabel* Current();
  void OffsetEditExit(QLineEdit* edit);

  LayoutPage page_;
  LayoutLabels labels_;
  double width_ = 0, height_ = 0;
  std::vector<QLabel*> entryLabels_, fieldLabels_;
  bool currentIsField_ = false;
  int currentIndex_ = -1;
  // The anchor of align and same width.
  bool anchorIsField_ = false;
  int anchorIndex_ = -1;
  QPoint pressPoint_;
  QScrollArea* ScrollBox = nullptr;
  AdjusterPageView* PagePanel = nullptr;
  QLineEdit* HOffsetDBEdit = nullptr;
  QLineEdit* VOffsetDBEdit = nullptr;
  QLineEdit* BHOffsetDBEdit = nullptr;
  QLineEdit* BVOffsetDBEdit = nullptr;
  QPushButton* PreviewSBtn = nullptr;
  QPushButton* PrintSBtn = nullptr;
  QPushButton* SaveSBtn = nullptr;
  QPushButton* ExitSBtn = nullptr;
  QMenu* EntryPMenu = nullptr;

 public:
  QAction* FontMItem = nullptr;
  QAction* PrintWidthMItem = nullptr;

 private:
  std::unique_ptr<QtTextMeasurer> measurer_;
  std::unique_ptr<QtComposerGraphics> graphics_;
  std::unique_ptr<FormPageComposer> composer_;
  bool previewOpen_ = false;
  // The preview window held while it is open.
  QPointer<TAdjustViewForm> preview_;
};

// Opens the adjuster on the editor's current form; true when it saved.
bool AdjustFormLayout(QWidget* owner, DataSet& forms, DataSet& fieldDefs, DataSet& entries, DataSet& fields);

// Opens the adjuster on the library editor's current sub-form: its row of
// CB20L, the master form's field dictionary and forms, and the sub-form's
// rows of CB23L and CB24L, and the library's file (folder and name); true
// when it saved (the library is written).
bool AdjustSubFormLayout(QWidget* owner, DataSet& subForms, DataSet& fieldDefs, DataSet& entries,
                         DataSet& fields, DataSet& masterForms, const std::string& libraryFile);

// Makes the adjuster that opened a preview learn that it closed.
void InstallLayoutAdjusterHooks();

}  // namespace vyr
