// The declaration data parameters dialogs: the combined import and export
// declaration's with the import half on the left and the export half on the
// right, and the import and export declarations' own with one half each. The
// boxes mirror SetImportExportModel, which makes every decision.
#pragma once

#include <QDialog>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/declparams/DeclParamTexts.h"
#include "shell/declparams/SetImportExportModel.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vyr {

class TSetImportExportFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSetImportExportFrm(QWidget* parent = nullptr, DeclHalves halves = DeclHalves::Both);

  SetImportExportModel& Model() { return model_; }

  void FormShow();
  void OKBtnClick();
  void CancelBtnClick() {
    model_.Cancel();
    reject();
  }
  void DoSumTotalBBtnClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TextBox {
    QLineEdit* edit;
    std::string* value;
  };
  struct CheckBox {
    QCheckBox* box;
    bool* value;
  };
  QLineEdit* AddText(QWidget* parent, QFormLayout* form, const char* name, const char* caption,
                     std::string& value);
  QCheckBox* AddCheck(QWidget* parent, QFormLayout* form, const char* name, const char* caption, bool& value);
  // A box or label at its place in a row of fixed positions.
  QLineEdit* PlaceText(QWidget* parent, const char* name, std::string& value, int left, int width);
  QLabel* PlaceLabel(QWidget* parent, const char* name, const char* caption, int left);
  QCheckBox* PlaceCheck(QWidget* parent, const char* name, const char* caption, bool& value);
  QWidget* FixedRow(QWidget* parent, const char* name);
  void BuildImportHalf(QWidget* box, QFormLayout* form);
  void BuildImportTaxes(QWidget* box, QFormLayout* form);
  void BuildExportHalf(QWidget* box, QFormLayout* form);
  // Rows both halves have; the combined dialog shows them once, in its
  // import half.
  void AddDateAndTypeRows(QWidget* box, QFormLayout* form);
  void AddBillOfLadingRows(QWidget* box, QFormLayout* form);
  void AddDecimalsRow(QWidget* box, QFormLayout* form);
  QPushButton* AddDetailsButton(QWidget* row, const char* name);
  static std::string Key(const QLineEdit* edit);
  static constexpr const char* kKeyProperty = "declParamKey";
  // Boxes into the model, and the model back into the boxes.
  void ReadBoxes();
  void ShowBoxes();
  // Runs a handler of the model between reading and showing the boxes.
  template <typename Fn>
  void Run(Fn&& handler);
  void BoxLeft(QLineEdit* edit);
  // A keystroke in a box whose change recomputes.
  void BoxChanged(QLineEdit* edit);
  // The rows shown by the switches, the heading and the fee boxes' widths.
  void ShowPanels();

  SetImportExportModel model_;
  std::vector<TextBox> texts_;
  std::vector<CheckBox> checks_;
  std::vector<std::pair<QCheckBox*, QCheckBox*>> mirrors_;
  std::map<QLineEdit*, std::string> entryTexts_;
  static constexpr int kRowWidth = 500, kRowHeight = 21;
  QWidget* IPanel = nullptr;
  QWidget* PlusMinusPanel = nullptr;
  QWidget* EPanel = nullptr;
  QLabel* TWDDecimalLabel = nullptr;
  QLabel* ShowPanel = nullptr;
  QLabel* DeclNoLabel = nullptr;
  QLabel* EZ57TaxTitle = nullptr;
  std::vector<QPushButton*> detailsButtons_;
  // The option boxes of program-wide switches.
  bool promotionFee_ = false, smallPromotionFee_ = false, usageAWB_ = false;
  QFormLayout* importForm_ = nullptr;
  QFormLayout* exportForm_ = nullptr;
  QRadioButton* InnerRBtn = nullptr;
  QRadioButton* OuterRBtn = nullptr;
  QComboBox* DecimalCBox = nullptr;
  QComboBox* TWDDecimalCBox = nullptr;
  QPushButton* AppDateSBtn = nullptr;
  QPushButton* InsuranceSBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* DoSumTotalBBtn = nullptr;
  bool shown_ = false;
  // The export dialog's sum button: on when shown with the automatic
  // computation, and on once its switch was clicked.
  bool exportSumEnabled_ = false;
};

// "設定進口報單資料參數" of an import declaration.
class TSetImportParameterFrm : public TSetImportExportFrm {
  Q_OBJECT

 public:
  explicit TSetImportParameterFrm(QWidget* parent = nullptr);
};

// "設定出口報單資料參數" of an export declaration.
class TSetExportParameterFrm : public TSetImportExportFrm {
  Q_OBJECT

 public:
  explicit TSetExportParameterFrm(QWidget* parent = nullptr);
};

// The declaration parameters of the open data file ("報單資料參數"): the
// combined import and export declaration ("TA"), an import or an export
// declaration each has its dialog. Whether the dialog closed with OK;
// nothing when no dialog opened (other import/export types).
std::optional<bool> OpenDeclarationParameters(QWidget* parent);

}  // namespace vyr
