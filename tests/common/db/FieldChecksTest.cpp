/*
 * Exercises the checks that stand between what a user enters and what a field stores: file and
 * table names, amounts, text classes and carton ranges. Most storing checks write into the Name
 * field of a one-row table that starts as "old", so a refused value shows as an unchanged field
 * plus a message. Checks that depend on a switch read it from CB2F0 in the work folder, where a
 * test adds the row before it calls them. Dialogs are replaced by functions that record what they
 * were given and answer at once.
 */
#include "common/db/FieldChecks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/declaration/CartonRanges.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// A master form whose code table holds the switches the checks read, and a
// small settings table with a text field to store names into.
class FieldChecksTest : public test::ProgramTest {
 protected:
  // CB2F0 is created in the folder that WorkMainPath names, because the switch lookup goes there.
  // The settings table must exist before it is opened, and it needs one row for the checks to
  // write into.
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder();
    test::CreateCB2F0(Folder());
    TableDef def;
    def.Name = "Setting";
    def.Field("Name", FieldKind::String, 120);
    test::CreateWorkTable(Folder(), def);
    setting.SetTableName("Setting");
    setting.SetDatabaseName(Folder());
    setting.Open();
    test::AppendRow(setting, {{"Name", "old"}});
  }
  // The installed dialogs refer to local variables of the test that set them, so they must be gone
  // before another test could call them. The table is closed before the base class clears up.
  void TearDown() override {
    setting.Close();
    InstallSelectTableDialog(nullptr);
    InstallEditTextFileDialog(nullptr);
    ProgramTest::TearDown();
  }
  // Adds a row through a table object of its own, which ends with this method. The parameter goes
  // into FieldNo, the number that the checks read along with DoIt.
  void SetSwitch(const std::string& code, int parameter, bool on = true) {
    Table cb2f0("CB2F0", Folder());
    cb2f0.Open();
    test::AppendRow(cb2f0, {{"Code", code}, {"Type", "F"}, {"FieldNo", parameter}, {"DoIt", on}});
  }
  DatabaseParams FolderParams() const {
    DatabaseParams params;
    params.Folder = Folder();
    return params;
  }
  std::string Stored() { return setting.FieldByName("Name").AsString(); }
  // Gives empty text when there are no messages, as back() must not be called on an empty list.
  std::string LastMessage() { return ui->Messages().empty() ? std::string() : ui->Messages().back().Text; }

  Table setting;
};

TEST_F(FieldChecksTest, SwitchLookUpIsExact) {
  SetSwitch("FI56", 11, true);
  const FieldDefNo found = GetFieldDefNo("FI56");
  EXPECT_EQ(found.FieldNo, 11);
  EXPECT_TRUE(found.DoIt);
  // The code must match in case as well. A code that is not found gives FieldNo -1, which differs
  // from a row whose parameter is 0.
  EXPECT_EQ(GetFieldDefNo("fi56").FieldNo, -1);
  EXPECT_EQ(GetFieldDefNo("FI99").FieldNo, -1);
  // A work folder without the table reads as a switch that is off, not as an error.
  Global.WorkMainPath = Folder() + "missing/";
  EXPECT_FALSE(GetFieldDefNo("FI56").DoIt);
}

TEST_F(FieldChecksTest, PictureFilesAreCheckedBeforeTheyAreStored) {
  SetImageFileField(Folder() + "none.bmp", setting, "Name");
  EXPECT_EQ(LastMessage(), "圖檔不存在 !");
  // The file exists this time, so only its extension can be the reason for the refusal.
  SetImageFileField(WriteFile("logo.png"), setting, "Name");
  EXPECT_EQ(LastMessage(), "圖檔必須是 BMP、TIF 或 JPG !");
  EXPECT_EQ(Stored(), "old");

  // In the picture folder only the name is kept; elsewhere the full path.
  Global.UserImagePath = Folder();
  SetImageFileField(WriteFile("logo.bmp"), setting, "Name");
  EXPECT_EQ(Stored(), "logo.bmp");
  Global.UserImagePath = Folder() + "Image/";
  // The extension is compared without regard to case, and the path is stored as it was given.
  SetImageFileField(WriteFile("logo.JPG"), setting, "Name");
  EXPECT_EQ(Stored(), Folder() + "logo.JPG");
  // Both messages come from the refused files; the two accepted ones add none.
  EXPECT_EQ(ui->Messages().size(), 2u);
}

