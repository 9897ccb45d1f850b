#include "editors/entry/InputWindowLists.h"

#include <gtest/gtest.h>

#include "editors/entry/ContainerCodeTables.h"
#include "editors/entry/FormulaFixture.h"
#include "formats/masterform/MasterFormTables.h"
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
  // A short line and a number already read are kept: the duplicate is
  // reported for the user to mend, and the short line survives OK.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].Invoice, "INV-1");
  EXPECT_EQ(rows[0].Amount, 0.0);
  EXPECT_EQ(rows[1].Amount, 0.0);
  EXPECT_EQ(rows[2].Amount, 250.5);
  EXPECT_EQ(rows[3].Amount, 999.0);
  EXPECT_EQ(DuplicateInvoice(rows), "INV-9");
  const std::vector<InvoiceRow> unique{rows[0], rows[1], rows[2], rows[4]};
  EXPECT_EQ(InvoiceLines(unique), (Lines{"INV-1        0           ", "INV-5        0           ",
                                         "INV-9        250.5       ", "short line   0           "}));
  EXPECT_TRUE(ReadInvoiceLines({"", "   "}).empty());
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

// Code tables with one type and one loading method, and two containers full
// of details.
class ContainerDetailsTest : public InputWindowListsTest {
 protected:
  void SetUp() override {
    InputWindowListsTest::SetUp();
    Global.Roles.EZ[98] = 10898;
    Global.Roles.EZ[99] = 10899;
    test::CreateContainerCodeTables(*db);
  }

