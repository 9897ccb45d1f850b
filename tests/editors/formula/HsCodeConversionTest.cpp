// The move of the body's tariff codes to HS 2007 over a real HS02To07: check
// digits for codes without correspondence, codes mapping to themselves left
// alone, one-to-many choices remembered, dotted codes kept dotted, and rows
// that could not be stored counted apart.
#include "editors/formula/HsCodeConversion.h"

#include <gtest/gtest.h>

#include "common/text/CodeTexts.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// Each test starts with an empty HS02To07 table, so a code has a correspondence only after Map has
// added it.
class HsCodeConversionTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    TableDef map;
    map.Name = "HS02To07";
    map.Field("Code2002", FieldKind::String, 11).Field("Code2007", FieldKind::String, 11);
    FindDatabase(Folder())->CreateTable(map);
  }
  void Map(const std::vector<std::pair<std::string, std::string>>& rows) {
    Table table("HS02To07", Folder());
    table.Open();
    for (const auto& [from, to] : rows) {
      table.Append();
      table.FieldByName("Code2002").SetAsString(from);
      table.FieldByName("Code2007").SetAsString(to);
      table.Post();
    }
  }
  // The code goes into the fifth column, the F5 that Convert names; the columns before it stay
  // empty.
  void Codes(const std::vector<std::string>& codes) {
    for (const std::string& code : codes) AddRows({{"", "", "", "", code}});
  }
  HsConversionResult Convert() { return ConvertBodyHS2002ToHS2007(*editor, "F5", Folder()); }
};

TEST_F(HsCodeConversionTest, TenDigitCodesWithoutCorrespondenceGainTheirCheckDigit) {
  Codes({"8708702000", "7318120000", "82077000006", ""});
  // Two of the four rows are written: a code of eleven digits already has its check digit, and an
  // empty field gives nothing to convert.
  const HsConversionResult result = Convert();
  EXPECT_EQ(Trim(At(1, 5)), "87087020000");
  EXPECT_EQ(Trim(At(2, 5)), "73181200009");
  EXPECT_EQ(Trim(At(3, 5)), "82077000006");
  EXPECT_EQ(result.Written, 2);
  EXPECT_EQ(HsConversionMessage(result), "處理了 2 個稅則。"_b5);
}

TEST_F(HsCodeConversionTest, MappedCodesChoicesAndDottedForms) {
  Map({{"11111111111", "22222222222"},
       {"3333333333", "4444444444"},
       {"3333333333", "5555555555"},
       {"6666666666", "6666666666"}});
  // Rows 2 and 4 hold the same code once the dots are gone, so without a remembered choice the
  // dialog would come up twice. Row 1 finds its eleven-digit entry after losing dots and dash.
  Codes({"1111.11.11.11-1", "3333333333", "66666666660", "3333.33.33.33", "6666666666"});
  test::ScopedHooks hooks;
  int asked = 0;
  hooks.Install(&BodyToolHooks::HsMap, [&asked](HsMapDialog& dialog) {
    ++asked;
    EXPECT_EQ(dialog.Code2002, "3333333333");
    EXPECT_EQ(dialog.Candidates, "\"4444444444\",\"5555555555\"");
    dialog.Chosen = "5555555555";
    // This result makes the choice hold for row 4 as well. The chosen code has ten digits and
    // still gets its check digit appended.
    return kDialogOKRemember;
  });
  const HsConversionResult result = Convert();
  EXPECT_EQ(asked, 1) << "the choice for all is remembered";
  EXPECT_EQ(Trim(At(1, 5)), "2222.22.22.22-2") << "dotted with its dash: written dotted";
  EXPECT_EQ(Trim(At(2, 5)), "5555555555" + CCCCodeCheckDigit("5555555555"));
  EXPECT_EQ(Trim(At(3, 5)), "66666666660") << "a code mapping to itself stays";
  EXPECT_EQ(Trim(At(4, 5)), "5555555555" + CCCCodeCheckDigit("5555555555")) << "dots without the dash";
  EXPECT_EQ(Trim(At(5, 5)), "6666666666");
  // Rows 1, 2 and 4 count. The codes mapping to themselves do not, and the last one gains no check
  // digit although it has only ten digits.
  EXPECT_EQ(result.Written, 3);
}

TEST_F(HsCodeConversionTest, NothingToConvertAndRowsNotStoredAreReported) {
  Codes({"82077000006", "ABC"});
  EXPECT_EQ(HsConversionMessage(Convert()), "找不到須轉換的稅則。"_b5);

  Codes({"8708702000", "7318120000"});
  // Set after the rows are added, because it would refuse to store the 7318 row in the first
  // place. The exception must cost only that row, not end the conversion.
  item->Events.BeforePost = [](DataSet& rows) {
    if (rows.FieldByName("F5").AsString().starts_with("7318"))
      throw DbError(DbErrorKind::General, 0, "refused");
  };
  const HsConversionResult result = Convert();
  item->Events = {};
  EXPECT_EQ(result.Written, 1);
  EXPECT_EQ(result.Failed, 1);
  EXPECT_EQ(HsConversionMessage(result), "處理了 1 個稅則。\r\n1 個稅則沒有存檔成功 !"_b5);
  // The refused row, fourth after the two from the first part, keeps its old text.
  EXPECT_EQ(Trim(At(4, 5)), "7318120000");
}

}  // namespace
}  // namespace vyr
