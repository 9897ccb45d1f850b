// The trade-facilitation body's permit totals that the sum pass writes into
// the header, with the fields and entries read from the field map.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/messages/XNoMapFields.h"
#include "editors/formula/sum/SumFixture.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/text/Trim.h"
#include "session/datafile/DataFileLoading.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class PermitTotalsTest : public test::SumFixture {
 protected:
  void SetUp() override {
    SumFixture::SetUp();
    UseFolderAsMainDatabase();
    FindDatabase(Folder())->CreateTable(*TableCatalogue().Find("XNoMap2"));
    Table map("XNoMap2", Folder());
    map.Open();
    // Body fields: item numbers of X301 (F6) and X401 (F7), the X301 permit
    // marks (F8, F9); header entries of the four totals.
    const std::pair<const char*, const char*> rows[] = {
        {"X301252", "X6"},     {"X401250", "X7"},     {"X301275", "X8"},     {"X301280", "X9"},
        {"X401220", "E10501"}, {"X401140", "E10502"}, {"X301145", "E10503"}, {"X301120", "E10504"}};
    for (const auto& [key, fno] : rows) {
      map.Append();
      map.FieldByName("Mode").SetAsString(std::string(key).substr(0, 4));
      map.FieldByName("VYRNo").SetAsInteger(std::stoi(std::string(key).substr(4)));
      map.FieldByName("FNo").SetAsString(fno);
      map.Post();
    }
    Global.XNoMap2Found = true;
    Global.IEType = "I";
    LoadETradeFieldNumbers();
    *Global.Roles.TextRole("IV24") = "F3";
    *Global.Roles.TextRole("IV44") = "F4";
    *Global.Roles.TextRole("IV04") = "F5";
    xEditor = std::make_unique<BodyEditor>(*item, "X", "F1");
    xEditor->FieldDefs = cb22.get();
    xEditor->EntryTable = entryTable.get();
    xSums = std::make_unique<SumTotals>(*xEditor);
    xFormula = std::make_unique<BodyFormula>(*xEditor);
  }
  void TearDown() override {
    xFormula.reset();
    xSums.reset();
    xEditor.reset();
    SumFixture::TearDown();
  }
  std::string Entry(int no) { return Trim(ReadEntryField(*entryTable, no)); }

  std::unique_ptr<BodyEditor> xEditor;
  std::unique_ptr<SumTotals> xSums;
  std::unique_ptr<BodyFormula> xFormula;
};

// Rows numbered as X301 items give the weight and duty-paid value (imports
// only), rows numbered as X401 items the weight and invoice amount; a row
// whose number is no number adds nothing. Without a permit mark, or when the
// header formulas copied the totals themselves, nothing is written.
TEST_F(PermitTotalsTest, PermitItemsAreTotalledIntoTheHeader) {
  struct Case {
    const char* name;
    const char* ieType;
    bool marked, headerCopies;
    const char *amount, *weight401, *value, *weight301;
  };
  const Case cases[] = {
      {"import", "I", true, false, "300", "7.5KGM", "1500", "12.5KGM"},
      {"export", "E", true, false, "300", "7.5KGM", "", ""},
      {"no permit mark", "I", false, false, "old", "old", "old", "old"},
      {"copied by the header", "I", true, true, "old", "old", "old", "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (item->RecordCount() > 0) {
      item->First();
      item->Delete();
    }
    while (entryTable->RecordCount() > 0) {
      entryTable->First();
      entryTable->Delete();
    }
    for (int no = 10501; no <= 10504; ++no) SetEntry(no, "old");
    Global.IEType = c.ieType;
    const char* mark = c.marked ? "Y" : "";
    // F1 mark, F3 weight, F4 duty-paid value, F5 amount, F6/F7 item numbers.
    AddRows({{"1", "", "5.5", "1000", "100", "1", "", mark},
             {"2", "", "7", "500", "50", "2", "1"},
             {"3", "", "0.5", "9", "250", "A", "2"}});
    test::ScopedHooks hooks;
    hooks.Install(&DataFileLoadingHooks::RunEntryFormulars,
                  [&c](const std::string&, const std::string& option, bool, const std::string&) {
                    if (option.empty() && c.headerCopies) Global.ETradeTotalCopied = true;
                  });
    ASSERT_TRUE(SumTotalPass(*xSums, *xFormula));
    EXPECT_EQ(Entry(10501), c.amount);
    EXPECT_EQ(Entry(10502), c.weight401);
    EXPECT_EQ(Entry(10503), c.value);
    EXPECT_EQ(Entry(10504), c.weight301);
  }
}

}  // namespace
}  // namespace vyr
