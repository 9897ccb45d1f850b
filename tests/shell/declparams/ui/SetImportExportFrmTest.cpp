#include "shell/declparams/ui/SetImportExportFrm.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "platform/db/Table.h"
#include "shell/declparams/DeclParamHooks.h"
#include "shell/declparams/DeclParamsTestFolder.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class SetImportExportFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::PrepareDeclParamsFolder(Folder(),
                                  {"EY00", "EY01", "EY02", "EY03", "EY09", "EY23", "EY24", "EY25", "EY26",
                                   "EY27", "EY30", "EY32", "EY33", "EY34", "EY35", "EY37", "EY48", "EY97",
                                   "EZ29", "EZ33", "EY63", "EY68", "EZ78", "EZ79", "EZ80", "EZ95"});
    WriteEntryFieldIn(Folder(), Role("EY00"), "USD");
    WriteEntryFieldIn(Folder(), Role("EY01"), "30");
    WriteEntryFieldIn(Folder(), Role("EY02"), "USD5");
  }
  QLineEdit* Box(TSetImportExportFrm& form, const char* name) { return form.findChild<QLineEdit*>(name); }
  // Types into a box without leaving it.
  void Type(TSetImportExportFrm& form, const char* name, const char* text) {
    QLineEdit* box = Box(form, name);
    box->clear();
    QTest::keyClicks(box, text);
  }
  int Role(const char* code) const { return Global.Roles.EntryField(code); }
  std::string Freight() const { return ReadEntryFieldIn(Folder(), Role("EY02")); }

  void ChangeFreight(TSetImportExportFrm& form) {
    form.show();
    auto* freight = form.findChild<QLineEdit*>("FreightEdit");
    ASSERT_NE(freight, nullptr);
    EXPECT_EQ(freight->text(), "USD5");
    freight->setText("100");
    emit freight->editingFinished();
    EXPECT_EQ(freight->text(), "USD100");
  }
};

TEST_F(SetImportExportFrmTest, OKWritesTheChangedFreight) {
  TSetImportExportFrm form;
  ChangeFreight(form);
  // Without FM04 the container count is hidden; the fees in other
  // currencies show only while they are in use.
  EXPECT_FALSE(form.findChild<QLineEdit*>("ContainerNoEdit")->isVisible());
  EXPECT_FALSE(form.findChild<QLineEdit*>("Plus1Edit")->isVisible());
  EXPECT_TRUE(form.findChild<QLineEdit*>("AppPlusFeeEdit")->isVisible());
  form.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Freight(), "USD100");
}

