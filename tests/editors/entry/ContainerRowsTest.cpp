#include "editors/entry/ContainerRows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/tables/RegistryTables.h"
#include "editors/entry/CargoQtyTwin.h"
#include "editors/entry/FormulaFixture.h"
#include "platform/db/Catalogue.h"
#include "platform/legacy/DbaseWriter.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;
using ContainerCol = ContainerColumn;

class ContainerRowsTest : public test::FormulaFixture {
 protected:
  // CargoQty as another system made it, with or without its unit column.
  static TableDef CargoQtyTable(bool withUnit) {
    TableDef cargo;
    cargo.Name = "CargoQty";
    cargo.Field("AppNo", FieldKind::String, 14)
        .Field("Container", FieldKind::String, 12)
        .Field("Style", FieldKind::String, 4)
        .Field("By", FieldKind::String, 1)
        .Field("QTY", FieldKind::Float);
    if (withUnit) cargo.Field("QTYUnit", FieldKind::String, 8);
    return cargo;
  }
};

bool Shown(const ContainerColumnLayout& layout, ContainerColumn column) {
  return layout.Shown[static_cast<std::size_t>(column)];
}

// The columns the SO, seal and VGM boxes show; the seal box keeps the SO
// unit column as it was, and XML master forms swap the carrier's and customs
// seals for ten seal numbers.
TEST(ContainerColumnsTest, BoxesChooseTheColumns) {
  const struct {
    bool si, seal, vgm, xml, soBefore;
    int qtyWidth;
    std::vector<ContainerColumn> shown, hidden;
    const char* sealTitle;
  } cases[] = {
      {false,
       false,
       false,
       false,
       true,
       54,
       {ContainerCol::Container, ContainerCol::ByCName, ContainerCol::Qty, ContainerCol::QtyUnit},
       {ContainerCol::SOUnit, ContainerCol::Kind, ContainerCol::Weight, ContainerCol::WUnit,
        ContainerCol::Temp, ContainerCol::SealNo0, ContainerCol::GWeight, ContainerCol::VGM},
       "封條號碼01"},
      {true,
       false,
       false,
       false,
       false,
       92,
       {ContainerCol::SOUnit, ContainerCol::Kind, ContainerCol::Weight, ContainerCol::Volume,
        ContainerCol::VUnit, ContainerCol::Temp, ContainerCol::SealNo0},
       {ContainerCol::WUnit, ContainerCol::CASealNo, ContainerCol::CUSealNo, ContainerCol::SealNo9,
        ContainerCol::VGMWeight},
       "封條號碼"},
      {false,
       true,
       false,
       false,
       true,
       92,
       {ContainerCol::SOUnit, ContainerCol::Weight, ContainerCol::WUnit, ContainerCol::CASealNo,
        ContainerCol::CUSealNo, ContainerCol::SealNo0},
       {ContainerCol::Kind, ContainerCol::Temp, ContainerCol::SealNo9},
       "封條號碼01"},
      {true,
       true,
       false,
       true,
       false,
       92,
       {ContainerCol::WUnit, ContainerCol::SealNo0, ContainerCol::SealNo9},
       {ContainerCol::SOUnit, ContainerCol::CASealNo, ContainerCol::CUSealNo, ContainerCol::Kind},
       "封條號碼01"},
      {false,
       false,
       true,
       false,
       false,
       54,
       {ContainerCol::SealNo0, ContainerCol::GWeight, ContainerCol::EWeight, ContainerCol::VGMWeight,
        ContainerCol::VGM},
       {ContainerCol::Weight, ContainerCol::SealNo9},
       "封條號碼"},
  };
  for (const auto& c : cases) {
    ContainerOptions options;
    options.SIContainer = c.si;
    options.SealNos = c.seal;
    options.VGM = c.vgm;
    const ContainerColumnLayout layout = LayContainerColumns(options, c.soBefore, c.xml);
    const std::string name =
        std::to_string(c.si) + std::to_string(c.seal) + std::to_string(c.vgm) + std::to_string(c.xml);
    EXPECT_EQ(layout.QtyWidth, c.qtyWidth) << name;
    for (ContainerColumn column : c.shown)
      EXPECT_TRUE(Shown(layout, column)) << name << static_cast<int>(column);
    for (ContainerColumn column : c.hidden)
      EXPECT_FALSE(Shown(layout, column)) << name << static_cast<int>(column);
    EXPECT_EQ(layout.FirstSealTitle, Utf8ToBig5(c.sealTitle)) << name;
  }
}

