/*
 * Builds the dialog for the value parameters of an import, export or combined declaration and
 * passes its events to a SetImportExportModel. Each text or check box is registered with a pointer
 * to the string or bool it shows, so ReadBoxes and ShowBoxes can copy the whole dialog either way
 * without naming boxes. Run puts a model call between those two steps, and nearly every event goes
 * through it. Events are told apart by object name or key, so those names are part of the
 * behaviour. Typing and leaving a box do nothing until FormShow has loaded the model.
 */
#include "shell/declparams/ui/SetImportExportFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/TextTables.h"
#include "common/text/Wording.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using namespace forms;

namespace {

// The order of RoundingOptions matters, because the first item is what SelectDecimals falls back
// to.
void FillDecimals(QComboBox* box) {
  for (const std::string& caption : RoundingOptions()) box->addItem(Q(caption));
}

// A header value selects the item of equal text, any other the first item.
void SelectDecimals(QComboBox* box, const std::string& value) {
  const int index = box->findText(Q(value), Qt::MatchExactly);
  // Setting the index from code does not emit activated, so showing a value never starts
  // DecimalsChosen. ReadBoxes takes the text of the selected item back, so after the fallback the
  // model holds the first option's text from the next event on.
  box->setCurrentIndex(index < 0 ? 0 : index);
}

QPushButton* AddButton(QWidget* parent, QFormLayout* form, const char* name, const char* caption) {
  auto* button = new QPushButton(Caption(caption), parent);
  button->setObjectName(name);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
  // would then press one of them.
  button->setAutoDefault(false);
  form->addRow(button);
  return button;
}

}  // namespace

// Creates a text box and ties it to its value for ReadBoxes and ShowBoxes. The address of the
// value is kept, so it must live as long as the dialog, as members of the model and the form do.
// With a null form no row is added and the caller has to place the box.
QLineEdit* TSetImportExportFrm::AddText(QWidget* parent, QFormLayout* form, const char* name,
                                        const char* caption, std::string& value) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  if (form) form->addRow(Caption(caption), edit);
  texts_.push_back({edit, &value});
  // editingFinished comes on Enter as well as on loss of focus, so BoxLeft can run while the
  // cursor stays in the box.
  connect(edit, &QLineEdit::editingFinished, this, [this, edit] { BoxLeft(edit); });
  edit->installEventFilter(this);
  // textEdited reports typing only. A setText from ShowBoxes does not emit it, so showing results
  // cannot start another recompute.
  connect(edit, &QLineEdit::textEdited, this, [this, edit] { BoxChanged(edit); });
  return edit;
}

// For boxes that sit side by side inside a FixedRow: left and width are pixels within that row,
// and the caption is a separate label from PlaceLabel.
QLineEdit* TSetImportExportFrm::PlaceText(QWidget* parent, const char* name, std::string& value, int left,
                                          int width) {
  QLineEdit* edit = AddText(parent, nullptr, name, "", value);
  edit->setGeometry(left, 0, width, kRowHeight);
  return edit;
}

// The children of such a row are placed by coordinates and no layout measures them, so the row
// needs a fixed size to keep its space in the form.
QWidget* TSetImportExportFrm::FixedRow(QWidget* parent, const char* name) {
  auto* row = new QWidget(parent);
  row->setObjectName(name);
  row->setFixedSize(kRowWidth, kRowHeight);
  return row;
}

QCheckBox* TSetImportExportFrm::PlaceCheck(QWidget* parent, const char* name, const char* caption,
                                           bool& value) {
  QCheckBox* box = AddCheck(parent, nullptr, name, caption, value);
  box->move(0, 2);
  return box;
}

QLabel* TSetImportExportFrm::PlaceLabel(QWidget* parent, const char* name, const char* caption, int left) {
  auto* label = new QLabel(Caption(caption), parent);
  label->setObjectName(name);
  label->move(left, 4);
  return label;
}

QCheckBox* TSetImportExportFrm::AddCheck(QWidget* parent, QFormLayout* form, const char* name,
                                         const char* caption, bool& value) {
  auto* box = new QCheckBox(Caption(caption), parent);
  box->setObjectName(name);
  // Boxes whose hints name the header entry they keep, or what they do.
  static const std::pair<const char*, const char*> kHints[] = {
      {"CalDutyCBox", "<EY81> 是否計算營業稅"},
      {"NoCalculateCBox", "<EZ29> 不自動計算參數表(F3)內各欄值"},
      {"ExportIPayCBox", "是否使用保費的幣別換算"}};
  // The names are compared as text; comparing the two char pointers would only compare addresses.
  for (const auto& [boxName, hint] : kHints)
    if (std::string_view(name) == boxName) box->setToolTip(Caption(hint));
  if (form) form->addRow(box);
  checks_.push_back({box, &value});
  // The click handler outlives this call, so it captures its own copy of the name instead of the
  // caller's pointer.
  const std::string boxName = name;
  // clicked is not emitted by setChecked, so neither ShowBoxes nor the mirroring below runs this
  // handler again.
  connect(box, &QCheckBox::clicked, this, [this, box, boxName](bool on) {
    // The other box of a mirrored pair follows before the boxes are read.
    for (const auto& [first, second] : mirrors_) {
      // Both boxes of a pair are bound to one bool, and in ReadBoxes the one registered later
      // wins. If FixICBox were ticked while FixIICBox stayed clear, the bool would be read as true
      // and then overwritten with false, and the tick would vanish.
      QCheckBox* other = box == first ? second : box == second ? first : nullptr;
      if (!other) continue;
      const QSignalBlocker blocker(other);
      other->setChecked(on);
    }
    Run([this, &boxName, on] {
      // The option boxes are tested before the half, because some of them, such as
      // DoCalculateFI27CBox, occur in both the import and the export declaration's dialog and need
      // the same call there. A check box added without a branch of its own ends in a recompute:
      // the export one in the export dialog, the import one elsewhere.
      if (boxName == "FixICBox" || boxName == "FixIICBox")
        model_.FixInsuranceClicked(on);
      else if (boxName == "UseCheckAMTCBox")
        model_.InsuranceInputsChanged();
      else if (boxName == "DoCalculateFI27CBox")
        model_.PromotionFeeClicked(on);
      else if (boxName == "TradeLess100CBox")
        model_.SmallPromotionFeeClicked(on);
      else if (boxName == "ByUserCBox")
        model_.LateDaysByUserClicked(on);
      else if (boxName == "EZ95ValueCBox")
        model_.PromotionFeeByItemsClicked(on);
      else if (boxName == "UsageAWBCBox")
        Global.ValueSwitches.UsageAWBFreight = on;
      else if (boxName == "FOCAT04CBox")
        model_.Export.PrintFOC = on;
      else if (model_.Halves == DeclHalves::Export) {
        // In the export dialog the first click on this box, whether it sets or clears the tick,
        // turns the sum-total button on, and it stays on until the dialog closes. Before that the
        // button follows the value loaded in FormShow.
        if (boxName == "NoCalculateCBox") exportSumEnabled_ = true;
        model_.RecomputeExport();
      } else if (boxName == "PlusACBox" || boxName == "PlusBCBox")
        model_.PlusOtherCurrencyClicked(on);
      else if (boxName == "FOBIncludeFICBox" || boxName == "IsExecPlusCBox")
        model_.RecomputeExport();
      else if (boxName != "ExportIPayCBox")  // that one only shows its panel
        model_.RecomputeImport();
    });
  });
  return box;
}