TEST_F(SetImportExportFrmTest, CancelWritesNothing) {
  TSetImportExportFrm form;
  ChangeFreight(form);
  form.findChild<QPushButton*>("CancelBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(Freight(), "USD5");
}

TEST_F(SetImportExportFrmTest, BothHalvesRecomputeWhileTyping) {
  WriteEntryFieldIn(Folder(), Role("EY24"), "FOB");
  WriteEntryFieldIn(Folder(), Role("EY48"), "USD1,000");
  WriteEntryFieldIn(Folder(), Role("EY02"), "USD100");
  // The export half: CFR with freight added to the invoice total and an
  // export body total of 1,000.
  for (const auto& [entry, text] :
       {std::pair{16246, "USD"}, std::pair{16248, "30"}, std::pair{16260, "CFR"}, std::pair{16252, "USD50"},
        std::pair{10906, "Y"}, std::pair{16288, "1000"}})
    WriteEntryFieldIn(Folder(), entry, text);
  TSetImportExportFrm form;
  form.show();

  Type(form, "InsuranceRateEdit", "0.0011");
  EXPECT_EQ(Box(form, "IEdit")->text(), "USD1.21");  // (1,000 + 100) x 0.0011
  EXPECT_EQ(Box(form, "InsuranceRateEdit")->text(), "0.0011");

  // The bill-of-lading freight in EUR at 33 against USD at 30.
  Box(form, "AWBCurrencyEdit")->setText("EUR");
  Box(form, "AWBCurrencyRateEdit")->setText("33");
  Type(form, "AWBFreightEdit", "100");
  EXPECT_EQ(Box(form, "FreightEdit")->text(), "USD110");
  EXPECT_EQ(Box(form, "AWBFreightEdit")->text(), "100");  // formatted only when left

  Type(form, "E16250Edit", "5");
  EXPECT_EQ(Box(form, "ETotalAmountEdit")->text(), "USD1,005");
  EXPECT_EQ(form.Model().Export.TotalEY48, "USD1,000");
}

// A new declaration date puts in the rate of that date where there is one,
// and keeps the typed rate without a word where there is none.
TEST_F(SetImportExportFrmTest, ADeclarationDateWithoutARateKeepsTheRateSilently) {
  test::AddDecemberRates(Folder());
  WriteEntryFieldIn(Folder(), Role("EY00"), "EUR");
  WriteEntryFieldIn(Folder(), Role("EY01"), "28");
  TSetImportExportFrm form;
  form.show();
  QLineEdit* date = Box(form, "AppDateEdit");
  date->setText("115/11/02");
  emit date->editingFinished();
  EXPECT_EQ(Box(form, "CurrencyRateEdit")->text(), "28");
  EXPECT_TRUE(ui->Texts().empty());
  date->setText("115/12/13");
  emit date->editingFinished();
  EXPECT_EQ(Box(form, "CurrencyRateEdit")->text(), "33");
  EXPECT_TRUE(ui->Texts().empty());
}

// The late-declaration days count holidays: a missing Holiday table is said
// once, at the first recomputation after the dialog showed its values.
TEST_F(SetImportExportFrmTest, MissingHolidayTableIsSaidOnceAfterTheFirstValues) {
  Global.IEType = "I";
  test::AddDecemberRates(Folder());
  WriteEntryFieldIn(Folder(), Role("EY37"), "115/11/01");
  WriteEntryFieldIn(Folder(), Role("EY23"), "115/12/13");
  const auto warnings = [this] {
    int count = 0;
    for (const std::string& text : ui->Texts()) count += text == "找不到 Holiday 資料庫 !" ? 1 : 0;
    return count;
  };
  for (int round = 0; round < 2; ++round) {
    TSetImportParameterFrm form;
    form.show();
    EXPECT_EQ(warnings(), round) << round;
    Type(form, "InsuranceRateEdit", "0.0011");
    EXPECT_EQ(warnings(), round + 1) << round;
    Type(form, "InsuranceRateEdit", "0.0012");
    EXPECT_EQ(warnings(), round + 1) << round;
  }
}

TEST_F(SetImportExportFrmTest, MirroredCheckBoxesAndTheSumPanel) {
  TSetImportExportFrm form;
  form.show();
  // Each box of a pair checks the other and shows its panel.
  for (const auto& [first, second, panel] : {std::tuple{"PlusACBox", "PlusBCBox", "PlusMinusPanel"},
                                             std::tuple{"FixICBox", "FixIICBox", "IPanel"}}) {
    auto* a = form.findChild<QCheckBox*>(first);
    auto* b = form.findChild<QCheckBox*>(second);
    auto* shown = form.findChild<QWidget*>(panel);
    a->click();
    EXPECT_TRUE(b->isChecked()) << second;
    EXPECT_TRUE(shown->isVisible()) << panel;
    b->click();
    EXPECT_FALSE(a->isChecked()) << first;
    EXPECT_FALSE(shown->isVisible()) << panel;
  }
  std::vector<bool> panelShown;
  test::ScopedHooks hooks;
  hooks.Install(&DeclParamHooks::SumTotalItemBody, [&](const std::string&, bool, bool) {
    panelShown.push_back(form.findChild<QLabel*>("ShowPanel")->isVisible());
  });
  form.findChild<QPushButton*>("DoSumTotalBBtn")->click();
  EXPECT_EQ(panelShown, (std::vector<bool>{true, true}));
  EXPECT_FALSE(form.findChild<QLabel*>("ShowPanel")->isVisible());
}

// F3 opens the dialog of the declaration: the combined one for "TA", else
// the import or export one by the file's import/export type.
TEST_F(SetImportExportFrmTest, EachDeclarationOpensItsOwnDialog) {
  for (const auto& [ieType, declType, dialog] :
       {std::tuple{"I", "G1", "SetImportParameterFrm"}, std::tuple{"E", "G5", "SetExportParameterFrm"},
        std::tuple{"I", "TA", "SetImportExportFrm"}}) {
    Global.IEType = ieType;
    WriteEntryFieldIn(Folder(), Role("EY27"), declType);
    // Cancels the dialog once it runs modally.
    QString opened;
    bool headed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&opened, &headed, &poll] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      poll.stop();
      opened = modal->objectName();
      const auto* heading = modal->findChild<QLabel*>("HeadingLabel");
      headed = heading != nullptr && heading->isVisible();
      modal->findChild<QPushButton*>("CancelBtn")->click();
    });
    poll.start(0);
    EXPECT_EQ(OpenDeclarationParameters(nullptr), std::optional<bool>(false)) << dialog;
    EXPECT_EQ(opened, dialog);
    EXPECT_EQ(headed, std::string(declType) == "TA") << "only the combined declaration is headed";
  }
  Global.IEType = "T";
  WriteEntryFieldIn(Folder(), Role("EY27"), "G1");
  EXPECT_EQ(OpenDeclarationParameters(nullptr), std::nullopt);
}

