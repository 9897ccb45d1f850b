#include "editors/entry/InputWindowLists.h"

#include <gtest/gtest.h>

#include "editors/entry/FormulaFixture.h"
#include "platform/text/TextCodec.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;

class InputWindowListsTest : public test::FormulaFixture {};

TEST_F(InputWindowListsTest, InvoicesComeBackInNumberOrderInTheirColumns) {
  const Lines entry{"INV-9        250.5", "short line", "INV-1        abc", "INV-9        999",
                    "INV-5       "};
  const std::vector<InvoiceRow> rows = ReadInvoiceLines(entry);
  // A line of 10 characters or fewer and a number already read are dropped.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Invoice, "INV-1");
  EXPECT_EQ(rows[0].Amount, 0.0);
  EXPECT_EQ(rows[2].Amount, 250.5);
  EXPECT_FALSE(rows[1].Amount.has_value());
  EXPECT_EQ(InvoiceLines(rows),
            (Lines{"INV-1        0           ", "INV-5                    ", "INV-9        250.5       "}));
  // Nothing is cut: a long number shifts the amount.
  EXPECT_EQ(InvoiceLines({{"ABCDEFGHIJKLMN", 1.0}}), Lines{"ABCDEFGHIJKLMN 1           "});
  EXPECT_EQ(DuplicateInvoice({{"A1", 1.0}, {"B", {}}, {"A1", 2.0}}), "A1");
  EXPECT_EQ(DuplicateInvoice({{"A1", 1.0}, {"a1", 2.0}}), "");
}

TEST_F(InputWindowListsTest, ContainerListFollowsTheSortAndQuantityOptions) {
  Global.Roles.EZ[1] = 10801;
  Global.Roles.EZ[26] = 10826;
  const Lines entry{"TGHU0000003  22G1 1 12PKG", "ABCU1234565  45G1 2", "ten chars.",
                    "abcu0000001  20G1 1 3CTN"};
  ContainerOptions options = ReadContainerOptions();
  EXPECT_TRUE(options.Ascending);
  EXPECT_FALSE(options.QtyUnit);
  EXPECT_EQ(ContainerListLines(ReadContainerLines(entry, options), options),
            (Lines{"ABCU1234565  45G1 2 ", "TGHU0000003  22G1 1 ", "abcu0000001  20G1 1 "}));

  // 10842 wins over EZ01, and its order folds case; quantities are aligned.
  Put(10801, "Y");
  Put(10842, "y");
  Put(10826, "Y");
  options = ReadContainerOptions();
  EXPECT_FALSE(options.Ascending);
  const std::vector<ContainerRow> rows = ReadContainerLines(entry, options);
  EXPECT_EQ(
      ContainerListLines(rows, options),
      (Lines{"TGHU0000003  22G1 1 12PKG ", "ABCU1234565  45G1 2       ", "abcu0000001  20G1 1  3CTN "}));
  WriteContainerOptions(options);
  EXPECT_EQ(Data(10801), "N");
  EXPECT_EQ(Data(10842), "Y");

  SaveContainerEntries(rows, options);
  EXPECT_EQ(Data(10939), "TGHU0000003\r\nABCU1234565\r\nabcu0000001");
  EXPECT_EQ(Data(10893), "22G1 1\r\n45G1 1\r\n20G1 1");
}

TEST_F(InputWindowListsTest, OkChecksNumbersDuplicatesAndTheCount) {
  test::ScriptedUiPort& port = *ui;
  ContainerOptions options;
  const std::vector<ContainerRow> good{{"CSQU3054383", "22G1", "1", 0, ""},
                                       {"CSQU3054383", "22G1", "1", 0, ""}};
  // The duplicate: OK keeps the window, Ignore goes on.
  port.Answer(mrOk);
  EXPECT_FALSE(CheckContainerRows(good, options));
  port.Answer(mrIgnore);
  EXPECT_TRUE(CheckContainerRows(good, options));
  EXPECT_EQ(options.Count, "2");
  ASSERT_EQ(port.Messages().size(), 2u);
  EXPECT_NE(port.Messages()[0].Text.find("CSQU3054383 貨櫃號碼重複 !"), std::string::npos);

  options.CheckNumbers = true;
  EXPECT_FALSE(CheckContainerRows({{"CSQU3054384", "22G1", "1", 0, ""}}, options));
  EXPECT_NE(port.Messages().back().Text.find("貨櫃號碼錯誤 !"), std::string::npos);

  // With the count check an empty count field refuses any number of rows.
  options.CheckNumbers = false;
  options.CheckCount = true;
  options.Count = "";
  EXPECT_FALSE(CheckContainerRows({}, options));
  options.Count = "1";
  EXPECT_TRUE(CheckContainerRows({{"CSQU3054383", "22G1", "1", 0, ""}}, options));
}

}  // namespace
}  // namespace vyr
