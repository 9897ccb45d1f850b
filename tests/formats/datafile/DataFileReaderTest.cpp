/*
 * Checks how ReadDBDFile fills the work tables and the Global settings from a .DBD file, and what
 * it does with files it must refuse. Input comes two ways: DbdBytes lays a file down value by
 * value where the layout itself is tested, and WriteDataFile saves the work tables where ordinary
 * or deliberately damaged files are wanted. SetUp makes the master form first and the work tables
 * from it, so a test that changes the form calls MakeWorkTables again before it reads or writes.
 * Settings in Global and the answers and messages in ui carry over between the reads within a
 * test.
 */
#include "formats/datafile/DataFileReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/files/ReadWriteLog.h"
#include "formats/datafile/DataFileFixture.h"
#include "formats/datafile/DataFileFormat.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using datafile::MakeWorkTables;
using datafile::ReadDBDFile;
using test::DbdBytes;
using TextRows = std::vector<std::vector<std::string>>;
namespace fs = std::filesystem;

class DataFileReaderTest : public test::DataFileTest {
 protected:
  // The order matters: the base class prepares the folders, the form supplies the field
  // definitions, and MakeWorkTables builds on that form. A failed ASSERT here makes the test
  // framework skip the test body, so no test runs on half-made tables.
  void SetUp() override {
    DataFileTest::SetUp();
    MakeMasterForm(test::StandardFields());
    ASSERT_TRUE(MakeWorkTables(work, false, false));
  }
  // A file of the given version with the options its gates call for, the
  // field definitions of the test master form, entry 10001 and one item.
  std::string OldFile(const std::string& version, const std::string& signature = "MORVEKDATA") {
    // The options carry no tags in the file, so a reader can tell them apart by position alone.
    // One value too many or too few shifts all that follows, which is why the gates below must
    // stay in file order. Versions are compared as strings; this sorts them correctly because they
    // are digit strings of equal length.
    DbdBytes file;
    file.Str(signature).Str(version);
    // This gate is strict while the later ones include their own version: a file of exactly
    // kJumpersAfter still has no jumpers. The x is there to be masked, as the reader is expected
    // to turn "^x" into "^ ".
    if (version > datafile::kJumpersAfter) file.Str("^x").Str("^");
    if (version >= datafile::kPKJumpersFrom) file.Str("").Str("").Str("");
    if (version >= datafile::kIETypeFrom) file.Str("E").Str("/forms/OLD.DBT");
    if (version >= datafile::kBigBMarkFrom) file.Flag(true);
    if (version >= datafile::kLoginUserFrom) file.Str("maker").Flag(true).Flag(false);
    if (version >= datafile::kCountryCodeFrom) file.Int(datafile::CountryCodeToInt("886"));
    const auto fields = test::StandardFields();
    file.Int(static_cast<std::int32_t>(fields.size()));
    for (const auto& field : fields) file.FieldRow(field, version);
    // One entry: its number, the length of its text, then the text as a string with a length of
    // its own. The 3 must agree with "abc", since the reader uses the total to know how many
    // string pieces belong to the entry.
    file.Int(1).Int(10001).Int(3).Str("abc");
    // Writes one body table: its name where the version has named bodies, the row count, the
    // column count, the column names and then the cells. It can write one row at most, so the
    // cells must be either empty, giving a count of 0, or exactly as many as the columns.
    auto body = [&](const char* name, std::vector<std::string> columns, std::vector<std::string> cells) {
      if (version >= datafile::kNamedBodiesFrom) file.Str(name);
      file.Int(cells.empty() ? 0 : 1).Int(static_cast<std::int32_t>(columns.size()));
      for (const auto& column : columns) file.Str(column);
      for (const auto& cell : cells) file.Str(cell);
    };
    body("Item.DB", {"F1", "F2", "F12"}, {"1", "name", "5"});
    body("Packing.DB", {"F1", "F2"}, {"P1", "2"});
    if (version >= datafile::kStatisBodyFrom) body("Statis.DB", {"F1"}, {"S"});
    // The eTrade body gets a column but no rows, so the reader has to step over its column name to
    // find the start of Body.DB.
    if (version >= datafile::kNamedBodiesFrom) {
      body("eTrade.DB", {"F1"}, {});
      body("Body.DB", {"F1", "F2"}, {"1", "T"});
    }
    // The version alone makes the file name, so a second call with the same version but another
    // signature writes to the same path.
    const std::string path = Folder() + "v" + version + ".DBD";
    PutBytes(path, file.Bytes());
    return path;
  }
  std::string LogText() { return FileBytes(Folder() + kReadWriteLogName); }
};

