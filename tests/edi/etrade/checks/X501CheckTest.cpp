#include "edi/etrade/checks/X501Check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldMap.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/TradeKindChecks.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// Every key of the message is placed: header keys in the entry of their
// own number, the goods keys X501280 to X501400 in body columns X1 to X25.
class X501CheckTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
    Global.WorkDataPath = Folder() + "work/";
    Global.WorkLibraryPath = Folder() + "lib/";
    for (const std::string& folder : {Global.WorkDataPath, Global.WorkLibraryPath})
      std::filesystem::create_directories(ToFsPath(folder));
    FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
    TableDef body;
    body.Name = "eTrade";
    for (int i = 1; i <= 25; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 20);
    FindDatabase(Global.WorkDataPath)->CreateTable(body);
    Global.IEType = "I";
    std::vector<std::pair<int, std::string>> refs;
    for (int key = 5; key <= 275; key += 5) refs.emplace_back(key, "E" + std::to_string(key));
    refs.emplace_back(276, "E276");
    for (int key = 280; key <= 400; key += 5)
      refs.emplace_back(key, "X" + std::to_string((key - 280) / 5 + 1));
    for (const auto& [key, ref] : refs) {
      FieldMapRow row;
      row.Mode = "X501";
      row.VYRNo = key;
      row.CName = "欄位"_b5;
      row.FNo = ref;
      row.DType = "A";
      std::string error;
      ASSERT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
    }
  }
  // The item, the function code, the unit choice and one goods row per
  // unit given (its unit in X501335).
  void Data(const std::string& item, const std::string& function, const std::vector<std::string>& units) {
    for (const auto& [field, text] : {std::pair{205, item}, {215, function}})
      ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, text));
    FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
    Table table("eTrade", Global.WorkDataPath);
    table.Open();
    int number = 0;
    for (const std::string& unit : units) {
      table.Append();
      table.FieldByName("F1").SetAsString(std::to_string(++number));
      table.FieldByName("F12").SetAsString(unit);
      table.Post();
    }
  }
  std::string Run() {
    memo.Clear();
    KindParameters kind;
    passed = CheckTradeKind("A501-ID", memo, kind);
    std::string all;
    for (const std::string& line : memo.Lines()) all += Big5ToUtf8(line) + "\n";
    return all;
  }
  // The fields ("E80", "X11") whose finding is "此欄不可空白。".
  std::set<std::string> Required() const {
    std::set<std::string> fields;
    const auto& lines = memo.Lines();
    const std::string blank = "此欄不可空白。"_b5;
    for (std::size_t i = 2; i < lines.size(); ++i) {
      if (lines[i].find(blank) == std::string::npos) continue;
      const std::string& head = lines[i - 2];
      const std::string inner = head.substr(head.find('(') + 1, head.find(')') - head.find('(') - 1);
      std::size_t at = inner.find(';');
      while (at != std::string::npos) {
        const std::size_t next = inner.find(';', at + 1);
        const std::string token = inner.substr(at + 1, next == std::string::npos ? next : next - at - 1);
        if (!token.empty() && (token[0] == 'E' || token[0] == 'X')) fields.insert(token);
        at = next;
      }
    }
    return fields;
  }

  CheckMemo memo;
  bool passed = false;
};

// An item that is none of the list and the item that needs no contact
// make exactly their keys required; function codes 1 and 5 are refused and
// then ask for none of X501220 to X501235.
TEST_F(X501CheckTest, RequiredKeysByItemAndFunctionCode) {
  const std::set<std::string> goods = {"X11", "X12", "X13", "X14", "X15", "X16", "X17"};
  auto with = [](std::set<std::string> fields, std::initializer_list<const char*> more) {
    fields.insert(more.begin(), more.end());
    return fields;
  };
  const struct {
    const char* Item;
    const char* Function;
    std::set<std::string> Required;
    const char* Error;  // "" none
  } cases[] = {
      {"99999", "", with(goods, {"E80", "E85", "E90", "E95", "E240", "E260"}), ""},
      {"20151", "", with(goods, {"E95", "E240"}), ""},
      {"99999", "5", with(goods, {"E80", "E85", "E90", "E95", "E240", "E260"}),
       "代碼 1 (註銷)、5 (更正)暫不適用工業局。"},
      {"99999", "0", with(goods, {"E80", "E85", "E90", "E95", "E240", "E260", "E220", "E235", "X3", "X2"}),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Item) + " function " + c.Function);
    Data(c.Item, c.Function, {""});
    const std::string text = Run();
    EXPECT_EQ(Required(), c.Required) << text;
    if (*c.Error) {
      EXPECT_NE(text.find(c.Error), std::string::npos) << text;
    }
    EXPECT_FALSE(passed);
  }
}

// The alcohol items take one goods row; the units of the items are warned
// by their own lists.
// The errors of the goods table as a whole come after the result was taken:
// a file otherwise complete lists them and still passes, so it is sent.
TEST_F(X501CheckTest, GoodsTableErrorsAreListedOnly) {
  for (int key = 5; key <= 276; key += key == 275 ? 1 : 5)
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, key, key == 205 ? "30421" : key == 215 ? "0" : "1"));
  const struct {
    std::vector<std::string> Marks;  // the item number column of each row
    const char* Listed;              // "" none
  } cases[] = {
      {{"1"}, ""},
      {{"1", "2"}, "申請事項 30421、30422(酒精) 表身明細限填 1 項 !"},
      {{"T"}, "表身沒有貨品明細 !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Marks.size());
    FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
    Table table("eTrade", Global.WorkDataPath);
    table.Open();
    for (const std::string& mark : c.Marks) {
      table.Append();
      for (int i = 1; i <= 25; ++i) table.FieldByName("F" + std::to_string(i)).SetAsString("1");
      table.FieldByName("F1").SetAsString(mark);
      table.FieldByName("F12").SetAsString("TNE");
      table.Post();
    }
    const std::string text = Run();
    if (*c.Listed) {
      EXPECT_NE(text.find(c.Listed), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, "");
    }
    EXPECT_TRUE(passed) << text;
    EXPECT_FALSE(memo.ErrorFound);
  }
}

TEST_F(X501CheckTest, AlcoholRowsAndUnits) {
  const struct {
    const char* Item;
    std::vector<std::string> Units;
    const char* Finding;  // "" none
  } cases[] = {
      {"30421", {"TNE", "TNE"}, ""},
      {"30421", {"TNE"}, ""},
      {"30311", {"LTR"}, "申請事項 30311 時， 限填公噸 !"},
      {"30261", {"LTR"}, ""},
      {"30261", {"KGM"}, "申請事項 M331A 及 Y330 限填公噸或公升 !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Item) + " " + c.Units.front());
    Data(c.Item, "", c.Units);
    const std::string text = Run();
    const bool alcohol = c.Units.size() > 1;
    EXPECT_EQ(text.find("申請事項 30421、30422(酒精) 表身明細限填 1 項 !") != std::string::npos, alcohol)
        << text;
    if (*c.Finding) {
      EXPECT_NE(text.find(c.Finding), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("限填公噸"), std::string::npos) << text;
    }
  }
  EXPECT_EQ(X501ItemIndex("00391"), 1);
  EXPECT_EQ(X501ItemIndex("20151"), 44);
  EXPECT_EQ(X501ItemIndex("3042"), -1);
}

}  // namespace
}  // namespace vyr::test