// Every field travels through the grid's cells, the hidden ones too, cut to
// its width on a character boundary; numbers of 0 are blank cells.
TEST(ContainerColumnsTest, CellsCarryEveryField) {
  ContainerRow row{"CSQU3054383", "22G1", "1", 12.5, "PKGS"};
  row.SOUnit = "CTNS";
  row.Kind = "DRY";
  row.Weight = 1500;
  row.WUnit = "KGM";
  row.Volume = 33;
  row.VUnit = "CBM";
  row.CASealNo = "CA1";
  row.CUSealNo = "CU1";
  row.Temp = -18;
  row.SealNo[9] = "S9";
  row.GWeight = 1;
  row.EWeight = 2;
  row.VGMWeight = 3;
  row.VGM = "2";
  const std::vector<std::string> cells = ContainerCells(row);
  ASSERT_EQ(cells.size(), static_cast<std::size_t>(kContainerColumns));
  EXPECT_EQ(cells[static_cast<std::size_t>(ContainerCol::Kind)], "DRY");
  EXPECT_EQ(cells[static_cast<std::size_t>(ContainerCol::SealNo9)], "S9");
  const ContainerRow back = ContainerFromCells(cells);
  EXPECT_EQ(ContainerCells(back), cells);
  EXPECT_EQ(ContainerCells(ContainerRow{})[static_cast<std::size_t>(ContainerCol::Qty)], "");

  std::vector<std::string> typed(kContainerColumns);
  typed[static_cast<std::size_t>(ContainerCol::Kind)] = "冷凍櫃"_b5;  // 6 bytes into 4
  typed[static_cast<std::size_t>(ContainerCol::Weight)] = "abc";
  EXPECT_EQ(ContainerFromCells(typed).Kind, "冷凍"_b5);
  EXPECT_EQ(ContainerFromCells(typed).Weight, 0);
}

// A typed row: nothing in it drops it silently; no number is refused but for
// export declarations; a bad number is refused when numbers are checked;
// empty type, method and units take the carried values.
TEST_F(ContainerRowsTest, StoringATypedRow) {
  ContainerDefaults defaults;
  defaults.Style = "22G1";
  defaults.By = "1";
  ContainerOptions options;
  ContainerRow blank;
  EXPECT_EQ(PrepareContainerPost(blank, defaults, options), ContainerPost::Drop);
  ContainerRow unnumbered;
  unnumbered.Weight = 10;
  EXPECT_EQ(PrepareContainerPost(unnumbered, defaults, options), ContainerPost::Store);
  EXPECT_EQ(unnumbered.WUnit, "KGM");
  EXPECT_EQ(unnumbered.VUnit, "CAB");
  EXPECT_TRUE(ui->Messages().empty());
  Global.IEType = "I";
  EXPECT_EQ(PrepareContainerPost(unnumbered, defaults, options), ContainerPost::Refuse);
  EXPECT_EQ(ui->Texts(),
            (Lines{"貨櫃號碼不可是空白 !\r\n\r\n請輸入貨櫃號碼或\r\n按 [X] 符號以放棄本行資料。"}));

  ContainerRow typed{"CSQU3054384", "", "", 0, ""};
  typed.WUnit = "TNE";
  EXPECT_EQ(PrepareContainerPost(typed, defaults, options), ContainerPost::Store);
  EXPECT_EQ(typed.Style, "22G1");
  EXPECT_EQ(typed.By, "1");
  EXPECT_EQ(typed.WUnit, "TNE");
  options.CheckNumbers = true;
  EXPECT_EQ(PrepareContainerPost(typed, defaults, options), ContainerPost::Refuse);
  EXPECT_EQ(ui->Texts().back(), "CSQU3054384\r\n貨櫃號碼錯誤 !");

  // A stored row passes all its values on, empty ones too; a visited row only
  // fills what is still empty.
  ContainerRow stored{"CSQU3054383", "45G1", "", 0, ""};
  defaults.TakePosted(stored);
  EXPECT_EQ(defaults.Style, "45G1");
  EXPECT_EQ(defaults.By, "");
  EXPECT_EQ(defaults.WUnit, "");
  ContainerRow visited{"X", "22G1", "2", 0, ""};
  visited.WUnit = "KGM";
  defaults.TakeVisited(visited);
  EXPECT_EQ(defaults.Style, "45G1");
  EXPECT_EQ(defaults.By, "2");
  EXPECT_EQ(defaults.WUnit, "KGM");
}

