/*
 * Checks the X101 certificate-of-origin rules by starting from an application that passes and
 * changing a few values per case. The fixture lays out header entries, body rows, template files
 * and a field map that ties rule keys to entries and columns. Run saves the map rows still
 * waiting, opens the map, calls CheckX101Rules and returns the memo as UTF-8, leaving the result
 * and the backup file name in members. Header values, body rows and files last for the whole test,
 * so cases that follow one another must write defaults again or empty the tables.
 */
#include "edi/etrade/checks/X101Check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldMap.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// A certificate-of-origin data file whose header keys sit in the entry of
// their own number and whose items are body columns: F1 the row mark and
// sequence, F2 the item number, F3 the manufacturer, F5 the quantity, F6
// the preferential criterion.
class X101CheckTest : public MainDatabaseTest {
 protected:
  // Leaves a complete application except for its item rows, which the tests add with Items or
  // Rows. The folders are made before the tables that are stored in them.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
    Global.WorkDataPath = Folder() + "work/";
    Global.WorkLibraryPath = Folder() + "lib/";
    for (const std::string& folder : {Global.WorkDataPath, Global.WorkLibraryPath})
      std::filesystem::create_directories(ToFsPath(folder));
    FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
    TableDef body;
    body.Name = "eTrade";
    // Ten columns leave F7 to F10 free for tests that map further item keys to X7 through X10.
    for (int i = 1; i <= 10; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 60);
    FindDatabase(Global.WorkDataPath)->CreateTable(body);
    Global.IEType = "E";
    // A header reference is "E" and the entry number, so key 15 is read from entry 15 and tests
    // can use one number for both.
    for (int key : {5, 10, 12, 13, 14, 15, 16, 17, 30, 35, 40, 45, 65, 70, 75})
      MapRow(key, "E" + std::to_string(key));
    // Both fields hold one line per manufacturer: the fixed-column record in 120 and its
    // main-manufacturer mark in 165. The flag is set on the waiting row before Run saves it.
    MapRow(120, "E120").MutiLine = true;
    MapRow(165, "E165").MutiLine = true;
    // A reference with "X" points to a body column, so X5 reads F5.
    for (const auto& [key, ref] : {std::pair{275, "X1"}, {272, "X2"}, {285, "X3"}, {315, "X5"}, {335, "X6"}})
      MapRow(key, ref);
    // Templates of the current version for every kind in every rule folder.
    for (const char* sub : {"", "X101FR16/", "X101ECFA/"}) {
      // File codes are not simply the kinds: an application of kind 01 uses the file with code 00,
      // as TemplateVersions shows by replacing only that one.
      std::filesystem::create_directories(ToFsPath(Folder() + "dtx/" + sub));
      for (const char* code : {"00", "02", "08", "09", "11", "12", "13", "14", "15", "10", "16", "17"})
        Template(std::string(sub) + "X101-" + code + ".DTX", "Version:FR16\r\n<X101Application>\r\n");
    }
    // The send log, empty at first. LostCertificateSearchesTheSendLog fills it and later deletes
    // it.
    db->CreateTable(*TableCatalogue().Find("X000Base"));
    // A plain export application of the general kind with one item.
    Header({{15, "01"}, {12, "02"}, {17, "N"}, {30, "1"}, {35, "1"}, {40, "出口商"_b5}, {165, "Y"}});
    // The code is the one Items writes into F3, so the items name a manufacturer that the header
    // knows. The single "Y" in 165 marks this line as the main one.
    Manufacturers({Manufacturer("工廠"_b5, "#04595257")});
  }

  // Queues a map row with the usual values and returns it so that the caller can still change a
  // flag. The reference is good only until the next MapRow, since the vector may move its rows
  // when it grows, and until Run clears them. Nothing reaches the database before Run.
  FieldMapRow& MapRow(int key, const std::string& fno) {
    rows_.emplace_back();
    FieldMapRow& row = rows_.back();
    row.Mode = "X101";
    row.VYRNo = key;
    row.CName = "欄位"_b5;
    row.FNo = fno;
    row.DType = "A";
    return row;
  }
  // The name may carry a subfolder, which must already exist. Binary mode keeps the CR LF of the
  // text as given, and an existing template is overwritten.
  void Template(const std::string& name, const std::string& text) {
    std::ofstream(ToFsPath(Folder() + "dtx/" + name), std::ios::binary) << text;
  }
  // Entries not listed keep the value of the step before, and several tests build on that.
  void Header(std::initializer_list<std::pair<int, std::string>> values) {
    for (const auto& [field, text] : values) ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, text));
  }
  // A fixed-column manufacturer line: Chinese name at 222, Chinese address
  // at 443, code at 885.
  static std::string Manufacturer(const std::string& chineseName, const std::string& code) {
    // Positions count from 0, so column 222 is index 221. Each replace takes out as many bytes as
    // it puts in, which keeps later columns in place; the address is three Big5 characters, hence
    // 6 bytes. A name longer than 221 bytes would run into the address.
    std::string line(934, ' ');
    line.replace(221, chineseName.size(), chineseName);
    line.replace(442, 6, "台北市"_b5);
    line.replace(884, code.size(), code);
    return line;
  }
  // Joins the lines with CR LF and no break at the end. An empty list writes an empty text, which
  // is how a test removes the manufacturers.
  void Manufacturers(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 120, text));
  }
  // Adds rows to those already there, so a second call within a test needs the table emptied
  // first. The heading comes before the items and is not part of count.
  void Items(int count, const std::string& criterion = "", bool heading = false) {
    Table table("eTrade", Global.WorkDataPath);
    table.Open();
    auto row = [&table](std::initializer_list<std::string> cells) {
      table.Append();
      int i = 1;
      // Cells fill F1, F2 and so on in order; columns past the last cell are left unset.
      for (const std::string& cell : cells) table.FieldByName("F" + std::to_string(i++)).SetAsString(cell);
      table.Post();
    };
    // The mark "B" in F1 makes a row a heading; its name stands in F4.
    if (heading) row({"B", "", "", "HEADING"});
    // The row number in F1 starts an item. F3 names the manufacturer, F4 the goods, F5 the
    // quantity and F6 the criterion.
    for (int i = 1; i <= count; ++i) row({std::to_string(i), "", "#04595257", "GOODS", "5 PCS", criterion});
  }
  // Body rows given as column number and text.
  void Rows(std::initializer_list<std::initializer_list<std::pair<int, std::string>>> rows) {
    // Unlike Items, the old rows are dropped first, so the rows given are the whole body.
    FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
    Table table("eTrade", Global.WorkDataPath);
    table.Open();
    for (const auto& cells : rows) {
      table.Append();
      for (const auto& [column, text] : cells)
        table.FieldByName("F" + std::to_string(column)).SetAsString(text);
      table.Post();
    }
  }
  // Runs the rules and gives the memo's lines as UTF-8.
  std::string Run(bool fr16 = true) {
    // Map rows are saved here and not in MapRow, because callers may still set MutiLine after
    // queueing a row.
    for (FieldMapRow& row : rows_) {
      std::string error;
      EXPECT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
    }
    // Saved rows stay in the database. Keeping them here too would save them a second time on the
    // next Run.
    rows_.clear();
    memo.Clear();
    // A new check is built for each run, after the saving above, so that it opens the map with
    // rows added since the last one.
    FieldMapCheck check(memo, Global.WorkDataPath, Global.WorkLibraryPath);
    EXPECT_TRUE(check.OpenFieldMap("X101"));
    X101CheckOptions options;
    options.FR16 = fr16;
    options.DTXFolder = Folder() + "dtx/";
    // Backups of earlier sends are looked for under this folder, in Backup.
    options.DataFolder = Folder() + "data/";
    options.TradeSender = tradeSender;
    // The rules return whether the application passed and hand back the backup to compare with
    // through the last argument.
    passed = CheckX101Rules(check, memo, options, &backupFile);
    std::string all;
    for (const std::string& line : memo.Lines()) all += Big5ToUtf8(line) + "\n";
    return all;
  }
  // The search goes on one byte after each hit, so overlapping hits count too. An empty text would
  // be found at every position; callers treat empty expectations on their own before coming here.
  static int Occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
  }

  CheckMemo memo;
  bool passed = false;
  bool tradeSender = false;
  // Written by the rules through the pointer in Run; empty when there is no single backup to
  // compare with.
  std::string backupFile;

 private:
  // Rows queued by MapRow and not yet saved.
  std::vector<FieldMapRow> rows_;
};

