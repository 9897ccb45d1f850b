/*
 * Runs the checks of single values, numbers, line lists, attachments and codes against an open run
 * and compares the findings they add, word for word. Value() stores a text where the checks read
 * it, a check is called with the number of that place, and Found() turns the run's findings into
 * text and empties the list for the next case. Larger tests walk a table of cases through these
 * three steps in that order. Tests that look codes up first register a main database in a
 * subfolder and create the code tables they need there.
 */
#include "edi/singlewindow/messages/Checkers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/Validators.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "edi/singlewindow/messages/OpenRunTest.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Checks that read their own value are given this number for the header, or 17 or 50 for the item,
// the places Value() fills.
constexpr int kEntry = 15001;

// One run stays open for a whole test, so whatever a case changes in it is still there for the
// next case.
class CheckersTest : public test::OpenRunTest {
 protected:
  void SetUp() override {
    OpenRunTest::SetUp();
    OpenRun(60, 40);
  }
  // Puts the value into header entry 15001 and into item field 17 (and 50)
  // of a one-row item block.
  void Value(const std::string& value) {
    // A failed assertion here leaves only Value(), not the test that called it.
    ASSERT_TRUE(WriteEntryField(*run.EntryTable, kEntry, value));
    Table& body = *run.BodyTable;
    // The table is emptied while closed and then reopened, so the row appended below is the only
    // one and no earlier case's value remains.
    body.Close();
    FindDatabase(Folder())->EmptyTable("Item");
    body.Open();
    test::AppendRow(body,
                    {{"F1", Variant(std::string("1"))}, {"F17", Variant(value)}, {"F50", Variant(value)}});
    body.First();
    // The former row is gone, so the block has to be located again before a check reads item
    // fields.
    LocateItemBlock(run, body);
  }
  // The findings so far as "E:" or "W:" and the message (UTF-8); they are forgotten.
  std::vector<std::string> Found() {
    std::vector<std::string> found;
    // The order of the findings is kept, so a case must list what it expects in the order the
    // check adds it.
    for (const DXFinding& finding : run.Findings)
      found.push_back((finding.IsError ? "E:" : "W:") + Big5ToUtf8(finding.ErrorStr));
    run.Findings.clear();
    return found;
  }
  // Registers the main database in the test folder with an empty code table
  // VYR43 (Type, Code, CName); the test unregisters it.
  std::string MainDatabaseWithPlaces() {
    DatabaseParams main;
    // A subfolder keeps the code tables apart from the run's own tables in the test folder.
    main.Folder = Folder() + "db/";
    std::filesystem::create_directories(FolderPath() / "db");
    RegisterDatabase("VYR", main);
    TableDef places;
    places.Name = "VYR43";
    places.Field("Type", FieldKind::String, 2)
        .Field("Code", FieldKind::String, 4)
        .Field("CName", FieldKind::String, 20);
    // Creates the structure only; a test appends the rows it wants. Code holds 4 characters, which
    // one test exceeds on purpose.
    test::CreateWorkTable(main.Folder, places);
    return main.Folder;
  }
};

