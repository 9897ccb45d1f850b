#include "editors/entry/DeskCalculator.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "editors/entry/FormulaFixture.h"
#include "editors/entry/ui/CalculatorFrms.h"
#include "platform/db/Catalogue.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

using namespace literals;
using Calc = DeskCalculator;

// Presses the keys; digits as characters, others by number.
std::string PressKeys(DeskCalculator& calculator, const std::vector<int>& keys) {
  for (const int key : keys) calculator.Press(key >= '0' && key <= '9' ? Calc::DigitKey(key - '0') : key);
  return calculator.Display();
}

TEST(DeskCalculatorTest, KeySequencesAndWhatTheyShow) {
  struct Case {
    std::vector<int> Keys;
    std::string Shown;
  };
  const Case cases[] = {
      {{'5', Calc::kPlus, '3', Calc::kEquals}, "8. "},
      // = again repeats the last operation.
      {{'5', Calc::kPlus, '3', Calc::kEquals, Calc::kEquals}, "11. "},
      {{'1', '0', '0', Calc::kFactorA}, "5. "},
      {{'1', '0', '5', Calc::kFactorB}, "5. "},
      {{Calc::kPoint, '5'}, "0.5 "},
      {{'1', '2'}, "12. "},
      {{Calc::kDoubleZero}, "0. "},
      {{'2', Calc::kTimes, '3', Calc::kPlus, '4', Calc::kEquals}, "10. "},
      {{'1', '2', '3', Calc::kBack}, "12. "},
      {{'9', Calc::kBack}, "0. "},
      {{'1', Calc::kPoint, '5', Calc::kBack, '2'}, "1.2 "},
      // A division by zero and the root of a negative number show "E"; only
      // C or CE act then.
      {{'8', Calc::kDivide, '0', Calc::kEquals}, "E"},
      {{'8', Calc::kDivide, '0', Calc::kPlus}, "E"},
      {{'8', Calc::kDivide, '0', Calc::kEquals, '5', Calc::kPlus, Calc::kMemoryRecall, Calc::kSign}, "E"},
      {{'4', Calc::kSign, Calc::kRoot}, "E"},
      {{'4', Calc::kSign, Calc::kRoot, Calc::kClearEntry, '9', Calc::kRoot}, "3. "},
      {{'8', Calc::kDivide, '0', Calc::kEquals, Calc::kClear, '2', Calc::kPlus, '3', Calc::kEquals}, "5. "},
      {{'4', Calc::kSign}, "-4. "},
      {{'1', '6', Calc::kRoot}, "4. "},
      {{'5', Calc::kPercent}, "0.05 "},
      {{'7', Calc::kMemoryStore, Calc::kClear, '2', Calc::kPlus, Calc::kMemoryRecall, Calc::kEquals}, "9. "},
      // A digit after = starts afresh.
      {{'5', Calc::kPlus, '3', Calc::kEquals, '2', Calc::kEquals}, "2. "},
      {{'5', Calc::kPlus, '3', Calc::kClearEntry, '4', Calc::kEquals}, "9. "},
  };
  for (const Case& c : cases) {
    DeskCalculator calculator;
    calculator.SetFactorA(0.05, "A");
    EXPECT_EQ(PressKeys(calculator, c.Keys), c.Shown) << ::testing::PrintToString(c.Keys);
  }
  DeskCalculator calculator;
  PressKeys(calculator, {'3', Calc::kMemoryAdd, Calc::kMemoryAdd});
  EXPECT_EQ(calculator.MemoryDisplay(), "6. ");
  // A factor of 0 is refused and the old one stays.
  EXPECT_FALSE(calculator.SetFactorB(0, "x"));
  EXPECT_EQ(calculator.FactorB(), 21);
}

class CalculatorFrmsTest : public test::FormulaFixture {};

TEST_F(CalculatorFrmsTest, TheWindowSeesEnterAndEscBeforeTheCalculator) {
  // Keys typed as a user does, into the focused calculator.
  struct Case {
    bool Return;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Closed;  // the modal result, -1 while still open
    const char* Shown;
  };
  const Case cases[] = {
      // Enter returns what is shown (3), it does not compute 15.
      {true, Qt::Key_Return, Qt::NoModifier, QDialog::Accepted, "3. "},
      {true, Qt::Key_Enter, Qt::KeypadModifier, QDialog::Accepted, "3. "},
      {true, Qt::Key_O, Qt::AltModifier, QDialog::Accepted, "3. "},
      // Esc leaves, it does not clear.
      {true, Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected, "3. "},
      {false, Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected, "3. "},
      {false, Qt::Key_X, Qt::AltModifier, QDialog::Rejected, "3. "},
      // Without a return to offer, Enter and Alt+O close the window all the same.
      {false, Qt::Key_Return, Qt::NoModifier, QDialog::Accepted, "3. "},
      {false, Qt::Key_O, Qt::AltModifier, QDialog::Accepted, "3. "},
      // The equals key stays "=".
      {false, Qt::Key_Equal, Qt::NoModifier, -1, "15. "},
  };
  for (const Case& c : cases) {
    TSCalculatorFrm form;
    form.ReturnEnabled = c.Return;
    int closed = -1;
    QObject::connect(&form, &QDialog::finished, [&closed](int result) { closed = result; });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.SCalculator->hasFocus());
    QTest::keyClicks(form.SCalculator, "12+3");
    QTest::keyClick(form.SCalculator, c.Key, c.Modifiers);
    EXPECT_EQ(closed, c.Closed) << c.Key;
    EXPECT_EQ(form.SCalculator->Calculator().Display(), c.Shown) << c.Key;
    if (c.Closed == QDialog::Accepted) {
      EXPECT_EQ(form.Result, 3);
    }
  }
}