// The starting point for the other tests: if the plain application itself drew a finding, their
// comparisons with an empty memo would fail as well.
TEST_F(X101CheckTest, PlainApplicationPasses) {
  Items(1);
  const std::string text = Run();
  EXPECT_TRUE(passed) << text;
  EXPECT_EQ(text, "");
}

TEST_F(X101CheckTest, HeaderRulesByKindAndCounts) {
  Items(1);
  // Five originals pass and six draw the finding unless entry 17 says "Y". Kind 15 has its own
  // limit of one, and its message takes the place of the general one, which must then be absent.
  const struct {
    const char* Kind;
    const char* Originals;
    const char* Special;
    const char* Expected;  // "" for no finding
    const char* Absent;
  } cases[] = {
      {"01", "5", "N", "", "5 份以上"},
      {"01", "6", "N", "申請正本份數 5 份以上須專案申請。", ""},
      {"01", "6", "Y", "", "5 份以上"},
      {"15", "2", "N", "正本僅能申請 1 份。", "5 份以上"},
      {"01", "0", "N", "申請正本份數須大於 0 !", ""},
  };
  for (const auto& c : cases) {
    Header({{15, c.Kind}, {30, c.Originals}, {17, c.Special}});
    const std::string text = Run();
    // An empty Expected is not compared with the memo here; such rows only make sure that the text
    // in Absent does not appear.
    if (*c.Expected) {
      EXPECT_NE(text.find(c.Expected), std::string::npos) << c.Kind << c.Originals << text;
    }
    if (*c.Absent) {
      EXPECT_EQ(text.find(c.Absent), std::string::npos) << c.Kind << c.Originals << text;
    }
  }
  // A kind no longer accepted is reported and every other rule still runs.
  Header({{15, "04"}, {30, "0"}});
  // Kind 04 and zero originals are wrong at the same time, so finding both texts proves that the
  // first does not end the check.
  const std::string text = Run();
  EXPECT_NE(text.find("[產證類別] 04 已停止使用 !"), std::string::npos) << text;
  EXPECT_NE(text.find("申請正本份數須大於 0 !"), std::string::npos) << text;
}