// Reads one file for each version at which the layout changes. Where a file is too old to hold an
// option, the expected value is the one in force without it: the type stays "I" as set before the
// read, and the login user is "tester". Options the file does hold must replace these, as "E" and
// "maker" do.
TEST_F(DataFileReaderTest, VersionGatesDecideWhichFieldsAndBodiesAFileHas) {
  struct Case {
    std::string Version;
    std::string ItemJumper, IEType, LoginUser;
    bool BigBMark, LockedByUser;
    std::size_t Packing, Statis, Body;
  };
  const Case cases[] = {
      {"0890401", "", "I", "tester", false, false, 1, 0, 0},    // no jumpers, two bodies
      {"0890402", "^ ", "I", "tester", false, false, 1, 0, 0},  // jumpers, masked
      {"0890630", "^ ", "I", "tester", false, false, 1, 0, 0},
      {"0890701", "^ ", "I", "tester", false, false, 1, 1, 0},  // condensed list
      {"0900321", "^ ", "E", "tester", true, false, 1, 1, 0},   // login user absent
      {"0900709", "^ ", "E", "maker", true, true, 1, 1, 0},
      {"0940606", "^ ", "E", "maker", true, true, 1, 1, 1},  // five named bodies
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Version);
    const std::string path = OldFile(c.Version);
    // The cases run from old to new, and the settings outlive a read. Without this reset a type
    // "E" or a mark set by one case could pass for the result of the next. The tables are rebuilt
    // for the same reason, so that rows do not pile up.
    Global.DataIEType = "I";
    Global.UseOneBigBMark = false;
    ASSERT_TRUE(MakeWorkTables(work, false, false));
    ASSERT_TRUE(ReadDBDFile(path, work, false, false));
    EXPECT_EQ(Global.ItemJumper, c.ItemJumper);
    EXPECT_EQ(Global.DataIEType, c.IEType);
    EXPECT_EQ(Global.DataLoginUser, c.LoginUser);
    EXPECT_EQ(Global.UseOneBigBMark, c.BigBMark);
    EXPECT_EQ(Global.LockedByUser, c.LockedByUser);
    EXPECT_EQ(Global.DataCountryCode, "886");
    EXPECT_TRUE(Global.SuspendBody.empty());
    EXPECT_EQ(EntryText(work, 10001), "abc");
    EXPECT_EQ(Rows(work, "Item"), (TextRows{{"1", "name", "5"}}));
    EXPECT_EQ(Rows(work, "Packing").size(), c.Packing);
    EXPECT_EQ(Rows(work, "Statis").size(), c.Statis);
    EXPECT_EQ(Rows(work, "Body").size(), c.Body);
  }
  EXPECT_TRUE(ui->Messages().empty());
}

// A refusal is not damage. The file is turned down for its signature or for a version above the
// newest one known, one message gives the reason, and no copy goes into the folder that collects
// damaged files. MultiBodyFileRefused must be true for the multi-body signature and false again
// for the case after it.
TEST_F(DataFileReaderTest, RefusedFilesShowTheirReasonAndAreNotCopied) {
  struct Case {
    std::string Signature, Version, Text;
    bool Multi;
  };
  const Case cases[] = {
      {"MORVEKDATA", "0940607", "主程式的規格比資料檔舊", false},
      {"MKMutiData", "0940606", "此檔案是多重表身資料檔", true},
      {"MKUTF8Data", "0940606", "此檔案不是 VYR 的資料檔", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Signature + c.Version);
    const std::size_t shown = ui->Messages().size();
    EXPECT_FALSE(ReadDBDFile(OldFile(c.Version, c.Signature), work, false, false));
    // The count is asserted before the text is looked at, because back() on an empty list is
    // undefined and would otherwise read an earlier case's message.
    ASSERT_EQ(ui->Messages().size(), shown + 1);
    EXPECT_NE(ui->Texts().back().find(c.Text), std::string::npos);
    EXPECT_EQ(Global.MultiBodyFileRefused, c.Multi);
  }
  EXPECT_FALSE(fs::exists(FolderPath() / "異常資料檔"));
  // A missing file fails without a word.
  EXPECT_FALSE(ReadDBDFile(Folder() + "none.DBD", work, false, false));
  // Still the three messages of the refused files, so the read of "none.DBD" added none.
  EXPECT_EQ(ui->Messages().size(), 3u);
}