TEST_F(ContainerRowsTest, PastedNumbersAreAddedOnce) {
  std::vector<ContainerRow> rows{{"CSQU3054383", "22G1", "1", 0, ""}};
  ContainerDefaults defaults;
  defaults.Style = "45G1";
  ContainerOptions options;
  const std::string text =
      "  1\tTGHU0000003  ABCU1234565\r\nno number here\r\nCSQU3054383\nlong ABCU12345650X TRLU1234567X\n";
  EXPECT_EQ(PasteContainerNumbers(rows, text, defaults, options), 2);
  ASSERT_EQ(rows.size(), 3u);
  // The first word of 11 or 12 characters of a line, nothing after it.
  EXPECT_EQ(rows[1].Container, "TGHU0000003");
  EXPECT_EQ(rows[1].Style, "45G1");
  EXPECT_EQ(rows[1].WUnit, "KGM");
  EXPECT_EQ(rows[2].Container, "TRLU1234567X");
  EXPECT_EQ(PasteContainerNumbers(rows, text, defaults, options), 0);
  // With the check on, a bad number is refused and the others go on.
  options.CheckNumbers = true;
  options.ElevenOnly = true;
  EXPECT_EQ(PasteContainerNumbers(rows, "CSQU3054384\nMSCU1234566", defaults, options), 1);
  EXPECT_EQ(rows.back().Container, "MSCU1234566");
  EXPECT_EQ(ui->Messages().size(), 1u);
}

TEST(ContainerColumnsTest, TypeAndMethodAreCopiedToOtherNumbers) {
  const std::vector<ContainerRow> start{{"A0000000001", "22G1", "1", 0, ""},
                                        {"A0000000002", "45G1", "", 0, ""},
                                        {"A0000000003", "", "", 0, ""},
                                        {"A0000000001", "", "", 0, ""}};
  std::vector<ContainerRow> rows = start;
  rows[0].Kind = "DRY";
  std::vector<ContainerRow> all = rows;
  CopyContainerKinds(all, 0, false);
  EXPECT_EQ(all[1].Style, "22G1");
  EXPECT_EQ(all[1].Kind, "DRY");
  EXPECT_EQ(all[2].By, "1");
  EXPECT_EQ(all[3].Style, "");  // the same number stays as it was
  CopyContainerKinds(rows, 0, true);
  EXPECT_EQ(rows[1].Style, "45G1");
  EXPECT_EQ(rows[2].Style, "22G1");
  EXPECT_EQ(rows[2].Kind, "DRY");
}

// The quantities kept for other systems: without the table the switch goes
// off; with it the declaration's rows are replaced on saving and a list line
// without a quantity takes it from there.
TEST_F(ContainerRowsTest, QuantitiesAreKeptForOtherSystems) {
  Global.Roles.EY[39] = 10039;
  Put(10039, "AA  1234567890");
  Global.Settings.Switches["SaveQtyUnit"] = true;
  EXPECT_FALSE(CargoQtyInUse());
  EXPECT_FALSE(Global.Settings.On("SaveQtyUnit"));

  db->CreateTable(CargoQtyTable(true));
  {
    Table rows("CargoQty");
    rows.Open();
    test::AppendRow(rows, {{"AppNo", "AA  1234567890"}, {"Container", "GONE0000001"}, {"QTY", 1.0}});
    test::AppendRow(rows, {{"AppNo", "BB  1234567890"}, {"Container", "KEEP0000001"}, {"QTY", 2.0}});
  }
  Global.Settings.Switches["SaveQtyUnit"] = true;
  EXPECT_TRUE(CargoQtyInUse());
  ContainerOptions options;
  SaveContainerEntries({{"CSQU3054383", "22G1", "1", 12, "PKGS"}, {"TGHU0000003", "", "", 0, ""}}, options);
  Table rows("CargoQty");
  rows.Open();
  Lines kept;
  for (rows.First(); !rows.Eof(); rows.Next())
    kept.push_back(rows.FieldByName("AppNo").AsString() + "|" + rows.FieldByName("Container").AsString() +
                   "|" + rows.FieldByName("Style").AsString() + "|" + rows.FieldByName("QTY").AsString() +
                   "|" + rows.FieldByName("QTYUnit").AsString());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (Lines{"AA  1234567890|CSQU3054383|22G1|12|PKGS", "AA  1234567890|TGHU0000003||0|",
                         "BB  1234567890|KEEP0000001||2|"}));

  const std::vector<ContainerRow> read = ReadContainerLines({"CSQU3054383  22G1 1"}, options);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].Qty, 12);
  EXPECT_EQ(read[0].QtyUnit, "PKGS");
  // A declaration number wider than the key field finds nothing.
  double qty = 0;
  std::string unit;
  EXPECT_FALSE(LookUpCargoQty("AA  1234567890XYZ", "CSQU3054383", qty, unit));
}