TEST_F(SetImportExportFrmTest, ExportDialogShowsTheTotalWithFreightAndInsurance) {
  Global.IEType = "E";
  for (const auto& [code, text] : {std::pair{"EY24", "FOB"}, std::pair{"EY03", "USD10"}})
    WriteEntryFieldIn(Folder(), Role(code), text);
  WriteEntryFieldIn(Folder(), Role("EY02"), "USD100");
  WriteEntryFieldIn(Folder(), 10904, "1000");
  WriteEntryFieldIn(Folder(), 10906, "Y");
  TSetExportParameterFrm form;
  form.show();
  EXPECT_EQ(Box(form, "TotalAmountEdit")->text(), "USD1,110");
  EXPECT_EQ(Box(form, "FreightEdit")->text(), "USD100");
  // Typing the freight recomputes the total shown.
  Type(form, "FreightEdit", "USD200");
  EXPECT_EQ(Box(form, "TotalAmountEdit")->text(), "USD1,210");
  EXPECT_EQ(form.Model().Export.TotalEY48, "USD1,000");
}

// Amounts left in the import dialog: a zero freight, invoice total or fee
// shows "0", other zero amounts nothing, "nil" reads NIL and a minus sign
// before the number is dropped.
TEST_F(SetImportExportFrmTest, ImportAmountsAreWrittenAgainOnLeaving) {
  Global.IEType = "I";
  TSetImportParameterFrm form;
  form.show();
  const struct {
    const char* Box;
    const char* Typed;
    const char* Shown;
  } cases[] = {{"FreightEdit", "", "0"},          {"FreightEdit", "nil", "NIL"},
               {"FreightEdit", "-100", "USD100"}, {"TotalAmountEdit", "", "0"},
               {"CheckAmountEdit", "", ""},       {"DocAddValueEdit", "", ""},
               {"DocAddValueEdit", "nil", "NIL"}, {"AppPlusFeeEdit", "", "0"}};
  for (const auto& c : cases) {
    QLineEdit* box = Box(form, c.Box);
    box->setText(QString::fromUtf8(c.Typed));
    emit box->editingFinished();
    EXPECT_EQ(box->text(), QString::fromUtf8(c.Shown)) << c.Box << " " << c.Typed;
  }
}

// The import dialog can insure the check amount: the insurance follows the
// check amount and the rate, and the choice is kept in the header.
TEST_F(SetImportExportFrmTest, InsuranceFromTheCheckAmount) {
  Global.IEType = "I";
  WriteEntryFieldIn(Folder(), Role("EY48"), "USD2,000");
  WriteEntryFieldIn(Folder(), Role("EY30"), "USD10,000");
  WriteEntryFieldIn(Folder(), Role("EY32"), "0.001");
  WriteEntryFieldIn(Folder(), Role("EY03"), "USD2");
  TSetImportParameterFrm form;
  form.show();
  auto* fromCheck = form.findChild<QCheckBox*>("UseCheckAMTCBox");
  ASSERT_NE(fromCheck, nullptr);
  EXPECT_FALSE(fromCheck->isChecked());
  fromCheck->click();
  EXPECT_EQ(Box(form, "IEdit")->text(), "USD10.00");
  Type(form, "CheckAmountEdit", "20000");
  EXPECT_EQ(Box(form, "IEdit")->text(), "USD20.00");
  form.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(ReadEntryFieldIn(Folder(), 16223), "Y");
  // The combined declaration's dialog has no such box.
  TSetImportExportFrm combined;
  EXPECT_EQ(combined.findChild<QCheckBox*>("UseCheckAMTCBox"), nullptr);
}