// Walks through the three states of the question: No stops the read before an entry is stored, Yes
// to all lets it through, and the next read asks nothing. Texts are converted on the way in, so
// the tables hold Big5 although the file holds UTF-8.
TEST_F(DataFileReaderTest, AUtf8FileIsReadAfterTheQuestionAndYesToAllIsRemembered) {
  DbdBytes file;
  // The layout of version 0900709 written out: five jumper strings, the type, the form path, the
  // mark, the login user, two lock flags and the country code.
  file.Str("MORVEKUTF8").Str("0900709").Str("").Str("").Str("").Str("").Str("").Str("I").Str("");
  file.Flag(false).Str("x").Flag(false).Flag(false).Int(datafile::CountryCodeToInt("886"));
  file.Int(1).FieldRow(test::StandardFields()[1], "0900709");
  // The length counts bytes as stored, not characters: two characters of three bytes each make 6.
  // After the conversion to Big5 the same text takes 4.
  file.Int(1).Int(10001).Int(6).Str("台北");  // UTF-8 in the source: 6 bytes
  file.Int(1).Int(1).Str("F2").Str("貨物");
  // Two empty bodies, packing and statis, each as a row count and a column count of 0. They must
  // be written even when empty, because this version expects both.
  file.Int(0).Int(0).Int(0).Int(0);
  const std::string path = Folder() + "utf8.DBD";
  PutBytes(path, file.Bytes());

  ui->Answer(mrNo);
  EXPECT_FALSE(ReadDBDFile(path, work, false, false));
  EXPECT_TRUE(Global.UnicodeFileDeclined);
  EXPECT_EQ(EntryText(work, 10001), "<missing>");

  ui->Answer(mrYesToAll);
  ASSERT_TRUE(ReadDBDFile(path, work, false, false));
  EXPECT_TRUE(Global.DataFileIsUTF8);
  EXPECT_EQ(EntryText(work, 10001), "台北"_b5);
  // The file has a column for F2 alone, so F1 and F12 of the new row stay empty.
  EXPECT_EQ(Rows(work, "Item"), (TextRows{{"", "貨物"_b5, ""}}));
  // No further question.
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  EXPECT_TRUE(ReadDBDFile(path, work, false, false));
  // One message for the read answered No and one for Yes to all; the third read added none.
  EXPECT_EQ(ui->Messages().size(), 2u);
  EXPECT_FALSE(fs::exists(FolderPath() / "異常資料檔"));
}

