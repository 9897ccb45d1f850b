/*
 * Shows one item's customs quantity with a formula and up to four values, and works out the
 * statistical quantity from them. SetValues fills the form before it runs; ConvertBtnClick only
 * refreshes the statistical quantity field, while OkBtnClick checks the units, hands the
 * conversion over to be saved and completes Result. RunCCCode2StatQTYForm ties these together and
 * copies Result back when the dialog is accepted. The fields hold Qt text, which is turned into
 * Big5 for the calls that work on it.
 */
#include "editors/bodytools/ui/CCCode2StatQTY.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/NumberTexts.h"
#include "editors/bodytools/StatConversions.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

QLineEdit* StatConversionEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

std::string StatConversionText(const QLineEdit* edit) { return Utf8ToBig5(edit->text().toStdString()); }

}  // namespace

TCCCode2StatQTY::TCCCode2StatQTY(QWidget* parent) : QDialog(parent) {
  setObjectName("CCCode2StatQTY");
  setWindowTitle(QString::fromUtf8("換算統計用數量"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  itemNoEdit_ = StatConversionEdit(this, "ItemNoEdit");
  ccCodeEdit_ = StatConversionEdit(this, "CCCodeEdit");
  qtyEdit_ = StatConversionEdit(this, "QTYEdit");
  qtyUnitEdit_ = StatConversionEdit(this, "QTYUnitEdit");
  formulaEdit_ = StatConversionEdit(this, "FormularEdit");
  // Quantity and unit come from the item and can't be typed over here, yet converting and saving
  // still read them from these fields.
  qtyEdit_->setEnabled(false);
  qtyUnitEdit_->setEnabled(false);
  fields->addRow(QString::fromUtf8("項次"), itemNoEdit_);
  fields->addRow(QString::fromUtf8("稅則號別"), ccCodeEdit_);
  fields->addRow(QString::fromUtf8("報關數量"), qtyEdit_);
  fields->addRow(QString::fromUtf8("報關數量單位"), qtyUnitEdit_);
  fields->addRow(QString::fromUtf8("換算公式"), formulaEdit_);
  static const char* const kValueNames[] = {"Value1Edit", "Value2Edit", "Value3Edit", "Value4Edit"};
  // kValueNames must have at least as many names as valueEdits_ has places; the labels count from
  // one, V1 for index 0.
  for (std::size_t i = 0; i < valueEdits_.size(); ++i) {
    valueEdits_[i] = StatConversionEdit(this, kValueNames[i]);
    fields->addRow(QStringLiteral("V%1").arg(i + 1), valueEdits_[i]);
  }
  statQtyEdit_ = StatConversionEdit(this, "StatQTYEdit");
  statUnitEdit_ = StatConversionEdit(this, "StatUnitEdit");
  fields->addRow(QString::fromUtf8("統計數量"), statQtyEdit_);
  fields->addRow(QString::fromUtf8("統計數量單位"), statUnitEdit_);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  auto* convert = button("換 算(&C)", "ConvertBtn");
  auto* convertAndOk = button("換算並確定(&O)", "ConvertAndOkBtn");
  auto* ok = button("確 定(&K)", "OkBtn");
  auto* cancel = button("取 消(&X)", "CancelBtn");
  layout->addLayout(buttons);
  connect(convert, &QPushButton::clicked, this, [this] { ConvertBtnClick(); });
  // OK follows only a successful conversion; otherwise the dialog stays open.
  connect(convertAndOk, &QPushButton::clicked, this, [this] {
    if (ConvertBtnClick()) OkBtnClick();
  });
  connect(ok, &QPushButton::clicked, this, &TCCCode2StatQTY::OkBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

void TCCCode2StatQTY::SetValues(const StatConversionDialog& values) {
  // The whole struct is kept, since OkBtnClick replaces just the formula, unit and quantity in it.
  Result = values;
  itemNoEdit_->setText(QtFromBig5(values.ItemNo));
  ccCodeEdit_->setText(QtFromBig5(values.TariffCode));
  qtyEdit_->setText(QtFromBig5(GeneralFloatText(values.Quantity)));
  qtyUnitEdit_->setText(QtFromBig5(values.QuantityUnit));
  formulaEdit_->setText(QtFromBig5(values.Formula));
  // Fields past the end of Values are cleared: with two values, V3 and V4 end up blank.
  for (std::size_t i = 0; i < valueEdits_.size(); ++i)
    valueEdits_[i]->setText(i < values.Values.size() ? QtFromBig5(GeneralFloatText(values.Values[i]))
                                                     : QString());
  statQtyEdit_->setText(QtFromBig5(values.StatQuantity));
  statUnitEdit_->setText(QtFromBig5(values.StatUnit));
  valueEdits_[0]->setFocus();
}

bool TCCCode2StatQTY::ConvertBtnClick() {
  std::array<std::string, 4> values;
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = StatConversionText(valueEdits_[i]);
  double result = 0;
  // On failure the result is dropped and the statistical quantity field keeps its text.
  if (!ConvertStatQuantity(StatConversionText(formulaEdit_), StatConversionText(qtyEdit_), values, result))
    return false;
  statQtyEdit_->setText(QtFromBig5(GeneralFloatText(result)));
  return true;
}

void TCCCode2StatQTY::OkBtnClick() {
  StatConversionEntry entry;
  entry.TariffCode = StatConversionText(ccCodeEdit_);
  entry.QuantityUnit = StatConversionText(qtyUnitEdit_);
  entry.StatUnit = StatConversionText(statUnitEdit_);
  entry.Formula = StatConversionText(formulaEdit_);
  for (std::size_t i = 0; i < entry.Values.size(); ++i) entry.Values[i] = StatConversionText(valueEdits_[i]);
  // Checked before saving, so an entry with refused units is neither stored nor returned.
  if (const std::string problem = CheckStatConversionUnits(entry); !problem.empty()) {
    ShowMessageBox(problem, mtWarning, mbOK);
    return;
  }
  // A conversion the table does not take still gives the item its quantity.
  SaveStatConversion(entry);
  Result.Formula = entry.Formula;
  Result.StatUnit = Trim(entry.StatUnit);
  // The field is read as it stands, so a figure typed by hand is accepted without converting.
  const std::string quantity = Trim(StatConversionText(statQtyEdit_));
  // The unit is joined on only when there is a quantity: "12.5" and "KGM" give "12.5 KGM", and a
  // blank quantity gives an empty text instead of a lone unit.
  Result.StatQuantity = quantity.empty() ? std::string() : quantity + " " + Result.StatUnit;
  accept();
}

// The caller's struct changes only on acceptance.
int RunCCCode2StatQTYForm(StatConversionDialog& dialog) {
  TCCCode2StatQTY form(QApplication::activeWindow());
  form.SetValues(dialog);
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog = form.Result;
  return kDialogOK;
}

}  // namespace vyr
