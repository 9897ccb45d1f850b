/*
 * Checks how an item that lists several cars is split into one goods text per car, and how a
 * certificate form prints one page per chosen car. The first tests call SplitItemVehicles directly
 * on lines built by ItemOf. The fixture tests compose real pages and answer the question which
 * cars to print through the ChooseVehicles hook. That hook and the page composer factory are
 * global, so they have to be cleared again after use.
 */
#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/printing/PageCounts.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/ComposerService.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/VehicleNumbers.h"

namespace vyr {
namespace {

using namespace literals;
using test::ColumnValues;

// Goods, numbers and engines run in parallel by line, numbered from 1. Shorter lists are filled up
// with empty strings, and entries beyond the last goods line are dropped.
ItemVehicleLines ItemOf(const std::vector<std::string>& goods, const std::vector<std::string>& numbers,
                        const std::vector<std::string>& engines = {}) {
  ItemVehicleLines item;
  item.ItemNo = "1";
  for (std::size_t i = 0; i < goods.size(); ++i) {
    item.Goods.push_back({static_cast<int>(i + 1), goods[i]});
    item.Numbers.push_back({static_cast<int>(i + 1), i < numbers.size() ? numbers[i] : ""});
    item.Engines.push_back(i < engines.size() ? engines[i] : "");
  }
  return item;
}

TEST(VehicleNumbersTest, AnItemSplitsIntoOneGoodsTextPerCar) {
  struct Case {
    const char* Name;
    ItemVehicleLines Item;
    bool Engine;
    std::vector<std::vector<std::string>> Cars;
  };
  // TOYOTA has no number and is repeated for both cars. A line that is nothing but a number is set
  // again at a fixed indent: 12 blanks, or 3 when an engine number has to fit beside it. After a
  // caption the number keeps its place, and the other car's caption line stays behind without its
  // number.
  const std::vector<Case> cases = {
      {"numbers on lines of their own",
       ItemOf({"TOYOTA", "ABC1", "ABC2"}, {"", "ABC1", "ABC2"}),
       false,
       {{"TOYOTA", "            ABC1"}, {"TOYOTA", "            ABC2"}}},
      {"with engine numbers",
       ItemOf({"TOYOTA", "ABC1", "ABC2"}, {"", "ABC1", "ABC2"}, {"", "E1", "E2"}),
       true,
       {{"TOYOTA", "   ABC1     E1"}, {"TOYOTA", "   ABC2     E2"}}},
      {"numbers after a caption keep their column",
       ItemOf({"TOYOTA", "CAR NO.ABC1", "CAR NO.ABC2"}, {"", "ABC1", "ABC2"}),
       false,
       {{"TOYOTA", "CAR NO.ABC1", "CAR NO."}, {"TOYOTA", "CAR NO.ABC2", "CAR NO."}}},
  };
  for (const Case& c : cases) {
    std::vector<SplitVehicle> cars;
    std::vector<std::string> mismatches;
    SplitItemVehicles(c.Item, c.Engine, cars, mismatches);
    ASSERT_EQ(cars.size(), c.Cars.size()) << c.Name;
    for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(cars[i].GoodsLines, c.Cars[i]) << c.Name << i;
    EXPECT_TRUE(mismatches.empty()) << c.Name;
  }
}

TEST(VehicleNumbersTest, NumbersAndLinesThatDoNotMatchAreListed) {
  std::vector<SplitVehicle> cars;
  std::vector<std::string> mismatches;
  // ZZZ9 stands in no goods line; the line NOTE after the first car has no
  // number: it becomes a car of its own and follows every car.
  SplitItemVehicles(ItemOf({"TOYOTA", "ABC1", "NOTE"}, {"", "ABC1", "ZZZ9"}), false, cars, mismatches);
  // An entry starts with the line number in five digits and the item number. The dash marks the
  // side with no counterpart: it stands in the goods column for ZZZ9 and in the number column for
  // NOTE.
  EXPECT_EQ(mismatches, (std::vector<std::string>{
                            "00003     1" + std::string(22, ' ') + "-" + std::string(26, ' ') + "ZZZ9",
                            "00003     1   NOTE" + std::string(52, ' ') + "-"}));
  ASSERT_EQ(cars.size(), 2u);
  EXPECT_EQ(cars[0].GoodsLines, (std::vector<std::string>{"TOYOTA", "            ABC1", "NOTE"}));
  EXPECT_EQ(cars[1].BodyNo, "");
}

class VehicleCertificateTest : public test::ComposerTest {
 protected:
  void TearDown() override {
    // The tests install lambdas that capture their local variables by reference. The hook outlives
    // those variables, so it must be cleared before another test composes.
    InstallHook(&ComposerChoiceHooks::ChooseVehicles, nullptr);
    test::ComposerTest::TearDown();
  }
};

TEST_F(VehicleCertificateTest, TheUsersChoiceOfCarsGivesOnePageRunEach) {
  AddThreeCarCertificate();
  std::vector<std::string> offered;
  InstallHook(
      &ComposerChoiceHooks::ChooseVehicles,
      [&](const std::string&, const std::vector<std::string>& numbers, std::vector<bool>& selected, bool&) {
        offered = numbers;
        // The flags run parallel to the numbers offered: the first and third car are chosen.
        // Returning true stands for OK.
        selected = {true, false, true};
        return true;
      });
  auto composer = NewComposer({"CAR"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(offered, (std::vector<std::string>{"ABC1", "ABC2", "ABC3"}));
  EXPECT_EQ(composer->PageCount(), 2);
  // Page 2 belongs to ABC3, the second chosen car, because the unchosen one leaves no gap in the
  // page numbers.
  EXPECT_EQ(PageTexts(*composer, 2), (std::vector<std::string>{"TOYOTA", "ABC3", "*** 以下空白 ***"_b5}));
  // Cancel composes nothing.
  InstallHook(&ComposerChoiceHooks::ChooseVehicles, [](const std::string&, const std::vector<std::string>&,
                                                       std::vector<bool>&, bool&) { return false; });
  EXPECT_FALSE(NewComposer({"CAR"})->ComposePages());
}

// No hook is installed here, so nobody is asked and both cars are printed. SEDAN stands before
// item 1 and has no marker, yet it opens the goods text of each car.
TEST_F(VehicleCertificateTest, RowsBeforeAnItemBelongToItsCars) {
  AddCarCertificateForm();
  // The heading row itself is no goods line; the row after it is.
  AddItem(work, {"B", "PASSENGER CARS"});
  AddItem(work, {"", "SEDAN"});
  AddItem(work, {"1", "TOYOTA"});
  // The number is given twice, as the goods line and in a column of its own, so that the two
  // match.
  for (const char* number : {"ABC1", "ABC2"}) AddItem(work, {"", number, number});
  auto composer = NewComposer({"CAR"});
  ASSERT_TRUE(composer->ComposePages());
  EXPECT_EQ(composer->PageCount(), 2);
  EXPECT_EQ(PageTexts(*composer, 1),
            (std::vector<std::string>{"SEDAN", "TOYOTA", "ABC1", "*** 以下空白 ***"_b5}));
  EXPECT_EQ(PageTexts(*composer, 2),
            (std::vector<std::string>{"SEDAN", "TOYOTA", "ABC2", "*** 以下空白 ***"_b5}));
}

TEST_F(VehicleCertificateTest, PageCountsAndFilesComposedWithoutAPreviewAskForTheCars) {
  AddThreeCarCertificate();
  int asked = 0;
  bool choose = true;
  InstallHook(&ComposerChoiceHooks::ChooseVehicles,
              [&](const std::string&, const std::vector<std::string>&, std::vector<bool>& selected, bool&) {
                // The counter shows that the page count and the export each ask once, two in all.
                // The lambda reads choose by reference, so the later change to false turns the
                // same hook into Cancel.
                ++asked;
                selected = {false, true, false};
                return choose;
              });
  InstallFormPageComposer(nullptr, nullptr);
  Global.Roles.AF[0] = 1;
  std::string pages;
  // One of the three cars is selected, which gives one page.
  ComputeTotalPages("A", work, Folder() + "A.DBD", 1, pages);
  EXPECT_EQ(pages, "1");
  // Cancel composes nothing, so nothing is written.
  choose = false;
  PageComposerRequest request;
  request.FormTableFolder = master;
  request.FormNames = {"CAR"};
  request.DataFilePath = Folder() + "A.DBD";
  request.DataFolder = work;
  EXPECT_FALSE(ExportComposedPages(request, Folder() + "A.PDF", kComposerOutputPdf));
  // The factory is global and would otherwise stay installed for later tests.
  InstallPageComposerFactory(nullptr);
  EXPECT_EQ(asked, 2);
}

TEST_F(VehicleCertificateTest, OkNeedsAChosenCar) {
  // A refused selection tells the user why. The recorded message is compared with a plain literal,
  // while the page texts above are compared as _b5 ones.
  EXPECT_FALSE(ConfirmVehicleSelection({false, false}));
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"請選取要列印的車輛車身號碼"});
  EXPECT_TRUE(ConfirmVehicleSelection({false, true}));
}

}  // namespace
}  // namespace vyr
