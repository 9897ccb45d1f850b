/*
 * Checks how a manufacturer list is read from lines, written as caption lines, validated and
 * saved. Reading tells several line formats apart and gives the same kind of row for each; the two
 * list kinds differ in their captions, messages and number of items per row. The rules also depend
 * on the date, so some cases set the clock before they call. Saving validates first, may ask about
 * repeated names, and only then replaces the lines and writes the main manufacturer into the data
 * fields.
 */
#include "editors/entry/dialogs/manufacturers/ManufacturerRows.h"

#include <gtest/gtest.h>

#include "common/declaration/ManufacturerRecords.h"
#include "common/messages/XNoMapFields.h"
#include "editors/entry/FormulaFixture.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;

class ManufacturerRowsTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    // No field-map rows: the items keep their single-window positions.
    XNoMapPositionHook() = [](const std::string&, int&, int&) { return false; };
  }
  void TearDown() override {
    // The hook is global, so the real lookup is put back for the tests that follow.
    XNoMapPositionHook() = QueryXNoMapPosition;
    FormulaFixture::TearDown();
  }
  // Writes value at the position start, counted from 1 in bytes, over what is there. A shorter
  // line is first filled with blanks, so what stands to the right never shifts. A Chinese
  // character in Big5 takes two positions.
  static std::string Place(std::string line, int start, const std::string& value) {
    if (line.size() < static_cast<std::size_t>(start - 1) + value.size())
      line.resize(static_cast<std::size_t>(start - 1) + value.size(), ' ');
    line.replace(static_cast<std::size_t>(start - 1), value.size(), value);
    return line;
  }
  static ManufacturerRow Maker(const std::string& name, const std::string& code, const std::string& master) {
    ManufacturerRow row{};
    row[kMakerEName] = name;
    row[kMakerCode] = code;
    row[kMakerMaster] = master;
    return row;
  }
};

TEST_F(ManufacturerRowsTest, TheThreeInputFormatsOfX101) {
  const std::string early =
      Place(Place(Place(std::string(100, ' '), 62, "EARLY CO"), 425, "12345678"), 533, "Y");
  std::string singleWindow = Place(Place(std::string(993, ' '), 1, "SW CO"), 222, "單一"_b5);
  singleWindow = Place(Place(Place(singleWindow, 885, "87654321"), 900, "TEL"), 993, "N");
  // The same line ending in another letter is read by the field map, whose
  // code runs 50 characters from 885 over the telephone number.
  std::string byMap = singleWindow;
  byMap.back() = 'X';
  const std::vector<ManufacturerRow> rows =
      ReadManufacturerLines({early, "too short", singleWindow, byMap}, ManufacturerListKind::X101);
  // Four lines give three rows: the line that is too short is dropped without a gap.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][kMakerEName], "EARLY CO");
  EXPECT_EQ(rows[0][kMakerCode], "12345678");
  EXPECT_EQ(rows[0][kMakerMaster], "Y");
  EXPECT_EQ(rows[1][kMakerCName], "單一"_b5);
  EXPECT_EQ(rows[1][kMakerEName], "SW CO");
  EXPECT_EQ(rows[1][kMakerCode], "87654321");
  EXPECT_EQ(rows[1][kMakerTelNo], "TEL");
  EXPECT_EQ(rows[1][kMakerMaster], "N");
  EXPECT_EQ(rows[2][kMakerCName], "單一"_b5);
  // 8 digits and 7 blanks bring the code to position 900, where the telephone number starts, so
  // the 50 characters take it in. Trailing blanks are cut.
  EXPECT_EQ(rows[2][kMakerCode], "87654321       TEL");
  EXPECT_EQ(rows[2][kMakerMaster], "");
}

TEST_F(ManufacturerRowsTest, CaptionLinesAreNumberedAndReadBack) {
  // The run of blanks inside the name is there to be cut when the caption line is written.
  ManufacturerRow second = Maker("BETA        PADDING", "B2", "N");
  second[kMakerCName] = "乙廠"_b5;
  const std::vector<ManufacturerRow> rows{Maker("ALPHA", "A1", "Y"), second};
  EXPECT_TRUE(ManufacturerCaptionLinesForced(ManufacturerListKind::X101));  // 1029 characters
  const Lines lines = ManufacturerLines(rows, ManufacturerListKind::X101, true);
  // Two rows of nine items. Captions of the first row carry no number, those of the second carry a
  // 2.
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[0], "中文名稱："_b5);
  EXPECT_EQ(lines[4], "工廠登記編號：A1"_b5);  // the code's name from 2011-04-01 on
  EXPECT_EQ(lines[10], "英文名稱2：BETA"_b5);  // cut before the run of blanks
  EXPECT_EQ(lines[17], "主要廠商2：N"_b5);
  std::vector<ManufacturerRow> back = ReadManufacturerLines(lines, ManufacturerListKind::X101);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0][kMakerCode], "A1");
  EXPECT_EQ(back[1][kMakerCName], "乙廠"_b5);
  // The text after the blanks is lost for good, so a row with such a name does not come back as it
  // was.
  EXPECT_EQ(back[1][kMakerEName], "BETA");

  ManufacturerRow nx = Maker("GAMMA", "22099131", "Y");
  nx[kMakerTypeCode] = "58";
  const Lines nxLines = ManufacturerLines({nx, Maker("DELTA", "1", "N")}, ManufacturerListKind::NX101, true);
  // This kind has a tenth item, the identity type, so the second row starts at index 10.
  ASSERT_EQ(nxLines.size(), 20u);
  EXPECT_EQ(nxLines[9], "身分識別代碼：58"_b5);
  EXPECT_EQ(nxLines[11], "英文名稱2：DELTA"_b5);
  back = ReadManufacturerLines(nxLines, ManufacturerListKind::NX101);
  ASSERT_EQ(back.size(), 2u);
  // The whole row is compared here, which shows that no item was dropped or swapped on the way.
  EXPECT_EQ(back[0], nx);
}