TEST_F(CheckersTest, RulesOfOneValue) {
  std::string result;
  struct Case {
    // Written as UTF-8 and converted to Big5 when the case runs.
    const char* Value;
    std::function<void(DXWorkSet&)> Check;
    std::vector<std::string> Found;
  };
  const std::string name = "名稱"_b5;
  // The length checks get their text as an argument, the others read what Value() stored. A
  // Chinese character takes two bytes in Big5, so 貨物名稱 counts as 4 characters against a limit of
  // 3, but as 8 bytes against a limit of 6. The last flag makes excess length an error; without it
  // the finding is a warning that the text will be cut, as with 40 letters against 35. Text that
  // is too short is an error even without the flag.
  const Case cases[] = {
      {"貨物", [&](DXWorkSet& r) { CheckCharLength(r, kEntry, 1, 3, name, "貨物"_b5, true); }, {}},
      {"",
       [&](DXWorkSet& r) { CheckCharLength(r, kEntry, 1, 3, name, "貨物名稱"_b5, true); },
       {"E:共 4 個字，長度超過 3 個字 !"}},
      {"",
       [&](DXWorkSet& r) { CheckByteLength(r, kEntry, 1, 6, name, "貨物名稱"_b5, false); },
       {"W:共 8 個 Byte，長度超過 6 個 Byte !||如果強迫傳輸，只會傳輸前面的 6 個 Byte !"}},
      {"",
       [&](DXWorkSet& r) { CheckCharLength(r, kEntry, 4, 4, name, "ABC", false); },
       {"E:共 3 個字，長度必須為 4 個字 !"}},
      {"",
       [&](DXWorkSet& r) { CheckCharLength(r, 13134, 4, 4, name, "ABC", true); },
       {"E:報關業者箱號附碼不能為空白 !"}},
      {"",
       [&](DXWorkSet& r) { CheckCharLength(r, kEntry, 2, 9, name, "A", false); },
       {"E:共 1 個字，長度必須大於等於 2 個字 !"}},
      {"",
       [&](DXWorkSet& r) { CheckCharLength(r, kEntry, 1, 35, name, std::string(40, 'A'), false); },
       {"W:共 40 個字，長度超過 35 個字 !||如果強迫傳輸，只會傳輸前面的 35 個字 !"}},
      {"",
       [&](DXWorkSet& r) {
         // In this mode 貨物 counts as 4, its Big5 bytes, and exceeds the limit of 3. Entry 15738 is
         // exempt, so the two calls give one finding.
         r.NX101LengthMode = true;
         CheckCharLength(r, 15738, 1, 3, name, "貨物"_b5, true);
         CheckCharLength(r, kEntry, 1, 3, name, "貨物"_b5, true);
         // The run is shared by the cases, and the mode would change the lengths counted in later
         // ones.
         r.NX101LengthMode = false;
       },
       {"E:共 4 個字，長度超過 3 個字 !"}},
      {"   ",
       [&](DXWorkSet& r) { CheckFieldText(r, kEntry, name, true, 1, 9, false, result); },
       {"E:此項資料不可為空白 !"}},
      {"",
       [&](DXWorkSet& r) { CheckFieldText(r, 50, name, true, 1, 9, false, result); },
       {"E:申報汽車專用稅則或有輸入車輛資料時，則此項不可為空白 !"}},
      {"",
       [&](DXWorkSet& r) { CheckFieldText(r, 17, name, false, 1, 9, true, result); },
       {"W:此項雖為非必填欄位，但如果有資料最好不要空白 !"}},
      {"17", [&](DXWorkSet& r) { CheckFieldInList(r, 17, name, true, "9/17/18", true, result); }, {}},
      {"1",
       [&](DXWorkSet& r) { CheckFieldInList(r, 17, name, true, "9/17/18", true, result); },
       {"E:字串必須為 9/17/18 之一 !"}},
      // Members are compared whole: a value holding "/" is none of them.
      {"1/5",
       [&](DXWorkSet& r) { CheckFieldInList(r, 17, name, true, "1/5/9", true, result); },
       {"E:字串必須為 1/5/9 之一 !"}},
      {"5/",
       [&](DXWorkSet& r) { CheckFieldInList(r, 17, name, true, "1/5/9", true, result); },
       {"E:字串必須為 1/5/9 之一 !"}},
      {"10 KGM",
       [&](DXWorkSet& r) { EXPECT_EQ(CheckUnitCode(r, 17, name, true, "", "", "", ""), "KGM"); },
       {}},
      {"10 KGSS",
       [&](DXWorkSet& r) { CheckUnitCode(r, 17, name, true, "", "", "", ""); },
       {"E:共 4 個字，長度必須為 3 個字 !"}},
      {"2026/02/30",
       [&](DXWorkSet& r) { EXPECT_EQ(CheckDateField(r, 17, name, true, true), 0); },
       {"E:日期錯誤 !"}},
      {"abc", [&](DXWorkSet& r) { CheckDateTimeField(r, kEntry, name, true); }, {"E:錯誤的日期及時間 !"}},
      {"N",
       [&](DXWorkSet& r) { CheckFieldInList(r, kEntry, name, true, "Y", false, result); },
       {"W:字串必須為 Y !"}},
  };
  for (const Case& c : cases) {
    Value(Utf8ToBig5(c.Value));
    c.Check(run);
    // The first expected finding is printed as well, because different cases can have the same
    // value.
    EXPECT_EQ(Found(), c.Found) << c.Value << " " << (c.Found.empty() ? "" : c.Found[0]);
  }
}