TEST_F(X101CheckTest, ExchangedCertificatesAndNamePairs) {
  Items(1);
  // "X" is neither Y nor N, and no earlier number has been given in 14, so two findings come from
  // one header.
  Header({{12, "04"}, {13, "X"}});
  std::string text = Run();
  EXPECT_NE(text.find("只能填入 Y：換號 或 N：不換號。"), std::string::npos) << text;
  EXPECT_NE(text.find("換發時必須提供原核准的產證編號。"), std::string::npos) << text;
  // Entry 12 still says 04, an exchange, from the step above. The number in 14 is now given, and
  // kind 15 brings its own demands: same-number exchange, a Chinese name although an English one
  // is there, and a telephone number.
  Header({{15, "15"}, {13, "Y"}, {14, "A123"}, {16, "Y"}, {40, ""}, {45, "EXPORTER"}});
  text = Run();
  EXPECT_NE(text.find("ECFA 產證僅能申請同號換發"), std::string::npos) << text;
  EXPECT_NE(text.find("必須填出口人的中文名稱。"), std::string::npos) << text;
  EXPECT_NE(text.find("ECFA 產證的出口人電話號碼為必填 !"), std::string::npos) << text;
  // Before the 2012 rules a name may not be given in both languages.
  Header({{15, "01"}, {12, "02"}, {13, ""}, {14, ""}, {40, "出口商"_b5}});
  // Entry 45 still holds EXPORTER, so both names are filled in the two runs and only the FR16
  // option differs.
  EXPECT_EQ(Run(true).find("不可皆填"), std::string::npos);
  EXPECT_NE(Run(false).find("出口人的中英文名稱不可皆填，只可二擇一填入。"), std::string::npos);
}

TEST_F(X101CheckTest, ManufacturerIdentificationCodes) {
  Items(1);
  // The leading "#" is required, and the digits behind it are checked as well: the third code
  // differs from the first in its last digit alone. A blank code and the old filler 123 each have
  // their own message.
  const struct {
    const char* Code;
    const char* Expected;
  } cases[] = {
      {"#04595257", ""},
      {"04595257", "必須在統一編號前加 # 字(ex:#04595257)。"},
      {"#04595258", "此統一編號不符合統一編號編碼規則 !"},
      {"123", "不再接受填寫 123 或 456。"},
      {"", "製造商的工廠登記編號必填。"},
  };
  for (const auto& c : cases) {
    // Replaces the whole field, so the memo speaks of one manufacturer with one code.
    Manufacturers({Manufacturer("工廠"_b5, c.Code)});
    const std::string text = Run();
    if (*c.Expected) {
      EXPECT_NE(text.find(c.Expected), std::string::npos) << c.Code << text;
    } else {
      EXPECT_EQ(text, "") << c.Code;
    }
  }
  // Neither the Chinese nor the English name columns are filled, only address and code. Two "Y"
  // lines in 165 make two main manufacturers at the same time.
  Manufacturers({Manufacturer("", "#04595257")});
  Header({{165, "Y\r\nY"}});
  const std::string text = Run();
  EXPECT_NE(text.find("製造商的中英文名稱，必須至少擇一填入。"), std::string::npos) << text;
  EXPECT_NE(text.find("主要製造商僅能唯一。"), std::string::npos) << text;
  // Without manufacturers there is no main one to look for.
  Manufacturers({});
  Header({{165, ""}});
  const std::string none = Run();
  EXPECT_NE(none.find("[產證類別]為 01 時，製造商資料不可空白。"), std::string::npos) << none;
  EXPECT_EQ(none.find("主要製造商"), std::string::npos) << none;
}

// The criterion followed by "/" must occur in the kind's list, so a lone
// "1" passes on kind 09 as part of "C1/".
TEST_F(X101CheckTest, PreferentialCriteriaAreFoundInTheKindsList) {
  // On kind 09 "C" is looked for as "C/", which the list does not hold, while "C1" becomes "C1/"
  // and is found. "C1/" turns into "C1//" and fails, so the slash must not be typed. On kind 15
  // "WO" passes and its part "W" does not.
  const struct {
    const char* Kind;
    const char* Criterion;
    bool Fails;
  } cases[] = {{"09", "C", true},  {"09", "C1", false}, {"09", "1", false}, {"09", "C1/", true},
               {"14", "C", false}, {"15", "WO", false}, {"15", "W", true},  {"15", "X", true}};
  for (const auto& c : cases) {
    // Items only appends, so the row with the previous criterion has to go first.
    FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
    Items(1, c.Criterion);
    Header({{15, c.Kind}});
    const std::string text = Run();
    EXPECT_EQ(text.find("優惠關稅待遇標準只能是") != std::string::npos, c.Fails)
        << c.Kind << c.Criterion << text;
  }
}

