#include "editors/entry/ui/EntryInputFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

#include "editors/entry/FormulaFixture.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

using namespace literals;

class EntryInputFrmTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    InstallEntryInputWindows();
  }
  void TearDown() override {
    InstallHook(&EntryWindowHooks::InputWindow, {});
    InstallHook(&EntryWindowHooks::PickBlockName, {});
    FormulaFixture::TearDown();
  }
  // Runs act on the next modal window once it is shown.
  static void OnNextWindow(std::function<void(QDialog&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(*modal);
    });
  }
  static void Click(QDialog& window, const char* button) { window.findChild<QPushButton*>(button)->click(); }
};

TEST_F(EntryInputFrmTest, TheWindowOfTheKindEditsTheEntryLines) {
  std::string opened;
  std::string shown;
  OnNextWindow([&](QDialog& window) {
    opened = window.objectName().toStdString();
    auto* memo = window.findChild<QPlainTextEdit*>("LinesMemo");
    shown = memo->toPlainText().toStdString();
    memo->setPlainText(QString::fromUtf8("TCLU1234567 貨櫃\nTCLU7654321"));
    Click(window, "OkBtn");
  });
  EXPECT_EQ(Eval("//E<貨櫃>OLD1"_b5), (std::vector<std::string>{"TCLU1234567 貨櫃"_b5, "TCLU7654321"}));
  EXPECT_EQ(opened, "TContainerFrm");
  EXPECT_EQ(shown, "OLD1");

  // Leaving keeps the line without its command.
  OnNextWindow([](QDialog& window) { Click(window, "CancelBtn"); });
  EXPECT_EQ(Eval("//E<發票>INV-9"_b5), (std::vector<std::string>{"INV-9"}));
}

TEST_F(EntryInputFrmTest, InsuranceDocumentsAreFetchedAgainAndKeepTheSplitCode) {
  Global.Roles.EZ[47] = 10547;
  Put(10547, "AB1 INV778");
  Global.SeaCargoSplitCode = ",";
  OnNextWindow([this](QDialog& first) {
    EXPECT_EQ(first.findChild<QLineEdit*>("CodeEdit")->text(), ",");
    first.findChild<QPlainTextEdit*>("LinesMemo")->setPlainText("x");
    first.findChild<QLineEdit*>("CodeEdit")->setText(";");
    OnNextWindow([](QDialog& second) {
      EXPECT_EQ(second.findChild<QPlainTextEdit*>("LinesMemo")->toPlainText(), "INV INV778");
      Click(second, "OkBtn");
    });
    Click(first, "RetryBtn");
  });
  EXPECT_EQ(Eval("//E<電子保單文件>"_b5), (std::vector<std::string>{"INV INV778"}));
  EXPECT_EQ(Global.SeaCargoSplitCode, ";");
}

TEST_F(EntryInputFrmTest, TheBlockPickerFiltersAndGivesThePickedName) {
  Block("GOODS", "A");
  Block("XGOODSY", "B");
  Block("GOLD", "C");
  using Names = std::vector<std::string>;
  auto names = [](const std::string& filter) {
    Names listed;
    for (const auto& [name, note] : ListedBlocks(filter)) listed.push_back(name);
    return listed;
  };
  // In the table's order, by name.
  EXPECT_EQ(names(""), (Names{"GOLD", "GOODS", "XGOODSY"}));
  EXPECT_EQ(names("GO"), (Names{"GOLD", "GOODS"}));
  EXPECT_EQ(names("%OOD"), (Names{"GOODS", "XGOODSY"}));

  const auto& pick = InstalledEntryWindowHooks().PickBlockName;
  std::string name = "GO";
  OnNextWindow([](QDialog& window) {
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("選擇區塊名稱"));
    window.findChild<QTableWidget*>("BlockStringGrid")->selectRow(1);
    Click(window, "OkBtn");
  });
  EXPECT_TRUE(pick(name));
  EXPECT_EQ(name, "GOODS");
  OnNextWindow([](QDialog& window) { window.close(); });
  EXPECT_FALSE(pick(name));
  EXPECT_EQ(name, "");
}

}  // namespace
}  // namespace vyr
