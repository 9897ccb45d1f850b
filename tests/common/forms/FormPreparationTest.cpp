/*
 * Checks the steps that make a form ready: fonts, scheme colours, mainland wording, and report
 * layouts kept in the `RepSpec` table. The first tests call one rule at a time and steer it
 * through Global. The ReportLayoutsTest cases need a database: SampleReport builds a fresh design,
 * PrepareReportForm or ApplyReportLayouts stores it or reads stored rows over it, and the test
 * then looks at the rows, the report and the messages ui recorded. Global and the queued answers
 * must be set before the call that reads them.
 */
#include "common/forms/FormPreparation.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/printing/ReportLayouts.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class FormPreparationTest : public test::ProgramTest {};

TEST_F(FormPreparationTest, ScreenFontsTakeTheDisplayFontAndGridColumnsAlways) {
  Global.DisplayDefaultFont = "標楷體"_b5;
  const struct {
    std::string Font;
    bool GridColumn;
    std::string Expected;
  } cases[] = {
      {"MS Sans Serif", false, "標楷體"_b5},
      {"Fixedsys", false, "標楷體"_b5},
      {"細明體"_b5, false, "標楷體"_b5},
      {"新細明體"_b5, false, "標楷體"_b5},
      {"Arial", false, "Arial"},
      {"Arial", true, "標楷體"_b5},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplacementFontName(c.Font, c.GridColumn), c.Expected) << c.Font;
  Global.DisplayDefaultFont.clear();
  // With no display font set, a grid column falls back to Fixedsys, so the same Arial gives
  // Fixedsys in a grid and stays Arial elsewhere.
  EXPECT_EQ(ReplacementFontName("Arial", true), "Fixedsys");
  EXPECT_EQ(ReplacementFontName("Arial", false), "Arial");
}

TEST_F(FormPreparationTest, SwitchesOfTheSteps) {
  // The test above leaves this font empty, so the line also relies on Global being back at its
  // defaults when a test starts.
  EXPECT_EQ(Global.DisplayDefaultFont, "細明體"_b5);
  EXPECT_FALSE(ReplacesFonts({}));
  Global.SetDisplayDefaultFont = true;
  EXPECT_TRUE(ReplacesFonts({}));
  // The third switch is the form's own: when it is false the fonts stay, even with
  // SetDisplayDefaultFont on.
  EXPECT_FALSE(ReplacesFonts({true, true, false}));

  // Code 886 leaves the forms as written, but localizing is not tied to 86, the mainland code used
  // below: code 1 turns it on too.
  Global.LocaleCountryCode = "886";
  EXPECT_FALSE(LocalizesForms());
  Global.LocaleCountryCode = "1";
  EXPECT_TRUE(LocalizesForms());

  EXPECT_FALSE(UsesTextBooleans());
  Global.DatabaseMode = 1;
  EXPECT_TRUE(UsesTextBooleans());
}

TEST_F(FormPreparationTest, ColoursOfTheScheme) {
  Global.SysEditColor = 0x00FFFFEE;
  Global.SysPanelColor = 0x00CCCCCC;
  Global.SysGridTitleColor = 0x00AAAAAA;
  EXPECT_EQ(ControlColoursFor(FormControlKind::Edit, true).Colour, 0x00FFFFEE);
  EXPECT_EQ(ControlColoursFor(FormControlKind::MKGrid, true).FixedColour, 0x00AAAAAA);
  EXPECT_EQ(ControlColoursFor(FormControlKind::Panel, true).Colour, 0x00CCCCCC);
  // kNoColour means that the scheme has nothing to set. A panel gets it when the flag is false, a
  // label even when the flag is true.
  EXPECT_EQ(ControlColoursFor(FormControlKind::Panel, false).Colour, kNoColour);
  EXPECT_EQ(ControlColoursFor(FormControlKind::BitmapButton, true).FontColour, kBlackColour);
  EXPECT_EQ(ControlColoursFor(FormControlKind::Label, true).Colour, kNoColour);
}

