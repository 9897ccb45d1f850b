/*
 * Checks writing master-form tables to a .DBT file and reading them back. BuildMasterForm fills a
 * folder with tables, SaveDBTFile writes them in the format of the date held in Global, and Load
 * reads the file into the tables of another folder, where single values or whole dumps are
 * compared. Where a file is needed that the writer would not produce, WriteDbtFixture builds it
 * from records instead. Format dates, country code and switches are shared through Global, so a
 * test sets those it depends on before it saves or loads. Messages and answers to questions go
 * through ui, whose message count runs on through a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "MasterFormFixtures.h"
#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "formats/masterform/MasterFormWriter.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;
using namespace std::string_literals;
namespace fs = std::filesystem;

// Every helper takes the folder of the tables it works on, so one test can keep the source and
// several loaded copies side by side.
class MasterFormFileTest : public test::ProgramTest {
 protected:
  // The path ends in a slash because callers append file names directly. Asking for a folder that
  // exists already is fine and returns it with its contents.
  std::string Sub(const std::string& name) {
    const std::string folder = Folder() + name + "/";
    fs::create_directories(ToFsPath(folder));
    return folder;
  }
  // One global is the date of the format to write, the other the date of the master form's file.
  // Setting both alike leaves no difference for SaveDBTFile to ask the user about.
  static void SetDates(const std::string& date) {
    Global.MasterFormFormatDate = date;
    Global.MasterFormFileDate = date;
  }
  // The load sequence of the program: empty tables, built-in codes, the file.
  static bool Load(const std::string& file, const std::string& folder, bool taxFields = false,
                   bool showErrors = false) {
    CreateDBTTables(folder);
    // The codes have to be there before the file is read: a row from the file is laid over the
    // built-in one, which keeps its description.
    FillCB2F0Defaults(folder);
    return ReadDBTFile(file, folder, taxFields, showErrors);
  }
  // A row that is not found gives the text "<no row>" and not null, so a check with IsNull() also
  // proves that the row exists.
  static Variant Value(const std::string& folder, const std::string& table, const std::string& keys,
                       const std::vector<Variant>& values, const std::string& column) {
    return test::RowValue(folder, table, keys, values, column);
  }
  static void SetValue(const std::string& folder, const std::string& table, const std::string& keys,
                       const std::vector<Variant>& values, const std::string& column, const Variant& value) {
    Table open(table, folder);
    open.Open();
    // ASSERT leaves only this helper and not the calling test. It keeps the value from being
    // written into whatever row the table happens to stand on.
    ASSERT_TRUE(open.Locate(keys, values)) << table;
    open.Edit();
    open.FieldByName(column).SetValue(value);
    open.Post();
  }
  static int Rows(const std::string& folder, const std::string& table) {
    return test::RowCount(folder, table);
  }
};

TEST_F(MasterFormFileTest, WrittenTablesReadBackAndRewriteToTheSameBytes) {
  const std::string source = Sub("source");
  test::BuildMasterForm(source);
  SetDates("1060615");
  const std::string first = Folder() + "VYRI.DBT";
  ASSERT_TRUE(SaveDBTFile(source, first, false));
  // The header is 2 + 9 + 2 + 7 = 20 bytes: each text follows its length in two little-endian
  // bytes. The literal is cut before the date because "\0" followed by "10" would be read as the
  // octal escape \010, and the explicit 20 keeps the zero bytes from ending the string.
  EXPECT_EQ(test::FileBytes(first).substr(0, 2 + 9 + 2 + 7), std::string("\x09\0MORVEKTBL\x07\0"
                                                                         "1060615",
                                                                         20));

  const std::string a = Sub("a");
  ASSERT_TRUE(Load(first, a));
  EXPECT_EQ(Global.MasterFormFileDate, "1060615");
  // The flag follows the signature: MORVEKTBL means Big5 texts, MKUTF8TBL sets it.
  EXPECT_FALSE(Global.MasterFormUTF8Flag);
  const auto before = test::DumpMasterForm(source);
  const auto after = test::DumpMasterForm(a);
  // The combined print form and the designer's placeholder row stay behind.
  ASSERT_EQ(after.at("CB20").size(), 1u);
  EXPECT_EQ(after.at("CB20")[0], before.at("CB20")[0]);
  EXPECT_EQ(after.at("CB21"), before.at("CB21"));
  EXPECT_EQ(after.at("CB23").size(), 2u);
  EXPECT_EQ(after.at("CB24").size(), 2u);
  EXPECT_EQ(Value(a, "CB22", "Type;FieldNo", {"I", 6}, "Decimal"), Variant(3));
  EXPECT_EQ(Value(a, "CB22", "Type;FieldNo", {"I", 6}, "Transfer2ndNo"), Variant(2));
  EXPECT_EQ(Value(a, "CB22", "Type;FieldNo", {"I", 6}, "ToT3rdNo"), Variant(4));
  EXPECT_EQ(Value(a, "CB22", "Type;FieldNo", {"I", 6}, "ListfieldNo3"), Variant(6));
  // Items and fields that ended at the end marker.
  EXPECT_TRUE(Value(a, "CB23", "FormNo;SEQ", {11200, 20}, "FontName").IsNull());
  EXPECT_EQ(Value(a, "CB23", "FormNo;SEQ", {11200, 10}, "Mask"), Variant("###"));
  EXPECT_EQ(Value(a, "CB24", "FormNo;EntryNo;SEQ", {11200, 20001, 20}, "Part"), Variant("A"));
  EXPECT_TRUE(Value(a, "CB24", "FormNo;EntryNo;SEQ", {11200, 20001, 20}, "FixField").IsNull());
  EXPECT_EQ(Value(a, "CB24", "FormNo;EntryNo;SEQ", {11200, 20001, 10}, "PrintNo"), Variant(5));
  EXPECT_EQ(Value(a, "CB24", "FormNo;EntryNo;SEQ", {11200, 20001, 10}, "IsDummy"), Variant(false));
  // 2049 bytes, one more than fits into a piece of 2048, so the memo has to be put together from
  // two pieces.
  EXPECT_EQ(Value(a, "CB25", "BlockName", {"FORMULA1"}, "Memo").AsString(), std::string(2048, 'a') + "b");
  EXPECT_TRUE(Value(a, "CB25", "BlockName", {"EMPTY"}, "Memo").IsNull());
  EXPECT_EQ(Value(a, "CB2F0", "Code", {"FM41"}, "FieldNo"), Variant(12));
  EXPECT_TRUE(Value(a, "CB2F0", "Code", {"ZZ01"}, "Description").IsNull());

  // Two records end at the marker; the memo of 2049 bytes is two pieces.
  const std::string bytes = test::FileBytes(first);
  // Length 6 in two bytes and the six letters make 8. The length is given because the second byte
  // is zero.
  const std::string marker("\x06\0NoMore", 8);
  EXPECT_NE(bytes.find(marker), bytes.rfind(marker));
  // The second match is also the last one; together with the check above, which rules out a single
  // match, this means exactly two markers.
  EXPECT_EQ(bytes.find(marker, bytes.find(marker) + 1), bytes.rfind(marker));
  // 01 08 00 00 is the total length, 1 + 8 * 256 = 2049, and 00 08 the length of the first piece,
  // 2048. After the 2048 letters comes 01 00 for the last piece, the single "b".
  EXPECT_NE(
      bytes.find(std::string("\x01\x08\0\0\0\x08", 6) + std::string(2048, 'a') + std::string("\x01\0b", 3)),
      std::string::npos);

  // Read then written again: the same tables and the same bytes.
  const std::string second = Folder() + "second.DBT";
  const std::string third = Folder() + "third.DBT";
  // Rows that stay behind at the first load make the loaded tables differ from the source. The
  // comparison therefore starts from the loaded tables: from there on neither the rows nor the
  // bytes may change.
  ASSERT_TRUE(SaveDBTFile(a, second, false));
  const std::string b = Sub("b");
  ASSERT_TRUE(Load(second, b));
  EXPECT_EQ(test::DumpMasterForm(b), after);
  ASSERT_TRUE(SaveDBTFile(b, third, false));
  EXPECT_EQ(test::FileBytes(third), test::FileBytes(second));
  EXPECT_TRUE(ui->Messages().empty());
}

// One column of one row: Stored is put into the source tables before saving, Read is what the
// column must hold after loading. A null Read means that the field has no default.
struct DateCase {
  const char* Date;
  const char* Table;
  const char* Keys;
  std::vector<Variant> KeyValues;
  const char* Column;
  Variant Stored;
  Variant Read;
};

TEST_F(MasterFormFileTest, FieldsNewerThanTheFormatDateAreLeftOutAndReadAsTheirDefault) {
  const Variant null;
  const std::vector<Variant> form{11200};
  const std::vector<Variant> field{"I", 6};
  const std::vector<Variant> item{11200, 10};
  const std::vector<Variant> placed{11200, 20001, 10};
  // Where a field is left out, Stored differs from the default, so a value that travelled all the
  // same would show. Pairs of dates enclose a change: PrintLines is lost with 0931122 and kept
  // with 0940404, AddCountry is lost with 0950203 and kept with 1030918.
  const std::vector<DateCase> cases{
      {"0900709", "CB22", "Type;FieldNo", field, "Unicode", true, false},
      {"1060615", "CB22", "Type;FieldNo", field, "Unicode", true, true},
      {"0950203", "CB20", "FormNo", form, "AddCountry", true, false},
      {"1030918", "CB20", "FormNo", form, "AddCountry", true, true},
      {"0950203", "CB20", "FormNo", form, "CombineD", false, true},
      {"0900709", "CB20", "FormNo", form, "PrintV", false, true},
      {"0931122", "CB20", "FormNo", form, "PrintLines", 3, null},
      {"0940404", "CB20", "FormNo", form, "PrintLines", 3, 3},
      {"0900709", "CB20", "FormNo", form, "Class", "簽審"_b5, "標準"_b5},
      {"0900709", "CB21", "EntryNo", {10001}, "CopyDo", true, false},
      // From 0900206 on twelve pairs, and any entry number but 0 counts.
      {"0900709", "CB21", "EntryNo", {10001}, "ListEntryNo12", -5, -5},
      {"0900709", "CB21", "EntryNo", {10001}, "ListEntryNo1", 10002, 10002},
      {"0900709", "CB23", "FormNo;SEQ", item, "LineHeight", 4.5, null},
      {"0900709", "CB24", "FormNo;EntryNo;SEQ", placed, "PrintNo", 5, null},
      {"0900709", "CB24", "FormNo;EntryNo;SEQ", placed, "Underline", false, true},
      {"0900709", "CB24", "FormNo;EntryNo;SEQ", placed, "PrintDec", 2, 2},
      // Before 0940606 the transfer group is one number.
      {"0900709", "CB22", "Type;FieldNo", field, "Transfer2ndNo", 2, 2},
      {"0900709", "CB22", "Type;FieldNo", field, "ToX1stNo", 9, null},
  };
  // One master form per format date, holding the values of all its cases.
  std::map<std::string, std::vector<const DateCase*>> byDate;
  // The pointers stay valid because cases is not changed any more. Cases of one date share one set
  // of tables, so no two of them may set the same column of the same row.
  for (const DateCase& c : cases) byDate[c.Date].push_back(&c);
  for (const auto& [date, dateCases] : byDate) {
    SCOPED_TRACE(date);
    const std::string source = Sub("s" + date);
    test::BuildMasterForm(source);
    for (const DateCase* c : dateCases)
      SetValue(source, c->Table, c->Keys, c->KeyValues, c->Column, c->Stored);
    // The dates must be set after the tables are built and before saving, since the writer decides
    // by them which fields go into the file.
    SetDates(date);
    const std::string file = source + "FORM.DBT";
    ASSERT_TRUE(SaveDBTFile(source, file, false));
    const std::string target = Sub("t" + date);
    ASSERT_TRUE(Load(file, target));
    EXPECT_EQ(Global.MasterFormFileDate, date);
    // All cases are checked after a single load. EXPECT lets the rest run on when one fails, and
    // the message names table and column because the keys alone do not tell the cases apart.
    for (const DateCase* c : dateCases) {
      EXPECT_EQ(Value(target, c->Table, c->Keys, c->KeyValues, c->Column), c->Read)
          << c->Table << "." << c->Column << " read "
          << Value(target, c->Table, c->Keys, c->KeyValues, c->Column).AsString();
    }
  }
}

TEST_F(MasterFormFileTest, RenamedSwitchesTravelUnderTheirFormerCodeInOldFiles) {
  const std::string source = Sub("source");
  test::BuildMasterForm(source);
  // Two neighbouring dates: up to 0940404 the switch is written as FI20, from 0940405 on as FM41.
  // Either file must load as FM41, with the same field number and setting.
  for (const char* date : {"0940404", "0940405"}) {
    SCOPED_TRACE(date);
    SetDates(date);
    const std::string file = Folder() + date + ".DBT";
    ASSERT_TRUE(SaveDBTFile(source, file, false));
    const std::string bytes = test::FileBytes(file);
    const bool former = std::string(date) == "0940404";
    // The length bytes 04 00 belong to the search, so only a complete four-character code matches.
    // The s suffix keeps the zero byte, at which a plain literal would end.
    EXPECT_EQ(bytes.find("\x04\0FM41"s) == std::string::npos, former);
    EXPECT_EQ(bytes.find("\x04\0FI20"s) != std::string::npos, former);
    const std::string target = Sub(std::string("t") + date);
    ASSERT_TRUE(Load(file, target));
    EXPECT_EQ(Value(target, "CB2F0", "Code", {"FM41"}, "FieldNo"), Variant(12));
    EXPECT_EQ(Value(target, "CB2F0", "Code", {"FM41"}, "DoIt"), Variant(true));
  }
}

TEST_F(MasterFormFileTest, TheUserChoosesTheFormatDateOfAMasterFormThatNeedsANewerOne) {
  const std::string source = Sub("source");
  test::BuildMasterForm(source);
  const std::string file = Folder() + "VYRE.DBT";

  // The file is of an older format than the one to be written, which makes the save with its last
  // argument true ask. No stays with the older date and sets both globals to it; Yes moves the
  // file's date up to the newer one.
  Global.MasterFormFileDate = "0950203";
  Global.MasterFormFormatDate = "1030918";
  ui->Answer(mrNo);
  ASSERT_TRUE(SaveDBTFile(source, file, true));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(Global.MasterFormFormatDate, "0950203");
  EXPECT_EQ(Global.MasterFormFileDate, "0950203");
  // The date starts after 2 + 9 + 2 = 13 bytes of header.
  EXPECT_EQ(test::FileBytes(file).substr(13, 7), "0950203");
  // The next save asks nothing.
  ASSERT_TRUE(SaveDBTFile(source, file, true));
  EXPECT_EQ(ui->Messages().size(), 1u);

  // Only the format date is raised again, so the two differ once more and the next save has a
  // reason to ask.
  Global.MasterFormFormatDate = "1030918";
  ui->Answer(mrYes);
  ASSERT_TRUE(SaveDBTFile(source, file, true));
  EXPECT_EQ(test::FileBytes(file).substr(13, 7), "1030918");
  EXPECT_EQ(Global.MasterFormFileDate, "1030918");

  // Without asking the newer date wins; nothing older than 0900709 is written.
  SetDates("0890922");
  ASSERT_TRUE(SaveDBTFile(source, file, true));
  EXPECT_EQ(test::FileBytes(file).substr(13, 7), "0900709");
  // Only the written header is raised to 0900709; the global keeps the older date. The message
  // count stays at two, so this save asked nothing.
  EXPECT_EQ(Global.MasterFormFileDate, "0890922");
  EXPECT_EQ(ui->Messages().size(), 2u);
}

TEST_F(MasterFormFileTest, AFailedWriteLeavesThePreviousFileAndReportsTheFailure) {
  const std::string source = Sub("source");
  test::BuildMasterForm(source);
  SetDates("1060615");
  const std::string file = Folder() + "VYRI.DBT";
  ASSERT_TRUE(SaveDBTFile(source, file, false));
  const std::string good = test::FileBytes(file);
  // The extra entry makes the new contents differ from the file on disk. Without it, a save that
  // overwrote the file could go unnoticed in the comparison with good.
  test::AddRow(source, "CB21", [] {
    DbtRecord entry;
    entry.Set("EntryNo", 30000);
    entry.Set("EntryName", "NEW");
    return entry;
  }());

  // The disk fills up half-way through the file.
  const bool saved = test::WithFileSizeLimit(4096, [&] { return SaveDBTFile(source, file, false); });

  EXPECT_FALSE(saved);
  EXPECT_EQ(test::FileBytes(file), good);
  // VYRI$x$ is the temporary file that is written before it takes the place of the real one. A
  // failed save must clear it away.
  EXPECT_FALSE(fs::exists(ToFsPath(Folder() + "VYRI$x$")));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("存檔沒有成功"), std::string::npos);

  // The temporary file cannot be made.
  fs::create_directories(ToFsPath(Folder() + "VYRI$x$/inside"));
  EXPECT_FALSE(SaveDBTFile(source, file, false));
  EXPECT_EQ(test::FileBytes(file), good);
  EXPECT_EQ(ui->Messages().size(), 2u);
}

TEST_F(MasterFormFileTest, ATruncatedFileIsNeverTakenAsRead) {
  const std::string source = Sub("source");
  test::BuildMasterForm(source);
  SetDates("1060615");
  const std::string file = Folder() + "FORM.DBT";
  ASSERT_TRUE(SaveDBTFile(source, file, false));
  const std::string bytes = test::FileBytes(file);
  // 15 bytes end within the date, as that starts at byte 13; 20 bytes are the bare header without
  // any table. The last two lengths lack only two bytes and one byte, which a reader that stops at
  // the last complete row would miss.
  for (std::size_t length : {std::size_t{15}, std::size_t{20}, std::size_t{60}, bytes.size() / 2,
                             bytes.size() - 2, bytes.size() - 1}) {
    SCOPED_TRACE(length);
    const std::string cut = Folder() + "CUT.DBT";
    ASSERT_TRUE(WriteFileAtomically(cut, bytes.substr(0, length)).Ok);
    EXPECT_FALSE(Load(cut, Sub("cut")));
  }
  // Load is called without showErrors, so a failed load reports itself through its result alone.
  EXPECT_TRUE(ui->Messages().empty());
  // The complete file loads, which shows that the refusals above come from the cutting and not
  // from the file itself.
  EXPECT_TRUE(Load(file, Sub("whole")));
}

TEST_F(MasterFormFileTest, UnknownSignaturesAndNewerFormatsAreRefused) {
  const std::string folder = Sub("t");
  const std::string wrong = Folder() + "WRONG.DBT";
  // The signature has the right length but other letters, so the refusal rests on comparing the
  // text.
  test::WriteDbtFixture(wrong, "MORVEKDBD", "1060615", {});
  EXPECT_FALSE(Load(wrong, folder, false, true));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("主表單檔的格式錯誤"), std::string::npos);

  const std::string newer = Folder() + "NEWER.DBT";
  // One day after 1060615, which the reader still accepts: the limit lies exactly between the two.
  test::WriteDbtFixture(newer, "MORVEKTBL", "1060616", {});
  EXPECT_FALSE(Load(newer, folder, false, true));
  // The date is stored although the file is refused, and the message quotes it.
  EXPECT_EQ(Global.MasterFormFileDate, "1060616");
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_NE(ui->Texts()[1].find("主表單規格：1060616"), std::string::npos);

  EXPECT_FALSE(Load(newer, folder, false, false));
  // A missing file returns false without a message even when errors are to be shown, so the count
  // remains two.
  EXPECT_FALSE(ReadDBTFile(Folder() + "MISSING.DBT", folder, false, true));
  EXPECT_EQ(ui->Messages().size(), 2u);
}

TEST_F(MasterFormFileTest, Utf8VariantLoadsItsTextsInBig5) {
  const std::string source = Sub("source");
  test::BuildMasterForm(source);
  const std::string file = Folder() + "UTF8.DBT";
  test::WriteFolderAsFixture(source, file, "MKUTF8TBL", "1060615", true);
  // Makes sure that the fixture really holds UTF-8. With Big5 texts in the file the checks below
  // would prove nothing about the conversion.
  ASSERT_NE(test::FileBytes(file).find("進口報單"), std::string::npos);
  const std::string target = Sub("t");
  ASSERT_TRUE(Load(file, target));
  // The flag remembers the kind of file only; the tables hold Big5 either way, as the _b5 values
  // below show.
  EXPECT_TRUE(Global.MasterFormUTF8Flag);
  EXPECT_EQ(Value(target, "CB20", "FormNo", {11200}, "FormName"), Variant("進口報單"_b5));
  EXPECT_EQ(Value(target, "CB23", "FormNo;SEQ", {11200, 10}, "FontName"), Variant("標楷體"_b5));
  EXPECT_EQ(Value(target, "CB25", "BlockName", {"FORMULA1"}, "Note"), Variant("區塊"_b5));
  EXPECT_EQ(Value(target, "CB22", "Type;FieldNo", {"I", 6}, "Formular"), Variant("#1(5,6,7)"));
  EXPECT_EQ(Value(target, "CB2F0", "Code", {"FM41"}, "FieldNo"), Variant(12));
}

// Builds a record from column and value pairs. Columns that are not named are not set, so a test
// lists only what matters to it.
DbtRecord FileRec(std::initializer_list<std::pair<const char*, Variant>> values) {
  DbtRecord record;
  for (const auto& [column, value] : values) record.Set(column, value);
  return record;
}

TEST_F(MasterFormFileTest, ReaderNumbersItemsKeepsBuiltInDescriptionsAndDropsNamelessBlocks) {
  const std::string file = Folder() + "FIX.DBT";
  // The sequence numbers 5 are there to be ignored: items are numbered in tens within each form,
  // so form 100 gets 10 and 20 and form 200 starts again at 10. The item with form number -1 and
  // the block without a name must disappear.
  test::WriteDbtFixture(
      file, "MORVEKTBL", "1060615",
      {{"CB23",
        {FileRec({{"FormNo", 100}, {"SEQ", 5}, {"EntryNo", 1}}),
         FileRec({{"FormNo", 100}, {"SEQ", 5}, {"EntryNo", 2}}),
         FileRec({{"FormNo", 200}, {"SEQ", 5}, {"EntryNo", 3}})}},
       {"CB24",
        {FileRec({{"FormNo", -1}, {"EntryNo", 1}}),
         FileRec({{"FormNo", 100}, {"EntryNo", 1}, {"Part", "S"}})}},
       {"CB25", {FileRec({{"BlockName", ""}, {"Memo", "x"}}), FileRec({{"BlockName", "B1"}})}},
       {"CB2F0",
        {FileRec(
             {{"Code", "FI07"}, {"Type", "F"}, {"Description", "FILE TEXT"}, {"FieldNo", 5}, {"DoIt", true}}),
         FileRec({{"Code", "QQ99"}, {"Type", "P"}, {"Description", "FILE TEXT"}, {"FieldNo", 7}})}}});
  const std::string target = Sub("t");
  ASSERT_TRUE(Load(file, target));
  EXPECT_EQ(Value(target, "CB23", "FormNo;EntryNo", {100, 1}, "SEQ"), Variant(10));
  EXPECT_EQ(Value(target, "CB23", "FormNo;EntryNo", {100, 2}, "SEQ"), Variant(20));
  EXPECT_EQ(Value(target, "CB23", "FormNo;EntryNo", {200, 3}, "SEQ"), Variant(10));
  EXPECT_EQ(Rows(target, "CB24"), 1);
  EXPECT_EQ(Rows(target, "CB25"), 1);
  // A built-in code keeps its own description and takes the field number from the file. QQ99 is
  // not built in, so its description stays null instead of becoming the text from the file.
  EXPECT_EQ(Value(target, "CB2F0", "Code", {"FI07"}, "Description"),
            Variant("加總時自動計算應加應減費用"_b5));
  EXPECT_EQ(Value(target, "CB2F0", "Code", {"FI07"}, "FieldNo"), Variant(5));
  EXPECT_TRUE(Value(target, "CB2F0", "Code", {"QQ99"}, "Description").IsNull());
  EXPECT_EQ(Value(target, "CB2F0", "Code", {"QQ99"}, "FieldNo"), Variant(7));
}

// Neither column record sets SumField. The role IV01 points to field 9, so that column is summed
// and field 5 is not.
TEST_F(MasterFormFileTest, OldFilesSumTheColumnsTheirRolesName) {
  const std::string file = Folder() + "OLD.DBT";
  test::WriteDbtFixture(
      file, "MORVEKTBL", "0900709",
      {{"CB22", {FileRec({{"Type", "I"}, {"FieldNo", 5}}), FileRec({{"Type", "I"}, {"FieldNo", 9}})}},
       {"CB2F0", {FileRec({{"Code", "IV01"}, {"Type", "P"}, {"FieldType", "I"}, {"FieldNo", 9}})}}});
  const std::string target = Sub("t");
  ASSERT_TRUE(Load(file, target));
  EXPECT_EQ(Value(target, "CB22", "Type;FieldNo", {"I", 5}, "SumField"), Variant(false));
  EXPECT_EQ(Value(target, "CB22", "Type;FieldNo", {"I", 9}, "SumField"), Variant(true));
}

TEST_F(MasterFormFileTest, OldFilesGetTheDefaultsOfTheirMissingFields) {
  const std::string file = Folder() + "OLD.DBT";
  DbtRecord entry = FileRec({{"EntryNo", 10001}, {"LookupMode", "N"}, {"LookupTable", "Port"}});
  // The first of the six pairs gets 7, the others -1. In a file this old -1 stands for an empty
  // pair and is read as null, unlike in the newer format, where -5 comes back as it is.
  for (int n = 1; n <= 6; ++n) entry.Set("ListEntryNo" + std::to_string(n), n == 1 ? 7 : -1);
  test::WriteDbtFixture(
      file, "MORVEKTBL", "0890901",
      {{"CB20", {FileRec({{"FormNo", 100}, {"FormDesc", "lost"}, {"BodyPrintMode", "3"}})}},
       {"CB21", {entry}},
       {"CB22", {FileRec({{"Type", "P"}, {"FieldNo", 4}}), FileRec({{"Type", "P"}, {"FieldNo", 6}})}},
       {"CB24", {FileRec({{"FormNo", 100}, {"EntryNo", 1}, {"Type", "I"}, {"FieldNo", 4}})}}});
  const std::string target = Sub("t");
  ASSERT_TRUE(Load(file, target));
  EXPECT_EQ(Value(target, "CB20", "FormNo", {100}, "FormDesc"), Variant("lost"));
  EXPECT_EQ(Value(target, "CB20", "FormNo", {100}, "Class"), Variant("標準"_b5));
  EXPECT_EQ(Value(target, "CB20", "FormNo", {100}, "CombineD"), Variant(true));
  EXPECT_EQ(Value(target, "CB20", "FormNo", {100}, "SpaceLines"), Variant(1));
  // Before 0900206 the look-up group is always there, with six pairs.
  EXPECT_EQ(Value(target, "CB21", "EntryNo", {10001}, "LookupTable"), Variant("Port"));
  EXPECT_EQ(Value(target, "CB21", "EntryNo", {10001}, "ListEntryNo1"), Variant(7));
  EXPECT_TRUE(Value(target, "CB21", "EntryNo", {10001}, "ListEntryNo2").IsNull());
  // A missing source number falls back to the row's own number, here 10001 and further down 6 for
  // field 6. The missing TransferNo depends on the field: 4 for field 4, but 0 for field 6.
  EXPECT_EQ(Value(target, "CB21", "EntryNo", {10001}, "SourceNo"), Variant(10001));
  EXPECT_EQ(Value(target, "CB22", "Type;FieldNo", {"P", 4}, "TransferNo"), Variant(4));
  EXPECT_EQ(Value(target, "CB22", "Type;FieldNo", {"P", 6}, "TransferNo"), Variant(0));
  EXPECT_EQ(Value(target, "CB22", "Type;FieldNo", {"P", 6}, "SourceNo"), Variant(6));
  EXPECT_EQ(Value(target, "CB22", "Type;FieldNo", {"P", 4}, "UseDOZ"), Variant(true));
  // The record has no SEQ; the key 10 is the number the reader gives to the first item of a form.
  EXPECT_EQ(Value(target, "CB24", "FormNo;EntryNo;SEQ", {100, 1, 10}, "PrintLines"), Variant(true));
  EXPECT_EQ(Value(target, "CB24", "FormNo;EntryNo;SEQ", {100, 1, 10}, "PrintDec"), Variant(-1));
  EXPECT_EQ(Value(target, "CB24", "FormNo;EntryNo;SEQ", {100, 1, 10}, "VLine"), Variant(1));
}

// The wording changes only if the country code is 86 and a form name in the file contains the word
// for condensed. It then applies to the whole file, so the memo of a block changes along with the
// note of the form.
TEST_F(MasterFormFileTest, MainlandWordingOfMasterFormsWithACondensedList) {
  Global.LocaleCountryCode = "86";
  const std::string file = Folder() + "CN.DBT";
  test::WriteDbtFixture(
      file, "MORVEKTBL", "1060615",
      {{"CB20", {FileRec({{"FormNo", 100}, {"FormName", "濃縮表"_b5}, {"Note", "列印"_b5}})}},
       {"CB25", {FileRec({{"BlockName", "B1"}, {"Memo", "存檔"_b5}})}}});
  const std::string target = Sub("t");
  ASSERT_TRUE(Load(file, target));
  EXPECT_EQ(Value(target, "CB20", "FormNo", {100}, "Note"), Variant("打印"_b5));
  EXPECT_EQ(Value(target, "CB25", "BlockName", {"B1"}, "Memo"), Variant("保存"_b5));

  // Without a condensed list the texts stay.
  test::WriteDbtFixture(
      file, "MORVEKTBL", "1060615",
      {{"CB20", {FileRec({{"FormNo", 100}, {"FormName", "報單"_b5}, {"Note", "列印"_b5}})}}});
  // The second load goes into the same folder. Load creates the tables anew first, so the
  // converted note from before cannot be what is found.
  ASSERT_TRUE(Load(file, target));
  EXPECT_EQ(Value(target, "CB20", "FormNo", {100}, "Note"), Variant("列印"_b5));
}

// The same file is loaded twice, and only the taxFields argument differs. Without it field 30
// keeps its length of 10; with it the length becomes 16 and the decimals change from 2 to 191.
TEST_F(MasterFormFileTest, TaxSwitchesOfImportMasterForms) {
  const std::string file = Folder() + "VYRI.DBT";
  test::WriteDbtFixture(
      file, "MORVEKTBL", "1060615",
      {{"CB22",
        {FileRec({{"Type", "I"}, {"FieldNo", 30}, {"FieldLength", 10}, {"Decimal", 2}}),
         FileRec({{"Type", "I"}, {"FieldNo", 45}, {"FieldName", "TWD"}, {"FieldLength", 14}})}},
       {"CB2F0",
        {FileRec({{"Code", "FI12"}, {"Type", "F"}, {"FieldType", "F"}, {"FieldNo", 1}, {"DoIt", true}}),
         FileRec({{"Code", "FI06"}, {"Type", "F"}, {"FieldType", "F"}, {"FieldNo", 300}, {"DoIt", true}}),
         FileRec({{"Code", "IV97"}, {"Type", "P"}, {"FieldType", "I"}, {"FieldNo", 120}})}}});
  const std::string plain = Sub("plain");
  ASSERT_TRUE(Load(file, plain, false));
  EXPECT_FALSE(Global.TaxFieldsSwitch);
  EXPECT_TRUE(Global.ThreeDecimalMode);
  // The name is "F" followed by the field number of code IV97, here 120.
  EXPECT_EQ(Global.IV97FieldName, "F120");
  EXPECT_EQ(Value(plain, "CB22", "Type;FieldNo", {"I", 30}, "FieldLength"), Variant(10));
  // The file has no field 803. The row is added while loading, and its length 14 equals that of
  // field 45.
  EXPECT_EQ(Value(plain, "CB22", "Type;FieldNo", {"I", 803}, "FieldLength"), Variant(14));

  const std::string taxed = Sub("taxed");
  ASSERT_TRUE(Load(file, taxed, true));
  EXPECT_TRUE(Global.TaxFieldsSwitch);
  EXPECT_EQ(Value(taxed, "CB22", "Type;FieldNo", {"I", 30}, "FieldLength"), Variant(16));
  EXPECT_EQ(Value(taxed, "CB22", "Type;FieldNo", {"I", 30}, "Decimal"), Variant(191));
  // Field 120 is only named by IV97 and has no column record in the file, so this row too comes
  // from loading.
  EXPECT_EQ(Value(taxed, "CB22", "Type;FieldNo", {"I", 120}, "Decimal"), Variant(0));
  EXPECT_EQ(Value(taxed, "CB22", "Type;FieldNo", {"I", 120}, "FieldName"), Variant("完稅價格未分配值"_b5));
  // Not every tax field gets a row: 34 must remain absent, which Value reports as this text.
  EXPECT_EQ(Value(taxed, "CB22", "Type;FieldNo", {"I", 34}, "FieldLength"), Variant("<no row>"));
}

TEST_F(MasterFormFileTest, PermitRulesUpdateMasterFormsWithAPermitReviewForm) {
  const std::string file = Folder() + "VYRE.DBT";
  test::WriteDbtFixture(file, "MORVEKTBL", "1060615",
                        {{"CB20", {FileRec({{"FormNo", 25115}, {"Class", "簽審"_b5}})}},
                         {"CB21", {FileRec({{"EntryNo", 15754}, {"Formular", "1"}, {"LookupMode", "N"}})}},
                         {"CB23",
                          {FileRec({{"FormNo", 25115}, {"EntryNo", 15720}}),
                           FileRec({{"FormNo", 25115}, {"EntryNo", 11118}})}}});
  // Has to be set before Load, because the update of the tables is part of reading the file.
  Global.PermitRuleSwitch = true;
  const std::string target = Sub("t");
  ASSERT_TRUE(Load(file, target));
  EXPECT_EQ(Value(target, "CB21", "EntryNo", {15754}, "Formular"), Variant("9"));
  EXPECT_EQ(Value(target, "CB21", "EntryNo", {15799}, "EntryName"),
            Variant("進出口人傳輸:空白-中,Y:中英"_b5));
  // The two items of the file are numbered 10 and 20. Entry 11224, which the file does not
  // contain, is found at 20, the number of the second item, and the added entry 15799 goes between
  // them at 15.
  EXPECT_EQ(Value(target, "CB23", "FormNo;EntryNo", {25115, 11224}, "SEQ"), Variant(20));
  EXPECT_EQ(Value(target, "CB23", "FormNo;EntryNo", {25115, 15799}, "SEQ"), Variant(15));
  EXPECT_EQ(Value(target, "CB2F0", "Code", {"FI69"}, "DoIt"), Variant(true));
}

TEST_F(MasterFormFileTest, FilesOnASharedFolderAreReadFromALocalCopy) {
  const std::string source = Sub("source");
  test::BuildMasterForm(source);
  SetDates("1060615");
  const std::string file = source + "VYRI.DBT";
  ASSERT_TRUE(SaveDBTFile(source, file, false));
  // Set only after saving, so that the switch concerns the reading alone. WorkRootPath is where
  // the local copy goes; it needs the closing slash, as the file name is appended directly.
  Global.DatabaseIsShared = true;
  Global.WorkRootPath = Sub("work");
  ASSERT_TRUE(Load(file, Sub("t")));
  // The copy is temporary and must be gone once the file has been read.
  EXPECT_FALSE(fs::exists(ToFsPath(Global.WorkRootPath + "VYRI.DBT")));
}

TEST_F(MasterFormFileTest, ThePreviousFileIsKeptInTheBackupFolder) {
  // A TDateTime counts days, so 19.0 / 24 adds 19 hours.
  const TDateTime at = EncodeDate(2026, 12, 11) + 19.0 / 24;
  // The short name is the last letter of VYRI, the last digit of the year, then month, day and
  // hour: I, 6, 12, 11, 19. That makes eight characters, as DOS allows.
  EXPECT_EQ(MasterFormBackupName("/m/VYRI.DBT", at, true), "/m/I6121119.DBT");
  EXPECT_EQ(MasterFormBackupName("/m/VYRE.DBT", at, false), "/m/VYRE.DBT 2026-12-11 19-00-00.BAK備份"_b5);

  const std::string source = Sub("source");
  test::BuildMasterForm(source);
  SetDates("1060615");
  const std::string file = Folder() + "VYRE.DBT";
  // No VYRE.DBT exists before this save. Its contents are kept in first, to be compared with the
  // backup that the next save makes.
  ASSERT_TRUE(SaveDBTFile(source, file, false));
  const std::string first = test::FileBytes(file);
  clock->Set(at);
  Global.DOS83FileName = true;
  const std::string backup = Folder() + "Backup/E6121119.DBT";
  // The short name goes down to the hour only, so two saves within one hour share it. The file
  // placed here stands for the earlier backup, which the later one replaces.
  ASSERT_TRUE(WriteFileAtomically(backup, "older backup").Ok);
  // Another format date gives the new file different bytes; otherwise the backup and the new file
  // could not be told apart.
  SetDates("0950203");
  ASSERT_TRUE(SaveDBTFile(source, file, false));
  EXPECT_EQ(test::FileBytes(backup), first);
  EXPECT_NE(test::FileBytes(file), first);

  Global.DOS83FileName = false;
  ASSERT_TRUE(SaveDBTFile(source, file, false));
  EXPECT_TRUE(fs::exists(ToFsPath(Folder() + "Backup/VYRE.DBT 2026-12-11 19-00-00.BAK備份"_b5)));
}

TEST_F(MasterFormFileTest, AMissingFolderOffersAnotherPlace) {
  const std::string source = Sub("source");
  test::BuildMasterForm(source);
  // The folder "gone" does not exist, so the save asks for another place. Cancel ends it with
  // false after that one message.
  ui->Answer(mrCancel);
  EXPECT_FALSE(SaveDBTFile(source, Folder() + "gone/VYRI.DBT", false));
  EXPECT_EQ(ui->Messages().size(), 1u);
}

}  // namespace
}  // namespace vyr