TEST_F(CheckersTest, Numbers) {
  const std::string name = "數量"_b5;
  struct Case {
    const char* Value;
    int Decimals;
    // Both 0 means no range, so 1,234.5 passes. With 1800 to 2100 the value 1799 is refused, with
    // 0 to 2100 it passes.
    double Min, Max;
    // When set, surplus decimals are cut and not rounded: 12.34567 gives 12.3456 with a warning.
    // Otherwise the finding is an error and the number comes back whole.
    bool CutIsWarning;
    // The number is returned even when a finding is added, as with 1799 below its range; text that
    // is no number gives 0.
    double Result;
    std::vector<std::string> Found;
  };
  const Case cases[] = {
      {"1,234.5", 4, 0, 0, false, 1234.5, {}},
      {"12.34567", 4, 0, 0, false, 12.34567, {"E:資料的小數位數超過 4 位 !"}},
      {"12.34567",
       4,
       0,
       0,
       true,
       12.3456,
       {"W:資料的小數位數超過 4 位 !||如果強迫傳送，只會傳送 4 位小數 !"}},
      {"3.5", 0, 0, 0, false, 3.5, {"E:不可以有小數位 !"}},
      {"5%", 4, 0, 0, false, 0.05, {}},
      {"ABC", 4, 0, 0, false, 0, {"E:必須填入一個正確的數值 !"}},
      {"0.00", 4, 0, 0, false, 0, {}},
      {"1799", 0, 1800, 2100, false, 1799, {"E:數值超過允許的範圍 (1800 至 2100) !"}},
      {"1799", 0, 0, 2100, false, 1799, {}},
      {"12345678901234", 4, 0, 0, false, 12345678901234, {"E:數值的整數部份超過可傳輸的位數 11 !"}},
  };
  for (const Case& c : cases) {
    Value(c.Value);
    // The 15 is the total number of digits. With 4 decimals, 15 - 4 = 11 remain for the integer
    // part, which the 14 digits of 12345678901234 exceed.
    EXPECT_DOUBLE_EQ(CheckNumberField(run, 17, name, true, 15, c.Decimals, c.Min, c.Max, c.CutIsWarning),
                     c.Result)
        << c.Value;
    EXPECT_EQ(Found(), c.Found) << c.Value;
  }
}

