/*
 * Builds a grid of tax edits over the current item row and writes each changed edit straight back
 * into that row, so there is no OK or cancel step. The constructor makes an edit for each field
 * the table really has and ShowRow loads the texts. From then on the event filter drives the work:
 * focus entering an edit records its text in Entered, and focus leaving it calls EditExit, which
 * compares, formats and stores. The edits_ list is the shared state that ties each widget to its
 * field number.
 */
#include "editors/bodytools/ui/ImportTaxFrm.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/SpecialWindows.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// The tax rows of the window: its caption and the fields of the note, the
// rate, the amount and the conversion rate (0: none).
struct ImportTaxRow {
  const char* Caption;
  int Note, Rate, Amount, Conversion;
};
constexpr ImportTaxRow kImportTaxRows[] = {
    {"貨物稅", 102, 57, 58, 59}, {"推貿費", 66, 0, 64, 65},     {"營業稅", 93, 0, 83, 72},
    {"菸酒稅", 0, 73, 85, 74},   {"健康福利捐", 0, 75, 86, 76}, {"反傾銷稅", 0, 97, 98, 100},
    {"額外關稅", 0, 77, 87, 78},
};

// The amount field serves as the identity of the anti-dumping row, so it must stay equal to the
// Amount given for that row in kImportTaxRows.
constexpr int kAntiDumpingAmount = 98;

std::string TaxFieldName(int fieldNo) { return "F" + std::to_string(fieldNo); }

}  // namespace

TImportTaxFrm::TImportTaxFrm(BodyEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
  setObjectName("ImportTaxFrm");
  setWindowTitle(QString::fromUtf8("進口稅率及稅額"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* titles[] = {"稅 費 別", "註記", "稅  率", "稅    額", "折算率"};
  for (int column = 0; column < 5; ++column)
    grid->addWidget(new QLabel(QString::fromUtf8(titles[column]), this), 0, column);
  DataSet& body = editor_.DataTable();
  int line = 1;
  for (const ImportTaxRow& row : kImportTaxRows) {
    // Air freight pays no anti-dumping duty: the air edition leaves its row out.
    if (Global.AirEdition && row.Amount == kAntiDumpingAmount) continue;
    grid->addWidget(new QLabel(QString::fromUtf8(row.Caption), this), line, 0);
    const int fields[] = {row.Note, row.Rate, row.Amount, row.Conversion};
    for (int column = 0; column < 4; ++column) {
      const int fieldNo = fields[column];
      // A cell stays blank when the row has no such field or the table lacks it, and EditOf then
      // returns nullptr for that number.
      if (fieldNo == 0 || body.FindField(TaxFieldName(fieldNo)) == nullptr) continue;
      auto* edit = new QLineEdit(this);
      edit->setObjectName(QString::fromStdString("Edit" + TaxFieldName(fieldNo)));
      // A read-only file shows its taxes without taking a typed one.
      edit->setReadOnly(editor_.ReadOnlyData);
      edit->installEventFilter(this);
      grid->addWidget(edit, line, column + 1);
      // Column 0 is the note, so it alone is stored unformatted. Entered starts empty and is
      // filled by ShowRow.
      edits_.push_back({edit, fieldNo, column != 0, {}});
    }
    ++line;
  }
  layout->addLayout(grid);
  auto* close = new QPushButton(QString::fromUtf8("關    閉 (&X)"), this);
  close->setObjectName("CloseTaxBtn");
  connect(close, &QPushButton::clicked, this, [this] {
    // The button's shortcut can fire while the focus is still in an edit, so that edit is stored
    // before the dialog closes. For an edit already left this does nothing, since its text equals
    // Entered.
    if (QWidget* focused = focusWidget())
      for (const TaxEdit& tax : edits_)
        if (tax.Edit == focused) EditExit(tax.Edit);
    accept();
  });
  layout->addWidget(close, 0, Qt::AlignRight);
  ShowRow();
  PrepareForm(this);
}

void TImportTaxFrm::ShowRow() {
  DataSet& body = editor_.DataTable();
  for (TaxEdit& tax : edits_) {
    tax.Edit->setText(body.IsEmpty() ? QString()
                                     : QtFromBig5(body.FieldByName(TaxFieldName(tax.FieldNo)).AsString()));
    // Entered is read back from the widget, not from the field, so that EditExit compares two
    // texts that went through the same conversion and an untouched edit is never written.
    tax.Entered = Big5FromQt(tax.Edit->text());
  }
}

QLineEdit* TImportTaxFrm::EditOf(int fieldNo) const {
  for (const TaxEdit& tax : edits_)
    if (tax.FieldNo == fieldNo) return tax.Edit;
  return nullptr;
}

// Stores one edit if its text differs from Entered. With Entered "3" and "5" typed, the "5" is
// formatted by the field's definition when Formatted is set, then written.
void TImportTaxFrm::EditExit(QLineEdit* edit) {
  for (TaxEdit& tax : edits_) {
    if (tax.Edit != edit) continue;
    const std::string typed = Big5FromQt(edit->text());
    if (typed == tax.Entered) return;
    const std::string text = tax.Formatted ? FormatFieldValue(editor_, tax.FieldNo, typed) : typed;
    if (!WriteSpecialWindowField(editor_, tax.FieldNo, text)) {
      // A refused write puts the last accepted text back, so the window does not show a value the
      // row did not take.
      edit->setText(QtFromBig5(tax.Entered));
      return;
    }
    // Entered takes the formatted text, not the typed one. Otherwise the next exit would see a
    // difference and write again.
    tax.Entered = text;
    edit->setText(QtFromBig5(text));
    return;
  }
}

bool TImportTaxFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (TaxEdit& tax : edits_)
      if (tax.Edit == watched) tax.Entered = Big5FromQt(tax.Edit->text());
  } else if (event->type() == QEvent::FocusOut) {
    EditExit(qobject_cast<QLineEdit*>(watched));
  }
  // The event is passed on after the bookkeeping, so the edit still handles its own focus change.
  return QDialog::eventFilter(watched, event);
}

void RunImportTaxForm(BodyEditor& editor) {
  TImportTaxFrm form(editor, QApplication::activeWindow());
  form.exec();
}

}  // namespace vyr
