/*
 * Asks for the options of two firm registers and previews these and a third printout, the summary,
 * which needs no options of its own. Each print function copies the choices out of its dialog,
 * then gives PreviewRegister a callable that collects the rows and lays them out. PreviewRegister
 * runs that callable under the hourglass and opens the preview, or shows the message of a database
 * error instead.
 */
#include "refdata/ui/RegisterOptionsFrms.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/DbError.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/render/QtText.h"
#include "refdata/RegisterRows.h"
#include "refdata/render/AppointRegister.h"
#include "refdata/render/ContainerRegister.h"

namespace vyr {

namespace {

// Qt makes radio buttons with the same parent exclude each other, so the group box passed as
// parent is what keeps the numbering choice independent of the sort choice.
QRadioButton* Choice(QWidget* parent, QLayout* layout, const char* name, const char* text) {
  auto* button = new QRadioButton(Caption(text), parent);
  button->setObjectName(name);
  layout->addWidget(button);
  return button;
}

// Starts ticked, so firms with no value in the sort column are left out unless the user clears it.
QCheckBox* NoValueBox(QWidget* parent) {
  auto* box = new QCheckBox(Caption("排序欄位無值即不印"), parent);
  box->setObjectName("NoValueCBox");
  box->setChecked(true);
  return box;
}

// Runs a printout with the hourglass; a database error is shown and
// nothing is previewed.
template <class Build>
void PreviewRegister(QWidget* parent, Build build) {
  // Both ways out restore the cursor before a window opens, so neither the message box nor the
  // preview is shown under the hourglass.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ReportDocument document;
  try {
    QtTextMeasurer measurer;
    // The callable runs here, inside the try, so a database error from collecting rows or from
    // layout is handled in this one place.
    document = build(measurer);
  } catch (const DbError& error) {
    QApplication::restoreOverrideCursor();
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  QApplication::restoreOverrideCursor();
  PreviewReport(std::move(document), parent);
}

}  // namespace

TSelectTWCOReport4Frm::TSelectTWCOReport4Frm(QWidget* parent) : QDialog(parent) {
  setObjectName("SelectTWCOReport4Frm");
  setWindowTitle(Caption("列印受託辦理長期委任廠商名冊"));
  auto* layout = new QVBoxLayout(this);
  auto* year = new QHBoxLayout;
  year->addWidget(new QLabel(Caption("年度字樣"), this));
  YearEdit = new QLineEdit("111-113", this);
  YearEdit->setObjectName("YearEdit");
  year->addWidget(YearEdit);
  layout->addLayout(year);
  auto* numbering = new QGroupBox(Caption("編號"), this);
  auto* numberLayout = new QHBoxLayout(numbering);
  BySYSRBtn = Choice(numbering, numberLayout, "BySYSRBtn", "系統編號");
  ByKeyRBtn = Choice(numbering, numberLayout, "ByKeyRBtn", "自行輸入");
  // Numbers typed by the user are the default, so SystemNumbers is false unless BySYSRBtn is
  // chosen.
  ByKeyRBtn->setChecked(true);
  layout->addWidget(numbering);
  auto* sort = new QGroupBox(Caption("排序"), this);
  auto* sortLayout = new QVBoxLayout(sort);
  NotRBtn = Choice(sort, sortLayout, "NotRBtn", "不排序");
  CodeNoRBtn = Choice(sort, sortLayout, "CodeNoRBtn", "編號");
  NameRBtn = Choice(sort, sortLayout, "NameRBtn", "廠商名稱");
  BrokerRBtn = Choice(sort, sortLayout, "BrokerRBtn", "監管編號");
  BANCodeRBtn = Choice(sort, sortLayout, "BANCodeRBtn", "統一編號");
  CodeNoRBtn->setChecked(true);
  NoValueCBox = NoValueBox(sort);
  sortLayout->addWidget(NoValueCBox);
  layout->addWidget(sort);
  auto* customs = new QHBoxLayout;
  customs->addWidget(new QLabel(Caption("此致  財政部關務署"), this));
  // Prefilled with the customs text, which is held as Big5 and so converted for the box;
  // PrintLongTermRegister converts it back and saves it after OK.
  CustomsEdit = new QLineEdit(QtFromBig5(AppointCustomsText()), this);
  CustomsEdit->setObjectName("CustomsEdit");
  customs->addWidget(CustomsEdit);
  layout->addLayout(customs);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkBtn = CaptionButton(this, "OkBtn", "確 定(&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消(&X)", false);
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// NotRBtn needs no test: the buttons exclude each other, so None is what remains when the four
// column buttons are off.
RegisterSort TSelectTWCOReport4Frm::Sort() const {
  if (CodeNoRBtn->isChecked()) return RegisterSort::CodeNo;
  if (NameRBtn->isChecked()) return RegisterSort::CName;
  if (BrokerRBtn->isChecked()) return RegisterSort::BrokerID;
  if (BANCodeRBtn->isChecked()) return RegisterSort::BusinessCode;
  return RegisterSort::None;
}

TSelectTWCOReport5Frm::TSelectTWCOReport5Frm(bool hasTrace, QWidget* parent) : QDialog(parent) {
  setObjectName("SelectTWCOReport5Frm");
  setWindowTitle(Caption("列印進口貨櫃落地追蹤檢查廠商名冊"));
  auto* layout = new QVBoxLayout(this);
  auto* sort = new QGroupBox(Caption("排序"), this);
  auto* sortLayout = new QVBoxLayout(sort);
  NotRBtn = Choice(sort, sortLayout, "NotRBtn", "不排序");
  NameRBtn = Choice(sort, sortLayout, "NameRBtn", "廠商名稱");
  BANCodeRBtn = Choice(sort, sortLayout, "BANCodeRBtn", "統一編號");
  TraceRBtn = Choice(sort, sortLayout, "TraceRBtn", "自定追蹤編號");
  // Sorting by tracking number needs the Trace column. Without it the button is disabled and the
  // default moves to the firm name, so Sort() cannot return Trace.
  TraceRBtn->setEnabled(hasTrace);
  (hasTrace ? TraceRBtn : NameRBtn)->setChecked(true);
  NoValueCBox = NoValueBox(sort);
  sortLayout->addWidget(NoValueCBox);
  layout->addWidget(sort);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkBtn = CaptionButton(this, "OkBtn", "確 定(&O)");
  buttons->addWidget(OkBtn);
  layout->addLayout(buttons);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  PrepareForm(this);
}

// An untouched dialog gives Trace when the column exists and CName when it does not; None is
// returned only if the user picks NotRBtn.
RegisterSort TSelectTWCOReport5Frm::Sort() const {
  if (NameRBtn->isChecked()) return RegisterSort::CName;
  if (BANCodeRBtn->isChecked()) return RegisterSort::BusinessCode;
  if (TraceRBtn->isChecked()) return RegisterSort::Trace;
  return RegisterSort::None;
}

void PrintAppointSummary(DataSet& firms, const std::vector<std::string>& codes, bool allChosen,
                         TDateTime startFilter, TDateTime endFilter, QWidget* parent) {
  // Capturing by reference is enough, because PreviewRegister calls the lambda before it returns
  // and does not keep it.
  PreviewRegister(parent, [&](TextMeasurer& measurer) {
    return AppointSummaryDocument(CollectAppointSummaryRows(firms, codes, allChosen, startFilter, endFilter),
                                  measurer);
  });
}

void PrintLongTermRegister(const std::vector<std::string>& codes, QWidget* parent) {
  TSelectTWCOReport4Frm options(parent);
  // A cancel returns before the customs text is saved, so the earlier text stays.
  if (options.exec() != QDialog::Accepted) return;
  LongTermRegisterOptions choice;
  choice.Customs = Big5FromQt(options.CustomsEdit->text());
  // Saved before the register is built, so the typed text is kept even if the printout then fails
  // on a database error.
  SaveAppointCustomsText(choice.Customs);
  choice.YearText = Big5FromQt(options.YearEdit->text());
  choice.SystemNumbers = options.BySYSRBtn->isChecked();
  // Sort and the tick box are read into locals once, so the lambda depends on plain values and not
  // on the dialog's widgets.
  const RegisterSort sort = options.Sort();
  const bool noValueSkipped = options.NoValueCBox->isChecked();
  PreviewRegister(parent, [&](TextMeasurer& measurer) {
    // The firms and the company are read inside the callable so that their database errors reach
    // PreviewRegister's handler.
    return LongTermRegisterDocument(CollectRegisterFirms(codes, sort, noValueSkipped), choice,
                                    ReadRegisterCompany(), measurer);
  });
}

void PrintContainerRegister(const std::vector<std::string>& codes, QWidget* parent) {
  // Stays false when the column test throws, and the options then open with tracking disabled and
  // the firm name chosen.
  bool hasTrace = false;
  try {
    hasTrace = RegisterFirmsHaveColumn("Trace");
  } catch (const DbError&) {
    // No firm table: the register below reports it.
  }
  TSelectTWCOReport5Frm options(hasTrace, parent);
  // The register prints however the options are closed.
  options.exec();
  // The dialog object outlives exec(), so its buttons can be read after it closes. Closing it
  // without a choice gives the defaults: Trace or CName for the sort, and firms without a value
  // skipped.
  const RegisterSort sort = options.Sort();
  const bool noValueSkipped = options.NoValueCBox->isChecked();
  PreviewRegister(parent, [&](TextMeasurer& measurer) {
    return ContainerRegisterDocument(CollectRegisterFirms(codes, sort, noValueSkipped), ReadRegisterCompany(),
                                     measurer);
  });
}

}  // namespace vyr