TSetImportExportFrm::TSetImportExportFrm(QWidget* parent, DeclHalves halves) : QDialog(parent) {
  // Has to come before the Build calls, which read Halves to choose their rows and box names.
  model_.Halves = halves;
  setObjectName("SetImportExportFrm");
  setWindowTitle(Caption("設定進口報單資料參數"));
  auto* layout = new QVBoxLayout(this);
  const bool both = halves == DeclHalves::Both;
  // Only the combined declaration has a heading over its two halves.
  if (both) {
    auto* heading = new QLabel(Caption("設定進出口合一報單參數"), this);
    heading->setObjectName("HeadingLabel");
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    layout->addWidget(heading);
  }
  DeclNoLabel = new QLabel(this);
  DeclNoLabel->setObjectName("DeclNoLabel");
  layout->addWidget(DeclNoLabel);
  // The halves scroll when they are taller than the screen, so that the
  // buttons below them stay in reach.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("HalvesScrollBox");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* halvesPanel = new QWidget(scroll);
  auto* halvesLayout = new QHBoxLayout(halvesPanel);
  halvesLayout->setContentsMargins(0, 0, 0, 0);
  // A dialog without this half never creates importForm_, IPanel, PlusMinusPanel or the radio
  // buttons. Code that runs for all dialogs has to test for them first, as ReadBoxes, ShowBoxes
  // and ShowPanels do.
  if (halves != DeclHalves::Export) {
    auto* importBox = new QGroupBox(both ? Caption("進口") : QString(), this);
    importForm_ = new QFormLayout(importBox);
    halvesLayout->addWidget(importBox);
    BuildImportHalf(importBox, importForm_);
  }
  if (halves != DeclHalves::Import) {
    auto* exportBox = new QGroupBox(both ? Caption("出口") : QString(), this);
    exportForm_ = new QFormLayout(exportBox);
    halvesLayout->addWidget(exportBox);
    BuildExportHalf(exportBox, exportForm_);
  }
  scroll->setWidget(halvesPanel);
  // Measured after both halves are built, since the hint counts only the rows that exist by now.
  const QSize content = halvesPanel->sizeHint();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Holds 160 pixels back from the usable screen height. With 1040 usable pixels the room is 880:
  // content of 1200 gets a minimum height of 880 and scrolls, content of 700 keeps 700. Without a
  // screen the content height itself is the limit.
  const int room = screen != nullptr ? screen->availableGeometry().height() - 160 : content.height();
  // The width includes the vertical scroll bar, so its appearance does not narrow the view and
  // bring up a horizontal one as well.
  scroll->setMinimumSize(content.width() + scroll->verticalScrollBar()->sizeHint().width(),
                         std::max(200, std::min(content.height(), room)));
  layout->addWidget(scroll, 1);

  auto* buttons = new QHBoxLayout;
  DoSumTotalBBtn = new QPushButton(Caption("表身加總(&A)"), this);
  DoSumTotalBBtn->setObjectName("DoSumTotalBBtn");
  OKBtn = new QPushButton(Caption("確  定 (&O)"), this);
  OKBtn->setObjectName("OKBtn");
  CancelBtn = new QPushButton(Caption("取  消 (&X)"), this);
  CancelBtn->setObjectName("CancelBtn");
  for (QPushButton* button : {DoSumTotalBBtn, OKBtn, CancelBtn}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  // Not added to the layout: the label floats over the dialog and gets its position each time the
  // model calls SumPanel.
  ShowPanel = new QLabel(Caption("...加 總 中..."), this);
  ShowPanel->setObjectName("ShowPanel");
  ShowPanel->setAlignment(Qt::AlignCenter);
  ShowPanel->setFrameShape(QFrame::Panel);
  ShowPanel->setAutoFillBackground(true);
  ShowPanel->hide();
  model_.SumPanel = [this](bool shown) {
    // Centred anew on each call, because the dialog may have been resized. At a width of 900 the
    // 200 pixel panel starts at 350.
    ShowPanel->setGeometry((width() - 200) / 2, (height() - 40) / 2, 200, 40);
    ShowPanel->raise();
    ShowPanel->setVisible(shown);
    // The sum runs inside the current event handler, so an ordinary update would wait until it is
    // over. repaint draws the panel at once.
    if (shown) ShowPanel->repaint();
  };

  // The decimals boxes exist by now whichever dialog this is: the import half always creates them,
  // the export half only when it stands alone, so there is one pair per dialog.
  connect(DecimalCBox, &QComboBox::activated, this, [this] { Run([this] { model_.DecimalsChosen(); }); });
  connect(TWDDecimalCBox, &QComboBox::activated, this,
          [this] { Run([this] { model_.TWDDecimalsChosen(); }); });
  connect(DoSumTotalBBtn, &QPushButton::clicked, this, &TSetImportExportFrm::DoSumTotalBBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &TSetImportExportFrm::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TSetImportExportFrm::CancelBtnClick);
  PrepareForm(this);
  QPalette hint = ShowPanel->palette();
  hint.setColor(QPalette::Window, ReportQColor(Global.SysHintColor));
  ShowPanel->setPalette(hint);
  // Only the creation step runs here. The declaration itself is loaded in FormShow, when the
  // dialog is first shown.
  model_.Create();
}

// Used by the import half and by the export declaration's own dialog. In both cases the boxes are
// bound to model_.Import, which is where the model expects the shared values.
void TSetImportExportFrm::AddDateAndTypeRows(QWidget* box, QFormLayout* form) {
  ImportHalfBoxes& i = model_.Import;
  AddText(box, form, "AppDateEdit", "報關日期", i.AppDate);
  AppDateSBtn = AddButton(box, form, "AppDateSBtn", "設報關日期為今天");
  connect(AppDateSBtn, &QPushButton::clicked, this, [this] {
    Run([this] {
      // AppDateEntered fills in today only when the date is blank, so the old date is cleared
      // first. AppDateLeft then does what leaving the box would do: it rewrites the date in
      // display form and looks the rates up again.
      model_.Import.AppDate.clear();
      model_.AppDateEntered();
      model_.AppDateLeft();
    });
  });
  AddText(box, form, "AppTypeEdit", "報單類別", i.AppType);
}

// In the export dialog these boxes are usable only while the bill-of-lading freight switch is on;
// ShowPanels enables and disables them by the object names given here.
void TSetImportExportFrm::AddBillOfLadingRows(QWidget* box, QFormLayout* form) {
  ImportHalfBoxes& i = model_.Import;
  AddText(box, form, "AWBCurrencyEdit", "提單幣別", i.AWBCurrency);
  AddText(box, form, "AWBCurrencyRateEdit", "提單匯率", i.AWBCurrencyRate);
  AddText(box, form, "AWBFreightEdit", "提單運費", i.AWBFreight);
}

// The container count sits between the two decimals boxes; without FM04 it
// is hidden and the NT$ box moves left into its place.
void TSetImportExportFrm::AddDecimalsRow(QWidget* box, QFormLayout* form) {
  QWidget* decimalsRow = FixedRow(box, "DecimalsRow");
  const bool exportOnly = model_.Halves == DeclHalves::Export;
  PlaceLabel(decimalsRow, "DecimalLabel", exportOnly ? "外幣小數" : "外幣使用小數", 0);
  DecimalCBox = new QComboBox(decimalsRow);
  DecimalCBox->setObjectName("DecimalCBox");
  DecimalCBox->setGeometry(80, 0, 80, kRowHeight);
  FillDecimals(DecimalCBox);
  PlaceLabel(decimalsRow, "ContainerNoLabel", "櫃數", 180);
  PlaceText(decimalsRow, "ContainerNoEdit", model_.Import.ContainerNo, 215, 40);
  // This position and that of the combo box below are for a row with the container count.
  // ShowPanels moves both when the count is hidden, so a change here must be made there too.
  TWDDecimalLabel = PlaceLabel(decimalsRow, "TWDDecimalLabel", exportOnly ? "台幣小數" : "台幣使用小數", 335);
  TWDDecimalCBox = new QComboBox(decimalsRow);
  TWDDecimalCBox->setObjectName("TWDDecimalCBox");
  TWDDecimalCBox->setGeometry(415, 0, 80, kRowHeight);
  FillDecimals(TWDDecimalCBox);
  form->addRow(decimalsRow);
}

// Creates the import rows from top to bottom, for the combined and the import dialog. BoxLeft and
// BoxChanged choose their action by the object names given here, so renaming a box also means
// changing the name there.
void TSetImportExportFrm::BuildImportHalf(QWidget* importBox, QFormLayout* fi) {
  ImportHalfBoxes& i = model_.Import;
  AddText(importBox, fi, "ImportDateEdit", "進口日期", i.ImportDate);
  AddText(importBox, fi, "ExportDateEdit", "國外出口日期", i.ExportDate);
  AddDateAndTypeRows(importBox, fi);
  AddText(importBox, fi, "CurrencyEdit", "外幣幣別", i.Currency);
  AddText(importBox, fi, "CurrencyRateEdit", "外幣匯率", i.CurrencyRate);
  AddText(importBox, fi, "TotalAmountEdit", "發票總金額", i.TotalAmount);
  AddText(importBox, fi, "CheckAmountEdit", "外幣總金額(核對用)", i.CheckAmount);
  AddBillOfLadingRows(importBox, fi);
  AddText(importBox, fi, "FreightEdit", "運費", i.Freight);
  AddText(importBox, fi, "InsuranceRateEdit", "保險費率", i.InsuranceRate);
  AddText(importBox, fi, "IEdit", "保險費", i.Insurance);
  QCheckBox* fixI = AddCheck(importBox, fi, "FixICBox", "保險費為固定", i.FixInsurance);
  // The import declaration's own dialog can take the insurance from the
  // check amount.
  if (model_.Halves == DeclHalves::Import)
    AddCheck(importBox, fi, "UseCheckAMTCBox", "用核對用金額算", i.UseCheckAmount)
        ->setToolTip(Caption("<16223> 用核對用金額算"));
  // The fixed insurance in its own currency, shown while it is fixed.
  IPanel = FixedRow(importBox, "IPanel");
  // Bound to the same bool as FixICBox. This second box sits inside the panel that appears once
  // the insurance is fixed, and either of the two can release it again.
  QCheckBox* fixII = PlaceCheck(IPanel, "FixIICBox", "保險費為固定", i.FixInsurance);
  PlaceLabel(IPanel, "ICurrencyLabel", "幣別", 120);
  PlaceText(IPanel, "ICurrencyEdit", i.InsuranceCurrency, 150, 50);
  PlaceLabel(IPanel, "IValueLabel", "金額", 215);
  PlaceText(IPanel, "IValueEdit", i.InsuranceValue, 245, 100);
  fi->addRow(Caption("保險費"), IPanel);
  // Registers the pair with the click handler in AddCheck, which keeps the two ticks equal.
  mirrors_.push_back({fixI, fixII});
  AddText(importBox, fi, "PriceConditionEdit", "單價條件", i.PriceCondition);
  AddText(importBox, fi, "TotalNetWeightEdit", "分配用總淨重", i.TotalNetWeight);
  AddText(importBox, fi, "CheckNetWeightEdit", "核對用總淨重", i.CheckNetWeight);
  AddText(importBox, fi, "AdvanceEdit", "權利金比值", i.Advance);
  AddText(importBox, fi, "AdvanceCodeEdit", "", i.AdvanceCode);
  AddText(importBox, fi, "DocAddValueEdit", "文件應加費用", i.DocAddValue);
  AddText(importBox, fi, "DocMinusValueEdit", "文件應減費用", i.DocMinusValue);
  // The fee row: the fees in the declaration currency, covered by the panel
  // of the fees in other currencies while those are in use.
  QWidget* feeRow = FixedRow(importBox, "FeeRow");
  QCheckBox* plusA = PlaceCheck(feeRow, "PlusACBox", "", i.PlusOtherCurrency);
  PlaceLabel(feeRow, "AppPlusFeeLabel", "應加費用", 20);
  PlaceText(feeRow, "AppPlusFeeEdit", i.AppPlusFee, 75, 130);
  PlaceLabel(feeRow, "AppMinusFeeLabel", "應減費用", 230);
  PlaceText(feeRow, "AppMinusFeeEdit", i.AppMinusFee, 285, 130);
  // Created after the plain fee boxes, so it stacks above them in the same row. ShowPanels only
  // has to show or hide it to switch between the two sets of fees.
  PlusMinusPanel = new QWidget(feeRow);
  PlusMinusPanel->setObjectName("PlusMinusPanel");
  PlusMinusPanel->setGeometry(0, 0, kRowWidth, kRowHeight);
  // Without a filled background the fee boxes underneath would show through.
  PlusMinusPanel->setAutoFillBackground(true);
  QCheckBox* plusB = PlaceCheck(PlusMinusPanel, "PlusBCBox", "", i.PlusOtherCurrency);
  PlaceLabel(PlusMinusPanel, "Plus1Label", "應加", 18);
  PlaceText(PlusMinusPanel, "Plus1Edit", i.Plus1, 42, 32);
  PlaceText(PlusMinusPanel, "Plus2Edit", i.Plus2, 75, 34);
  PlaceText(PlusMinusPanel, "Plus3Edit", i.Plus3, 109, 100);
  PlaceLabel(PlusMinusPanel, "Minus1Label", "應減", 240);
  PlaceText(PlusMinusPanel, "Minus1Edit", i.Minus1, 272, 32);
  PlaceText(PlusMinusPanel, "Minus2Edit", i.Minus2, 305, 34);
  PlaceText(PlusMinusPanel, "Minus3Edit", i.Minus3, 339, 100);
  // The panel covers the whole row including its details button, so it needs one of its own at the
  // same place.
  for (QWidget* row : {static_cast<QWidget*>(feeRow), static_cast<QWidget*>(PlusMinusPanel)})
    AddDetailsButton(row, row == feeRow ? "InputExtraValueSBtn" : "InputExtraValueSBtn2");
  fi->addRow(feeRow);
  mirrors_.push_back({plusA, plusB});
  AddText(importBox, fi, "Edit1", "外幣離岸價格", i.Edit1);
  AddText(importBox, fi, "Edit2", "外幣起岸價格", i.Edit2);
  AddText(importBox, fi, "Edit3", "台幣起岸價格", i.Edit3);
  AddText(importBox, fi, "Edit4", "台幣完稅價格", i.Edit4);
  if (model_.Halves == DeclHalves::Import) BuildImportTaxes(importBox, fi);
  AddDecimalsRow(importBox, fi);
  // The two buttons share a parent and so exclude each other. ReadBoxes therefore reads only this
  // one, and ShowBoxes sets the other to the opposite.
  InnerRBtn = new QRadioButton(Caption("內含"), importBox);
  InnerRBtn->setObjectName("InnerRBtn");
  OuterRBtn = new QRadioButton(Caption("外加"), importBox);
  OuterRBtn->setObjectName("OuterRBtn");
  auto* charges = new QHBoxLayout;
  charges->addWidget(InnerRBtn);
  charges->addWidget(OuterRBtn);
  fi->addRow(Caption("應計費用為"), charges);
  for (QRadioButton* button : {InnerRBtn, OuterRBtn})
    connect(button, &QRadioButton::clicked, this, [this] { Run([this] { model_.RecomputeImport(); }); });
  AddCheck(importBox, fi, "CalNetWeightCBox", "是否作淨重分攤", i.CalNetWeight);
  AddCheck(importBox, fi, "NoCalculateCBox", "不自動計算", i.NoCalculate);
  AddCheck(importBox, fi, "AdvanceCBox", "由權利金算出", i.AdvanceToPlus);
}

// Creates the export rows. In its own dialog the half also gets the rows it otherwise shares with
// the import half, such as date, type, net weights, bill of lading and decimals; they are bound to
// model_.Import.
void TSetImportExportFrm::BuildExportHalf(QWidget* exportBox, QFormLayout* fe) {
  ExportHalfBoxes& e = model_.Export;
  // The export declaration's own dialog names its boxes as the header's main
  // fields; the combined one as the export half's fields.
  const bool own = model_.Halves == DeclHalves::Export;
  // Adds a box under the object name that suits the dialog and stores the export half's name as
  // its key.
  auto text = [&](const char* ownName, const char* halfName, const char* caption, std::string& value) {
    QLineEdit* edit = AddText(exportBox, fe, own ? ownName : halfName, caption, value);
    // Key returns this property, so both dialogs take the same branches in BoxLeft and BoxChanged.
    // The currency box of the export dialog is called CurrencyEdit, but its key E16246Edit leads
    // to ExportCurrencyLeft and not to the import half's CurrencyLeft.
    edit->setProperty(kKeyProperty, QString::fromLatin1(halfName));
    return edit;
  };
  if (own) AddDateAndTypeRows(exportBox, fe);
  text("CurrencyEdit", "E16246Edit", "外幣幣別", e.Currency);
  text("CurrencyRateEdit", "E16248Edit", "外幣匯率", e.CurrencyRate);
  text("TotalAmountEdit", "ETotalAmountEdit", "發票總金額", e.TotalAmount);
  text("TermOfUnitEdit", "E16260Edit", "單價條件", e.PriceCondition);
  AddCheck(exportBox, fe, "FOBIncludeFICBox", "發票總金額外加運保費", e.FOBIncludeFI);
  text("CheckAmountEdit", "E16292Edit", "核對用外幣總金額", e.CheckAmount);
  if (own) {
    // Has no key property, so its events go by the object name and take the import half's branch,
    // which formats a net weight differently for the export dialog.
    AddText(exportBox, fe, "TotalNetWeightEdit", "分配用的總淨重", model_.Import.TotalNetWeight);
    AddCheck(exportBox, fe, "CalNetWeightCBox", "是否作淨重分配", model_.Import.CalNetWeight);
    AddCheck(exportBox, fe, "UsageAWBCBox", "是否使用提單運費", usageAWB_);
    AddBillOfLadingRows(exportBox, fe);
  }
  text("FreightEdit", "E16252Edit", "運費", e.Freight);
  text("InsuranceEdit", "E16250Edit", "保險費", e.Insurance);
  AddCheck(exportBox, fe, "ExportIPayCBox", "", e.ExportIPay);
  // The row exists at all times; ShowPanels shows it only while ExportIPayCBox is ticked.
  EPanel = new QWidget(exportBox);
  EPanel->setObjectName("EPanel");
  EPanel->setFixedSize(300, kRowHeight);
  PlaceLabel(EPanel, "EInsuranceLabel", "保費", 0);
  PlaceLabel(EPanel, "ECurrencyLabel", "幣別", 35);
  PlaceText(EPanel, "ECurrencyEdit", e.InsuranceCurrency, 70, 50);
  PlaceLabel(EPanel, "EValueLabel", "金額", 130);
  PlaceText(EPanel, "EValueEdit", e.InsuranceValue, 165, 100);
  fe->addRow(EPanel);
  InsuranceSBtn = AddButton(exportBox, fe, "InsuranceSBtn", "計算 CIF / C&F 保險費");
  connect(InsuranceSBtn, &QPushButton::clicked, this,
          [this] { Run([this] { model_.ExportInsuranceButton(); }); });
  text("AppPlusFeeEdit", "E16254Edit", "應加費用", e.PlusFee);
  text("AppMinusFeeEdit", "E16256Edit", "應減費用", e.MinusFee);
  if (own) {
    QWidget* detailsRow = FixedRow(exportBox, "DetailsRow");
    // AddDetailsButton puts the button at the right end of a fee row. This row holds nothing else,
    // so it moves to the left edge.
    AddDetailsButton(detailsRow, "InputExtraValueSBtn")->move(0, 0);
    fe->addRow(detailsRow);
  }
  text("MValueEdit", "E10004Edit", "M 比值", e.MRatio);
  text("PValueEdit", "E10003Edit", "P 比率", e.PPercent);
  text("FOBValueEdit", "E16294Edit", "外幣離岸價格", e.FOB);
  text("NTFOBValueEdit", "E16244Edit", "台幣離岸價格", e.NTFOB);
  QCheckBox* execPlus = AddCheck(exportBox, fe, "IsExecPlusCBox", "是否計算應加減費用", e.IsExecPlus);
  // In the combined dialog the tick only shows the model's value and cannot be changed.
  execPlus->setEnabled(own);
  // The combined dialog stops here. A second decimals row would overwrite the DecimalCBox and
  // TWDDecimalCBox pointers, and the boxes of the import half would then no longer be read or
  // filled.
  if (!own) return;
  AddText(exportBox, fe, "ServiceFeeEdit", "推廣貿易服務費", e.ServiceFee);
  AddCheck(exportBox, fe, "DoCalculateFI27CBox", "是否計算推廣貿易服務費", promotionFee_);
  AddCheck(exportBox, fe, "EZ95ValueCBox", "推貿費以表身逐項算", e.PromotionFeeByItems);
  AddCheck(exportBox, fe, "TradeLess100CBox", "加計推貿費未逾100", smallPromotionFee_);
  AddText(exportBox, fe, "TaxTotalEdit", "稅費合計", e.TaxTotal);
  AddText(exportBox, fe, "CheckNetWeightEdit", "核對用總淨重", model_.Import.CheckNetWeight);
  AddDecimalsRow(exportBox, fe);
  AddCheck(exportBox, fe, "FOCAT04CBox", "報單的 FOBValue 印 Free of charge", e.PrintFOC);
  AddCheck(exportBox, fe, "NoCalculateCBox", "不自動計算", model_.Import.NoCalculate);
}

// The duties and taxes of an import declaration: what the computation only
// reads keeps what is typed, what it derives is replaced on leaving.
void TSetImportExportFrm::BuildImportTaxes(QWidget* box, QFormLayout* form) {
  // The names Edit5 to Edit20 matter beyond this function: BoxLeft and BoxChanged recognise the
  // tax boxes by the prefix Edit, and BoxChanged also by a length of at most six characters.
  ImportTaxBoxes& t = model_.Taxes;
  AddText(box, form, "Edit5", "進口稅", t.Edit5);
  QLineEdit* special = AddText(box, form, "Edit6", "反傾銷稅", t.Edit6);
  // AddText returns only the box, so its label is fetched from the form. ShowPanels needs it
  // because caption and hint of this tax come from the model. The title stays null in dialogs
  // without tax rows, which ShowPanels checks.
  EZ57TaxTitle = qobject_cast<QLabel*>(form->labelForField(special));
  if (EZ57TaxTitle) EZ57TaxTitle->setObjectName("EZ57TaxTitle");
  AddText(box, form, "Edit7", "貨物稅", t.Edit7);
  AddText(box, form, "Edit8", "營業稅", t.Edit8);
  AddCheck(box, form, "CalDutyCBox", "是否計算營業稅", t.CalDuty);
  AddText(box, form, "Edit9", "公賣利益", t.Edit9);
  AddText(box, form, "Edit10", "菸酒稅", t.Edit10);
  AddText(box, form, "Edit11", "健康福利捐", t.Edit11);
  AddText(box, form, "Edit12", "額外關稅", t.Edit12);
  AddText(box, form, "Edit20", "特種貨物及勞務稅", t.Edit20);
  AddText(box, form, "Edit13", "推廣貿易服務費", t.Edit13);
  AddCheck(box, form, "DoCalculateFI27CBox", "是否計算推貿費", promotionFee_);
  AddCheck(box, form, "TradeLess100CBox", "加計推貿費未逾100", smallPromotionFee_);
  AddText(box, form, "Edit14", "稅費合計", t.Edit14);
  AddText(box, form, "Edit15", "滯報日", t.Edit15);
  AddCheck(box, form, "ByUserCBox", "", t.ByUser);
  AddText(box, form, "Edit16", "滯報費", t.Edit16);
  AddText(box, form, "Edit19", "滯納日", t.Edit19);
  AddText(box, form, "Edit17", "滯納金", t.Edit17);
  AddText(box, form, "Edit18", "營業稅稅基", t.Edit18);
}

QPushButton* TSetImportExportFrm::AddDetailsButton(QWidget* row, const char* name) {
  auto* details = new QPushButton("...", row);
  details->setObjectName(name);
  details->setToolTip(Caption("輸入應加減費用細項"));
  details->setAutoDefault(false);
  details->setGeometry(445, 0, 24, kRowHeight);
  // Going through Run stores what has been typed before the fee-details dialog opens and shows the
  // reloaded half after it.
  connect(details, &QPushButton::clicked, this, [this] { Run([this] { model_.InputExtraValue(); }); });
  // Kept in a list so that ShowBoxes can turn off every details button when the file may not be
  // changed.
  detailsButtons_.push_back(details);
  return details;
}

// Copies every registered box into its value, hidden and disabled ones included. A model value
// that has changed without a following ShowBoxes is therefore overwritten with the old screen text
// here.
void TSetImportExportFrm::ReadBoxes() {
  for (const TextBox& t : texts_) *t.value = B5(t.edit->text());
  for (const CheckBox& c : checks_) *c.value = c.box->isChecked();
  // The export dialog has no such button and leaves the loaded value as it is.
  if (InnerRBtn) model_.Import.ChargesInner = InnerRBtn->isChecked();
  model_.Import.Decimals = B5(DecimalCBox->currentText());
  model_.Import.TWDDecimals = B5(TWDDecimalCBox->currentText());
}

// Copies all values back to the boxes, then settles what is visible and what is enabled. It runs
// after each handler, so all of that has to follow from the model, the global switches and the
// form's own fields alone.
void TSetImportExportFrm::ShowBoxes() {
  // These three fields are what their check boxes are bound to, but the global switches hold the
  // real state. They are refreshed before the loop over checks_ below. A click that did not reach
  // the global switch would therefore jump back here.
  promotionFee_ = Global.ValueSwitches.FI27;
  smallPromotionFee_ = Global.ValueSwitches.SmallPromotionFee;
  usageAWB_ = Global.ValueSwitches.UsageAWBFreight;
  for (const TextBox& t : texts_) {
    const QSignalBlocker blocker(t.edit);
    // setText puts the cursor at the end and drops the undo history, so a box whose text is
    // already right is left alone. Otherwise typing in the middle of a number would throw the
    // cursor to the end after each key.
    if (B5(t.edit->text()) != *t.value) t.edit->setText(Q(*t.value));
  }
  for (const CheckBox& c : checks_) {
    const QSignalBlocker blocker(c.box);
    c.box->setChecked(*c.value);
  }
  if (InnerRBtn) {
    const QSignalBlocker inner(InnerRBtn), outer(OuterRBtn);
    InnerRBtn->setChecked(model_.Import.ChargesInner);
    OuterRBtn->setChecked(!model_.Import.ChargesInner);
  }
  // Has to run before the read-only part at the end: ShowPanels enables DoCalculateFI27CBox, which
  // would otherwise become clickable again in a file that may not be changed.
  ShowPanels();
  SelectDecimals(DecimalCBox, model_.Import.Decimals);
  SelectDecimals(TWDDecimalCBox, model_.Import.TWDDecimals);
  // A file that may not be changed keeps every button that writes it off,
  // whatever the switches say.
  const bool allowed = model_.CanEdit;
  OKBtn->setEnabled(allowed);
  // The import dialog always offers the sum. The combined one offers it while automatic
  // computation is on. The export one uses its own flag, set in FormShow and by a click on
  // NoCalculateCBox.
  const bool sum = model_.Halves == DeclHalves::Import   ? true
                   : model_.Halves == DeclHalves::Export ? exportSumEnabled_
                                                         : !model_.Import.NoCalculate;
  DoSumTotalBBtn->setEnabled(allowed && sum);
  for (QPushButton* details : detailsButtons_) details->setEnabled(allowed);
  // Shown read only: what is typed or ticked could not be kept.
  if (allowed) return;
  // Read only instead of disabled, so the text can still be selected and copied.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->setReadOnly(true);
  // Covers check boxes and radio buttons. Push buttons are skipped so that Cancel keeps working;
  // OK, the sum and the details buttons were already turned off above.
  for (QAbstractButton* box : findChildren<QAbstractButton*>())
    if (qobject_cast<QPushButton*>(box) == nullptr) box->setEnabled(false);
  for (QComboBox* box : findChildren<QComboBox*>()) box->setEnabled(false);
}

// Applies what depends on switches and ticks: visible rows, captions, hints and positions. Boxes
// are found by object name and mostly used without a null check, so a renamed box must be renamed
// here as well.
void TSetImportExportFrm::ShowPanels() {
  const ImportHalfBoxes& i = model_.Import;
  const bool containers = model_.Switches.FM04;
  DeclNoLabel->setText(model_.DeclNo.empty() ? QString() : "(" + Q(model_.DeclNo) + ")");
  if (model_.Halves == DeclHalves::Export) {
    for (const char* name : {"AWBCurrencyEdit", "AWBCurrencyRateEdit", "AWBFreightEdit"}) {
      auto* edit = findChild<QLineEdit*>(name);
      edit->setEnabled(Global.ValueSwitches.UsageAWBFreight);
      if (QWidget* label = exportForm_ ? exportForm_->labelForField(edit) : nullptr)
        label->setEnabled(Global.ValueSwitches.UsageAWBFreight);
    }
  }
  if (auto* fi27 = findChild<QCheckBox*>("DoCalculateFI27CBox")) fi27->setEnabled(true);
  // CalDutyCBox exists only in the import dialog, so the search may find nothing. With FI32 active
  // the box is hidden but stays registered, and ReadBoxes still reads its tick.
  if (auto* calDuty = findChild<QCheckBox*>("CalDutyCBox")) calDuty->setVisible(!model_.Switches.FI32);
  if (EZ57TaxTitle) {
    EZ57TaxTitle->setText(Q(model_.Taxes.SpecialCaption));
    EZ57TaxTitle->setToolTip(Q(model_.Taxes.SpecialHint));
    findChild<QLineEdit*>("Edit6")->setToolTip(Q(model_.Taxes.SpecialHint));
  }
  findChild<QLabel*>("ContainerNoLabel")->setVisible(containers);
  findChild<QLineEdit*>("ContainerNoEdit")->setVisible(containers);
  // Without the container count the label moves from 335 to 235 and the combo box from 415 to 335,
  // which closes the gap.
  TWDDecimalLabel->move(containers ? 335 : 235, 4);
  TWDDecimalCBox->move(containers ? 415 : 335, 0);
  // Hiding the form row takes the label and the spacing with it; hiding only the widget would
  // leave those behind.
  if (exportForm_) exportForm_->setRowVisible(EPanel, model_.Export.ExportIPay);
  // The export declaration checks its net weight only after a sum with FM49.
  if (exportForm_ && model_.Halves == DeclHalves::Export) {
    exportForm_->setRowVisible(findChild<QLineEdit*>("CheckNetWeightEdit"), model_.Switches.FM49);
    exportForm_->setRowVisible(findChild<QCheckBox*>("EZ95ValueCBox"),
                               model_.Export.PromotionFeeByItemsShown);
  }
  // The rest works on widgets that only the import half creates.
  if (!importForm_) return;
  importForm_->setRowVisible(IPanel, i.FixInsurance);
  // While visible, the panel covers the fees in the declaration currency, so only one set can be
  // reached at a time.
  PlusMinusPanel->setVisible(i.PlusOtherCurrency);
  PlusMinusPanel->setEnabled(i.PlusOtherCurrency);
  // A long fee in another currency widens its amount box and shows the fee
  // in the hint of the converted box.
  auto fee = [this](const char* amountName, const char* feeName, const std::string& amount,
                    const std::string& converted, const char* hint, int narrowLeft, int wideLeft) {
    // The limit is four bytes after trimming. "1234" keeps the 34 pixel box, with the fee at 109.
    // "12345" widens it to 46, so the box that starts at 75 ends at 121, and the fee moves to 122
    // with 88 pixels instead of 100. The right edge thus stays almost where it was.
    const bool wide = Trim(amount).size() > 4;
    auto* amountBox = findChild<QLineEdit*>(amountName);
    amountBox->resize(wide ? 46 : 34, kRowHeight);
    findChild<QLineEdit*>(feeName)->setGeometry(wide ? wideLeft : narrowLeft, 0, wide ? 88 : 100, kRowHeight);
    std::string text = Utf8ToBig5(hint);
    // The narrower fee box may cut the amount off, so the hint then carries it in full.
    if (wide) text += Utf8ToBig5("：") + converted;
    findChild<QLineEdit*>(feeName)->setToolTip(Q(text));
  };
  fee("Plus2Edit", "Plus3Edit", i.Plus2, i.Plus3, "<16024> 報單應加費用金額", 109, 122);
  fee("Minus2Edit", "Minus3Edit", i.Minus2, i.Minus3, "<16026> 報單應減費用金額", 339, 351);
}

template <typename Fn>
void TSetImportExportFrm::Run(Fn&& handler) {
  // The order is essential: the handler must see what is on the screen, and its results must be
  // shown before the next event reads the boxes again. A model call made outside Run could lose
  // its changes at the next ReadBoxes.
  ReadBoxes();
  handler();
  ShowBoxes();
}

// The name a box's events go by: the export half's field name for the export
// boxes, whatever the dialog calls them, else the box's own name.
std::string TSetImportExportFrm::Key(const QLineEdit* edit) {
  const QVariant key = edit->property(kKeyProperty);
  return (key.isValid() ? key.toString() : edit->objectName()).toStdString();
}

// Chooses the action for a box that has been left. Most amount and rate boxes are first put into
// their display form and then recomputed, so the computation works on the tidied text. The chain
// of names runs from exact names to prefixes, and that order must be kept.
void TSetImportExportFrm::BoxLeft(QLineEdit* edit) {
  // Until the first load the model holds no declaration values, and a recompute would work on
  // empty boxes.
  if (!shown_) return;
  const std::string name = Key(edit);
  ImportHalfBoxes& i = model_.Import;
  // The texts the boxes held when they were entered; boxes recomputed while
  // typing have taken the typed text meanwhile.
  auto atEntry = [&](const std::string& current) {
    // A box that has no recorded text falls back to the model's value. That value is read before
    // Run, so it is still the one from before ReadBoxes.
    const auto found = entryTexts_.find(edit);
    return found == entryTexts_.end() ? current : found->second;
  };
  // The lookup goes by the box being left, so once that box has a recorded text all four variables
  // hold it. Only the one that belongs to this box means anything, and each branch below uses only
  // its own.
  const std::string currency = atEntry(i.Currency), condition = atEntry(i.PriceCondition),
                    type = atEntry(i.AppType), insurance = atEntry(i.Insurance);
  const int mode = ForeignDecimalsMode(i);
  Run([&] {
    if (name == "AppDateEdit") {
      model_.AppDateLeft();
    } else if (name == "ImportDateEdit") {
      model_.ImportDateLeft();
    } else if (name == "ExportDateEdit") {
      model_.ExportDateLeft();
    } else if (name == "ECurrencyEdit" || name == "EValueEdit") {
      model_.ExportInsuranceCurrencyLeft(name == "EValueEdit");
    } else if (name == "CurrencyEdit") {
      model_.CurrencyLeft(currency);
    } else if (name == "AWBCurrencyEdit") {
      model_.AWBCurrencyLeft();
    } else if (name == "AWBFreightEdit") {
      model_.AWBFreightLeft();
    } else if (name == "CurrencyRateEdit" || name == "AWBCurrencyRateEdit") {
      // Only the import half's rate arrives under this name. The export rate has the key
      // E16248Edit and falls through to RecomputeExport further down.
      std::string& box = name == "CurrencyRateEdit" ? i.CurrencyRate : i.AWBCurrencyRate;
      box = FormatRateBox(box);
      model_.AWBFreightChanged();
    } else if (name == "TotalNetWeightEdit" || name == "AdvanceEdit" || name == "CheckNetWeightEdit") {
      std::string& box = name == "AdvanceEdit"          ? i.Advance
                         : name == "TotalNetWeightEdit" ? i.TotalNetWeight
                                                        : i.CheckNetWeight;
      // The export declaration keeps the text around a net weight after it.
      box = model_.Halves == DeclHalves::Export ? FormatNetWeightBox(box) : FormatRateBox(box);
      model_.RecomputeImport();
    } else if (name == "FreightEdit" || name == "TotalAmountEdit" || name == "CheckAmountEdit") {
      std::string& box = name == "FreightEdit"       ? i.Freight
                         : name == "TotalAmountEdit" ? i.TotalAmount
                                                     : i.CheckAmount;
      // The import declaration's own dialog keeps a zero invoice total as
      // "0" and reads a number typed with a minus sign as the amount; the
      // combined one empties the total like the check amount and reads such
      // a number as none.
      const bool zeroShown =
          name == "FreightEdit" || (name == "TotalAmountEdit" && model_.Halves == DeclHalves::Import);
      box =
          FormatCurrencyBox(box, i.Currency, mode, zeroShown ? "0" : "", model_.Halves == DeclHalves::Import);
      model_.InsuranceInputsChanged();
    } else if (name == "InsuranceRateEdit") {
      model_.InsuranceInputsChanged();
    } else if (name == "IEdit" && i.NoCalculate && i.Insurance == insurance) {
      // Without automatic calculation an unchanged insurance is left alone.
    } else if (name == "IEdit" || name == "ICurrencyEdit" || name == "IValueEdit") {
      // The flag tells the model whether the insurance was entered in its own currency
      // (ICurrencyEdit, IValueEdit, true) or directly as the amount in IEdit (false).
      model_.FixedInsuranceChanged(name != "IEdit");
    } else if (name == "AppPlusFeeEdit" || name == "AppMinusFeeEdit" || name == "Plus3Edit" ||
               name == "Minus3Edit" || name == "DocAddValueEdit" || name == "DocMinusValueEdit") {
      std::string& box = name == "AppPlusFeeEdit"    ? i.AppPlusFee
                         : name == "AppMinusFeeEdit" ? i.AppMinusFee
                         : name == "Plus3Edit"       ? i.Plus3
                         : name == "Minus3Edit"      ? i.Minus3
                         : name == "DocAddValueEdit" ? i.DocAddValue
                                                     : i.DocMinusValue;
      // A zero fee is shown as "0", while the two document amounts, whose names start with Doc,
      // are emptied.
      const bool fee = name.rfind("Doc", 0) != 0;
      box = FormatCurrencyBox(box, i.Currency, mode, fee ? "0" : "", model_.Halves == DeclHalves::Import);
      // The name tells the recompute which box started it, so that it does not write its result
      // over the amount just entered.
      model_.RecomputeImport(name);
    } else if (name == "Plus1Edit" || name == "Plus2Edit") {
      model_.PlusFeeLeft();
    } else if (name == "Minus1Edit" || name == "Minus2Edit") {
      model_.MinusFeeLeft();
    } else if (name == "PriceConditionEdit") {
      // Needs the condition from before the edit to tell whether it has changed. The recompute
      // follows in either case.
      model_.PriceConditionLeft(condition);
      model_.RecomputeImport();
    } else if (name == "AppTypeEdit") {
      model_.AppTypeLeft(type);
    } else if (name == "Edit4") {
      i.Edit4 = FormatTWDBox(i.Edit4, TWDDecimalsMode(i));
      model_.RecomputeImport("Edit4");
    } else if (name == "E16246Edit") {
      model_.ExportCurrencyLeft();
    } else if (name == "E16260Edit") {
      model_.ExportPriceConditionLeft();
      model_.RecomputeExport();
    } else if (name == "E16244Edit") {
      model_.ExportNTFOBLeft();
    } else if (name == "ETotalAmountEdit" || name == "E16292Edit" || name == "E16252Edit" ||
               name == "E16250Edit" || name == "E16254Edit" || name == "E16256Edit" || name == "E16294Edit") {
      ExportHalfBoxes& e = model_.Export;
      // Refers to the model's own string, so ExportAmountLeft can format the amount in place.
      std::string& box = name == "ETotalAmountEdit" ? e.TotalAmount
                         : name == "E16292Edit"     ? e.CheckAmount
                         : name == "E16252Edit"     ? e.Freight
                         : name == "E16250Edit"     ? e.Insurance
                         : name == "E16254Edit"     ? e.PlusFee
                         : name == "E16256Edit"     ? e.MinusFee
                                                    : e.FOB;
      model_.ExportAmountLeft(box);
    } else if (name == "Edit1" || name == "Edit2" || name == "Edit3") {
      model_.ValueBoxLeft(name);
    } else if (name == "Edit9" || name == "Edit10" || name == "Edit11" || name == "Edit12") {
      std::string& box = name == "Edit9"    ? model_.Taxes.Edit9
                         : name == "Edit10" ? model_.Taxes.Edit10
                         : name == "Edit11" ? model_.Taxes.Edit11
                                            : model_.Taxes.Edit12;
      // These four taxes are tidied to the NT$ decimals first. The recompute gets no trigger name,
      // unlike the one for Edit4.
      box = FormatTWDBox(box, TWDDecimalsMode(i));
      model_.RecomputeImport();
    } else if (name.rfind("Edit", 0) == 0) {
      // What reaches this branch is Edit5 to Edit8 and Edit13 to Edit20; the other numbers were
      // handled above. An exact name added below this prefix test would never be reached.
      model_.ValueBoxLeft(name);
    } else if (name == "ServiceFeeEdit" || name == "TaxTotalEdit") {
      std::string& box = name == "ServiceFeeEdit" ? model_.Export.ServiceFee : model_.Export.TaxTotal;
      box = FormatTWDBox(box, TWDDecimalsMode(i), model_.Halves != DeclHalves::Export);
      model_.RecomputeExport();
    } else if (model_.Halves == DeclHalves::Export) {
      // Takes what is left in the export dialog, such as the rate, the M and P boxes and the
      // container count. Some of these names do not start with E, so this test comes before the
      // next one.
      model_.RecomputeExport();
    } else if (name[0] == 'E') {
      // In the combined dialog the remaining export boxes are recognised by the first letter of
      // their key. The Edit boxes and ExportDateEdit also start with E, so they have to be dealt
      // with earlier in the chain.
      model_.RecomputeExport();
    } else {
      model_.RecomputeImport();
    }
  });
  // An amount in the declaration currency is shown from its currency code on.
  static const std::set<std::string> kCurrencyAmounts = {
      "FreightEdit",     "AppPlusFeeEdit",    "AppMinusFeeEdit", "TotalAmountEdit", "CheckAmountEdit",
      "DocAddValueEdit", "DocMinusValueEdit", "Plus3Edit",       "Minus3Edit"};
  // setText leaves the cursor at the end, which can scroll the start of a long amount out of view.
  // The names are keys, so the export half's amounts are not affected.
  if (kCurrencyAmounts.contains(name)) edit->setCursorPosition(0);
}

// Runs on each keystroke, so results follow the typing. The import calls get the name of the box
// so that the model leaves the half-typed text alone; formatting waits for BoxLeft.
void TSetImportExportFrm::BoxChanged(QLineEdit* edit) {
  if (!shown_) return;
  static const std::set<std::string> kBillOfLading = {"CurrencyRateEdit", "AWBFreightEdit",
                                                      "AWBCurrencyRateEdit"};
  static const std::set<std::string> kInsuranceInputs = {"FreightEdit", "InsuranceRateEdit",
                                                         "TotalAmountEdit", "CheckAmountEdit"};
  // The two FOB boxes, E16294Edit and E16244Edit, are not in this set, nor are the M and P boxes.
  // Typing there computes nothing until the box is left.
  static const std::set<std::string> kExportAmounts = {"ETotalAmountEdit", "E16260Edit", "E16248Edit",
                                                       "E16292Edit",       "E16252Edit", "E16254Edit",
                                                       "E16250Edit",       "E16256Edit"};
  // The value boxes of the import half; code boxes (currencies, terms, type)
  // and dates act when they are left.
  static const std::set<std::string> kImportValues = {"TotalNetWeightEdit",
                                                      "CheckNetWeightEdit",
                                                      "ContainerNoEdit",
                                                      "AdvanceEdit",
                                                      "AdvanceCodeEdit",
                                                      "DocAddValueEdit",
                                                      "DocMinusValueEdit",
                                                      "AppPlusFeeEdit",
                                                      "AppMinusFeeEdit",
                                                      "Plus3Edit",
                                                      "Minus3Edit",
                                                      "IEdit",
                                                      "Edit1",
                                                      "Edit2",
                                                      "Edit3",
                                                      "Edit4"};
  const std::string name = Key(edit);
  const bool exportOnly = model_.Halves == DeclHalves::Export;
  // These shared boxes are in the set of import values and would start an import recompute in a
  // dialog that shows only the export half. They act when they are left.
  if (exportOnly &&
      (name == "TotalNetWeightEdit" || name == "CheckNetWeightEdit" || name == "ContainerNoEdit"))
    return;
  // The sets are tried in turn and the first match decides. The last test adds the tax boxes to
  // the named import values: a name that starts with Edit and has at most six characters, such as
  // Edit5 or Edit20.
  if (kBillOfLading.contains(name))
    Run([&] { model_.AWBFreightChanged(name); });
  else if (kInsuranceInputs.contains(name))
    Run([&] { model_.InsuranceInputsChanged(name); });
  else if (kExportAmounts.contains(name))
    Run([&] { model_.RecomputeExport(); });
  else if (kImportValues.contains(name) || (name.rfind("Edit", 0) == 0 && name.size() <= 6))
    Run([&] { model_.RecomputeImport(name); });
}

bool TSetImportExportFrm::eventFilter(QObject* watched, QEvent* event) {
  // Before shown_ is set, the first focus must neither fill in a date nor record the text of a box
  // that has not been loaded.
  if (event->type() == QEvent::FocusIn && shown_) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
      // Entering a blank declaration date fills today's date.
      if (edit->objectName() == "AppDateEdit") Run([this] { model_.AppDateEntered(); });
      // Recorded after today's date may have been filled in, so the entry text is what the user
      // actually finds in the box. BoxLeft compares against it.
      entryTexts_[edit] = B5(edit->text());
    }
  }
  // The event is only observed and goes on to the box, which needs it to take the focus.
  return QDialog::eventFilter(watched, event);
}

void TSetImportExportFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can get several show events, for instance after being minimised. Loading again would
  // discard what has been typed, so it happens only once.
  if (!shown_) FormShow();
}

// The order matters: Show loads the model, the sum flag is taken from the loaded NoCalculate, and
// ShowBoxes uses both. shown_ is set last, so the box handlers stay quiet until every box is
// filled.
void TSetImportExportFrm::FormShow() {
  model_.Show();
  exportSumEnabled_ = !model_.Import.NoCalculate;
  ShowBoxes();
  shown_ = true;
}

void TSetImportExportFrm::DoSumTotalBBtnClick() {
  // Run hands the typed values to the model before the sum. The panel appears meanwhile through
  // the SumPanel callback set in the constructor.
  Run([this] { model_.SumTotal(true); });
}

// Does not use Run, because the boxes need no refresh when the dialog closes. If the model
// refuses, the dialog stays open with its boxes unchanged.
void TSetImportExportFrm::OKBtnClick() {
  ReadBoxes();
  bool accepted = false;
  {
    // Saving recomputes and writes the whole header.
    const BusyCursor busy;
    // The inner block ends the busy cursor before accept closes the dialog.
    accepted = model_.Accept();
  }
  if (accepted) accept();
}

void TSetImportExportFrm::keyPressEvent(QKeyEvent* event) {
  // Only F1 without a modifier opens the help page. Everything else goes on to QDialog, which
  // handles keys such as Esc.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(1033);
    return;
  }
  QDialog::keyPressEvent(event);
}

