/*
 * Checks the helpers that work on the program's database tables, together with the password and
 * support-mail rules that depend on the same global settings. The tests create their tables, set
 * the fields of Global that steer a routine, call it, and read the outcome back from a table, a
 * returned value or the messages caught by the test user interface. Chinese table text is written
 * as Big5 through the _b5 literal, while message boxes are compared with plain literals. The
 * password and mail-form hooks capture local variables, so the tests that install them clear them
 * before returning.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/BodyRoutines.h"
#include "common/db/TableCopies.h"
#include "common/db/TableRoutines.h"
#include "common/system/PasswordRules.h"
#include "common/system/SupportMail.h"
#include "common/text/TableWording.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class TableRoutinesTest : public test::MainDatabaseTest {
 protected:
  // A table of one text column (no key: stored order) filled with the values.
  void MakeTable(const std::string& name, const std::string& field, const std::vector<std::string>& values,
                 const std::string& folder = {}) {
    TableDef def{name, {}, {}};
    def.Field(field, FieldKind::String, 20);
    FindDatabase(folder)->CreateTable(def);
    Table table(name, folder);
    table.Open();
    for (const std::string& value : values) {
      table.Append();
      table.FieldByName(field).SetAsString(value);
      table.Post();
    }
  }
  // Reads through a Table object of its own, so a test can call it while it still holds another
  // cursor on the same table. It looks in the main database only, since no folder is passed.
  std::vector<std::string> Column(const std::string& name, const std::string& field) {
    std::vector<std::string> values;
    Table table(name);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(field).AsString());
    return values;
  }
};

// One empty row goes in before item 2, before the heading B and before the total T. The blank row
// already standing after 2 is kept and not counted, so two blanks precede B. Nothing is inserted
// between B and 3 or between T and 4.
TEST_F(TableRoutinesTest, EmptyRowsGoBetweenItemsHeadingsAndTotals) {
  MakeTable("Item", "RowMark", {"1", "2", "", "B", "3", "T", "4"});
  Table item("Item");
  item.Open();
  InsertRowsBetweenItems(item, 1, "RowMark");
  EXPECT_EQ(Column("Item", "RowMark"),
            (std::vector<std::string>{"1", "", "2", "", "", "B", "3", "", "T", "4"}));
}

TEST_F(TableRoutinesTest, InheritedRowMarks) {
  // Only row 2 carries a mark, so row 1 has nothing above it to inherit and row 4 must look up
  // past row 3.
  MakeTable("Item", "RowMark", {"", "3", "", ""});
  Table item("Item");
  item.Open();
  Global.UseOneBigBMark = true;
  // The cursor is still on row 1, which is blank with no mark above it; with the switch on, the
  // result falls back to "B".
  EXPECT_EQ(GetInheritedFieldValue(item, "RowMark"), "B");
  item.SetRecNo(4);
  // The search has to look at other rows, yet the caller's row number and its unfinished edit must
  // both survive it.
  item.Edit();
  EXPECT_EQ(GetInheritedFieldValue(item, "RowMark"), "3");
  EXPECT_EQ(item.RecNo(), 4);
  EXPECT_EQ(item.State(), DataSetState::Edit);
  item.Cancel();
  item.SetRecNo(2);
  // A row with a mark of its own returns that mark.
  EXPECT_EQ(GetInheritedFieldValue(item, "RowMark"), "3");
  Global.UseOneBigBMark = false;
  item.SetRecNo(4);
  // With the switch off, the same row 4 that gave "3" above inherits nothing.
  EXPECT_EQ(GetInheritedFieldValue(item, "RowMark"), "");
  // An unknown field name yields an empty string instead of an exception.
  EXPECT_EQ(GetInheritedFieldValue(item, "NoSuchField"), "");
}

TEST_F(TableRoutinesTest, KeysCopiesAndBrokenTails) {
  TableDef wide{"Wide", {}, {}};
  std::string key;
  // Builds twelve key columns and the key list "K1;K2;...;K12", two more than the lookup will
  // return.
  for (int i = 1; i <= 12; ++i) {
    wide.Field("K" + std::to_string(i), FieldKind::Integer, 0, true);
    key += (i > 1 ? ";K" : "K") + std::to_string(i);
  }
  wide.PrimaryKey(key);
  db->CreateTable(wide);
  std::vector<std::string> names;
  // The list of key fields stops at ten, so K11 and K12 are left out. The name may carry the .DB
  // ending.
  EXPECT_EQ(PrimaryKeyFields("", "Wide.DB", names), 10);
  EXPECT_EQ(names.back(), "K10");
  int count = 0;
  // The first value is a lone Big5 lead byte, the second ends in one, and the third is intact and
  // holds a space.
  MakeTable("Plain", "Text", {"中"_b5.substr(0, 1), "a b\x8F\xAF" + "中"_b5.substr(0, 1), "中 文"_b5});
  // Plain has no primary key, so the caller's defaults come back and count is set to their number.
  GetPrimaryKeyOrDefault("", "Plain", {"A", "B"}, count, names);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  // The table was created as "Plain"; the existence check ignores case.
  EXPECT_TRUE(DbTableExists("plain"));
  EXPECT_FALSE(DbTableExists("Missing"));

  // The lone lead byte leaves an empty value. The damaged second value loses its stray bytes and
  // its space as well, giving "ab", while the intact third keeps its space.
  RepairBig5FieldTail("Plain", "Text");
  EXPECT_EQ(Column("Plain", "Text"), (std::vector<std::string>{"", "ab", "中 文"_b5}));

  ASSERT_TRUE(CopyTableEmpty(Global.DatabasePath + "Plain.DB", Folder() + "Plain2.DB"));
  EXPECT_EQ(FindDatabase(Folder())->TableExists("Plain2"), true);
  // Plain2 already exists here as an empty table, so this copy must also work onto an existing
  // target; the three rows counted below come from it.
  ASSERT_TRUE(CopyParadoxTable(Global.DatabasePath + "Plain.DB", Folder() + "Plain2.DB"));
  Table copy("Plain2", Folder());
  copy.Open();
  EXPECT_EQ(copy.RecordCount(), 3);
  copy.Close();
  EXPECT_TRUE(DeleteParadoxTable(Folder() + "Plain2.DB"));
  // The first call removed the table, so a repeated delete reports false.
  EXPECT_FALSE(DeleteParadoxTable(Folder() + "Plain2.DB"));
  EXPECT_FALSE(CopyParadoxTable(Folder() + "None.DB", Folder() + "X.DB"));

  Table missing("Missing");
  EXPECT_FALSE(TryOpenTable(missing));
  // Failing to open shows one message instead of throwing. The assertion stops the test here if
  // there is none, because the next line indexes the list.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_TRUE(ui->Messages()[0].Text.starts_with("開啟資料庫 [Missing] 發生錯誤 !\r\n\r\n"));
}

// The switches are looked up by code in table CB2F0 of the folder named by Global.WorkMainPath, so
// that path is set and its folder created before the table.
TEST_F(TableRoutinesTest, ProcessingSwitchesOfTheMasterForm) {
  Global.WorkMainPath = Folder() + "main/";
  std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
  TableDef cb2f0{"CB2F0", {}, {}};
  cb2f0.Field("Code", FieldKind::String, 10)
      .Field("FieldNo", FieldKind::Integer)
      .Field("DoIt", FieldKind::Boolean);
  FindDatabase(Global.WorkMainPath)->CreateTable(cb2f0);
  Table table("CB2F0", Global.WorkMainPath);
  table.Open();
  table.Append();
  table.FieldByName("Code").SetAsString("FI56");
  table.FieldByName("FieldNo").SetAsInteger(12);
  table.FieldByName("DoIt").SetAsBoolean(true);
  table.Post();
  table.Close();
  EXPECT_EQ(GetFieldDefNo("FI56").FieldNo, 12);
  EXPECT_TRUE(GetFieldDefNo("FI56").DoIt);
  // The code must match in case. A code that is not found gives field number -1 and DoIt false.
  EXPECT_EQ(GetFieldDefNo("fi56").FieldNo, -1);
  EXPECT_FALSE(GetFieldDefNo("FI99").DoIt);
}

TEST_F(TableRoutinesTest, ConversionTablesTheUserMaySee) {
  db->CreateTable(*TableCatalogue().Find("Transfer"));
  Table transfer("Transfer");
  transfer.Open();
  // Each row holds operator, name, extension and VANID. The first belongs to everybody, the third
  // has quotes in its operator name, and the last differs from the others in its VANID.
  const std::vector<std::vector<std::string>> rows = {{"全部"_b5, "文字檔"_b5, "*.TXT", "V1"},
                                                      {"anna", "CSV", "*.csv", "V1"},
                                                      {"bob' or 'x", "Other", "", "V1"},
                                                      {"anna", "Far", "*.DAT", "V2"}};
  for (const auto& row : rows) {
    transfer.Append();
    transfer.FieldByName("OPName").SetAsString(row[0]);
    transfer.FieldByName("CName").SetAsString(row[1]);
    transfer.FieldByName("ExtName").SetAsString(row[2]);
    transfer.FieldByName("VANID").SetAsString(row[3]);
    transfer.Post();
  }
  transfer.Close();
  Global.OPName = "anna";
  Global.VANID = "V1";
  // In the catalogue's key order: operator, then name.
  EXPECT_EQ(
      BuildDataFileFilter(),
      "|VYRXML 資料檔(*.XML)|*.XML|VYRTXT 資料檔(*.TXT)|*.TXT|CSV的 CSV 資料檔 [*.csv]|*.csv|文字資料檔 [*.TXT]|*.TXT"_b5);

  // A value that looks like filter syntax is only a value.
  Global.OPName = "bob' or 'x";
  // The table object starts without a name, so SetTransferTableFilter has to supply the table as
  // well as the filter before Open.
  Table seen;
  SetTransferTableFilter(seen);
  seen.Open();
  // The two rows are the shared one and the one stored under this operator's own quoted name.
  EXPECT_EQ(seen.RecordCount(), 2);
  seen.Close();
  Global.CanAgent = true;
  SetTransferTableFilter(seen);
  seen.Open();
  // CanAgent lifts the operator condition: three rows carry V1, and the V2 row stays out.
  EXPECT_EQ(seen.RecordCount(), 3);
  seen.Close();
  Global.Supervisor = true;
  SetTransferTableFilter(seen);
  seen.Open();
  // A supervisor sees all four rows, whatever their VANID.
  EXPECT_EQ(seen.RecordCount(), 4);
  seen.Close();

  // A clerk's row keeps the whole name; a row written under the name's first
  // 8 bytes stays the clerk's, one of a longer name sharing them does not.
  Global.CanAgent = Global.Supervisor = false;
  // The name has five characters, ten bytes in Big5, so its first eight bytes are exactly the
  // first four characters. Both switches above had to be off again, or the operator filter would
  // not apply.
  Global.OPName = "陳大文經理"_b5;
  transfer.Open();
  for (const auto& [clerk, name] : {std::pair{"陳大文經理"_b5, "Whole"}, std::pair{"陳大文經"_b5, "Old"},
                                    std::pair{"陳大文經理助理"_b5, "Other"}}) {
    transfer.Append();
    transfer.FieldByName("OPName").SetAsString(clerk);
    transfer.FieldByName("CName").SetAsString(name);
    transfer.FieldByName("VANID").SetAsString("V1");
    transfer.Post();
  }
  transfer.Close();
  SetTransferTableFilter(seen);
  seen.Open();
  std::vector<std::string> names;
  for (seen.First(); !seen.Eof(); seen.Next())
    names.push_back(seen.FieldByName("OPName").AsString() + ":" + seen.FieldByName("CName").AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"全部:文字檔"_b5, "陳大文經:Old"_b5, "陳大文經理:Whole"_b5}));
}

TEST_F(TableRoutinesTest, PasswordRules) {
  // The rules apply only in AEO mode; before the switches are set, even one letter passes.
  EXPECT_TRUE(CheckAeoPasswordRules("a"));
  Global.AEOMode = Global.UsageAEOPassword = true;
  EXPECT_TRUE(CheckAeoPasswordRules("abc123#x"));
  // Seven ASCII characters and one Chinese one make eight characters, and the Chinese one counts
  // as the special symbol.
  EXPECT_TRUE(CheckAeoPasswordRules("abc1234"_b5 + "中"_b5));
  EXPECT_FALSE(CheckAeoPasswordRules("abcd1234"));
  // This has a letter, a digit and a symbol, so length is the only reason reported.
  EXPECT_FALSE(CheckAeoPasswordRules("a1#"));
  // Eight bytes, but five characters.
  EXPECT_FALSE(CheckAeoPasswordRules("a1"_b5 + "中文字"_b5));
  // The passing calls showed nothing; each of the three refusals added one message.
  ASSERT_EQ(ui->Messages().size(), 3u);
  const std::string head =
      "依 AEO 規定密碼不可以少於 8 碼，\r\n且密碼內需含有英文、數字、特殊符號。\r\n\r\n您的錯誤原因如下：";
  EXPECT_EQ(ui->Messages()[0].Text, head + "\r\n密碼內需含有特殊符號");
  EXPECT_EQ(ui->Messages()[1].Text, head + "\r\n密碼不可以少於 8 碼");
  EXPECT_EQ(ui->Messages()[2].Text, head + "\r\n密碼不可以少於 8 碼");
}

// A password is due for change at 80 days and the change is forced after 90. At age 80 the notice
// says 0 days are left, at 81 it counts 90 - 81 = 9 days to the forced change, and at 91 it
// demands the change at once.
TEST_F(TableRoutinesTest, PasswordAgeAndStoredPasswords) {
  TableDef users{"VYRPSW", {}, {}};
  users.Field("ID", FieldKind::String, 10)
      .Field("VANID", FieldKind::String, 10)
      .Field("SetDate", FieldKind::Date);
  users.Field("Password", FieldKind::String, 40);
  db->CreateTable(users);
  Table table("VYRPSW");
  table.Open();
  const auto add = [&](const std::string& id, const std::string& van, double age,
                       const std::string& password) {
    table.Append();
    table.FieldByName("ID").SetAsString(id);
    table.FieldByName("VANID").SetAsString(van);
    table.FieldByName("SetDate").SetAsDateTime(Today() - age);
    table.FieldByName("Password").SetAsString(password);
    table.Post();
  };
  // A has a row under V0 and one under V1, and the V1 row decides because Global.VANID is V1. B
  // and C have only a V0 row and still get their notice.
  add("A", "V0", 10, "");
  add("A", "V1", 80, "Hex$41420a");
  add("B", "V0", 81, "");
  add("C", "V0", 91, "");
  Global.AEOMode = Global.UsageAEOPassword = true;
  Global.VANID = "V1";
  std::string lead, rest, whole;
  PasswordAgeNotice("A", lead, rest, whole);
  EXPECT_EQ(whole, "距需要更改密碼還有 0 天。"_b5);
  PasswordAgeNotice("B", lead, rest, whole);
  EXPECT_EQ(lead + "|" + rest, "距強迫更改密碼|還有 9 天。"_b5);
  PasswordAgeNotice("C", lead, rest, whole);
  EXPECT_EQ(whole, "需要立即更改密碼，才可以再進入系統。"_b5);
  PasswordAgeNotice("Z", lead, rest, whole);
  // The three strings were filled by earlier calls, so an unknown user must clear them.
  EXPECT_EQ(lead + rest + whole, "");

  std::string stored;
  InstallUserPasswordDecoder([&](const std::string& value, std::string& id, std::string&) {
    stored = value;
    id = "decoded";
  });
  // ReadUserPassword works on the current row, so the cursor is first moved to the row with the
  // stored hex text.
  table.Locate("VANID", {Variant(std::string("V1"))});
  std::string id, password;
  ReadUserPassword(table, id, password);
  // The digits after the Hex$ prefix are turned into bytes before the decoder sees them: 41 42 0a
  // arrives as "AB" and a line feed.
  EXPECT_EQ(stored, "AB\n");
  EXPECT_EQ(id, "decoded");
  InstallUserPasswordDecoder(nullptr);
}

TEST_F(TableRoutinesTest, SupportMailThroughTheDesktopMailProgram) {
  // Stands in for the mail program: it keeps the last request and reports a finished run with the
  // exit code the test has set.
  struct MailProgram : ProcessLauncher {
    ProcessResult Run(const ProcessRequest& request) override {
      Seen = request;
      ProcessResult result;
      result.Started = result.Finished = true;
      result.ExitCode = ExitCode;
      return result;
    }
    ProcessRequest Seen;
    int ExitCode = 0;
  };
  auto program = std::make_shared<MailProgram>();
  InstallProcessLauncher(program);
  const std::string log = WriteFile("reply.log");
  Global.Settings.Texts["SupportMailAddress"] = "help@desk.test";
  Global.eMailCCOwner = true;
  Global.eMailAddress = "me@example.com";
  // Only files that exist are attached, so missing.log does not appear among the arguments. The
  // user's own address comes last because eMailCCOwner is set.
  EXPECT_EQ(MailToSupportDesk("問題"_b5, "ACME", "body", {log, Folder() + "missing.log"}), 0);
  EXPECT_EQ(program->Seen.Arguments,
            (std::vector<std::string>{"--utf8", "--subject", "問題 (ACME)"_b5, "--body", "body", "--attach",
                                      log, "help@desk.test", "me@example.com"}));
  EXPECT_TRUE(ui->Messages().empty());

  // A failure is shown and the program's own mail form is offered.
  program->ExitCode = 4;
  bool formShown = false;
  InstallSupportMailForm([&](const SupportMailForm& form) {
    formShown = true;
    // The flag is on only while the form is being shown; it is checked again after the call.
    EXPECT_TRUE(Global.eMailByVYR);
    EXPECT_EQ(form.Subject, "問題 (ACME)"_b5);
  });
  // The answers are used in order: OK for the failure message, then Yes to the offer of the form.
  ui->Answer(mrOk);
  ui->Answer(mrYes);
  MailToSupportDesk("問題"_b5, "ACME", "body", {});
  EXPECT_TRUE(formShown);
  EXPECT_FALSE(Global.eMailByVYR);
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[0].Text, "發送失敗(MAPI_E_FAILURE) !");
  InstallSupportMailForm(nullptr);
}

}  // namespace
}  // namespace vyr
