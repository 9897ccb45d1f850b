// The hub's printouts end in the report preview: a report button straight
// away, the detailed form report after its choice of forms.
#include "design/ui/DefinitionReportFrms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>

#include "common/Global.h"
#include "design/ui/GenTableFrm.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/report/ReportTextExport.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class DefinitionReportFrmsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder() + "main/";
    std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
    CreateDBTTables(Global.WorkMainPath);
    Global.CanTable = true;
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    for (const auto& [no, name] : {std::pair{1, "INVOICE"}, {2, "PACKING"}}) {
      forms.Append();
      forms.FieldByName("FormNo").SetAsInteger(no);
      forms.FieldByName("FormName").SetAsString(name);
      forms.Post();
    }
    Table blocks("CB25", Global.WorkMainPath);
    blocks.Open();
    blocks.Append();
    blocks.FieldByName("BlockName").SetAsString("Menu.I3");
    blocks.FieldByName("Memo").SetAsString("PCS\r\nSETS");
    blocks.Post();
  }
  // The text of every preview opened while run() runs, page by page.
  std::vector<std::string> Previewed(const std::function<void()>& run) {
    std::vector<std::string> text;
    QTimer closing;
    QObject::connect(&closing, &QTimer::timeout, [&text] {
      auto* preview = qobject_cast<ReportPreviewFrm*>(QApplication::activeModalWidget());
      if (preview == nullptr) return;
      for (std::string& line : ReportTextLines(preview->Document())) text.push_back(std::move(line));
      preview->close();
    });
    closing.start(0);
    run();
    return text;
  }
  static bool Holds(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(DefinitionReportFrmsTest, TheBlockButtonOfTheHubPreviewsTheBlocks) {
  MainWindowState state;
  TGenTableFrm hub(state);
  hub.show();
  const auto text = Previewed([&] { hub.findChild<QPushButton*>("PrtBLKBtn")->click(); });
  EXPECT_TRUE(Holds(text, "區塊資料表"_b5));
  EXPECT_TRUE(Holds(text, "Menu.I3"));
  EXPECT_TRUE(Holds(text, "SETS"));
  hub.ExitBtn->click();
}

TEST_F(DefinitionReportFrmsTest, ThePartialRangeNeedsAChosenFormAndPrintsOnlyThat) {
  TPrtSelListForm choice(false, 1);
  choice.SomeFormsRBtn->setChecked(true);
  EXPECT_TRUE(Previewed([&] { choice.OKBtn->click(); }).empty());
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"要先選表單名稱"});
  choice.SelDBGrid->item(1)->setSelected(true);
  const auto text = Previewed([&] { choice.OKBtn->click(); });
  EXPECT_TRUE(Holds(text, "PACKING"));
  EXPECT_FALSE(Holds(text, "INVOICE"));
}

}  // namespace
}  // namespace vyr