// The export declaration's net weight for checking shows only with FM49.
TEST_F(SetImportExportFrmTest, TheExportNetWeightCheckFollowsItsSwitch) {
  Global.IEType = "E";
  test::CreateCB2F0(Folder());
  for (const bool on : {false, true}) {
    {
      Table codes("CB2F0", Folder());
      codes.Open();
      if (codes.Locate("Code", {Variant(std::string("FM49"))}))
        codes.Edit();
      else
        codes.Append();
      codes.FieldByName("Code").SetAsString("FM49");
      codes.FieldByName("FieldNo").SetAsInteger(0);
      codes.FieldByName("DoIt").SetAsBoolean(on);
      codes.Post();
    }
    TSetExportParameterFrm form;
    form.show();
    EXPECT_EQ(Box(form, "CheckNetWeightEdit")->isVisible(), on);
  }
}

// A file opened read-only: OK, the sum and the fee details stay off, also
// after the switch of no automatic computation went off and on.
TEST_F(SetImportExportFrmTest, ReadOnlyFileKeepsTheWritingButtonsOff) {
  // Data sent by EDI that the user would not change.
  Global.LockedByEDI = true;
  Global.SentDataAnswer = mrNo;
  Global.IEType = "I";
  TSetImportParameterFrm form;
  form.show();
  auto* noCalculate = form.findChild<QCheckBox*>("NoCalculateCBox");
  for (int click = 0; click < 3; ++click) {
    for (const char* name : {"OKBtn", "DoSumTotalBBtn", "InputExtraValueSBtn"})
      EXPECT_FALSE(form.findChild<QPushButton*>(name)->isEnabled()) << name << " " << click;
    noCalculate->click();
  }
  form.findChild<QPushButton*>("CancelBtn")->click();
  EXPECT_EQ(Freight(), "USD5");
}

// A new export currency converts the bill-of-lading freight into it; the
// fee item by item is offered only where the item body carries it.
TEST_F(SetImportExportFrmTest, ExportCurrencyChangeConvertsTheBillOfLadingFreight) {
  Global.IEType = "E";
  test::AddDecemberRates(Folder());
  WriteEntryFieldIn(Folder(), Role("EY23"), "115/12/13");
  WriteEntryFieldIn(Folder(), Role("EZ79"), "USD");
  WriteEntryFieldIn(Folder(), Role("EZ80"), "30");
  WriteEntryFieldIn(Folder(), Role("EZ78"), "USD330");
  Global.ValueSwitches.UsageAWBFreight = true;
  {
    TSetExportParameterFrm form;
    form.show();
    QLineEdit* currency = Box(form, "CurrencyEdit");
    currency->setText("EUR");
    emit currency->editingFinished();
    EXPECT_EQ(Box(form, "CurrencyRateEdit")->text(), "33");
    EXPECT_EQ(Box(form, "FreightEdit")->text(), "EUR300");
    EXPECT_FALSE(form.findChild<QCheckBox*>("EZ95ValueCBox")->isVisible()) << "no item body";
  }
  Global.Roles.IV[52] = "F52";
  Global.Roles.IV[53] = "F53";
  TableDef item;
  item.Name = "Item";
  item.Field("F1", FieldKind::String, 8).Field("F52", FieldKind::String, 10);
  test::CreateWorkTable(Folder(), item);
  {
    TSetExportParameterFrm form;
    form.show();
    EXPECT_FALSE(form.findChild<QCheckBox*>("EZ95ValueCBox")->isVisible()) << "no IV53 field";
  }
  FindDatabase(Folder())->DeleteTable("Item");
  item.Field("F53", FieldKind::String, 4);
  test::CreateWorkTable(Folder(), item);
  TSetExportParameterFrm form;
  form.show();
  EXPECT_TRUE(form.findChild<QCheckBox*>("EZ95ValueCBox")->isVisible());
}

// The import declaration shows an FOB or dutiable value it has none of as 0,
// and converts a fixed insurance whatever the insurance box held.
TEST_F(SetImportExportFrmTest, ImportValuesShownAndFixedInsuranceFromZero) {
  Global.IEType = "I";
  test::AddDecemberRates(Folder());
  WriteEntryFieldIn(Folder(), Role("EY23"), "115/12/13");
  WriteEntryFieldIn(Folder(), Role("EZ29"), "Y");  // nothing computed
  for (const char* fob : {"0", "USD -100"}) {
    WriteEntryFieldIn(Folder(), Role("EY09"), fob);
    TSetImportParameterFrm form;
    form.show();
    EXPECT_EQ(Box(form, "Edit1")->text(), "0") << fob;
    EXPECT_EQ(Box(form, "Edit4")->text(), "0") << fob;
  }
  WriteEntryFieldIn(Folder(), Role("EY03"), "0");
  WriteEntryFieldIn(Folder(), 10845, "JPY");
  WriteEntryFieldIn(Folder(), 10846, "10000");
  TSetImportParameterFrm form;
  form.show();
  EXPECT_EQ(Box(form, "IEdit")->text(), "0");
  form.findChild<QCheckBox*>("FixICBox")->click();
  EXPECT_EQ(Box(form, "IEdit")->text(), "USD90");
}