TEST_F(CheckersTest, LinesAndColumns) {
  const std::string name = "文件"_b5;
  struct Case {
    std::string Lines;
    std::function<bool(DXWorkSet&)> Check;
    // The returned value is separate from the findings: the column checks return true here even
    // where they add errors, so a caller cannot judge the field by it alone.
    bool Ok;
    std::vector<std::string> Found;
  };
  // One line more than the 10 that its case allows.
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "L" + std::to_string(i) + "\r\n";
  // The allowed text is searched as a whole, so IF is found within GIF, and F/J across the end of
  // GIF and the start of JPG. BMP and J/G occur nowhere in it, hence two errors. In the number
  // cases 1.23456 has five decimals against 4, and 1234 has four digits against 3.
  const Case cases[] = {
      {"jpg\r\npdf",
       [&](DXWorkSet& r) {
         return CheckColumnLines(r, kEntry, name, true, 0, 9, 1, 3, 3, 3, "/GIF/JPG/PDF/");
       },
       true,
       {}},
      // Any part of the allowed text passes, upper-cased; anything else not.
      {"IF\r\nf/J\r\nBMP\r\nJ/G",
       [&](DXWorkSet& r) {
         return CheckColumnLines(r, kEntry, name, true, 0, 9, 1, 3, 2, 3, "/GIF/JPG/PDF/");
       },
       true,
       {"E:必須是 /GIF/JPG/PDF/ 字串之一 !", "E:必須是 /GIF/JPG/PDF/ 字串之一 !"}},
      {"1.23456\r\nabc\r\n123.4",
       [&](DXWorkSet& r) { return CheckColumnLines(r, kEntry, name, true, 0, 9, 1, 20, 12, 4, ""); },
       true,
       {"E:小數位數超過 4 !", "E:不是一個正確的數值 !"}},
      {"1234",
       [&](DXWorkSet& r) { return CheckColumnLines(r, kEntry, name, true, 0, 9, 1, 20, 3, 0, ""); },
       true,
       {"E:數值超過可傳輸位數 3 !"}},
      {eleven,
       [&](DXWorkSet& r) { return CheckTextLines(r, kEntry, name, true, 1, 10, 1, 5, false); },
       false,
       {"E:資料個數不可超過 10 個 !"}},
      {"A\r\nB",
       [&](DXWorkSet& r) { return CheckTextLines(r, kEntry, name, true, 3, 10, 1, 5, false); },
       false,
       {"E:資料個數不可小於 3 個 !"}},
      {"",
       [&](DXWorkSet& r) { return CheckTextLines(r, kEntry, name, true, 1, 10, 1, 5, false); },
       false,
       {"E:此項資料不可為空白 !"}},
      {"20261301\r\n2026/12/01",
       [&](DXWorkSet& r) { return CheckDateLines(r, kEntry, name, false, 0, 1); },
       false,
       {"E:日期錯誤 !"}},
  };
  for (const Case& c : cases) {
    Value(c.Lines);
    EXPECT_EQ(c.Check(run), c.Ok) << c.Lines;
    EXPECT_EQ(Found(), c.Found) << c.Lines;
  }
}

TEST_F(CheckersTest, AttachmentLimitsAtTheirBoundaries) {
  // Creates an empty file and extends it to the size, so the large files need no content to be
  // written.
  const auto sparse = [&](const std::string& name, std::uintmax_t size) {
    const std::string path = WriteFile(name, "");
    std::filesystem::resize_file(FolderPath() / name, size);
    return path;
  };
  const std::string name = "附件"_b5;
  // 10485760 is 10 * 1024 * 1024, the largest size allowed, and brings no finding; one byte more
  // does. The ending is compared without regard to case, since over.JPG is refused for its size
  // only.
  Value(sparse("exact.pdf", 10485760) + "\r\n" + sparse("over.JPG", 10485761) + "\r\n" + Folder() +
        "none.gif" + "\r\n" + sparse("doc.txt", 1));
  EXPECT_FALSE(CheckAttachments(run, kEntry, name, 1, 200, true, 0, 0));
  EXPECT_EQ(Found(), (std::vector<std::string>{"E:檢附影像文件檔案大於 10MB !", "E:影像文件檔不存在 !",
                                               "E:影像文件副檔名必須為 GIF/JPG/PDF 三者之一 !"}));
  std::string lines;
  // Twenty files of 10 MB make exactly 200 MB, which still passes. The single byte added
  // afterwards exceeds the total although no file is too large by itself.
  for (int i = 0; i < 20; ++i) lines += sparse("part" + std::to_string(i) + ".pdf", 10485760) + "\r\n";
  Value(lines);
  EXPECT_TRUE(CheckAttachments(run, kEntry, name, 1, 200, true, 0, 0));
  EXPECT_TRUE(Found().empty());
  // The list already ends with a line break, so the extra file gets a line of its own.
  Value(lines + sparse("extra.pdf", 1));
  EXPECT_FALSE(CheckAttachments(run, kEntry, name, 1, 200, true, 0, 0));
  EXPECT_EQ(Found(), std::vector<std::string>{"E:檢附影像文件檔案大小的加總大於 200MB !"});
}