// Cuts a good file at three depths and expects each read to fail and to leave a copy behind.
// Copies of the same name must not overwrite one another: the first keeps A1234.DBD, and the next
// ones become A1234-1.DBD and A1234-2.DBD.
TEST_F(DataFileReaderTest, ACutOrDamagedFileIsReportedAndKeptAsACopy) {
  AppendRow(work, "Item", {"1", "name", "5"});
  PutEntry(work, 10001, "text");
  const std::string good = Folder() + "good.DBD";
  ASSERT_TRUE(WriteDataFile(work, good));
  const std::string bytes = FileBytes(good);
  // The first cut lies in the options, just past the signature and version, which take 12 + 9 = 21
  // bytes with their length prefixes. The second splits the entry text after "te", and the third
  // loses the last three bytes of the file.
  const std::size_t cuts[] = {30, bytes.find("text") + 2, bytes.size() - 3};
  int copies = 0;
  for (std::size_t cut : cuts) {
    SCOPED_TRACE(cut);
    const std::string path = Folder() + "A1234.DBD";
    PutBytes(path, bytes.substr(0, cut));
    ASSERT_TRUE(MakeWorkTables(work, false, false));
    EXPECT_FALSE(ReadDBDFile(path, work, false, false));
    ++copies;
    const fs::path kept = FolderPath() / "異常資料檔" /
                          (copies == 1 ? "A1234.DBD" : "A1234-" + std::to_string(copies - 1) + ".DBD");
    EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_FALSE(fs::exists(FolderPath() / "data" / datafile::kDataNameFile));
  }
  EXPECT_NE(LogText().find("A1234.DBD"), std::string::npos);
  // A count that runs past the end of the file is no success either.
  std::string damaged = bytes;
  // Looks for the item body's row count 1 followed by its column count 3, both four bytes with the
  // lowest first. The explicit length 8 is needed because a plain literal would end at the first
  // zero byte. Changing the lowest byte to 9 announces nine rows where the file has cells for one.
  const std::size_t count = damaged.find(std::string("\x01\x00\x00\x00\x03\x00\x00\x00", 8));
  ASSERT_NE(count, std::string::npos);
  damaged[count] = 9;
  PutBytes(Folder() + "B.DBD", damaged);
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  EXPECT_FALSE(ReadDBDFile(Folder() + "B.DBD", work, false, false));
}

TEST_F(DataFileReaderTest, HeaderOnlyWorkKeepsEveryOtherByteOfTheFile) {
  AppendRow(work, "Item", {"1", "name", "5"});
  AppendRow(work, "Body", {"1", "other"});
  PutEntry(work, 10001, "old header");
  Global.SuspendBody = "#1";
  const std::string path = Folder() + "A1234.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  const std::string before = FileBytes(path);

  const std::string headers = SubFolder("headers");
  ASSERT_TRUE(MakeWorkTables(headers, true, false));
  ASSERT_TRUE(ReadDBDFile(path, headers, true, false));
  EXPECT_TRUE(fs::exists(ToFsPath(headers + "HeaderA1234.BIN")));
  EXPECT_TRUE(fs::exists(ToFsPath(headers + "FooterA1234.BIN")));
  EXPECT_TRUE(fs::exists(ToFsPath(headers + "DataName.SYS")));
  EXPECT_FALSE(Table("Item", headers).Exists());
  Table cb22d("CB22D", headers);
  cb22d.Open();
  EXPECT_EQ(cb22d.RecordCount(), 7);
  cb22d.Close();
  EXPECT_EQ(EntryText(headers, 10001), "old header");

  // The new text is longer than the old one on purpose: everything behind it moves, so a tail
  // written back at its old offset would be noticed.
  PutEntry(headers, 10001, "new header, longer");
  const std::string after = Folder() + "out/A1234.DBD";
  SubFolder("out");
  ASSERT_TRUE(WriteDataFile(headers, after, true));
  const std::string written = FileBytes(after);
  const std::string head = FileBytes(headers + "HeaderA1234.BIN");
  const std::string tail = FileBytes(headers + "FooterA1234.BIN");
  EXPECT_EQ(written.substr(0, head.size()), before.substr(0, head.size()));
  // The tail is compared from the end of both files, since its distance from the start has changed
  // with the length of the entry.
  EXPECT_EQ(written.substr(written.size() - tail.size()), before.substr(before.size() - tail.size()));

  ASSERT_TRUE(MakeWorkTables(work, false, false));
  ASSERT_TRUE(ReadDBDFile(after, work, false, false));
  EXPECT_EQ(EntryText(work, 10001), "new header, longer");
  EXPECT_EQ(Rows(work, "Body"), (TextRows{{"1", "other"}}));
  EXPECT_EQ(Global.SuspendBody, "#1");
}