TEST_F(X101CheckTest, ItemCountsAndHeadingsOfECFA) {
  Header({{15, "15"}});
  // The limit for kind 15 is 20 items, and here are 21 besides the heading. Both findings must
  // come once for the application, not once per row.
  Items(21, "WO", true);
  std::string text = Run();
  EXPECT_EQ(Occurrences(text, "表身至多只能填寫 20 項 !"), 1) << text;
  EXPECT_EQ(Occurrences(text, "不可以有大品名 !"), 1) << text;
  FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
  Items(20, "WO");
  EXPECT_EQ(Run().find("20 項"), std::string::npos);
  FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
  // An application with no item rows at all must not pass.
  EXPECT_FALSE(Run().empty());
  EXPECT_FALSE(passed);
}

// One case of a rule table: header values written first, then a text the
// memo must hold (with its count, 0 for absent).
struct HeaderCase {
  // Written over the test's plain values, so a case lists just what differs from them.
  std::vector<std::pair<int, std::string>> Values;
  const char* Text;
  // Not looked at when Text is empty; the memo must then be empty.
  int Times;
};

TEST_F(X101CheckTest, TemplateVersions) {
  Items(1);
  // The version counts only when its line comes before the message's opening tag; otherwise the
  // template is taken as V1.1. FR15 is accepted under the older rules and refused under FR16. A
  // missing file draws two findings under FR16, not found and version NF, but just the first under
  // the older rules.
  const struct {
    const char* Text;  // nullptr: no template file
    bool FR16;
    const char* Expected;  // "" for no finding
  } cases[] = {
      {"Version:FR16\r\n<X101Application>", true, ""},
      {"Version:FR15\r\n", false, ""},
      {"<X101Application>\r\n", true, "資料：V1.1\n       DTX 版本錯誤 !"},
      {"<X101Application>\r\nVersion:FR16\r\n", true, "資料：V1.1\n       DTX 版本錯誤 !"},
      {"Version:FR15\r\n", true, "資料：FR15\n       DTX 版本錯誤 !"},
      {nullptr, true, "找不到 DTX 檔 !"},
      {nullptr, true, "資料：NF\n       DTX 版本錯誤 !"},
      {nullptr, false, "找不到 DTX 檔 !"},
  };
  for (const auto& c : cases) {
    // The cases switch between both rule sets, so the template is replaced in the main folder and
    // in X101FR16 alike.
    for (const char* name : {"X101-00.DTX", "X101FR16/X101-00.DTX"}) {
      // Removed first, so that a case without text really has no file left from SetUp or the case
      // before.
      std::filesystem::remove(ToFsPath(Folder() + "dtx/" + name));
      if (c.Text) Template(name, c.Text);
    }
    const std::string text = Run(c.FR16);
    // Without a template the older rules must not add a version finding to the one for the missing
    // file.
    if (!c.Text && !c.FR16) {
      EXPECT_EQ(text.find("DTX 版本錯誤 !"), std::string::npos) << text;
    }
    if (*c.Expected) {
      EXPECT_NE(text.find(c.Expected), std::string::npos) << (c.Text ? c.Text : "none") << text;
    } else {
      EXPECT_EQ(text, "") << c.Text;
    }
  }
}

TEST_F(X101CheckTest, IssuingOfficeMaySignTheKind) {
  Items(1);
  TableDef offices;
  offices.Name = "X101_1";
  offices.Field("Code", FieldKind::String, 4).Field("Description", FieldKind::String, 40);
  // The column is named after the kind: C09 says whether an office may sign kind 09, with "F" for
  // no. There is no column for kind 12 in this table.
  offices.Field("C09", FieldKind::String, 1);
  db->CreateTable(offices);
  for (const auto& [code, mark] : {std::pair{"A1", "F"}, {"A2", "T"}}) {
    Query insert;
    insert.SetSQL("Insert Into X101_1 (Code, Description, C09) Values (:C, :D, :M)");
    insert.ParamByName("C").SetAsString(code);
    insert.ParamByName("D").SetAsString("台北辦事處"_b5);
    insert.ParamByName("M").SetAsString(mark);
    insert.ExecSQL();
  }
  // Only an office known to the table and marked "F" for the kind draws the finding. The unknown
  // office A9, and kinds 12 and 01 with office A1, stay silent.
  const struct {
    const char* Office;
    const char* Kind;
    bool Warns;
  } cases[] = {
      {"A1", "09", true}, {"A2", "09", false}, {"A1", "12", false}, {"A9", "09", false}, {"A1", "01", false}};
  for (const auto& c : cases) {
    Header({{10, c.Office}, {15, c.Kind}});
    const std::string text = Run();
    // The office's description comes from the table and the agreement's name from the kind, so the
    // match also proves that the right row was read.
    EXPECT_EQ(text.find("請確認[台北辦事處]\n       是否可以簽發[台巴自由貿易協定原產地證明書]。") !=
                  std::string::npos,
              c.Warns)
        << c.Office << c.Kind << text;
  }
  // Without its code table the office cannot be confirmed: the check says so.
  db->DeleteTable("X101_1");
  // Office and kind are the pair that drew a finding above; now the table is gone and the user is
  // asked to confirm it himself.
  Header({{10, "A1"}, {15, "09"}});
  EXPECT_NE(Run().find("無法讀取 X101_1 資料表，請自行確認簽發單位是否可以簽發此類產證。"),
            std::string::npos);
}

