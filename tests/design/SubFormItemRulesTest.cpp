// The checks of a sub-form's items and fields against the master form, and
// the move of a sub-form's fields to its body item's number.
#include "design/SubFormItemRules.h"

#include <gtest/gtest.h>

#include <span>

#include "common/Global.h"
#include "design/LibraryTransfer.h"
#include "design/MasterFormFixture.h"
#include "design/SubFormRules.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class SubFormItemRulesTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    library_ = Folder() + "lib/";
    PrepareLibraryFolder(library_);
    AddRow("CB21", {{"EntryNo", 5}, {"EntryName", "發票號碼"_b5}});
    AddRow("CB23", {{"FormNo", 7}, {"SEQ", 1}, {"EntryNo", 6}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 6}, {"FieldName", "品名"_b5}});
  }
  std::string library_;
};

struct StoreCase {
  const char* Name;
  test::Columns Row;
  bool Passes;
  const char* Message;
};

TEST_F(SubFormItemRulesTest, ItemsAndFieldsAreCheckedAgainstTheMasterForm) {
  const StoreCase items[] = {
      {"a dictionary entry", {{"SEQ", 1}, {"EntryNo", 5}, {"Type", "E"}}, true, nullptr},
      {"no sequence", {{"SEQ", 0}, {"EntryNo", 5}, {"Type", "E"}}, false, "序號及項次號碼必須輸入 !"},
      {"an entry the dictionary lacks",
       {{"SEQ", 1}, {"EntryNo", 9}, {"Type", "E"}},
       false,
       "[9] 項次號碼在主表單檔的項次總表中找不到 !"},
      {"a body item needs no dictionary entry", {{"SEQ", 1}, {"EntryNo", 9}, {"Type", "I"}}, true, nullptr},
      {"a reference to a placed entry",
       {{"SEQ", 1}, {"EntryNo", 9}, {"Type", "E"}, {"RefEntryNo", 6}},
       true,
       nullptr},
      {"a reference on a body item",
       {{"SEQ", 1}, {"EntryNo", 9}, {"Type", "I"}, {"RefEntryNo", 5}},
       false,
       "有參考項次時，項次類別應為 <<Entry>> !"},
      {"a reference found nowhere",
       {{"SEQ", 1}, {"EntryNo", 9}, {"Type", "E"}, {"RefEntryNo", 8}},
       false,
       "在主表單檔找不到 [8] 的參考項次號碼 !"},
  };
  const StoreCase fields[] = {
      {"a defined field", {{"SEQ", 1}, {"FieldNo", 6}, {"FieldName", "X"}, {"Type", "I"}}, true, nullptr},
      {"no name", {{"SEQ", 1}, {"FieldNo", 6}, {"Type", "I"}}, false, "序號、欄位號碼、欄位名稱必須輸入 !"},
      {"no definition of its type",
       {{"SEQ", 1}, {"FieldNo", 6}, {"FieldName", "X"}, {"Type", "P"}},
       false,
       "(6) 沒有這個欄位號碼 !"},
  };
  for (const bool itemTable : {true, false}) {
    for (const StoreCase& c :
         itemTable ? std::span<const StoreCase>(items) : std::span<const StoreCase>(fields)) {
      Table table(itemTable ? "CB23L" : "CB24L", library_);
      table.Open();
      table.Insert();
      table.FieldByName("FormName").SetAsString("INV");
      table.FieldByName("FormNo").SetAsInteger(7);
      for (const auto& [name, value] : c.Row) table.FieldByName(name).SetValue(value);
      const std::size_t before = ui->Messages().size();
      const bool passed = itemTable ? CheckSubFormItemBeforeStore(Work(), table)
                                    : CheckSubFormFieldBeforeStore(Work(), table);
      EXPECT_EQ(passed, c.Passes) << c.Name;
      EXPECT_EQ(ui->Messages().size(), before + (c.Message ? 1 : 0)) << c.Name;
      if (c.Message && ui->Messages().size() > before) {
        EXPECT_EQ(ui->Messages().back().Text, c.Message) << c.Name;
      }
      table.Cancel();
    }
  }
}

