/*
 * Imports container numbers from a small DBF file written for each test, and checks which records
 * are taken and what the user is asked or told. Settings name the file and its columns, keys say
 * which declaration is wanted, and the list of containers already held decides whether questions
 * are asked. Answers to those questions are queued before the import runs. The last test covers
 * the settings themselves: their check, and a store followed by a read.
 */
#include "editors/entry/ContainerImport.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/text/TextCodec.h"
#include "support/DbaseFixture.h"
#include "support/ScriptedUiPort.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// The order matters: Padded matches its values to these columns by position, and the same list
// describes the file to DbfBytes.
const std::vector<test::DbfColumn> kColumns = {{"DECLNO", 'C', 14}, {"REGNO", 'C', 6}, {"SONO", 'C', 6},
                                               {"CTNNO", 'C', 14},  {"STYLE", 'C', 4}, {"LOADBY", 'C', 1},
                                               {"QTY", 'N', 5},     {"UNIT", 'C', 8}};

// Builds one fixed-width DBF record. The leading blank is the dBASE mark of a record that is not
// deleted, and values left off the end become blanks. No value may be longer than its column,
// because the padding is an unsigned subtraction.
std::string Padded(const std::vector<std::string>& values) {
  std::string row = " ";
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    const std::string value = i < values.size() ? values[i] : std::string();
    const auto width = static_cast<std::size_t>(kColumns[i].Length);
    // Numbers are set to the right and text to the left, so "12" in QTY becomes three blanks and
    // "12".
    row += kColumns[i].Type == 'N' ? std::string(width - value.size(), ' ') + value
                                   : value + std::string(width - value.size(), ' ');
  }
  return row;
}

// The file holds three containers of AA12345, one of another declaration, and one with no
// declaration number but with R1 and S1 in its other key fields.
class ContainerImportTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A lower-case file name in a folder with a blank, as another system leaves it.
    path = WriteFile(
        "other system ctn.dbf",
        test::DbfBytes(0x03, kColumns,
                       {Padded({"AA12345", "", "", "ABCU1234565", "22G1", "", "12", "PKG"}),
                        Padded({"AA12345", "", "", "TGHU0000003", "45G1", "2"}),
                        Padded({"BB99999", "", "", "ZZZU0000001"}), Padded({"", "R1", "S1", "CLRU0000002"}),
                        Padded({"AA12345", "", "", "LONGNUMBER1234"})}));
    // RegCode and SONo are left unset, so by default records are matched on the declaration number
    // alone.
    settings.DBase = path;
    settings.AppNo = "DECLNO";
    settings.Container = "CTNNO";
    settings.Style = "STYLE";
    settings.By = "LOADBY";
    settings.Qty = "QTY";
    settings.QtyUnit = "UNIT";
    keys.DeclarationNo = "AA12345";
  }
  static std::vector<std::string> Numbers(const std::vector<ContainerRow>& rows) {
    std::vector<std::string> numbers;
    for (const ContainerRow& row : rows) numbers.push_back(row.Container);
    return numbers;
  }

  std::string path;
  ContainerImportSettings settings;
  ContainerDeclarationKeys keys;
};

using Texts = std::vector<std::string>;

