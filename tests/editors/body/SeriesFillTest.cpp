// Consecutive values and carton numbers: their texts, and the rows they go
// to for each start position, with and without overwriting.
#include "editors/body/SeriesFill.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "editors/BodyFixture.h"
#include "editors/body/ItemCommandDialogs.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using Texts = std::vector<std::string>;

// Each case hands SequenceTexts a filled-in dialog and compares the whole list, so a missing or
// extra value at the end fails as surely as a wrongly written one.
TEST(SeriesTexts, NumbersAndCartons) {
  struct Case {
    const char* name;
    FillSequenceDialog choices;
    Texts texts;
  };
  // Sets the range alone; every other choice keeps the dialog's default, so each variant below
  // differs only by the options it names.
  const auto sequence = [](double start, double end, double step) {
    FillSequenceDialog d;
    d.Start = start;
    d.End = end;
    d.Step = step;
    return d;
  };
  FillSequenceDialog leading = sequence(1, 10, 3);
  leading.LeadingZeros = true;
  // The sign counts towards the width: "-10" has three characters, so -5 becomes "-05" and 0
  // becomes "000".
  FillSequenceDialog signedLeading = sequence(-10, 5, 5);
  signedLeading.LeadingZeros = true;
  // The step's two decimals set the width here, so the whole numbers 1 and 2 read "1.00" and
  // "2.00".
  FillSequenceDialog trailing = sequence(1, 2, 0.25);
  trailing.TrailingZeros = true;
  FillSequenceDialog prefixed = sequence(8, 10, 1);
  prefixed.IdCode = "NO.";
  prefixed.IdPosition = 1;
  FillSequenceDialog suffixed = prefixed;
  suffixed.IdPosition = 2;
  // The tenths case guards the end test against binary rounding: adding 0.1 three times as doubles
  // gives slightly more than 0.3, and a plain comparison with the end would lose the last value.
  const Case cases[] = {
      {"leading zeros", leading, {"01", "04", "07", "10"}},
      {"leading zeros after the sign", signedLeading, {"-10", "-05", "000", "005"}},
      {"trailing zeros", trailing, {"1.00", "1.25", "1.50", "1.75", "2.00"}},
      {"a step of 0 counts as 1", sequence(1, 3, 0), {"1", "2", "3"}},
      {"a negative step counts as 1", sequence(1, 2, -2), {"1", "2"}},
      {"tenths reach their end", sequence(0.1, 0.3, 0.1), {"0.1", "0.2", "0.3"}},
      {"prefix", prefixed, {"NO.8", "NO.9", "NO.10"}},
      {"suffix", suffixed, {"8NO.", "9NO.", "10NO."}},
  };
  for (const Case& c : cases) EXPECT_EQ(SequenceTexts(c.choices), c.texts) << c.name;
  // The second argument caps the number of texts: the range has ten values, two are returned.
  EXPECT_EQ(SequenceTexts(sequence(1, 10, 1), 2), (Texts{"1", "2"}));

  // Each text covers Step cartons, the last one cut at End: after C7-C9 only carton 10 is left,
  // written "C10" and not as a range.
  SetCartonDialog cartons;
  cartons.Prefix = "C";
  cartons.Start = 1;
  cartons.End = 10;
  cartons.Step = 3;
  EXPECT_EQ(CartonTexts(cartons), (Texts{"C1-C3", "C4-C6", "C7-C9", "C10"}));
}

class SeriesFillTest : public test::BodyFixture {
 protected:
  // F1 takes the row marks and F2 the carton ranges, while plain sequences go to the current
  // field, F3.
  void SetUp() override {
    BodyFixture::SetUp();
    *Global.Roles.TextRole("PK00") = "F1";
    *Global.Roles.TextRole("PK01") = "F2";
    editor->CurFieldName = "F3";
  }
  void Load(const std::vector<std::vector<std::string>>& rows) {
    item->EmptyTable();
    AddRows(rows);
  }
  // "F1|F2|F3" of every row.
  Texts Rows() {
    Texts rows;
    for (int row = 1; row <= item->RecordCount(); ++row)
      rows.push_back(Trim(At(row, 1)) + "|" + Trim(At(row, 2)) + "|" + Trim(At(row, 3)));
    return rows;
  }
};