TEST_F(CheckersTest, CodeLookUpsBindTheirValuesAndRefuseUnknownNames) {
  MainDatabaseWithPlaces();
  {
    // The inner block ends the table object before the look-ups below read VYR43.
    Table table("VYR43");
    table.Open();
    test::AppendRow(table, {{"Type", Variant(std::string("A"))}, {"Code", Variant(std::string("C001"))}});
    test::AppendRow(table, {{"Type", Variant(std::string("A"))},
                            {"Code", Variant(std::string("C'2"))},
                            {"CName", Variant(std::string("X"))}});
  }
  // The quote in the code would end a string pasted into the SQL text; finding the row shows that
  // it is passed as a value.
  EXPECT_TRUE(CheckTable(run, "VYR43", "Type", "A", "Code", "C'2"));
  // This row has a CName, so there is no note. C001 has none, which brings the warning about the
  // blank name further down.
  EXPECT_TRUE(run.CheckNameNote.empty());
  // The code exists, but under type A; both conditions must hold for one row.
  EXPECT_FALSE(CheckTable(run, "VYR43", "Type", "B", "Code", "C'2"));
  EXPECT_TRUE(MainCodeTables().HasCode("VYR43", "C001"));
  // Pasted into the statement, this text would make the condition true for every row.
  EXPECT_FALSE(MainCodeTables().HasCode("VYR43", "' Or 1=1 --"));
  std::string result;
  Value("");
  // Found with a blank name: the note becomes a warning.
  EXPECT_TRUE(CheckCodeValue(run, 17, "C001", "地點"_b5, true, "VYR43", "Code", "", "", true, result));
  // The flag before the result is false here, so an unknown code is only a warning; with true it
  // is an error.
  EXPECT_FALSE(CheckCodeValue(run, 17, "C9", "地點"_b5, true, "VYR43", "Code", "", "", false, result));
  EXPECT_EQ(Found(), (std::vector<std::string>{"W:資料庫 VYR43 的貨物卸存地點名稱為空白 !",
                                               "W:資料錯誤，在資料庫 (VYR43) 找不到此代碼 !"}));
  // A code that is not found adds a finding but shows no message box.
  EXPECT_TRUE(ui->Messages().empty());
  // A value longer than its column, a column or a table the database lacks.
  EXPECT_FALSE(CheckTable(run, "VYR43", "", "", "Code", "C0001234567"));
  // A column name cannot be bound like a value, so one the table lacks is refused with a message.
  EXPECT_FALSE(CheckTable(run, "VYR43", "", "", "Code`; Drop Table VYR43; --", "A"));
  EXPECT_FALSE(CheckTable(run, "NoSuchTable", "", "", "Code", "A"));
  // One message for each of the three calls above.
  EXPECT_EQ(ui->Messages().size(), 3u);
  // The table and its rows are still there after the refused calls.
  EXPECT_TRUE(MainCodeTables().HasCode("VYR43", "C001"));
  EXPECT_FALSE(MainCodeTables().HasCode("VYR01", "AA"));
  UnregisterDatabase("VYR");
}