TEST_F(ContainerImportTest, AnEmptyListTakesTheDeclarationsContainersWithoutAsking) {
  std::vector<ContainerRow> rows = ImportContainerNumbers(settings, keys, {});
  // LONGNUMBER1234 comes through with all fourteen characters. The import does not cut it to the
  // list's width.
  EXPECT_EQ(Numbers(rows), (Texts{"ABCU1234565", "TGHU0000003", "LONGNUMBER1234"}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Style, "22G1");
  EXPECT_EQ(rows[0].By, "1");  // empty in the file
  EXPECT_EQ(rows[0].Qty, 12);
  EXPECT_EQ(rows[0].QtyUnit, "PKG");
  EXPECT_EQ(rows[1].By, "2");
  EXPECT_TRUE(ui->Messages().empty());
  // Only the declaration number as it is spelled matches.
  for (const char* other : {"AA 12345", "AA1234", "aa12345"}) {
    // These cover a blank inside the number, a shortened number and a different case.
    keys.DeclarationNo = other;
    EXPECT_TRUE(ImportContainerNumbers(settings, keys, {}).empty()) << other;
  }
  keys.DeclarationNo = "AA12345";

  // With the clearance and shipping-order fields, their rows come too.
  settings.RegCode = "REGNO";
  settings.SONo = "SONO";
  keys.ClearanceNo = "R1";
  keys.ShippingOrderNo = "S1";
  // CLRU0000002 comes before LONGNUMBER1234 because the result keeps the order of the file,
  // whichever key matched.
  EXPECT_EQ(Numbers(ImportContainerNumbers(settings, keys, {})),
            (Texts{"ABCU1234565", "TGHU0000003", "CLRU0000002", "LONGNUMBER1234"}));
  keys.DeclarationNo = "CC00000";
  // The shipping order is still S1 here, so the empty result shows that it is not enough without
  // the matching clearance number.
  keys.ClearanceNo = "R2";
  EXPECT_TRUE(ImportContainerNumbers(settings, keys, {}).empty());
}

TEST_F(ContainerImportTest, AListWithRowsAsksForEachNewContainer) {
  // The answers are queued in file order. ABCU1234565 is already in the list and uses none.
  ui->Answer(mrYes);  // TGHU0000003
  ui->Answer(mrNo);   // LONGNUMBER1234
  // A number longer than the list's twelve characters is never found in it:
  // the list holds it cut, and it is asked for again.
  const std::vector<ContainerRow> rows =
      ImportContainerNumbers(settings, keys, {"ABCU1234565", "LONGNUMBER12"});
  // The container answered with No is left out, and the one answered with Yes is returned without
  // those already listed.
  EXPECT_EQ(Numbers(rows), (Texts{"TGHU0000003"}));
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[0], "[TGHU0000003] 不存在，要增加嗎 ?");
  EXPECT_EQ(ui->Texts()[1], "[LONGNUMBER1234] 不存在，要增加嗎 ?");
}

TEST_F(ContainerImportTest, MissingSettingsFilesAndFieldsAreReported) {
  ContainerImportSettings partial = settings;
  partial.AppNo.clear();
  EXPECT_TRUE(ImportContainerNumbers(partial, keys, {}).empty());  // not enough to look: silent
  EXPECT_TRUE(ui->Messages().empty());

  ContainerImportSettings wrong = settings;
  // The file has no such column; its container field is CTNNO.
  wrong.Container = "CONTAINER";
  EXPECT_TRUE(ImportContainerNumbers(wrong, keys, {}).empty());
  wrong = settings;
  wrong.DBase = Folder() + "gone.dbf";
  EXPECT_TRUE(ImportContainerNumbers(wrong, keys, {}).empty());
  // One message for the wrong column and one for the missing file. The incomplete settings added
  // none.
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_NE(ui->Texts()[0].find("轉入貨櫃的貨櫃號碼欄位名稱錯誤 !"), std::string::npos);
  EXPECT_NE(ui->Texts()[1].find("資料庫不存在 !"), std::string::npos);
}

TEST_F(ContainerImportTest, SettingsAreCheckedTrimmedAndStored) {
  // The last member is the name of the setting that the check reports as being at fault.
  struct Case {
    std::string file, appNo, container, message, field;
  };
  // Settings left wholly empty are accepted, but once a file is named both columns are required,
  // and a container column of one blank counts as empty. A missing file is reported against AppNo.
  for (const Case& c :
       {Case{"", "", "", "", ""}, Case{path, "", "CTNNO", "報單號碼的欄位不可為空白 !", "AppNo"},
        Case{path, "DECLNO", " ", "貨櫃號碼的欄位不可為空白 !", "Container"},
        Case{Folder() + "gone.dbf", "DECLNO", "CTNNO", " 檔案不存在 !", "AppNo"},
        Case{path, " DECLNO ", "CTNNO", "", ""}}) {
    ContainerImportSettings s;
    s.DBase = c.file;
    s.AppNo = c.appNo;
    s.Container = c.container;
    std::string field;
    // The check also trims the settings it is given, which is why " DECLNO " reads as "DECLNO"
    // afterwards.
    const std::string message = Big5ToUtf8(CheckContainerImportSettings(s, field));
    // Needed beside the search below, because an empty expected text is found in any message.
    EXPECT_EQ(message.empty(), c.message.empty()) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(field, c.field);
    // The wholly empty case also passes without a message, but has no column name to compare.
    if (message.empty() && !c.file.empty()) {
      EXPECT_EQ(s.AppNo, "DECLNO");
    }
  }
  StoreContainerImportSettings(settings);
  const ContainerImportSettings read = ReadContainerImportSettings();
  EXPECT_EQ(read.DBase, path);
  EXPECT_EQ(read.QtyUnit, "UNIT");
}

}  // namespace
}  // namespace vyr