TEST_F(X101CheckTest, LostCertificateSearchesTheSendLog) {
  Items(1);
  std::filesystem::create_directories(ToFsPath(Folder() + "data/Backup"));
  // Adds one send to the log. The certificate number is searched for in Description, and MsgID
  // leads to the backup of that send.
  auto sent = [](const std::string& msgID, const std::string& description) {
    Query insert;
    insert.SetSQL("Insert Into X000Base (MsgID, Description) Values (:M, :D)");
    insert.ParamByName("M").SetAsString(msgID);
    insert.ParamByName("D").SetAsString(description);
    insert.ExecSQL();
  };
  // The common end of the messages for no match, several matches and an unreadable log; the cases
  // put their own beginning before it.
  const std::string lost = "原始申請資料，無法比對資料是否經更改。";
  // One matching send is not enough, its backup file must exist too. In the TW_123 case the backup
  // does exist: were the underscore read as a wildcard, TWX123 would match and the case would pass
  // without a finding.
  const struct {
    std::vector<std::pair<std::string, std::string>> Sends;
    const char* Number;
    bool Backup;
    std::string Expected;  // "" for no finding
  } cases[] = {
      {{}, "TW123", false, "找不到" + lost},
      {{{"04595257002612130001", "TW123 A"}, {"04595257002612130002", "B TW123"}},
       "TW123",
       false,
       "找到 2 筆" + lost},
      // The number is looked for as it stands, not as a pattern.
      {{{"04595257002612130001", "TWX123"}}, "TW_123", true, "找不到" + lost},
      {{{"04595257002612130001", "TW123"}}, "TW123", false, "找不到" + lost},
      {{{"04595257002612130001", "TW123"}}, "TW123", true, ""},
  };
  for (const auto& c : cases) {
    // Sends left from the case before would raise the number of matches.
    FindDatabase("")->EmptyTable("X000Base");
    for (const auto& [msgID, description] : c.Sends) sent(msgID, description);
    // The file stays on disk between cases, so it is written or removed to suit each one.
    const std::string backup = Folder() + "data/Backup/X101-X.A401_01_26121314300001.xml";
    if (c.Backup)
      std::ofstream(ToFsPath(backup)) << "<X101/>";
    else
      std::filesystem::remove(ToFsPath(backup));
    // "05" in entry 12 is the lost certificate, and 14 holds its number.
    Header({{12, "05"}, {14, c.Number}});
    const std::string text = Run();
    // Only a single backup is handed to the send for the comparison.
    EXPECT_EQ(backupFile, c.Expected.empty() ? backup : "") << c.Number;
    if (c.Expected.empty()) {
      EXPECT_EQ(text, "") << c.Number;
    } else {
      // A failed search is a warning and not an error.
      EXPECT_NE(text.find("[警告]"), std::string::npos) << text;
      EXPECT_NE(text.find(c.Expected), std::string::npos) << c.Number << text;
    }
  }
  // A send log that cannot be read is named, not passed unseen.
  db->DeleteTable("X000Base");
  // The header still asks for a lost certificate from the last case, so the rules have to read the
  // log that was just deleted.
  EXPECT_NE(Run().find("[警告]"), std::string::npos);
  EXPECT_NE(Run().find("無法讀取 X000Base 資料表，" + lost), std::string::npos);
}

