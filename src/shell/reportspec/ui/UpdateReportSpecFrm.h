// "調整報表字型及位置": the stored report layouts of RepSpec. The reports are
// listed by title; the components of the chosen one are edited (field,
// mask, caption, place and size, flags, font) with a sample of the current
// component; a report's rows can be removed after the user confirms.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vyr {

class Query;
class Table;
class TMKGrid;

class TUpdateReportSpecFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TUpdateReportSpecFrm(QWidget* parent = nullptr);
  ~TUpdateReportSpecFrm() override;

  // The font and colour dialog, replaceable in tests: false when the user
  // cancelled, else the font and colour hold the choice.
  std::function<bool(QFont& font, QColor& colour)> ChooseFont;

  void DeleteBtnClick();
  void SetFontSBtnClick();
  // Stores a pending component row; false when it failed (message shown).
  bool PostPending();
  // The sample drawn from the current row and the chosen alignment.
  void RefreshReportSample();
  Query& Reports() { return *reports_; }
  Table& Components() { return *components_; }

  TMKGrid* ReportTitleDBGrid = nullptr;
  TMKGrid* DetailDBGrid = nullptr;
  QToolButton* DeleteBtn = nullptr;
  QLineEdit* TypeStrEdit = nullptr;
  QLineEdit* DataFieldDBEdit = nullptr;
  QLineEdit* MaskDBEdit = nullptr;
  QLineEdit* CaptionDBEdit = nullptr;
  QLineEdit* LeftDBEdit = nullptr;
  QLineEdit* TopDBEdit = nullptr;
  QLineEdit* WidthDBEdit = nullptr;
  QLineEdit* HeightDBEdit = nullptr;
  QCheckBox* EnabledDBCBox = nullptr;
  QCheckBox* AutoStretchDBCBox = nullptr;
  QCheckBox* AutoSizeDBCBox = nullptr;
  QCheckBox* TransparentDBCBox = nullptr;
  QRadioButton* LeftRBtn = nullptr;
  QRadioButton* CenterRBtn = nullptr;
  QRadioButton* RightRBtn = nullptr;
  QWidget* SamplePanel = nullptr;
  QLabel* TitleLabel = nullptr;
  QToolButton* SetFontSBtn = nullptr;
  QPushButton* ExitBtn = nullptr;

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeComponentEditors();
  void OpenReports();
  void OpenComponents();
  // The current component's values into the editors (DetailQueryAfterScroll).
  void ShowComponent();
  // An edit of the user into the current row.
  void StoreText(const char* field, const QString& text, bool number);
  void StoreFlag(const char* field, bool on);
  void Navigate(const std::function<void()>& move);

  std::unique_ptr<Query> reports_;
  std::unique_ptr<Table> components_;
  bool showing_ = false;
};

}  // namespace vyr