// An office code the code table lacks refuses the number; a year other than
// this one is only a warning, so last year's number can still be sent.
TEST_F(CheckersTest, DeclarationNumbersWarnAboutTheYearOnly) {
  const std::string folder = MainDatabaseWithPlaces();
  test::CreateWorkTable(folder, *TableCatalogue().Find("VYR01"));
  {
    Table offices("VYR01");
    offices.Open();
    test::AppendRow(offices, {{"Code", Variant(std::string("AA"))}});
  }
  // Taken from today's date so that the cases hold in any year: 2024 - 1911 = 113, of which the
  // number carries 13.
  const int rocYear = (DecodeDate(Today()).Year - 1911) % 100;
  // Four characters of office codes, two year digits and eight more make the 14 of a declaration
  // number.
  auto number = [](const char* office, int year) {
    // The added 100 keeps the remainder positive when an earlier year falls below 0: -2 becomes
    // 98.
    const int yy = (year + 100) % 100;
    return std::string(office) + static_cast<char>('0' + yy / 10) + static_cast<char>('0' + yy % 10) +
           "12345678";
  };
  struct Case {
    std::string Number;
    bool Passes;
    std::vector<std::string> Found;
  };
  // Both year warnings let the number pass, with different wording for last year and for three
  // years back. The AAZZ case also has last year's digits but expects the office error alone, so a
  // refused office ends the check before the year is judged.
  const Case cases[] = {
      {number("AA  ", rocYear), true, {}},
      {number("AA  ", rocYear - 1), true, {"W:民國年度(5,6 碼)錯誤，請檢查是否跨年 !"}},
      {number("AA  ", rocYear - 3), true, {"W:民國年度(5,6 碼)可能錯誤 !"}},
      {number("ZZ  ", rocYear), false, {"E:[收單關別] 錯誤(1,2 碼) !"}},
      {number("AAZZ", rocYear - 1), false, {"E:報單號碼錯誤(3,4 碼) !"}},
  };
  std::string result;
  for (const Case& c : cases) {
    Value(c.Number);
    // Here DeclNo is not a list of members but selects the rule for declaration numbers.
    EXPECT_EQ(CheckFieldInList(run, kEntry, "報單號碼"_b5, true, "DeclNo", true, result), c.Passes)
        << c.Number;
    EXPECT_EQ(Found(), c.Found) << c.Number;
  }
}

// A code table without rows does not hold the code; one that cannot be
// queried at all shows the error box and the code is not found either.
TEST_F(CheckersTest, ACodeTableThatCannotJudgeTheCodeRefusesIt) {
  const std::string folder = MainDatabaseWithPlaces();
  // VYR06 as a new database has it (empty); VYR27 missing.
  test::CreateWorkTable(folder, *TableCatalogue().Find("VYR06"));
  std::string result;
  Value("");
  EXPECT_FALSE(CheckCodeValue(run, 17, "PCE", "單位"_b5, true, "VYR06", "Code", "", "", true, result));
  // Checked between the two calls to show that an empty table brings no message box; the one
  // counted below comes from the missing table.
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_FALSE(CheckCodeValue(run, 17, "TWD", "幣別"_b5, true, "VYR27", "Code", "", "", true, result));
  EXPECT_EQ(Found(), (std::vector<std::string>{"E:資料錯誤，在資料庫 (VYR06) 找不到此代碼 !",
                                               "E:資料錯誤，在資料庫 (VYR27) 找不到此代碼 !"}));
  ASSERT_EQ(ui->Messages().size(), 1u);
  // Only the first line is compared, as a prefix; what follows the line break is left open.
  EXPECT_EQ(ui->Messages()[0].Text.rfind("開啟 VYR27 時發生錯誤(CheckTable.0) !\r\n", 0), 0u)
      << ui->Messages()[0].Text;
  EXPECT_EQ(ui->Messages()[0].DialogType, mtError);
}

