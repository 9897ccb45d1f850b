// The formula page of the master-form editor: parameters and processing
// switches of one table on their own sub-pages, the Item/Packing transfer map
// and the help text of the body formulas.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "common/Global.h"
#include "design/MasterFormFixture.h"
#include "design/ui/EditTableFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class FormulaPageTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    Global.WorkMainPath = Work();
    AddRow("CB2F0", {{"Code", "AF01"}, {"Type", "P"}, {"FieldNo", 5}});
    AddRow("CB2F0", {{"Code", "FI12"}, {"Type", "F"}, {"FieldNo", 1}});
    AddRow("CB2F0", {{"Code", "FI36"}, {"Type", "F"}, {"FieldNo", 2}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 6}, {"FieldName", "品名"_b5}});
    AddRow("CB22", {{"Type", "P"}, {"FieldNo", 12}, {"FieldName", "品名"_b5}});
    AddRow("CB22", {{"Type", "X"}, {"FieldNo", 3}, {"FieldName", "品名"_b5}});
  }
  static std::vector<std::string> Column(DataSet& table, const char* name) {
    std::vector<std::string> values;
    for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(name).AsString());
    return values;
  }
};

TEST_F(FormulaPageTest, ParametersAndSwitchesEachShowOnlyTheirRows) {
  TEditTableFrm editor(nullptr);
  Table& codes = editor.PageTable(TEditTableFrm::CodePage);
  EXPECT_EQ(Column(codes, "Code"), (std::vector<std::string>{"AF01"}));
  editor.ShowFormulaSubPage(TEditTableFrm::SwitchSubPage);
  EXPECT_EQ(Column(codes, "Code"), (std::vector<std::string>{"FI12", "FI36"}));
  editor.ShowFormulaSubPage(TEditTableFrm::ParameterSubPage);
  EXPECT_EQ(Column(codes, "Code"), (std::vector<std::string>{"AF01"}));
  auto* help = editor.findChild<QPlainTextEdit*>("FormulaHelpMemo");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isReadOnly());
  EXPECT_FALSE(help->toPlainText().isEmpty());
}

TEST_F(FormulaPageTest, TheTransferMapShowsItemAndPackingFieldsAndStoresTheReceiver) {
  TEditTableFrm editor(nullptr);
  editor.ShowFormulaSubPage(TEditTableFrm::IPTransferSubPage);
  Table& map = editor.TransferTable();
  EXPECT_EQ(Column(map, "Type"), (std::vector<std::string>{"I", "P"}));
  map.First();
  map.Edit();
  map.FieldByName("TransferNo").SetAsInteger(12);
  ASSERT_TRUE(editor.StoreAll());
  EXPECT_TRUE(editor.EditorChanged);
  Table stored("CB22", Work());
  stored.Open();
  EXPECT_EQ(Column(stored, "TransferNo"), (std::vector<std::string>{"12", "", ""}));
}

}  // namespace
}  // namespace vyr