// Each group of keys has its font and colour on the key colour; the
// displays and the panel their own colours.
TEST_F(CalculatorFrmsTest, KeysDisplaysAndPanelTakeTheirLooks) {
  TSCalculatorFrm form;
  TSCalculator* calculator = form.SCalculator;
  const struct {
    int Key;
    const char* Colour;
    bool Bold;
  } keys[] = {
      {DeskCalculator::kClear, "#ff0000", true},       {DeskCalculator::kMemoryRecall, "#0000ff", false},
      {DeskCalculator::DigitKey(7), "#000000", false}, {DeskCalculator::kPlus, "#ff00ff", false},
      {DeskCalculator::kRoot, "#008080", false},       {DeskCalculator::kFactorA, "#800000", false}};
  for (const auto& k : keys) {
    QPushButton* key = calculator->KeyButton(k.Key);
    EXPECT_TRUE(key->styleSheet().contains(QString("color: %1; background: #c0cccd").arg(k.Colour)))
        << k.Key << " " << key->styleSheet().toStdString();
    EXPECT_EQ(key->font().bold(), k.Bold) << k.Key;
  }
  EXPECT_TRUE(calculator->findChild<QLabel*>("MemoryLCD")->styleSheet().contains("background: #f3f779"));
  EXPECT_TRUE(calculator->findChild<QLabel*>("LCD")->styleSheet().contains("background: #f0fee0"));
  EXPECT_EQ(calculator->palette().color(QPalette::Window), QColor("#27a4b6"));
  CalculatorLook look = calculator->Look();
  look.Clear.Color = 0x00FF00;
  calculator->SetLook(look);
  EXPECT_TRUE(calculator->KeyButton(DeskCalculator::kClearEntry)->styleSheet().contains("color: #00ff00"));
}

TEST_F(CalculatorFrmsTest, NothingIsHandedBackWhileAnErrorShows) {
  TSCalculatorFrm form;
  form.ReturnEnabled = true;
  // While the error shows there is nothing to hand back.
  form.Result = 7;
  form.SCalculator->Press(DeskCalculator::DigitKey(1));
  form.SCalculator->Press(DeskCalculator::kDivide);
  form.SCalculator->Press(DeskCalculator::kZero);
  form.SCalculator->Press(DeskCalculator::kEquals);
  form.setResult(0);
  form.OkBtnClick();
  EXPECT_EQ(form.result(), 0);
  EXPECT_EQ(form.Result, 7);
  // The factor of 0 set by hand is refused with its message.
  form.SCalculator->SetBValue(0, "x");
  EXPECT_EQ(ui->Messages().size(), 1u);
}

TEST_F(CalculatorFrmsTest, TheAmountInWordsOfTheCalculatorsValueInTheChosenCurrency) {
  db->CreateTable(*TableCatalogue().Find("Currency"));
  {
    Table currency("Currency");
    currency.Open();
    test::AppendRow(currency, {{"Currency", "EUR"}, {"Code", "EU"}, {"EngName", "EUROS"}});
    test::AppendRow(currency, {{"Currency", "USD"}, {"Code", "US"}, {"EngName", "US DOLLARS"}});
  }
  Global.Roles.EY[0] = 10500;
  for (const auto& [own, chosen] : {std::pair{"USD", "USD"}, {"JPY", "EUR"}}) {
    Put(10500, own);
    TSayTotalFrm form;
    std::string words;
    QTimer::singleShot(0, [&] {
      // 200 times 5% is 10.
      for (const int key : {Calc::DigitKey(2), int(Calc::kZero), int(Calc::kZero), int(Calc::kFactorA)})
        form.SCalculator->Press(key);
      form.SayCurrency(true);
      words = Big5FromQt(form.ResultEdit()->text());
      form.OKBtnClick();
    });
    ASSERT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.ChosenCurrency(), chosen);
    EXPECT_EQ(form.Result, words);
    EXPECT_EQ(
        words.rfind(
            "SAY TOTAL" + std::string(chosen == std::string("USD") ? " US DOLLARS" : " EUROS") + " TEN", 0),
        0u)
        << words;
  }
  // The navigator moves through the currencies.
  {
    TSayTotalFrm form;
    form.show();
    for (const auto& [move, chosen] : {std::pair{"NavNext", "USD"},
                                       {"NavNext", "USD"},
                                       {"NavPrior", "EUR"},
                                       {"NavLast", "USD"},
                                       {"NavFirst", "EUR"}}) {
      form.findChild<QAbstractButton*>(move)->click();
      EXPECT_EQ(form.ChosenCurrency(), chosen) << move;
    }
  }
  // Figures typed while the currency grid has the focus go to the
  // calculator; typed into the result field they stay text.
  {
    TSayTotalFrm form;
    auto* grid = form.findChild<QWidget*>("CurrencyDBGrid");
    QTest::keyClicks(grid, "1005");
    QTest::keyClick(grid, Qt::Key_Asterisk);
    QTest::keyClicks(grid, "4.5");
    QTest::keyClick(grid, Qt::Key_Equal);
    EXPECT_DOUBLE_EQ(form.SCalculator->Value(), 4522.5);
    form.SayChinese(2);
    EXPECT_EQ(Big5FromQt(form.ResultEdit()->text()), "肆仟伍佰貳拾貳元伍角"_b5);
    QTest::keyClicks(form.ResultEdit(), "7");
    EXPECT_DOUBLE_EQ(form.SCalculator->Value(), 4522.5);
  }
  // OK with an empty field gives no text.
  TSayTotalFrm form;
  QTimer::singleShot(0, [&form] { form.OKBtnClick(); });
  form.exec();
  EXPECT_TRUE(form.Result.empty());
}

}  // namespace
}  // namespace vyr
