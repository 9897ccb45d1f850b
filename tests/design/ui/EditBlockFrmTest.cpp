// The block editor's navigator moves through the blocks, storing the block
// shown first, and a new block given up shows the block the list stands on.
#include "design/ui/EditBlockFrm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>

#include "common/Global.h"
#include "design/MasterFormFixture.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

class EditBlockFrmTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    Global.WorkMainPath = Work();
    for (const char* name : {"A", "B", "C"})
      AddRow("CB25", {{"BlockName", std::string(name)}, {"Memo", std::string("memo ") + name}});
  }
  std::string Memo(const std::string& name) {
    Query query(Work());
    query.SetSQL("Select `Memo` From `CB25` Where `BlockName` = '" + name + "'");
    query.Open();
    return query.Fields(0).AsString();
  }
};

TEST_F(EditBlockFrmTest, TheNavigatorMovesThroughTheBlocksAndStoresTheShownOneFirst) {
  TEditBlockFrm editor;
  const auto shown = [&editor] { return Big5FromQt(editor.BlockNameEdit->text()); };
  EXPECT_EQ(shown(), "A");
  const struct {
    QPushButton* Button;
    const char* Shown;
  } moves[] = {{editor.LastBtn, "C"},  {editor.NextBtn, "C"},  {editor.PriorBtn, "B"},
               {editor.FirstBtn, "A"}, {editor.PriorBtn, "A"}, {editor.NextBtn, "B"}};
  for (const auto& move : moves) {
    move.Button->click();
    EXPECT_EQ(shown(), move.Shown) << move.Button->objectName().toStdString();
  }
  // An edited block is stored before the move.
  editor.BlockDBMemo->setPlainText("changed");
  editor.LastBtn->click();
  EXPECT_EQ(shown(), "C");
  EXPECT_EQ(Memo("B"), "changed");
  EXPECT_TRUE(editor.Changed);
  // A new block given up shows the block the list stands on again.
  editor.InsertBtn->click();
  EXPECT_EQ(shown(), "");
  editor.CancelBtn->click();
  EXPECT_EQ(shown(), "C");
  EXPECT_EQ(Big5FromQt(editor.BlockDBMemo->toPlainText()), "memo C");
  EXPECT_FALSE(editor.Editing());
  Global.MasterFormFile.clear();
}

}  // namespace
}  // namespace vyr