TEST_F(FormPreparationTest, ShownTextsTakeMainlandWordingOnlyInMainlandMode) {
  // A plain literal without the `_b5` suffix, unlike the report captions further down. Both halves
  // change, 列印 to 打印 and 設定 to 配置.
  const std::string text = "列印設定";
  EXPECT_EQ(LocalizeShownText(text), text);
  Global.LocaleCountryCode = "86";
  EXPECT_EQ(LocalizeShownText(text), "打印配置");
}

// A report form with one component of every stored kind and a memo, which
// keeps its design.
Report SampleReport() {
  Report report;
  report.Name = "QuickRep1";
  report.Units = ReportUnits::Pixels;
  ReportBand& band = report.AddBand(BandKind::Detail, "DetailBand1", 40);
  ReportComponent label;
  label.Name = "TitleLabel";
  label.Caption = "列印日期"_b5;
  label.Left = 10;
  label.Top = 4;
  label.Width = 80;
  label.Height = 16;
  label.Font.Name = "細明體"_b5;
  label.Font.Size = 12;
  band.Add(label);
  ReportComponent text;
  text.Name = "NameText";
  text.Kind = ComponentKind::DataText;
  // The data text gets no caption here; its field name is what ends up in the Caption column of
  // the stored row.
  text.DataField = "Name";
  text.Alignment = TextAlignment::Right;
  text.AutoStretch = true;
  band.Add(text);
  ReportComponent date;
  date.Name = "PrintDate";
  date.Kind = ComponentKind::SystemData;
  date.AutoStretch = true;
  band.Add(date);
  ReportComponent memo;
  memo.Name = "NoteMemo";
  memo.Kind = ComponentKind::Memo;
  band.Add(memo);
  return report;
}

class ReportLayoutsTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip raised in the base SetUp only ends that function, so without this check the lines
    // below would go on to use db.
    if (IsSkipped()) return;
    db->CreateCataloguedTables();
    // The flag, not the table itself, decides whether layouts are handled: a later test turns it
    // off while the table is still there.
    Global.RepSpecExists = true;
  }

  int Rows() {
    Query count;
    count.SetSQL("Select Count(*) as CNT From `RepSpec`");
    count.Open();
    return static_cast<int>(count.FieldByName("CNT").AsInteger());
  }
};

TEST_P(ReportLayoutsTest, SetUpModeWritesTheDesignAndAStoredRowOverridesIt) {
  Global.GenReportSpec = true;
  Report report = SampleReport();
  // The answer is queued first, since PrepareReportForm asks its question during the call. Yes
  // writes the design to the table.
  ui->Answer(mrYes);
  PrepareReportForm(report, "TSampleRepFrm", "樣本報表"_b5, {});
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "要產生調整報表的相關資料嗎 ?");
  EXPECT_EQ(report.Title, "樣本報表"_b5);
  EXPECT_EQ(Rows(), 3);  // the memo is not stored

  Table table("RepSpec");
  table.Open();
  ASSERT_TRUE(table.Locate("FormName;ComponentName", {Variant("TSampleRepFrm"), Variant("NameText")}));
  EXPECT_EQ(table.FieldByName("Type").AsString(), "TQRDBText");
  EXPECT_EQ(table.FieldByName("Caption").AsString(), "Name");
  // Alignment is stored as a digit in text form: 3 stands for Right here and 1, written further
  // down, for Center.
  EXPECT_EQ(table.FieldByName("Alignment").AsString(), "3");
  EXPECT_EQ(table.FieldByName("AutoStretch").AsString(), "T");
  ASSERT_TRUE(table.Locate("FormName;ComponentName", {Variant("TSampleRepFrm"), Variant("PrintDate")}));
  EXPECT_EQ(table.FieldByName("AutoStretch").AsString(), "");
  ASSERT_TRUE(table.Locate("FormName;ComponentName", {Variant("TSampleRepFrm"), Variant("TitleLabel")}));
  EXPECT_EQ(table.FieldByName("ReportTitle").AsString(), "樣本報表"_b5);
  EXPECT_EQ(table.FieldByName("Left").AsInteger(), 10);
  // The user moves the label, renames it and sets it in bold, centred.
  table.Edit();
  table.FieldByName("Left").SetAsInteger(25);
  table.FieldByName("Caption").SetAsString("報關日期"_b5);
  table.FieldByName("Bold").SetAsString("T");
  table.FieldByName("Alignment").SetAsString("1");
  table.FieldByName("FontName").SetAsString("標楷體"_b5);
  table.Post();
  table.Close();

  Global.GenReportSpec = false;
  // A fresh sample has Left 10 again, so the 25 below can only have come from the row.
  Report stored = SampleReport();
  PrepareReportForm(stored, "TSampleRepFrm", "樣本報表"_b5, {});
  const ReportComponent& label = *stored.FindComponent("TitleLabel");
  EXPECT_EQ(label.Left, 25);
  EXPECT_EQ(label.Width, 80);
  EXPECT_EQ(label.Caption, "報關日期"_b5);
  EXPECT_TRUE(label.Font.Bold);
  EXPECT_EQ(label.Font.Name, "標楷體"_b5);
  EXPECT_EQ(label.Alignment, TextAlignment::Center);
  EXPECT_EQ(stored.FindComponent("NameText")->Alignment, TextAlignment::Right);
  // A system-data row is written without the stretch flag, so it reads back off.
  EXPECT_FALSE(stored.FindComponent("PrintDate")->AutoStretch);
}