TEST_F(FieldChecksTest, TableNamesAreCheckedBeforeTheyAreStored) {
  RegisterDatabase("VYR", FolderParams());
  Global.DatabasePath = Folder();
  // A name without an extension gets .DB before it is looked up and stored, which is why later
  // messages show the completed name.
  SetTableFileField("Setting", setting, "Name");
  EXPECT_EQ(Stored(), "Setting.DB");

  SetTableFileField("Nothing.DB", setting, "Name");
  EXPECT_EQ(LastMessage(), "Nothing.DB\r\n資料庫不存在 !");
  SetTableFileField("  ", setting, "Name");
  EXPECT_EQ(LastMessage(), "沒有定義資料表名稱 !");
  // The file exists, yet it is refused because its extension is neither .DB nor .DBF.
  SetTableFileField(WriteFile("Prices.txt"), setting, "Name");
  EXPECT_EQ(LastMessage(), Big5ToUtf8(Folder()) + "Prices.txt\r\n資料庫必須是 *.DB 或 *.DBF !");
  // A table file outside the database folder keeps its full path.
  std::filesystem::create_directories(FolderPath() / "old");
  const std::string legacy = WriteFile("old/Goods.DBF");
  SetTableFileField(legacy, setting, "Name");
  EXPECT_EQ(Stored(), legacy);
  // "[alias]table" is looked for in that database.
  SetTableFileField("[VYR]Setting", setting, "Name");
  EXPECT_EQ(Stored(), "[VYR]Setting.DB");
  // An alias that is not registered gives the same message as a missing table.
  SetTableFileField("[NOALIAS]Setting", setting, "Name");
  EXPECT_EQ(LastMessage(), "[NOALIAS]Setting.DB\r\n資料庫不存在 !");
  UnregisterDatabase("VYR");
}

TEST_F(FieldChecksTest, TableChosenFromTheNamedDatabase) {
  RegisterDatabase("SHOP", FolderParams());
  std::vector<std::string> offered;
  // Stands in for the dialog: it keeps the names on offer and picks CB2F0, and returning true
  // accepts the choice.
  InstallSelectTableDialog([&](const std::vector<std::string>& names, std::string& chosen) {
    offered = names;
    chosen = "CB2F0";
    return true;
  });
  setting.Edit();
  setting.FieldByName("Name").SetAsString("[SHOP]Old");
  setting.Post();
  SelectTableToField(setting, "Name");
  EXPECT_NE(std::find(offered.begin(), offered.end(), "Setting"), offered.end());
  // Only the table name is replaced. The alias in brackets stays in front, and no .DB is added
  // here.
  EXPECT_EQ(Stored(), "[SHOP]CB2F0");
  // The row was put into edit mode and posted within the call, so the caller has nothing left to
  // post.
  EXPECT_EQ(setting.State(), DataSetState::Browse);

  // An alias that does not exist is reported with the rest of the name.
  setting.Edit();
  setting.FieldByName("Name").SetAsString("[GONE]Goods");
  setting.Post();
  // The dialog is still installed and would answer CB2F0, so the unchanged field shows that no
  // choice is stored for an unknown alias.
  SelectTableToField(setting, "Name");
  EXPECT_EQ(LastMessage(), "開啟資料庫 GONE 的 Goods 時發生錯誤 !");
  EXPECT_EQ(Stored(), "[GONE]Goods");
  UnregisterDatabase("SHOP");
}

TEST_F(FieldChecksTest, FileExtensionsAreCompletedOrRefused) {
  struct Case {
    std::string Name;
    bool Ok;
    std::string Result;
  };
  // A missing extension is added, and a trailing dot gets only the letters. The dot in "dir.v2"
  // belongs to the folder and does not count as an extension. On a refusal the result keeps its
  // old value.
  const Case cases[] = {{"TABLE", true, "TABLE.DTX"},
                        {"table.", true, "table.DTX"},
                        {"table.dtx", true, "table.dtx"},
                        {"dir.v2/table", true, "dir.v2/table.DTX"},
                        {"table.txt", false, "unchanged"}};
  for (const Case& c : cases) {
    std::string result = "unchanged";
    EXPECT_EQ(CheckFileExt(c.Name, "DTX", result, true), c.Ok) << c.Name;
    EXPECT_EQ(result, c.Result) << c.Name;
  }
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"副檔名必須是 .DTX"});
  std::string result;
  // The last argument decides whether a refusal shows a message, so the count stays at the one
  // from the loop.
  EXPECT_FALSE(CheckFileExt("a.txt", "DTX", result, false));
  EXPECT_EQ(ui->Messages().size(), 1u);
}

TEST_F(FieldChecksTest, DepositMarksFollowTheSwitchParameter) {
  EXPECT_EQ(DepositAmountText("123456"), "123456");  // no switch row
  SetSwitch("FI59", 0);
  // Parameter 0 puts the amount in parentheses, while without a row for FI59 the amount stays
  // plain.
  EXPECT_EQ(DepositAmountText("123456"), "(123456)");
}

TEST_F(FieldChecksTest, DepositMarkPaddedToTheParameterLength) {
  SetSwitch("FI59", 12);
  // The mark takes two bytes in Big5, so 2 + 4 blanks + 6 digits make the 12 of the parameter.
  // Thirteen digits are already longer, so the mark is set without blanks and nothing is cut.
  EXPECT_EQ(DepositAmountText("123456"), "押"_b5 + "    123456");
  EXPECT_EQ(DepositAmountText("1234567890123"), "押"_b5 + "1234567890123");
}

