// The trade-promotion fee of each export item and its total in the header,
// through the sum pass.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "editors/formula/sum/SumFixture.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "platform/text/Trim.h"
#include "session/datafile/DataFileLoading.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class PromotionFeesTest : public test::SumFixture {
 protected:
  void SetUp() override {
    SumFixture::SetUp();
    Global.IEType = "E";
    // F1 item, F2 fee flag, F3 NT-dollar FOB, F4 statistical method, F5
    // earlier declaration, F6 fee, F7 authority code.
    const std::pair<const char*, const char*> fields[] = {{"IV00", "F1"}, {"IV53", "F2"}, {"IV28", "F3"},
                                                          {"IV26", "F4"}, {"IV78", "F5"}, {"IV52", "F6"},
                                                          {"IV14", "F7"}};
    for (const auto& [code, field] : fields) *Global.Roles.TextRole(code) = field;
    for (const char* code : {"EY01", "EY24", "EY25", "EY26", "EY27", "EY29", "EY61", "EZ95"})
      *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2) + (code[1] == 'Z' ? 100 : 0);
    for (int fieldNo = 2; fieldNo <= 7; ++fieldNo) DefineField(fieldNo, "X", 20, 0, 0);
    ASSERT_TRUE(cb22->Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{6})}));
    cb22->Edit();
    cb22->FieldByName("Attribute").SetAsString("R");
    cb22->FieldByName("SumMode").SetAsString("A");
    cb22->Post();
    SetEntry(10195, "Y");  // EZ95: the fee comes from the items
    SetEntry(10001, "1000");
    SetEntry(10029, "Y");
  }
  void Header(int entryNo, const std::string& text) {
    if (entryTable->Locate("EntryNo", {Variant(static_cast<std::int64_t>(entryNo))})) {
      entryTable->Edit();
      entryTable->FieldByName("Data").SetAsString(text);
      entryTable->Post();
    } else {
      SetEntry(entryNo, text);
    }
  }
  void Reset() {
    while (item->RecordCount() > 0) {
      item->First();
      item->Delete();
    }
  }
};

// The fee applies by the item's flag (a "B9" declaration by its authority
// code "NB"), never to the re-export of an earlier declaration; the total
// takes the plus and minus fees at the rate, an EXW term only the minus.
TEST_F(PromotionFeesTest, ItemFeesAndTheirTotal) {
  struct Case {
    const char *kind, *term;
    std::vector<std::string> fees;
    const char* total;
  };
  const Case cases[] = {
      {"", "FOB", {"400", "", "", "100"}, "512"},
      {"", "EXW", {"400", "", "", "100"}, "492"},
      {"B9", "FOB", {"400", "", "", ""}, "412"},
  };
  SetEntry(10025, "50");
  SetEntry(10026, "20");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + c.term);
    Reset();
    Header(10027, c.kind);
    Header(10024, c.term);
    AddRows({{"1", "Y", "1000000", "", "", "9", "NB"},
             {"2", "N", "500000", "", "", "9"},
             {"3", "Y", "250000", "81", "AA/12/345", "9"},
             {"4", "y", "250000", "81", "", ""}});
    ASSERT_TRUE(SumTotalPass(*sums, *formula));
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(Trim(At(row, 6)), c.fees[row - 1]) << "item " << row;
    EXPECT_EQ(Trim(ReadEntryField(*entryTable, 10061)), c.total);
  }
}

// A fee total of 100 or less stays out of the header unless the small fee
// is kept.
TEST_F(PromotionFeesTest, SmallFeeTotalIsKeptOnlyWhenAsked) {
  struct Case {
    const char* fob;
    bool keepSmall;
    const char* total;
  };
  const Case cases[] = {{"250000", false, ""}, {"252500", false, "101"}, {"250000", true, "100"}};
  Header(10024, "FOB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fob);
    Reset();
    Global.ValueSwitches.SmallPromotionFee = c.keepSmall;
    AddRows({{"1", "Y", c.fob}});
    ASSERT_TRUE(SumTotalPass(*sums, *formula));
    EXPECT_EQ(Trim(ReadEntryField(*entryTable, 10061)), c.total);
  }
}

// The fee column is summed again after the fees are computed, together
// with the columns after it, which take a change made since the first sum;
// the columns before it keep the first sum's total.
TEST_F(PromotionFeesTest, TheFeeSumTakesTheColumnsAfterTheFee) {
  Header(10024, "FOB");
  DefineField(8, "R", 20, 0, 0);
  for (const int fieldNo : {5, 8}) {
    ASSERT_TRUE(cb22->Locate("Type;FieldNo", {Variant("I"), Variant(static_cast<std::int64_t>(fieldNo))}));
    cb22->Edit();
    cb22->FieldByName("Attribute").SetAsString("R");
    cb22->FieldByName("SumMode").SetAsString("A");
    cb22->Post();
  }
  AddRows({{"1", "Y", "1000000", "", "1", "", "", "1"}, {"2", "Y", "500000", "", "2", "", "", "2"}});
  // The header formulas that copy totals run after the first sum; here
  // they stand for any change made to the items in between.
  test::ScopedHooks hooks;
  hooks.Install(&DataFileLoadingHooks::RunEntryFormulars,
                [this](const std::string&, const std::string& option, bool, const std::string&) {
                  if (option != "CopyToEntry") return;
                  item->SetRecNo(1);
                  item->Edit();
                  item->FieldByName("F5").SetAsString("11");
                  item->FieldByName("F8").SetAsString("11");
                  item->Post();
                });
  ASSERT_TRUE(SumTotalPass(*sums, *formula));
  ASSERT_GE(item->RecordCount(), 4);
  EXPECT_EQ(Trim(At(4, 6)), "600");
  EXPECT_EQ(Trim(At(4, 5)), "3") << "before the fee: the first sum's total";
  EXPECT_EQ(Trim(At(4, 8)), "13") << "after the fee: summed again";
}

}  // namespace
}  // namespace vyr