  static std::vector<ContainerRow> Rows() {
    ContainerRow full{"CSQU3054383", "22G1", "1", 12, "PKGS"};
    full.SOUnit = "CTNS";
    full.Kind = "DRY";
    full.Weight = 1500.5;
    full.WUnit = "KGM";
    full.Volume = 33;
    full.VUnit = "CBM";
    full.CASealNo = "CA12345";
    full.CUSealNo = "CU999";
    full.Temp = -18;
    full.SealNo = {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9"};
    full.GWeight = 1500.5;
    full.EWeight = 2200;
    full.VGMWeight = 3700.5;
    full.VGM = "1";
    ContainerRow bare{"TGHU0000003", "", "", 0, ""};
    return {full, bare};
  }
};

// Other parts of the program read these entries by column, so each layout is
// checked position by position.
TEST_F(ContainerDetailsTest, DerivedEntriesKeepTheirColumns) {
  ContainerOptions options;
  options.Describe = 1;
  const Lines list = SaveContainerEntries(Rows(), options);
  EXPECT_EQ(list, (Lines{"CSQU3054383  22G1 1 整裝"_b5, "TGHU0000003         "}));
  EXPECT_EQ(Data(10938), "CSQU3054383  22G1 1 整裝 S0\r\nTGHU0000003         "_b5);
  EXPECT_EQ(Data(10898),
            "CSQU3054383  DRY            12       1500.5           33   -18 PKGS    \r\n"
            "TGHU0000003                  0            0            0     0         ");
  EXPECT_EQ(Data(10937),
            "CSQU3054383  22G1 1           12 CTNS           1500.5           33 CBM S0               \r\n"
            "TGHU0000003                    0                     0            0                      ");
  const Lines seals = TextToLines(Data(10899));
  ASSERT_EQ(seals.size(), 2u);
  EXPECT_EQ(seals[0].substr(0, 81),
            "CSQU3054383  22G1 20GP DRY  1           12 PKG       1500.5 KGM           33 CBM ");
  EXPECT_EQ(seals[0].substr(81, 40), "CA12345          CU999              -18 ");
  EXPECT_EQ(seals[0].substr(121, 2), "S0");
  EXPECT_EQ(seals[0].substr(283), "S9");  // column 284
  EXPECT_EQ(seals[1],
            "TGHU0000003                              0                0                0                "
            "                           0");
  EXPECT_EQ(Data(10936),
            "CSQU3054383  22G1 20GP DRY  1 S0                      1500.5         2200       3700.5 1\r\n"
            "TGHU0000003                                                0            0            0");
  EXPECT_EQ(Data(10939), "CSQU3054383\r\nTGHU0000003");
  EXPECT_EQ(Data(10984),
            "CSQU3054383 / S0 / 22'  12PKGS  1500.5KGM  33CBM  整裝\r\n"_b5
            "TGHU0000003 / -  / ?\?'   0          0      0     ");
  EXPECT_EQ(Data(10893), "22G1 1\r\n     1");

  // Without a description the summary ends in two blanks; with the short
  // code the list shows it and reads it back as the type code.
  options.Describe = 0;
  options.OutStyle = true;
  const Lines shortList = SaveContainerEntries(Rows(), options);
  EXPECT_EQ(shortList[0], "CSQU3054383  20GP 1 ");
  EXPECT_EQ(TextToLines(Data(10984))[0], "CSQU3054383 / S0 / 22'  12PKGS  1500.5KGM  33CBM  ");
  EXPECT_EQ(ReadContainerLines(shortList, options)[0].Style, "22G1");
}

// What the entries keep comes back on the rows of the list: all seal numbers
// only for XML master forms, the others only the first.
TEST_F(ContainerDetailsTest, DetailsComeBackFromTheEntries) {
  ContainerOptions options;
  const Lines list = SaveContainerEntries(Rows(), options);
  for (bool xmlForm : {false, true}) {
    Global.ValueSwitches.XMLForm = xmlForm;
    std::vector<ContainerRow> rows = ReadContainerLines(list, options);
    ASSERT_EQ(rows.size(), 2u);
    ReadContainerDetails(rows);
    const ContainerRow full = Rows()[0];
    EXPECT_EQ(rows[0].Kind, full.Kind);
    EXPECT_EQ(rows[0].QtyUnit, full.QtyUnit);
    EXPECT_EQ(rows[0].Qty, full.Qty);
    EXPECT_EQ(rows[0].SOUnit, full.SOUnit);
    EXPECT_EQ(rows[0].Weight, full.Weight);
    EXPECT_EQ(rows[0].WUnit, full.WUnit);
    EXPECT_EQ(rows[0].Volume, full.Volume);
    EXPECT_EQ(rows[0].VUnit, full.VUnit);
    EXPECT_EQ(rows[0].CASealNo, full.CASealNo);
    EXPECT_EQ(rows[0].CUSealNo, full.CUSealNo);
    EXPECT_EQ(rows[0].SealNo[0], "S0");
    EXPECT_EQ(rows[0].SealNo[9], xmlForm ? "S9" : "");
    EXPECT_EQ(rows[0].GWeight, full.GWeight);
    EXPECT_EQ(rows[0].EWeight, full.EWeight);
    EXPECT_EQ(rows[0].VGMWeight, full.VGMWeight);
    EXPECT_EQ(rows[0].VGM, "1");
    // A reefer's temperature below zero comes back too.
    EXPECT_EQ(rows[0].Temp, -18);
    // Lines that carry nothing leave the bare row as it was.
    EXPECT_EQ(rows[1].WUnit, "");
    EXPECT_EQ(rows[1].Weight, 0);
  }
}

// Under FI63 the weights join the list (parameter 1x) and the totals are
// checked against the declared entries (parameter x1), only while the SO or
// seal details are on.
TEST_F(ContainerDetailsTest, SwitchFI63WritesWeightsAndChecksTotals) {
  FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB2F0"));
  {
    Table codes("CB2F0", Global.WorkMainPath);
    codes.Open();
    test::AppendRow(codes, {{"Code", "FI63"}, {"FieldNo", 11}, {"DoIt", true}});
  }
  Put(11546, "12PKGS");
  Put(11548, "1500");
  Put(11550, "33CBM");
  ContainerOptions options;
  SaveContainerEntries(Rows(), options);
  EXPECT_EQ(Data(10858), "<none>");
  EXPECT_TRUE(ui->Messages().empty());

  options.SealNos = true;
  SaveContainerEntries(Rows(), options);
  // A row without a weight leaves blanks before the unit.
  EXPECT_EQ(Data(10858), "CSQU3054383  22G1 1  1500.5KGM\r\nTGHU0000003                KGM");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "重量不符 !\r\n<11548> 內容為 1500\r\n貨櫃資料 內容為 1500.5");
  // Without any weight the list lines go in alone.
  std::vector<ContainerRow> unweighed = Rows();
  for (ContainerRow& row : unweighed) row.Weight = 0;
  SaveContainerEntries(unweighed, options);
  EXPECT_EQ(Data(10858), "CSQU3054383  22G1 1 \r\nTGHU0000003         ");
}

}  // namespace
}  // namespace vyr