// The write permission is taken away after the file has been written, so DataFileReadOnly can come
// from the file's attributes and not from its contents. The mode is given back at the end.
TEST_F(DataFileReaderTest, TheFilesReadOnlyAttributeBecomesTheOption) {
  const std::string path = Folder() + "ro.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  ::chmod(ToFsPath(path).c_str(), 0444);
  ASSERT_TRUE(ReadDBDFile(path, work, false, false));
  EXPECT_TRUE(Global.DataFileReadOnly);
  ::chmod(ToFsPath(path).c_str(), 0644);
}

TEST_F(DataFileReaderTest, HeaderTextsGetTabStopsAndLongTextsAreCut) {
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "line\r\n";
  // 151 lines in all, of which the last 30 are blank. Those make 30 * 2 = 60 bytes, the amount
  // expected to be cut off; the last line of y keeps its own line break.
  std::string trailing = std::string(200, 'x') + "\r\n";
  for (int i = 0; i < 120; ++i) trailing += std::string(150, 'y') + "\r\n";
  for (int i = 0; i < 30; ++i) trailing += "\r\n";
  PutEntry(work, 1, "A\tB");
  PutEntry(work, 2, many);
  PutEntry(work, 3, trailing);
  const std::string path = Folder() + "texts.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  ASSERT_TRUE(ReadDBDFile(path, work, false, false));
  // The tab becomes blanks up to the next multiple of eight: A fills the first column, seven
  // blanks follow and B stands in the ninth. The text also gains a closing line break.
  EXPECT_EQ(EntryText(work, 1), "A       B\r\n");
  std::string kept;
  for (int i = 0; i < 10000; ++i) kept += "line\r\n";
  // Half of the 20000 lines remain, 10000 lines of 6 bytes, and the cut falls between two lines.
  EXPECT_EQ(EntryText(work, 2), kept);
  EXPECT_EQ(EntryText(work, 3), trailing.substr(0, trailing.size() - 60));
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

// The signature is the ordinary one here, and country code 86 instead of 886 tells that the texts
// are in GB2312. Entries and body cells are both converted, without a question, while the country
// code itself is kept as read.
TEST_F(DataFileReaderTest, MainlandTextsAreBroughtToBig5) {
  const std::string gb = Utf8ToGb2312("台北");
  DbdBytes file;
  file.Str("MORVEKDATA").Str("0900709").Str("").Str("").Str("").Str("").Str("").Str("I").Str("");
  file.Flag(false).Str("x").Flag(false).Flag(false).Int(datafile::CountryCodeToInt("86"));
  file.Int(1).FieldRow(test::StandardFields()[1], "0900709");
  file.Int(1).Int(10001).Int(static_cast<std::int32_t>(gb.size())).Str(gb);
  file.Int(1).Int(1).Str("F2").Str(gb);
  file.Int(0).Int(0).Int(0).Int(0);
  const std::string path = Folder() + "gb.DBD";
  PutBytes(path, file.Bytes());
  ASSERT_TRUE(ReadDBDFile(path, work, false, false));
  EXPECT_EQ(Global.DataCountryCode, "86");
  EXPECT_EQ(EntryText(work, 10001), "台北"_b5);
  EXPECT_EQ(Rows(work, "Item"), (TextRows{{"", "台北"_b5, ""}}));
}

// One file is read twice under different Global settings, because the rules act on the definitions
// while they are merged into CB22D. For export, fields 4 and 80 turn from "L" to "W" and the tax
// field keeps its length of 10. For import, field 80 stays "L" and the tax field becomes 16 long
// with decimal code 191.
TEST_F(DataFileReaderTest, ExportAndTaxRulesAdjustTheMergedDefinitions) {
  auto fields = test::StandardFields();
  fields.push_back({'I', 4, "規格"_b5, 20, "L"});
  fields.push_back({'I', 30, "稅額"_b5, 10, "R", 2});
  fields.push_back({'I', 80, "備註"_b5, 20, "L"});
  MakeMasterForm(fields);
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  const std::string path = Folder() + "rules.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  // Looks a definition up by body letter and field number. EXPECT_TRUE is used since ASSERT_TRUE
  // returns without a value and cannot stand in a function that returns one.
  auto definition = [this](int fieldNo, const char* column) {
    Table cb22d("CB22D", work);
    cb22d.Open();
    EXPECT_TRUE(cb22d.FindKey({Variant("I"), Variant(fieldNo)}));
    return cb22d.FieldByName(column).AsString();
  };

  Global.IEType = "E";
  Global.TaxFieldsSwitch = true;
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  ASSERT_TRUE(ReadDBDFile(path, work, false, false));
  EXPECT_EQ(definition(4, "Attribute"), "W");
  EXPECT_EQ(definition(80, "Attribute"), "W");
  EXPECT_EQ(definition(30, "FieldLength"), "10");

  Global.IEType = "I";
  // The tables are made anew so that the "W" set by the export read is gone before the import
  // rules are tried.
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  ASSERT_TRUE(ReadDBDFile(path, work, false, false));
  EXPECT_EQ(definition(80, "Attribute"), "L");
  EXPECT_EQ(definition(30, "FieldLength"), "16");
  EXPECT_EQ(definition(30, "Decimal"), "191");
}

// A message field name from the map leads to a column, F7 or F9, in the body given by BodyType.
// Both fields start as "L", so the "W" of field 7 can only come from the map.
TEST_F(DataFileReaderTest, TradeFieldsOfTheMessageMapWrap) {
  auto fields = test::StandardFields();
  fields.push_back({'X', 7, "說明"_b5, 20, "L"});
  fields.push_back({'X', 9, "標記"_b5, 20, "L"});
  MakeMasterForm(fields);
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  const std::string path = Folder() + "trade.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  Global.ETradeFields.BodyType = "X";
  Global.ETradeFields.Names = {{"X101290", "F7"}, {"X101315", "F9"}};  // only the first wraps
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  ASSERT_TRUE(ReadDBDFile(path, work, false, false));
  Table cb22d("CB22D", work);
  cb22d.Open();
  ASSERT_TRUE(cb22d.FindKey({Variant("X"), Variant(7)}));
  EXPECT_EQ(cb22d.FieldByName("Attribute").AsString(), "W");
  ASSERT_TRUE(cb22d.FindKey({Variant("X"), Variant(9)}));
  EXPECT_EQ(cb22d.FieldByName("Attribute").AsString(), "L");
}

TEST_F(DataFileReaderTest, CreateBodiesBuildsTheBodyTablesFromTheMergedDefinitions) {
  auto fields = test::StandardFields();
  fields.push_back({'S', 3, "統計"_b5, 6, "A"});
  MakeMasterForm(fields);
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  const std::string path = Folder() + "bodies.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  // The form goes back to the standard fields before the second folder is made, so field S 3 is
  // known from the file alone. With the last argument true, the read builds Statis from the merged
  // definitions and F3 appears in it.
  MakeMasterForm(test::StandardFields());
  const std::string other = SubFolder("other");
  ASSERT_TRUE(MakeWorkTables(other, false, false));
  ASSERT_TRUE(ReadDBDFile(path, other, false, true));
  EXPECT_EQ(Columns(other, "Statis"), (std::vector<std::string>{"F3", "FA"}));
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

// F7 is neither defined by the file nor a column of the table; F12 is a column, but the file does
// not define it. Both cells must still be read and thrown away, or "name" in the fourth place
// would not reach F2.
TEST_F(DataFileReaderTest, BodyColumnsTheFileDoesNotDefineOrTheTableLacksAreDropped) {
  const auto fields = test::StandardFields();
  DbdBytes file;
  file.Str("MORVEKDATA").Str("0900709").Str("").Str("").Str("").Str("").Str("").Str("I").Str("");
  file.Flag(false).Str("x").Flag(false).Flag(false).Int(datafile::CountryCodeToInt("886"));
  file.Int(2).FieldRow(fields[0], "0900709").FieldRow(fields[1], "0900709");
  file.Int(0);
  file.Int(1).Int(4).Str("F1").Str("F7").Str("F12").Str("F2");
  file.Str("1").Str("seven").Str("twelve").Str("name");
  file.Int(0).Int(0).Int(0).Int(0);
  const std::string path = Folder() + "drop.DBD";
  PutBytes(path, file.Bytes());
  ASSERT_TRUE(ReadDBDFile(path, work, false, false));
  EXPECT_EQ(Rows(work, "Item"), (TextRows{{"1", "name", ""}}));
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

// The counts come straight from the file, and 0x7fffffff is the largest a signed 32-bit value
// holds. Two cells in each of that many rows already exceed 32 bits, so a bound on the product
// needs wider arithmetic.
TEST_F(DataFileReaderTest, CountsTheRestOfTheFileCannotHoldAreRefusedBeforeUse) {
  const auto fields = test::StandardFields();
  // The head of a three-body file, its field definitions and entries as given.
  const auto file = [&](std::int32_t definitions, std::int32_t entries) {
    DbdBytes bytes;
    bytes.Str("MORVEKDATA").Str("0900709").Str("").Str("").Str("").Str("").Str("").Str("I").Str("");
    bytes.Flag(false).Str("x").Flag(false).Flag(false).Int(datafile::CountryCodeToInt("886"));
    bytes.Int(definitions);
    // With a definition count other than 1 no row is written, so the huge count is followed by
    // little more than the entry count.
    if (definitions == 1) bytes.FieldRow(fields[0], "0900709");
    bytes.Int(entries);
    return bytes;
  };
  struct Case {
    const char* What;
    std::string Bytes;
  };
  const Case cases[] = {
      // Rows without columns take no bytes: read as given, they never end.
      {"rows without columns", file(1, 0).Int(0x7fffffff).Int(0).Bytes()},
      {"more cells than bytes", file(1, 0).Int(0x7fffffff).Int(2).Str("F1").Str("F2").Str("1").Bytes()},
      {"more entries than bytes", file(1, 0x7fffffff).Int(10001).Int(1).Str("a").Bytes()},
      {"more definitions than bytes", file(0x7fffffff, 0).Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string path = Folder() + "hostile.DBD";
    PutBytes(path, c.Bytes);
    ASSERT_TRUE(MakeWorkTables(work, false, false));
    EXPECT_FALSE(ReadDBDFile(path, work, false, false));
    // The refused body must leave nothing behind, not even the rows that could have been read.
    EXPECT_TRUE(Rows(work, "Item").empty());
  }
}

// The first and the last of 320 definitions are used by the body, so a list cut short would lose
// F320 and its cell. The value "last" just fits the field length of 4.
TEST_F(DataFileReaderTest, MoreThan301FieldDefinitionsAreAllRead) {
  std::vector<test::TestField> fields;
  for (int n = 1; n <= 320; ++n) fields.push_back({'I', n, "F" + std::to_string(n), 4, ""});
  DbdBytes file;
  file.Str("MORVEKDATA").Str("0900709").Str("").Str("").Str("").Str("").Str("").Str("I").Str("");
  file.Flag(false).Str("x").Flag(false).Flag(false).Int(datafile::CountryCodeToInt("886"));
  file.Int(static_cast<std::int32_t>(fields.size()));
  for (const auto& field : fields) file.FieldRow(field, "0900709");
  file.Int(0);
  file.Int(1).Int(2).Str("F1").Str("F320").Str("1").Str("last");
  file.Int(0).Int(0).Int(0).Int(0);
  const std::string path = Folder() + "wide.DBD";
  PutBytes(path, file.Bytes());
  ASSERT_TRUE(ReadDBDFile(path, work, false, false));
  Table cb22d("CB22D", work);
  cb22d.Open();
  EXPECT_TRUE(cb22d.FindKey({Variant("I"), Variant(320)}));
  cb22d.Close();
  Table item("Item", work);
  item.Open();
  ASSERT_NE(item.FindField("F320"), nullptr);
  item.First();
  EXPECT_EQ(item.FieldByName("F320").AsString(), "last");
}

// A file whose item fields the table cannot take in one change (field 999
// is the table's own housekeeping column) still opens: its columns are
// added one by one up to the table's width, and the definitions of the
// columns left out are dropped.
TEST_F(DataFileReaderTest, ItemColumnsTheTableRefusesTogetherAreAddedOneByOne) {
  struct Case {
    const char* What;
    int MasterItems;              // item fields I1 ... of the master form
    std::vector<int> FileFields;  // the file's item fields besides I1
    std::vector<std::string> Added;
    std::vector<int> Dropped;  // definitions no longer in CB22D
  };
  const Case cases[] = {
      {"narrow table", 3, {151, 250, 999}, {"F250"}, {151}},
      // 249 columns with the housekeeping ones: two more fit, a third goes
      // past the width, and the rest are dropped.
      {"wide table", 247, {300, 301, 302, 303, 999}, {"F300", "F301", "F302"}, {303, 999}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<test::TestField> master;
    for (int n = 1; n <= c.MasterItems; ++n) master.push_back({'I', n, "M" + std::to_string(n), 4, ""});
    MakeMasterForm(master);
    ASSERT_TRUE(MakeWorkTables(work, false, false));
    DbdBytes file;
    file.Str("MORVEKDATA").Str("0900709").Str("").Str("").Str("").Str("").Str("").Str("I").Str("");
    file.Flag(false).Str("x").Flag(false).Flag(false).Int(datafile::CountryCodeToInt("886"));
    file.Int(static_cast<std::int32_t>(c.FileFields.size() + 1));
    file.FieldRow({'I', 1, "M1", 4, ""}, "0900709");
    for (int n : c.FileFields) file.FieldRow({'I', n, "N" + std::to_string(n), 4, ""}, "0900709");
    file.Int(0);
    // Column 999 is defined in the file but left out of its body, so no cell is ever meant for the
    // housekeeping column.
    std::vector<std::string> columns = {"F1"};
    for (int n : c.FileFields)
      if (n != 999) columns.push_back("F" + std::to_string(n));
    file.Int(1).Int(static_cast<std::int32_t>(columns.size()));
    for (const std::string& column : columns) file.Str(column);
    // Each value fits the field's four bytes: "v" and the field number.
    for (const std::string& column : columns) file.Str(column == "F1" ? "1" : "v" + column.substr(1));
    file.Int(0).Int(0).Int(0).Int(0);
    const std::string path = Folder() + "refused.DBD";
    PutBytes(path, file.Bytes());

    ASSERT_TRUE(ReadDBDFile(path, work, false, false));
    const std::vector<std::string> present = Columns(work, "Item");
    for (const std::string& column : columns) {
      const bool added = column == "F1" || std::count(c.Added.begin(), c.Added.end(), column) > 0;
      // Comparing the number of matches, and not mere presence, also catches a column added twice.
      EXPECT_EQ(std::count(present.begin(), present.end(), column), added ? 1 : 0) << column;
    }
    EXPECT_EQ(present.back(), "FA");
    Table item("Item", work);
    item.Open();
    for (const std::string& column : c.Added)
      EXPECT_EQ(item.FieldByName(column).AsString(), "v" + column.substr(1));
    item.Close();
    Table cb22d("CB22D", work);
    cb22d.Open();
    for (int n : c.FileFields) {
      const bool dropped = std::count(c.Dropped.begin(), c.Dropped.end(), n) > 0;
      // FindKey must give the opposite of dropped: a definition is found exactly when it was not
      // to be dropped.
      EXPECT_NE(cb22d.FindKey({Variant("I"), Variant(n)}), dropped) << n;
    }
  }
  EXPECT_TRUE(ui->Texts().empty());
}

// Even without a table to put them in, the packing cells have to be read, as the file gives no
// offset for the next body. The rows of Statis and Body show that the position was kept.
TEST_F(DataFileReaderTest, ABodyTableTheWorkingSetLacksIsPassedOver) {
  const std::string path = OldFile(std::string(datafile::kNewestVersion));
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  Table("Packing", work).DeleteTable();
  ASSERT_TRUE(ReadDBDFile(path, work, false, false));
  EXPECT_FALSE(Table("Packing", work).Exists());
  // The tables after it are read from the right place.
  EXPECT_EQ(Rows(work, "Statis").size(), 1u);
  EXPECT_EQ(Rows(work, "Body"), (TextRows{{"1", "T"}}));
}

}  // namespace
}  // namespace vyr