TEST_F(SeriesFillTest, ConsecutiveValuesGoWhereTheStartPositionSays) {
  struct Case {
    const char* name;
    SeriesStart start;
    bool overwrite;
    int block;  // the block's rows 2..block; 0 none
    bool ran;
    Texts after;
  };
  // Three values meet three rows marked "1", blank and "T". Overwriting from the first row fills
  // only the numbered one, so 2 and 3 need new rows. A block of rows 2 to 3 takes two values
  // whatever the marks, and the third is dropped rather than added below.
  const Case cases[] = {
      {"after the last row",
       SeriesStart::AfterLastRow,
       false,
       0,
       true,
       {"1||", "||", "T||", "||1", "||2", "||3"}},
      {"inserted above the first row in order",
       SeriesStart::FirstRow,
       false,
       0,
       true,
       {"||1", "||2", "||3", "1||", "||", "T||"}},
      {"over the numbered rows, then new rows",
       SeriesStart::FirstRow,
       true,
       0,
       true,
       {"1||1", "||", "T||", "||2", "||3"}},
      {"only the block's rows", SeriesStart::BlockOnly, false, 3, true, {"1||", "||1", "T||2"}},
      {"the block choice without a block", SeriesStart::BlockOnly, false, 0, false, {"1||", "||", "T||"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({{"1"}, {""}, {"T"}});
    // -1 in both bounds means that no block is marked.
    editor->BlockStart = c.block > 0 ? 2 : -1;
    editor->BlockEnd = c.block > 0 ? c.block : -1;
    FillSequenceDialog choices;
    choices.Start = 1;
    choices.End = 3;
    choices.StartPosition = static_cast<int>(c.start);
    choices.Overwrite = c.overwrite;
    EXPECT_EQ(FillSequence(*editor, choices), c.ran);
    EXPECT_EQ(Rows(), c.after);
  }
}

TEST_F(SeriesFillTest, CartonRowsAreNoteRows) {
  Load({{"1", "", "a"}, {"", "", "b"}, {"2", "", "c"}});
  editor->BlockStart = 1;
  editor->BlockEnd = 2;
  SetCartonDialog cartons;
  // Cartons 1 to 10 by 5 make two ranges, exactly filling the block's two rows; the "1" in F1
  // gives way to "N", while F3 keeps its text.
  cartons.Start = 1;
  cartons.End = 10;
  cartons.Step = 5;
  cartons.StartPosition = static_cast<int>(SeriesStart::BlockOnly);
  EXPECT_TRUE(SetCartonNumbers(*editor, cartons));
  EXPECT_EQ(item->RecNo(), 1);
  EXPECT_EQ(Rows(), (Texts{"N|1-5|a", "N|6-10|b", "2||c"}));

  // Overwriting keeps the numbered rows' marks; a row added at the end is a
  // note row.
  Load({{"1", "", "a"}, {"", "", "b"}});
  cartons.StartPosition = static_cast<int>(SeriesStart::FirstRow);
  cartons.Overwrite = true;
  EXPECT_TRUE(SetCartonNumbers(*editor, cartons));
  EXPECT_EQ(Rows(), (Texts{"1|1-5|a", "||b", "N|6-10|"}));

  // A range of more rows than a packing list holds is taken for a typo:
  // reported, nothing written.
  Load({{"1", "", "a"}});
  // 50000 cartons by 5 make 10000 rows, one more than the limit of 9999, so the case sits right at
  // the boundary.
  cartons.Start = 1;
  cartons.End = 50000;
  cartons.Step = 5;
  EXPECT_FALSE(SetCartonNumbers(*editor, cartons));
  EXPECT_EQ(Rows(), (Texts{"1||a"}));
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(),
            "箱號 1 至 50000 要產生 10000 行，超過 9999 行的上限 !\r\n"
            "請檢查起始箱號、截止箱號及間隔箱數。");

  editor->ReadOnlyData = true;
  EXPECT_FALSE(SetCartonNumbers(*editor, cartons));
}

}  // namespace
}  // namespace vyr