// The export sum button follows the automatic computation when the dialog
// opens; ticking "不自動計算" either way turns it on, and the sum then runs.
TEST_F(SetImportExportFrmTest, ExportSumRunsWithoutTheAutomaticComputation) {
  Global.IEType = "E";
  std::vector<std::string> calls;
  test::ScopedHooks hooks;
  hooks.Install(&DeclParamHooks::SumTotalItemBody,
                [&](const std::string& type, bool, bool) { calls.push_back(type); });
  {
    TSetExportParameterFrm form;
    form.show();
    auto* sum = form.findChild<QPushButton*>("DoSumTotalBBtn");
    EXPECT_TRUE(sum->isEnabled());
    form.findChild<QCheckBox*>("NoCalculateCBox")->click();
    EXPECT_TRUE(sum->isEnabled());
    sum->click();
    EXPECT_EQ(calls, std::vector<std::string>{"E"});
    form.findChild<QPushButton*>("OKBtn")->click();
  }
  TSetExportParameterFrm form;
  form.show();
  auto* sum = form.findChild<QPushButton*>("DoSumTotalBBtn");
  auto* noCalculate = form.findChild<QCheckBox*>("NoCalculateCBox");
  EXPECT_TRUE(noCalculate->isChecked());
  EXPECT_FALSE(sum->isEnabled());
  noCalculate->click();
  noCalculate->click();
  EXPECT_TRUE(noCalculate->isChecked());
  EXPECT_TRUE(sum->isEnabled());
  sum->click();
  EXPECT_EQ(calls, (std::vector<std::string>{"E", "E"}));
}

// Left in the export dialog: NT$ amounts lose the text around them, a net
// weight keeps the text that stood before it, or else after it, behind it.
TEST_F(SetImportExportFrmTest, ExportNTDollarsAndNetWeightsOnLeaving) {
  Global.IEType = "E";
  TSetExportParameterFrm form;
  form.show();
  // Typed fees are kept only without the automatic computation.
  form.findChild<QCheckBox*>("NoCalculateCBox")->click();
  const struct {
    const char* Box;
    const char* Typed;
    const char* Shown;
  } cases[] = {{"ServiceFeeEdit", "NT$500元", "500"},
               {"TaxTotalEdit", "600TWD", "600"},
               {"TaxTotalEdit", "nil", "NIL"},
               {"TotalNetWeightEdit", "KG12.5", "12.5KG"},
               {"TotalNetWeightEdit", "12.5KGS", "12.5KGS"},
               {"TotalNetWeightEdit", "KG0", ""}};
  for (const auto& c : cases) {
    QLineEdit* box = Box(form, c.Box);
    box->setText(QString::fromUtf8(c.Typed));
    emit box->editingFinished();
    EXPECT_EQ(box->text(), QString::fromUtf8(c.Shown)) << c.Box << " " << c.Typed;
  }
}

// Without the bill-of-lading freight its fields and labels are off, stay
// empty, and the stored values are kept.
TEST_F(SetImportExportFrmTest, ExportBillOfLadingFieldsUnusedWhileOff) {
  Global.IEType = "E";
  WriteEntryFieldIn(Folder(), Role("EZ78"), "USD330");
  Global.ValueSwitches.UsageAWBFreight = false;
  TSetExportParameterFrm form;
  form.show();
  QLineEdit* freight = Box(form, "AWBFreightEdit");
  EXPECT_FALSE(freight->isEnabled());
  EXPECT_EQ(freight->text(), "");
  int enabledLabels = 0;
  for (QLabel* label : form.findChildren<QLabel*>())
    enabledLabels += label->text() == QString::fromUtf8("提單運費") && label->isEnabled() ? 1 : 0;
  EXPECT_EQ(enabledLabels, 0);
  form.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(ReadEntryFieldIn(Folder(), Role("EZ78")), "USD330");
}

}  // namespace
}  // namespace vyr