TEST_F(X101CheckTest, FormAddressAndAgentRules) {
  Items(1);
  for (int key : {20, 21, 25, 50, 55, 60, 100, 105, 110, 115}) MapRow(key, "E" + std::to_string(key));
  // Values for the fields the cases touch, chosen so that the rules find nothing. They are written
  // again before each case, which undoes the changes of the one before.
  const std::vector<std::pair<int, std::string>> plain = {
      {12, "02"},        {13, ""}, {14, ""}, {15, "01"}, {20, ""},  {21, ""},  {25, ""},
      {50, "台北市"_b5}, {55, ""}, {60, ""}, {100, ""},  {105, ""}, {110, ""}, {115, ""}};
  // A count of 2 means that two fields drew the same message: an agent's name alone leaves both
  // address and code missing. The telephone is accepted with a complete agent and refused without
  // one. Kind 12 is content with either address, kind 15 insists on the Chinese one, and kind 01
  // passes with both or neither.
  const HeaderCase cases[] = {
      {{}, "", 0},
      {{{12, "04"}, {13, "N"}, {14, "A1"}}, "申請換發產證時，此欄不可空白。", 1},
      {{{15, "15"}, {20, "03"}}, "ECFA 產證只能申請非電子印章式產證(01/02)。", 1},
      {{{15, "09"}}, "[產證類別]為 09/11/13/14/15 時，此欄不可空白。", 2},
      {{{15, "15"}, {50, ""}, {55, "TAIPEI"}}, "必須填出口人的中文地址。", 1},
      {{{15, "12"}, {50, ""}}, "輸秘產證出口人的中英文地址不可皆空白，至少擇一填入。", 1},
      {{{50, ""}}, "地址不可皆空白", 0},
      {{{55, "TAIPEI"}}, "地址不可皆填", 0},
      {{{100, "AGENT"}}, "代理人名稱、地址及辨識碼皆要填入，此欄不可空白。", 2},
      {{{100, "AGENT"}, {105, "ADDR"}, {110, "04595257"}, {115, "0223"}}, "代理人", 0},
      {{{115, "0223"}}, "代理人電話號碼不需要填入。", 1},
  };
  for (const HeaderCase& c : cases) {
    // The plain values come first so that the case's own values win where both name the same
    // entry.
    for (const auto& [field, text] : plain) ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, text));
    for (const auto& [field, text] : c.Values)
      ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, text));
    const std::string text = Run();
    if (*c.Text == 0) {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_EQ(Occurrences(text, c.Text), c.Times) << c.Text << "\n" << text;
    }
  }
  // Before the 2012 rules both addresses may not be given, except on kind 12.
  Header({{50, "台北市"_b5}, {55, "TAIPEI"}});
  // With both addresses filled on kind 01, the older rules must object; the same two addresses
  // stay in the header for kind 12 below.
  EXPECT_NE(Run(false).find("出口人的中英文地址不可皆填，只可二擇一填入。"), std::string::npos);
  Header({{15, "12"}, {65, "02"}});
  EXPECT_EQ(Run(false).find("地址不可皆填"), std::string::npos);
}