TEST_F(FieldChecksTest, TextClassesAndNumbers) {
  const std::string text = "A1 中-"_b5;
  // Each byte becomes one class character: a letter A, a digit 0, a blank stays, the two bytes of
  // a Chinese character become 1 and 2, and the rest a dot. Positions in the pattern therefore
  // match those in the text.
  EXPECT_EQ(CharClassPattern(text), "A0 12.");
  EXPECT_EQ(CharClassPattern(text).size(), text.size());
  EXPECT_EQ(CharClassPattern("\x80"), ".");
  EXPECT_TRUE(HasBig5Char(text));
  EXPECT_FALSE(HasBig5Char("abc\x80"));
  EXPECT_DOUBLE_EQ(NumTextToFloat("1,234,567.5"), 1234567.5);
  EXPECT_DOUBLE_EQ(NumTextToFloat("abc"), 0);
}

TEST_F(FieldChecksTest, TextFileEditorTakesTheChosenName) {
  std::string name = Folder() + "missing.DTX";
  // A named file that does not exist is reported and answered with mrCancel. An empty name, as
  // used below, goes on to the dialog.
  EXPECT_EQ(EditTextFileDialog(name, true, "", 0, false), mrCancel);
  EXPECT_EQ(LastMessage(), "檔案 [" + Big5ToUtf8(name) + "] 不存在 !");

  EditTextFileRequest seen;
  InstallEditTextFileDialog([&](EditTextFileRequest& request) {
    // The request is copied before the name is changed, so seen shows what the caller passed in,
    // while the new name travels back through the caller's variable.
    seen = request;
    request.FileName = "saved.DTX";
    return static_cast<int>(mrOk);
  });
  name.clear();
  EXPECT_EQ(EditTextFileDialog(name, true, "caption", 1134, true), mrOk);
  EXPECT_EQ(name, "saved.DTX");
  EXPECT_EQ(seen.Caption, "caption");
  EXPECT_EQ(seen.HelpTopic, 1134);
  EXPECT_TRUE(seen.ReadOnly);
}

struct CartonCase {
  int Notation;
  std::string Text;
  int Count, First, Last;
  std::string Prefix, Suffix;
};

TEST_F(FieldChecksTest, CartonRanges) {
  // Notation 1 reads AA1-3 as cartons 1 to 3 with prefix AA; notation 2 reads it as the single
  // carton 3 with prefix "AA1-". A reversed range such as 5-2 is turned round to 2 to 5, four
  // cartons. A list is only counted: 1-3,7 holds four cartons and gives first 1 and last 4, not 7.
  const CartonCase cases[] = {
      {1, "AA1-3", 3, 1, 3, "AA", ""},    {2, "AA1-3", 1, 3, 3, "AA1-", ""}, {6, "AA1-3", 3, 1, 3, "AA", ""},
      {1, "12", 1, 12, 12, "", ""},       {1, "", 0, 0, 0, "", ""},          {1, "5-2", 4, 2, 5, "", ""},
      {1, "1,2,3", 3, 1, 3, "", ""},      {1, "1-3,7", 4, 1, 4, "", ""},     {1, "4.5.6", 3, 1, 3, "", ""},
      {1, "12A-12C", 1, 12, 12, "", "A"}, {1, "C-1-10", 10, 1, 10, "C", ""}, {2, "1-3", 3, 1, 3, "", ""},
      {2, "AA1-X", 1, 1, 1, "AA1-", ""},  {1, "7-7", 1, 7, 7, "", ""},
  };
  for (const CartonCase& c : cases) {
    // The start values occur in no expected result, so an output left unset would show, even for
    // the empty text.
    int first = -1;
    int last = -1;
    std::string prefix = "?";
    std::string suffix = "?";
    EXPECT_EQ(ParseCartonRangeIn(c.Notation, c.Text, first, last, prefix, suffix), c.Count) << c.Text;
    EXPECT_EQ(first, c.First) << c.Text;
    EXPECT_EQ(last, c.Last) << c.Text;
    EXPECT_EQ(prefix, c.Prefix) << c.Text;
    EXPECT_EQ(suffix, c.Suffix) << c.Text;
  }
}

TEST_F(FieldChecksTest, CartonNotationFromTheMasterForm) {
  // With 222 as the parameter the text is read as in notation 2: one carton with prefix "AA1-".
  SetSwitch("FI41", 222);
  int first = 0;
  int last = 0;
  std::string prefix;
  std::string suffix;
  EXPECT_EQ(ParseCartonRange("AA1-3", first, last, prefix, suffix), 1);
  EXPECT_EQ(prefix, "AA1-");
}

}  // namespace
}  // namespace vyr