TEST_F(CheckersTest, TariffCodesCodeLinesAndPermitNumbers) {
  const std::string folder = MainDatabaseWithPlaces();
  TableDef tariffs;
  tariffs.Name = "CCCode";
  tariffs.Field("CCCode", FieldKind::String, 11);
  test::CreateWorkTable(folder, tariffs);
  // Two tariff codes with a right check digit, one of them listed.
  std::vector<std::string> right;
  // Finds the check digits by trying all ten on each stem, so the test relies on CheckFullCCCode
  // and not on digits written here.
  for (char digit = '0'; digit <= '9' && right.size() < 2; ++digit) {
    for (const char* stem : {"0101210000", "0202300000"}) {
      const std::string code = std::string(stem) + digit;
      if (CheckFullCCCode(code)) right.push_back(code);
    }
  }
  // Stops the test before right[1] is used, which would not exist if fewer codes had been found.
  ASSERT_EQ(right.size(), 2u);
  std::string wrong = right[1];
  // Changes only the check digit and keeps it a digit, with 9 turning into 0.
  wrong.back() = wrong.back() == '9' ? '0' : static_cast<char>(wrong.back() + 1);
  {
    Table table("VYR43");
    table.Open();
    test::AppendRow(table, {{"Type", Variant(std::string("A"))}, {"Code", Variant(std::string("C001"))}});
    test::AppendRow(table, {{"Type", Variant(std::string("A"))}, {"Code", Variant(std::string("C002"))}});
    Table codes("CCCode");
    codes.Open();
    // Only the first code is listed, so the second has a right check digit and fails at the
    // look-up. The wrong code is not listed either, yet its case expects only the coding error:
    // the digit is judged before the table is asked.
    test::AppendRow(codes, {{"CCCode", Variant(right[0])}});
  }
  const std::string name = "代碼"_b5;
  std::string result;
  struct Case {
    std::string Value;
    std::function<bool(DXWorkSet&)> Check;
    bool Ok;
    std::vector<std::string> Found;
  };
  const auto tariff = [&](DXWorkSet& r) { return CheckTariffCode(r, 17, name, true, 11, 11, result); };
  // One or two lines are allowed, and each must be a code of type A in VYR43.
  const auto codeLines = [&](DXWorkSet& r) {
    return CheckCodeLines(r, kEntry, name, true, 1, 2, "VYR43", "Code", "Type", "A");
  };
  // The code starts at the fourth character of a line and is four long, so 01 C001 yields C001.
  const auto columns = [&](DXWorkSet& r) {
    return CheckCodeColumnLines(r, kEntry, name, true, 1, 3, 4, 4, "VYR43", "Code", "Type", "A");
  };
  // The first case puts a dot and a dash into the listed code, making 13 characters; it passes
  // because the separators are dropped before the length of 11 is checked.
  const Case cases[] = {
      {right[0].substr(0, 4) + "." + right[0].substr(4, 2) + "-" + right[0].substr(6), tariff, true, {}},
      {right[1], tariff, false, {"E:資料錯誤，在資料庫 (CCCode) 找不到此代碼 !"}},
      {wrong, tariff, false, {"E:貨品分類號列編碼錯誤 !"}},
      {"0101", tariff, false, {"E:共 4 個字，長度必須為 11 個字 !"}},
      {"", tariff, false, {"E:此項資料不可為空白 !"}},
      {"C001\r\nC002", codeLines, true, {}},
      // The first line not found ends the look-ups; the count is not checked then.
      {"C009\r\nC008\r\nC001", codeLines, false, {"E:在資料庫 VYR43 找不到此資料 !"}},
      {"C001\r\nC002\r\nC001", codeLines, false, {"E:資料個數不可超過 2 個 !"}},
      // Every line's column is looked up; a blank column of a required field is missing.
      {"01 C001\r\n02 C009\r\n03 C008\r\n04",
       columns,
       false,
       {"E:在資料庫 VYR43 找不到此資料 !", "E:在資料庫 VYR43 找不到此資料 !", "E:此項資料不可為空白 !"}},
      {"01 C002", columns, true, {}},
  };
  for (const Case& c : cases) {
    Value(c.Value);
    EXPECT_EQ(c.Check(run), c.Ok) << c.Value;
    EXPECT_EQ(Found(), c.Found) << c.Value;
  }
  EXPECT_EQ(result, "");
  // Permit numbers: only a 14-character number the permit rule refuses is an error.
  std::string refusal;
  const std::string refused = "ZZ123456789012";
  // Makes sure the rule really refuses this number and keeps its wording, which the finding must
  // repeat.
  ASSERT_FALSE(CheckImportExportPermitNo(refused, refusal, MainCodeTables()));
  // The first number has 13 characters and is not judged, the second has 14 and is accepted, and
  // only the third gives a finding.
  for (const std::string& number : {std::string("ZZ12345678901"), std::string("NT123456789012"), refused}) {
    // The blanks are trimmed before the length is taken; counted in, they would make 16 characters
    // and the refused number would go unreported.
    CheckPermitNoValue(run, kEntry, " " + number + " ", name);
  }
  EXPECT_EQ(Found(), std::vector<std::string>{"E:" + Big5ToUtf8(refusal)});
  EXPECT_TRUE(ui->Messages().empty());
  UnregisterDatabase("VYR");
}

}  // namespace
}  // namespace vyr