TEST_F(X101CheckTest, ItemInformationCodesOf09And11) {
  MapRow(280, "X10");
  // Under the older rules the codes of the application must include both 01 and 02, or be 03
  // throughout. 01 with 01 lacks 02, and 03 with 01 is a mixture, so both draw the finding. The
  // same 01 with 01 passes under FR16.
  const struct {
    std::vector<std::string> Codes;
    bool FR16;
    bool Warns;
  } cases[] = {{{"01", "02"}, false, false},
               {{"03", "03"}, false, false},
               {{"01", "01"}, false, true},
               {{"03", "01"}, false, true},
               {{"01", "01"}, true, false}};
  // Kind 09 needs these two header fields; they are filled once, as the cases change only the
  // body.
  Header({{15, "09"}, {65, "02"}, {70, "03"}});
  for (const auto& c : cases) {
    // Two complete items that differ in F10, the column mapped to key 280 above.
    Rows({{{1, "1"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"}, {6, "A"}, {10, c.Codes[0]}},
          {{1, "2"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"}, {6, "A"}, {10, c.Codes[1]}}});
    const std::string text = Run(c.FR16);
    // The codes are judged across all items, so the finding comes once and not once per item.
    EXPECT_EQ(Occurrences(text, "1. 01 及 02 同時存在。"), c.Warns ? 1 : 0)
        << c.Codes[0] << c.Codes[1] << text;
  }
}

TEST_F(X101CheckTest, ImporterDestinationAndExportRules) {
  Items(1);
  // Entries 268 and 380 are read line by line; the other fields are single values.
  for (int key : {170, 175, 180, 185, 200, 205, 230, 235, 240, 245, 250, 268, 365, 370, 375, 380})
    MapRow(key, "E" + std::to_string(key)).MutiLine = key == 268 || key == 380;
  // Role 39 says which entry holds the data file's own declaration number. The rules compare the
  // export numbers with it and name it in the message as <16004>.
  Global.Roles.EY[39] = 16004;
  const std::vector<std::pair<int, std::string>> plain = {{15, "01"},
                                                          {16, "Y"},
                                                          {30, "1"},
                                                          {35, "1"},
                                                          {170, "進口商"_b5},
                                                          {175, ""},
                                                          {180, ""},
                                                          {185, "ADDR"},
                                                          {200, "FAX"},
                                                          {205, ""},
                                                          {230, ""},
                                                          {235, "TAIWAN"},
                                                          {240, ""},
                                                          {245, ""},
                                                          {250, ""},
                                                          {268, "原產地認定標準：A"_b5},
                                                          {365, ""},
                                                          {370, ""},
                                                          {375, ""},
                                                          {380, ""},
                                                          {16004, "AA  1500000001"}};
  // For kind 14 the destination must be SV, HN or exactly "SV/HN"; the reverse order and the
  // fragment "S" fail. A declaration number takes 14 characters: "AA  1512345" has 11, "AA
  // 1512345678" has 14. Text that starts after those columns leaves the number blank. When several
  // lines are given, one that equals entry 16004 is enough, and with 16004 blank nothing is
  // compared.
  const HeaderCase cases[] = {
      {{}, "", 0},
      {{{15, "15"}, {170, ""}, {175, "IMPORTER"}}, "必須填進口人的中文名稱。", 1},
      {{{170, ""}}, "進口人的中英文名稱不可皆空白，至少擇一填入。", 1},
      {{{15, "12"}, {200, ""}}, "輸秘產證的進口人傳真與EMail，須擇一填入 !", 1},
      {{{15, "09"}, {230, "PE"}}, "目的國家與所申請產證可適用的國家(PA)不符 !", 1},
      {{{15, "14"}, {230, "HN"}}, "不符 !", 0},
      {{{15, "14"}, {230, "S"}}, "目的國家與所申請產證可適用的國家(SV/HN)不符 !", 1},
      {{{15, "14"}, {230, "SV/HN"}}, "不符 !", 0},
      {{{15, "14"}, {230, "HN/SV"}}, "目的國家與所申請產證可適用的國家(SV/HN)不符 !", 1},
      {{{15, "14"}, {230, "GT"}}, "目的國家與所申請產證可適用的國家(SV/HN)不符 !", 1},
      {{{15, "12"}, {235, "PE"}}, "應使用貨品原產國家的全名 !", 1},
      {{{15, "08"}}, "進口報單號碼與原產國產證編號至少擇一填入 !", 1},
      {{{250, "X"}}, "[產證類別]不是 09/11/13/14 時，此欄不須填入資料。", 1},
      {{{268, "NOTE"}}, "必須填寫 原產地認定標準 !", 1},
      {{{30, "5"}, {268, ""}}, "當列印正本份數 4~5 份時，可於此項填寫原因。", 1},
      {{{35, "7"}, {268, ""}}, "當列印副本份數 7~10 份時，可於此項填寫原因。", 1},
      {{{16, "N"}}, "[申請產證選擇] 為 N(放行後)，則 [出口資訊] 為必填。", 1},
      {{{375, "X"}, {380, "AA  1512345"}}, "出口報單號碼第 1 行錯誤，長度必須是 14 個字 !", 1},
      {{{375, "X"}, {380, "AA  1512345"}}, "報單號碼沒有輸入 !", 1},
      {{{375, "X"}, {380, "               NOTE\r\nAA  1512345678"}}, "第一行的報單號碼沒有輸入 !", 1},
      {{{375, "X"}, {380, "AA  1512345678"}}, "出口報單號碼與 <16004> 的報單號碼不相同 !", 1},
      {{{375, "X"}, {380, "AA  1512345678"}, {16004, ""}}, "的報單號碼不相同 !", 0},
      {{{375, "X"}, {380, "AB  1512345678\r\nAA  1500000001"}}, "報單號碼", 0},
  };
  for (const HeaderCase& c : cases) {
    // Resets the fields before the case's values go over them, so the order of the cases does not
    // matter.
    for (const auto& [field, text] : plain) ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, text));
    for (const auto& [field, text] : c.Values)
      ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, text));
    const std::string text = Run();
    if (*c.Text == 0) {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_EQ(Occurrences(text, c.Text), c.Times) << c.Text << "\n" << text;
    }
  }
}

// The trade-facilitation sender words three rules its own way and checks
// no commission; the single-window sender keeps its reading.
TEST_F(X101CheckTest, TradeSenderReading) {
  Items(1);
  // 268 and 380 get several lines below, while 375 stays a single value.
  for (int key : {268, 375, 380}) MapRow(key, "E" + std::to_string(key)).MutiLine = key != 375;
  Global.Roles.EY[39] = 16004;
  // One header breaks three rules at once: 16 is "N", which kind 15 refuses, 268 lacks the origin
  // criterion, and neither line in 380 equals the number in 16004.
  Header({{15, "01"},
          {16, "N"},
          {268, "NOTE\r\nMORE"},
          {375, "X"},
          {380, "AA  1512345678\r\nAB  1512345679"},
          {16004, "AA  1500000001"}});
  // The trade sender reports the first rule as a warning and the other as an error. It runs the
  // lines of 268 together where the other sets "||" between them, and it shows the number from 380
  // that does not match where the other shows the one from 16004.
  const struct {
    bool TradeSender;
    const char* Kind;
    const char* Expected;
  } cases[] = {
      {true, "15", "[警告] (X101;E16;016) 欄位\n       資料：N\n       ECFA 產證僅能放行前申請 !"},
      {false, "15", "[錯誤] (X101;E16;016) 欄位\n       資料：N\n       ECFA 產證僅能放行前申請 !"},
      {true, "01", "資料：NOTEMORE\n       必須填寫 原產地認定標準 !"},
      {false, "01", "資料：NOTE||MORE\n       必須填寫 原產地認定標準 !"},
      {true, "01", "資料：AB  1512345679\n       出口報單號碼與 <16004> 的報單號碼不相同 !"},
      {false, "01", "資料：AA  1500000001\n       出口報單號碼與 <16004> 的報單號碼不相同 !"},
  };
  for (const auto& c : cases) {
    Header({{15, c.Kind}});
    // Run copies this into the options, so it must be set before the call.
    tradeSender = c.TradeSender;
    const std::string text = Run();
    EXPECT_NE(text.find(c.Expected), std::string::npos) << c.TradeSender << " " << c.Expected << "\n" << text;
  }
}

TEST_F(X101CheckTest, ItemBlockRules) {
  // F7 tariff code, F8 its print choice, F9 producer, with the goods name
  // in F4 and the quantity in F5.
  for (const auto& [key, ref] : {std::pair{310, "X7"}, {312, "X8"}, {355, "X9"}}) MapRow(key, ref);
  using Row = std::initializer_list<std::pair<int, std::string>>;
  // A complete item that passes on kind 01. The heading cases put it after their heading so that
  // the finding can only come from the heading. Its pairs are copied into the vectors of the table
  // below.
  const Row item = {{1, "1"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"},
                    {6, "A"}, {7, "1234"},      {8, "Y"},     {9, "Y"}};
  // Most rows are the complete item with one cell changed or left out. On kind 09 the tariff code
  // 1234.56.78 has eight digits where six are enough. "YN" does not occur in the list Y/N/P but
  // "N/P" does. In the last case the second row has no mark in F1 and so belongs to item 1; naming
  // the manufacturer there again makes the block of rows 1 to 2 name it twice.
  const struct {
    const char* Kind;
    std::vector<std::vector<std::pair<int, std::string>>> Rows;
    const char* Text;
    int Times;
  } cases[] = {
      {"01", {item}, "", 0},
      {"01", {{{1, "B"}, {4, "HEADING"}, {7, "1234"}}, item}, "在大品名的項目不可以輸入貨品分類號列 !", 1},
      {"01", {{{1, "B"}, {4, "HEADING"}, {7, "12　34"_b5}}, item}, "[12　34](含有中文空白)", 1},
      {"01", {{{1, "B"}, {4, "HEADING"}, {5, "3 PCS"}}, item}, "在大品名的項目不可以輸入數量。", 1},
      {"01", {{{1, "B"}, {4, "HEADING"}, {8, "Y"}}, item}, "在大品名的項目貨品分類號列列印選擇只能為 N !", 1},
      {"01", {{{1, "B"}}, item}, "大品名的貨品名稱不可空白 !", 1},
      {"01", {{{1, "1"}, {3, "#04595257"}, {5, "1 PCS"}, {7, "1234"}, {8, "Y"}}}, "貨品名稱不可空白 !", 1},
      {"01",
       {{{1, "1"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"}, {8, "Y"}}},
       "貨品分類號列 為必填欄位。",
       1},
      {"01",
       {{{1, "1"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"}, {7, "1234"}, {8, "X"}}},
       "貨品分類號列列印選擇只能為 Y 或 N !",
       1},
      {"09",
       {{{1, "1"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"}, {6, "A"}, {7, "1234.56.78"}, {9, "Y"}}},
       "[產證類別]為 09/13/14 時稅則號列只須輸入前六位 !",
       1},
      {"09",
       {{{1, "1"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"}, {6, "A"}, {7, "1234"}, {9, "YN"}}},
       "台巴產證之生產者只能是 Y/N/P。",
       1},
      // The producer is looked for within the list's text.
      {"09",
       {{{1, "1"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"}, {6, "A"}, {7, "1234"}, {9, "N/P"}}},
       "生產者只能是",
       0},
      {"13",
       {{{1, "1"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"}, {6, "A"}, {7, "1234"}, {9, "D"}}},
       "生產者只能是",
       0},
      {"15",
       {{{1, "1"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"}, {6, "WO"}, {7, "1234"}, {8, "N"}}},
       "[產證類別]為 15(ECFA) 時，貨品分類號列列印選擇只能填 Y !",
       1},
      {"15",
       {{{1, "1"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"}, {6, "WO"}, {7, "1234"}, {8, "Y"}}},
       "貨物名稱必須使用中文 !",
       1},
      // The manufacturer is named once per item: in one row of the block.
      {"14",
       {{{1, "1"}, {3, "#04595257"}, {4, "GOODS"}, {5, "1 PCS"}, {6, "A"}, {7, "1234"}, {9, "A"}},
        {{3, "#04595257"}, {4, "MORE"}}},
       "資料項(第 1~2 行)之製造商辨識碼只要輸入一次。",
       1},
  };
  for (const auto& c : cases) {
    // The contact fields that some of these kinds require are filled for all of them, so that the
    // cases differ in kind and rows alone.
    Header({{15, c.Kind}, {65, "02"}, {70, "03"}, {75, "A@B.C"}});
    FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
    {
      // The rows here are vectors, which the fixture's Rows helper does not take, so they are
      // written by hand. The inner block ends the table object's life before Run reads the body.
      Table table("eTrade", Global.WorkDataPath);
      table.Open();
      for (const auto& cells : c.Rows) {
        table.Append();
        for (const auto& [column, text] : cells)
          table.FieldByName("F" + std::to_string(column)).SetAsString(text);
        table.Post();
      }
    }
    const std::string text = Run();
    if (*c.Text == 0) {
      EXPECT_EQ(text, "") << c.Kind;
    } else {
      EXPECT_EQ(Occurrences(text, Big5ToUtf8(Utf8ToBig5(c.Text))), c.Times) << c.Kind << " " << c.Text << "\n"
                                                                            << text;
    }
  }
}

}  // namespace
}  // namespace vyr::test