// 101 INV and 102 INV are two sub-forms: moving one's fields leaves the
// other's, and so does another sub-form of the same number.
TEST_F(SubFormItemRulesTest, FieldsFollowTheBodyItemOfTheirOwnSubFormOnly) {
  Table fields("CB24L", library_);
  fields.Open();
  const std::pair<const char*, int> owners[] = {{"INV", 101}, {"INV", 102}, {"PKL", 101}};
  for (const auto& [name, formNo] : owners) {
    fields.Append();
    fields.FieldByName("FormName").SetAsString(name);
    fields.FieldByName("FormNo").SetAsInteger(formNo);
    fields.FieldByName("EntryNo").SetAsInteger(11001);
    fields.FieldByName("SEQ").SetAsInteger(1);
    fields.Post();
  }
  MoveSubFormFieldsToItem(library_, "INV", 101, 11009);
  Query query(library_);
  query.SetSQL("Select `FormName`, `FormNo`, `EntryNo` From `CB24L` Order By `FormName`, `FormNo`");
  query.Open();
  std::vector<std::string> rows;
  for (; !query.Eof(); query.Next())
    rows.push_back(query.Fields(0).AsString() + query.Fields(1).AsString() + ":" +
                   query.Fields(2).AsString());
  EXPECT_EQ(rows, (std::vector<std::string>{"INV101:11009", "INV102:11001", "PKL101:11001"}));
}

// A number typed into a new sub-form brings that master-form form's columns,
// the name left for the user; a number the master form lacks only the
// first-page defaults.
TEST_F(SubFormItemRulesTest, ANewSubFormTakesTheMasterFormFormOfItsNumber) {
  AddRow("CB20",
         {{"FormNo", 7}, {"FormName", "M7"}, {"FormType", "I"}, {"FormWidth", 210.0}, {"TitleType", "1"}});
  Table forms("CB20L", library_);
  forms.Open();
  for (const int formNo : {7, 8}) {
    forms.Insert();
    forms.FieldByName("FormNo").SetAsInteger(formNo);
    EXPECT_EQ(TakeMasterFormIntoNewSubForm(Work(), forms), formNo == 7);
    EXPECT_EQ(forms.FieldByName("FormName").AsString(), "");
    EXPECT_EQ(forms.FieldByName("FormType").AsString(), formNo == 7 ? "I" : "");
    EXPECT_EQ(forms.FieldByName("FormWidth").AsFloat(), formNo == 7 ? 210.0 : 0.0);
    EXPECT_EQ(forms.FieldByName("TitleType").AsString(), formNo == 7 ? "1" : "2");
    EXPECT_EQ(forms.FieldByName("TailerType").AsString(), formNo == 7 ? "" : "L");
    EXPECT_EQ(forms.FieldByName("FormNo").AsInteger(), formNo);
    forms.Cancel();
  }
}

TEST(SubFormStoreErrorTextTest, EachStoreErrorOfTheLibraryTablesHasItsText) {
  struct Case {
    const char* Table;
    int Code;
    const char* Text;
  };
  for (const Case& c : {Case{"CB20L", DbErrorCode::KeyViolation, "此筆資料的表單號碼或名稱重覆 !"},
                        Case{"CB23L", DbErrorCode::RequiredMissing, "序號或項次號碼請務必輸入 !"},
                        Case{"CB23L", DbErrorCode::MasterMissing, "參考項次號碼錯誤 !"},
                        Case{"CB24L", DbErrorCode::MasterMissing, "沒有這個欄位號碼 !"},
                        Case{"CB20L", DbErrorCode::MasterMissing, ""}})
    EXPECT_EQ(SubFormStoreErrorText(c.Table, c.Code), Utf8ToBig5(c.Text)) << c.Table << " " << c.Code;
}

}  // namespace
}  // namespace vyr