// The base constructor builds the whole dialog for the import half, PrepareForm included, and does
// so under the base object name. Name and title are replaced only afterwards.
TSetImportParameterFrm::TSetImportParameterFrm(QWidget* parent)
    : TSetImportExportFrm(parent, DeclHalves::Import) {
  setObjectName("SetImportParameterFrm");
  setWindowTitle(Caption("設定進口報單資料參數"));
}

// Built like the import dialog, but with the export half alone, whose boxes then carry the names
// of the header's main fields.
TSetExportParameterFrm::TSetExportParameterFrm(QWidget* parent)
    : TSetImportExportFrm(parent, DeclHalves::Export) {
  setObjectName("SetExportParameterFrm");
  setWindowTitle(Caption("設定出口報單資料參數"));
}

// Opens the dialog that fits the current declaration and waits for it. An empty result means that
// this type has no such dialog, which callers must tell apart from false, a dialog closed without
// OK.
std::optional<bool> OpenDeclarationParameters(QWidget* parent) {
  // The declaration type comes from the header entry EY27 and is trimmed, so that padding blanks
  // cannot spoil the comparison with a type code.
  const std::optional<DeclHalves> halves =
      DeclarationParameterHalves(Global.IEType, Trim(ReadWorkEntryField(Global.Roles.EntryField("EY27"))));
  if (!halves) return std::nullopt;
  std::unique_ptr<TSetImportExportFrm> form;
  switch (*halves) {
    case DeclHalves::Both: form = std::make_unique<TSetImportExportFrm>(parent); break;
    case DeclHalves::Import: form = std::make_unique<TSetImportParameterFrm>(parent); break;
    case DeclHalves::Export: form = std::make_unique<TSetExportParameterFrm>(parent); break;
  }
  // exec blocks until the dialog closes; the unique_ptr then destroys the form on return.
  return form->exec() == QDialog::Accepted;
}

}  // namespace vyr