TEST_P(ReportLayoutsTest, ReadingKeepsUnstoredComponentsAndOddAlignmentsReadLeft) {
  Table table("RepSpec");
  table.Open();
  table.Append();
  table.FieldByName("FormName").SetAsString("TSampleRepFrm");
  table.FieldByName("ComponentName").SetAsString("NameText");
  // The sample aligns NameText to the right, so reading Left afterwards shows that an odd digit
  // such as 0 is turned into Left and does not leave the design's value alone.
  table.FieldByName("Alignment").SetAsString("0");
  table.FieldByName("Top").SetAsInteger(30);
  table.FieldByName("Enabled").SetAsString("F");
  table.Post();
  table.Close();

  Report report = SampleReport();
  ApplyReportLayouts(report, "TSampleRepFrm", {});
  EXPECT_TRUE(ui->Messages().empty());
  const ReportComponent& text = *report.FindComponent("NameText");
  EXPECT_EQ(text.Alignment, TextAlignment::Left);
  EXPECT_EQ(text.Top, 30);
  EXPECT_FALSE(text.Enabled);
  EXPECT_EQ(report.FindComponent("TitleLabel")->Left, 10);

  // In set-up mode with rows the question is whether to overwrite; No reads.
  Global.GenReportSpec = true;
  ui->Answer(mrNo);
  Report again = SampleReport();
  ApplyReportLayouts(again, "TSampleRepFrm", {});
  EXPECT_EQ(ui->Texts().back(), "已有調整報表的相關資料。\r\n要用程式的原設定覆寫嗎 ?");
  EXPECT_EQ(again.FindComponent("NameText")->Top, 30);
  EXPECT_EQ(Rows(), 1);
}

TEST_P(ReportLayoutsTest, WithoutColouringOrTheTableNothingIsAskedOrStored) {
  Global.GenReportSpec = true;
  Report report = SampleReport();
  // The first switch turned off is enough to stop the layout step, even in set-up mode. No answer
  // is queued, as no question may come up.
  PrepareReportForm(report, "TSampleRepFrm", "樣本報表"_b5, {false, true, true});
  Global.RepSpecExists = false;
  PrepareReportForm(report, "TSampleRepFrm", "樣本報表"_b5, {});
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(Rows(), 0);
}

TEST_P(ReportLayoutsTest, ReportLabelsTakeTheDisplayFontAndTheMainlandWording) {
  Global.SetDisplayDefaultFont = true;
  Global.DisplayDefaultFont = "標楷體"_b5;
  Global.LocaleCountryCode = "86";
  Report report = SampleReport();
  // Charset starts at 0, so the Big5 value checked below must have been set along with the font.
  report.FindComponent("TitleLabel")->Font.Charset = 0;
  PrepareReportForm(report, "TSampleRepFrm", {}, {});
  const ReportComponent& label = *report.FindComponent("TitleLabel");
  EXPECT_EQ(label.Font.Name, "標楷體"_b5);
  EXPECT_EQ(label.Font.Charset, kBig5Charset);
  EXPECT_EQ(label.Caption, "打印日期"_b5);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportLayoutsTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