TEST_F(ManufacturerRowsTest, OneMainManufacturerAndACodeFromTheSwitchDate) {
  using K = ManufacturerListKind;
  const struct {
    std::vector<ManufacturerRow> Rows;
    K Kind;
    const char* Message;
    // Index of the row at fault, counted from 0, or -1 when the list as a whole is at fault or
    // nothing is wrong. Of two main manufacturers the second is reported. An empty list fails for
    // want of a main one, and a code of blanks counts as missing.
    int Row;
  } cases[] = {
      {{Maker("A", "1", "Y"), Maker("B", "2", "Y")}, K::X101, "不可有兩個以上的主要製造商 !", 1},
      {{Maker("A", "1", "N")}, K::NX101, "必須選擇一個主要製造廠商 !", -1},
      {{}, K::X101, "必須選擇一個主要製造商 !", -1},
      {{Maker("A", "1", "Y"), Maker("B", "2", "x")}, K::X101, "[主要製造商] 的欄位只能填 Y 或 N !", 1},
      {{Maker("A", "1", "Y"), Maker("B", "", "N")}, K::X101, "製造商的工廠登記編號必須輸入 !", 1},
      {{Maker("A", " ", "Y")}, K::NX101, "製造廠商的統一編號必須輸入 !", 0},
      {{Maker("A", "1", "N"), Maker("B", "2", "Y")}, K::X101, "", -1},
  };
  for (const auto& c : cases) {
    const ManufacturerFault fault = CheckManufacturerRows(c.Rows, c.Kind);
    EXPECT_EQ(fault.Message, Utf8ToBig5(c.Message)) << c.Message;
    EXPECT_EQ(fault.Row, c.Row) << c.Message;
  }
  // On this earlier date the empty code that was refused above is accepted.
  clock->Set(EncodeDate(2008, 4, 30));
  EXPECT_EQ(CheckManufacturerRows({Maker("A", "", "Y")}, K::X101).Message, "");
  // Before 2012-02-29 an X101 maker has exactly one of its two names.
  ManufacturerRow both = Maker("A", "", "Y");
  both[kMakerCName] = "甲"_b5;
  EXPECT_EQ(ManufacturerNameFault(both, K::X101), "製造商中英文名稱，必須二者擇一填入。"_b5);
  clock->Set(EncodeDate(2026, 12, 13));
  // On the later date both names may be given, but a row with neither is still refused.
  EXPECT_EQ(ManufacturerNameFault(both, K::X101), "");
  EXPECT_EQ(ManufacturerNameFault(Maker("", "1", "Y"), K::NX101),
            "製造廠商中英文名稱，必須至少擇一填入。"_b5);
}

TEST_F(ManufacturerRowsTest, AFailedSaveKeepsTheLinesAndASaveWritesTheMainManufacturer) {
  // The roles say which data fields take the main manufacturer's name and code.
  Global.Roles.EZ[85] = 10885;
  Global.Roles.EZ[88] = 10888;
  Lines lines{"kept"};
  ManufacturerFault fault;
  // No row is marked as main, so the save stops before it touches the lines or the fields.
  EXPECT_FALSE(SaveManufacturerRows({Maker("A", "1", "N")}, ManufacturerListKind::X101, lines, fault));
  EXPECT_EQ(lines, Lines{"kept"});
  EXPECT_EQ(Data(10885), "<none>");

  // Two rows of one English name: Cancel keeps the lines, Ignore saves.
  const std::vector<ManufacturerRow> twins{Maker("SAME", "1", "Y"), Maker("SAME", "2", "N")};
  // The answer is scripted before the save because the question comes up during the call.
  ui->Answer(mrCancel);
  EXPECT_FALSE(SaveManufacturerRows(twins, ManufacturerListKind::X101, lines, fault));
  EXPECT_EQ(lines, Lines{"kept"});
  ui->Answer(mrIgnore);
  EXPECT_TRUE(SaveManufacturerRows(twins, ManufacturerListKind::X101, lines, fault));
  // 18 lines for two rows: the save used the caption form, nine lines a row.
  EXPECT_EQ(lines.size(), 18u);
  EXPECT_EQ(Data(10885), "SAME");
  // The code comes from the row marked Y, not from its twin with the code 2.
  EXPECT_EQ(Data(10888), "1");
  EXPECT_EQ(ui->Texts().at(1), "英文名稱：SAME\r\n\r\n重覆輸入 !");
}

}  // namespace
}  // namespace vyr