// The quantities and their dBASE twin are saved as one: when either refuses
// the save, the table keeps the declaration's old rows, the twin its old
// bytes, and the message names what failed.
TEST_F(ContainerRowsTest, AFailedQuantityTableOrTwinKeepsBothAsTheyWereAndIsReported) {
  Global.Roles.EY[39] = 10039;
  Put(10039, "AA  1234567890");
  const struct {
    const char* Case;
    bool TableHasUnit;
    std::vector<DbaseColumn> TwinColumns;
    const char* Named;
  } cases[] = {
      {"the table lacks QTYUnit",
       false,
       {{"APPNO", 'C', 14, 0}, {"CONTAINER", 'C', 12, 0}, {"QTY", 'N', 10, 2}, {"QTYUNIT", 'C', 8, 0}},
       "QTYUnit"},
      {"the twin lacks its container column",
       true,
       {{"APPNO", 'C', 14, 0}, {"QTY", 'N', 10, 2}},
       "CargoQty.dbf"},
  };
  for (const auto& c : cases) {
    db->CreateTable(CargoQtyTable(c.TableHasUnit));
    {
      Table rows("CargoQty");
      rows.Open();
      test::AppendRow(rows, {{"AppNo", "AA  1234567890"}, {"Container", "KEPT0000001"}, {"QTY", 1.0}});
    }
    DbaseTableData twin;
    twin.Columns = c.TwinColumns;
    std::string error;
    ASSERT_TRUE(SaveDbaseTableData(CargoQtyTwinPath(), twin, clock->Now(), error)) << error;
    std::string twinBefore, twinAfter;
    ASSERT_TRUE(ReadWholeFile(CargoQtyTwinPath(), twinBefore));

    Global.Settings.Switches["SaveQtyUnit"] = true;
    ASSERT_TRUE(CargoQtyInUse()) << c.Case;
    const std::size_t shown = ui->Texts().size();
    SaveContainerEntries({{"CSQU3054383", "22G1", "1", 12, "PKGS"}}, ContainerOptions());
    Table rows("CargoQty");
    rows.Open();
    ASSERT_EQ(rows.RecordCount(), 1) << c.Case;
    EXPECT_EQ(rows.FieldByName("Container").AsString(), "KEPT0000001") << c.Case;
    ASSERT_TRUE(ReadWholeFile(CargoQtyTwinPath(), twinAfter));
    EXPECT_EQ(twinAfter, twinBefore) << c.Case;
    ASSERT_EQ(ui->Texts().size(), shown + 1) << c.Case;
    EXPECT_EQ(ui->Texts().back().rfind("CargoQty 貨櫃件數無法儲存 !", 0), 0u) << ui->Texts().back();
    EXPECT_NE(ui->Texts().back().find(c.Named), std::string::npos) << ui->Texts().back();
  }
}

// The count of the window goes into the file registry with the options.
TEST_F(ContainerRowsTest, TheCountGoesIntoTheRegistry) {
  db->CreateTable(*TableCatalogue().Find("FileMgr"));
  DetectRegistryColumns();
  ASSERT_TRUE(Global.FileMgrHas.ContainerNo);
  Global.FileManager = true;
  Global.OPName = "ANN";
  Global.OpenDataFolder = "/data/Exports/";
  Global.OpenDataName = "E001.DBD";
  {
    Table registry("FileMgr");
    registry.Open();
    test::AppendRow(registry, {{"FilePath", "/data/Exports/"}, {"FileName", "E001"}, {"OPName", "ANN"}});
  }
  ContainerOptions options;
  options.Count = "3";
  WriteContainerOptions(options);
  Table registry("FileMgr");
  registry.Open();
  EXPECT_EQ(registry.FieldByName("ContainerNo").AsInteger(), 3);
}

}  // namespace
}  // namespace vyr
