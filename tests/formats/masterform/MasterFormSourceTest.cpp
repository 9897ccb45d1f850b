/*
 * Takes master form source text to a .DBT file and from there into the program's tables, and
 * checks what arrives. One group loads the starter forms beside the executable, one makes a file
 * in-process and reads it back, one gives faulty text to the parser alone, and the last runs the
 * command-line tool as a process of its own. Cells are read back by table, key columns and key
 * values, so a folder must go through Load before Value or RowCount is asked about it.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <string>

#include "MasterFormFixtures.h"
#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormSource.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/ProgramPath.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// The folder of the program under test. Both the starter forms and the tool are looked up here, so
// they must be built before these tests run.
const fs::path kProgramFolder = fs::path(VYR_EXECUTABLE).parent_path();

class MasterFormSourceTest : public test::ProgramTest {
 protected:
  // The result ends in a slash because callers join file names straight onto it. A folder that
  // exists already is no error.
  std::string Sub(const std::string& name) {
    const std::string folder = Folder() + name + "/";
    fs::create_directories(ToFsPath(folder));
    return folder;
  }
  // The load sequence of the program: empty tables, built-in codes, the file.
  static bool Load(const std::string& file, const std::string& folder) {
    // The three steps share one folder, and the tables must stand before codes and rows can go in.
    // Only the outcome of the last step is returned.
    CreateDBTTables(folder);
    FillCB2F0Defaults(folder);
    return ReadDBTFile(file, folder, false, true);
  }
  static Variant Value(const std::string& folder, const std::string& table, const std::string& keys,
                       const std::vector<Variant>& values, const std::string& column) {
    return test::RowValue(folder, table, keys, values, column);
  }
  // Runs the tool and returns its exit code; errors is overwritten with what the tool wrote to
  // standard error. The time limit uses EXPECT because ASSERT cannot leave a function that returns
  // a value.
  static int Run(const std::string& source, const std::string& target, std::string& errors) {
    QProcess process;
    process.setProgram(QString::fromStdString((kProgramFolder / "vyr-make-masterform").string()));
    // The arguments go over as a list with no shell between, so blanks in a path need no quoting.
    process.setArguments({QString::fromStdString(ToFsPath(source).string()),
                          QString::fromStdString(ToFsPath(target).string())});
    process.start();
    EXPECT_TRUE(process.waitForFinished(60000));
    errors = process.readAllStandardError().toStdString();
    return process.exitCode();
  }
};

// A small source that uses what the format offers beyond plain values.
constexpr const char* kFixtureSource = R"(# fixture
[Entry]
EntryNo = 100
EntryName = 甲項
Formular = "  X  "

[Field]
Type = I
FieldNo = 5
FieldName = 數量
FieldLength = 10
SumMode = C
Formular = #1(5,6,7)
FormularMode = X

[Field]
Type = I
FieldNo = 6
FieldName = 單價
FieldLength = 10
Attribute =

[Form]
FormNo = 7
FormName = 表
FormType = I

[FormEntry]
EntryNo = 100
VPos = 10.5

[FormEntry]
Type = I
VPos = 30

[FormField]
FieldNo = 5

[FormField]
FieldNo = 6
HPos = 40

[Block]
BlockName = B1
Memo = 第一行
Memo += 第二行

[Codes]
AF00 = 7
IV01 = 5
FI12 = 0, on
)";

// What differs between the starter forms; the other expected values stand in the test body and
// hold for each case. The texts are UTF-8 and are turned into Big5 before they are compared.
struct StarterCase {
  const char* File;
  const char* Kind;
  const char* Party;
  const char* FormName;
  // The number of rows expected in CB22. It can exceed FormColumns, as a body field need not be
  // printed.
  int ItemFields;
  // The body columns of the printed form, which the line-item editor shows.
  int FormColumns;
};

// Joins the fixture with the parameter, so the test body can use Sub, Load and Value as well as
// GetParam.
class StarterFormTest : public MasterFormSourceTest, public ::testing::WithParamInterface<StarterCase> {};

TEST_P(StarterFormTest, BuiltBesideTheProgramAndReadBack) {
  const StarterCase& form = GetParam();
  const std::string file = FromFsPath(kProgramFolder / "MasterForms" / form.File);
  const std::string folder = Sub("main");
  // Stops here on failure, since each later check reads the tables this call fills.
  ASSERT_TRUE(Load(file, folder));

  EXPECT_EQ(Value(folder, "CB21", "EntryNo", {16000}, "Formular").AsString(), form.Kind);
  EXPECT_EQ(Value(folder, "CB21", "EntryNo", {16000}, "FormularMode").AsString(), "I");
  EXPECT_EQ(Value(folder, "CB21", "EntryNo", {16040}, "EntryName").AsString(), Utf8ToBig5(form.Party));
  EXPECT_EQ(Value(folder, "CB21", "EntryNo", {10511}, "Formular").AsString(), "//TI[7]");
  EXPECT_EQ(Value(folder, "CB21", "EntryNo", {10511}, "FormularMode").AsString(), "M");

  for (const int fieldNo : {5, 6}) {
    EXPECT_EQ(Value(folder, "CB22", "Type;FieldNo", {"I", fieldNo}, "Formular").AsString(), "#1(5,6,7)");
    EXPECT_EQ(Value(folder, "CB22", "Type;FieldNo", {"I", fieldNo}, "FormularMode").AsString(), "X");
  }
  EXPECT_EQ(Value(folder, "CB22", "Type;FieldNo", {"I", 7}, "SumMode").AsString(), "A");
  EXPECT_EQ(test::RowCount(folder, "CB22"), form.ItemFields);

  EXPECT_EQ(Value(folder, "CB20", "FormNo", {16000}, "FormName").AsString(), Utf8ToBig5(form.FormName));
  EXPECT_TRUE(Value(folder, "CB20", "FormNo", {16000}, "PrintForm").AsBoolean());
  EXPECT_EQ(Value(folder, "CB23", "FormNo;EntryNo", {16000, 11001}, "Attribute").AsString(), "B");
  EXPECT_EQ(Value(folder, "CB23", "FormNo;EntryNo", {16000, 16004}, "EntryName").AsString(), "報單號碼"_b5);
  EXPECT_EQ(Value(folder, "CB24", "FormNo;EntryNo;FieldNo", {16000, 11001, 5}, "FieldName").AsString(),
            "數量"_b5);
  EXPECT_EQ(test::RowCount(folder, "CB24"), form.FormColumns);

  // The editors and sums find the common roles; roles of fields and forms
  // the starter form lacks point at nothing.
  ASSERT_TRUE(LoadFieldCodes(folder));
  // LoadFieldCodes must have run before this is read. Body fields are held as text, "F" and the
  // number, so field 5 is "F5" and no field is "F0"; entries and forms are plain numbers, with 0
  // for none.
  const RoleFieldNumbers& roles = Global.Roles;
  EXPECT_EQ(roles.IV[0], "F1");
  EXPECT_EQ(roles.IV[1], "F5");
  EXPECT_EQ(roles.IV[2], "F6");
  EXPECT_EQ(roles.IV[3], "F4");
  EXPECT_EQ(roles.IV[4], "F7");
  EXPECT_EQ(roles.IV[24], "F8");
  EXPECT_EQ(roles.IV[25], "F9");
  EXPECT_EQ(roles.IV[27], "F0");
  EXPECT_EQ(roles.IV[99], "F99");
  EXPECT_EQ(roles.EY[0], 10012);
  EXPECT_EQ(roles.EY[48], 10511);
  EXPECT_EQ(roles.EY[47], 16122);
  EXPECT_EQ(roles.AF[0], 16000);
  EXPECT_EQ(roles.AF[2], 0);
}

// Each case runs the whole test once: the first form has 14 body fields and prints 8 of them, the
// second has 9 and prints 7.
INSTANTIATE_TEST_SUITE_P(Starter, StarterFormTest,
                         ::testing::Values(StarterCase{"VYRIStarter.DBT", "G1", "納稅義務人", "進口報單", 14,
                                                       8},
                                           StarterCase{"VYREStarter.DBT", "G5", "出口人", "出口報單", 9, 7}));

// Much of what is checked here is not in the source at all: defaults, sequence numbers and names
// that are taken over from other sections.
TEST_F(MasterFormSourceTest, FixtureSourceFillsTheTablesAsWritten) {
  const std::string source = WriteFile("fixture.txt", kFixtureSource);
  // No step of the test makes the folder out, so the maker has to create the target's folder
  // itself.
  const std::string target = Folder() + "out/FIXTURE.DBT";
  std::string error;
  ASSERT_TRUE(MakeMasterFormFile(source, target, Sub("work"), error)) << error;
  EXPECT_FALSE(fs::exists(ToFsPath(Folder() + "out/Backup")));
  const std::string folder = Sub("main");
  ASSERT_TRUE(Load(target, folder));

  // Quotes keep the blanks at both ends of a value.
  EXPECT_EQ(Value(folder, "CB21", "EntryNo", {100}, "Formular").AsString(), "  X  ");
  EXPECT_EQ(Value(folder, "CB21", "EntryNo", {100}, "LookupMode").AsString(), "N");
  // A key with nothing after the equals sign stores null. Leaving the key out gives the default
  // instead, the "X" that field 5 shows on the next line.
  EXPECT_TRUE(Value(folder, "CB22", "Type;FieldNo", {"I", 6}, "Attribute").IsNull());
  EXPECT_EQ(Value(folder, "CB22", "Type;FieldNo", {"I", 5}, "Attribute").AsString(), "X");
  // Items and fields take their form, their order and their body item.
  EXPECT_EQ(Value(folder, "CB23", "FormNo;SEQ", {7, 10}, "EntryName").AsString(), "甲項"_b5);
  // SEQ runs in tens within a form: the first [FormEntry] gets 10 and the second 20, so rows can
  // be found by a number the source never gives.
  EXPECT_DOUBLE_EQ(Value(folder, "CB23", "FormNo;SEQ", {7, 10}, "VPos").AsFloat(), 10.5);
  // A [FormEntry] with a Type and no EntryNo is the body item. It gets the number 11001 and the
  // name "<Item>".
  EXPECT_EQ(Value(folder, "CB23", "FormNo;SEQ", {7, 20}, "EntryNo").AsInteger(), 11001);
  EXPECT_EQ(Value(folder, "CB23", "FormNo;SEQ", {7, 20}, "EntryName").AsString(), "<Item>");
  // Fields are numbered in tens again within their body item, so field 6, the second one, is at
  // 20. Its name and type come from the [Field] section.
  EXPECT_EQ(Value(folder, "CB24", "FormNo;EntryNo;SEQ", {7, 11001, 20}, "FieldName").AsString(), "單價"_b5);
  EXPECT_EQ(Value(folder, "CB24", "FormNo;EntryNo;SEQ", {7, 11001, 20}, "Type").AsString(), "I");
  EXPECT_EQ(Value(folder, "CB24", "FormNo;EntryNo;SEQ", {7, 11001, 20}, "PrintDec").AsInteger(), -1);
  EXPECT_EQ(Value(folder, "CB25", "BlockName", {"B1"}, "Memo").AsString(), "第一行\r\n第二行"_b5);
  // IV01 is given in the source, while IV02 is not and still points at field 6, which exists. IV24
  // is "F8" in the starter forms; this source has no field 8, so it becomes 0, and so does AF02.
  // EY48 keeps 10511 though there is no such entry, so this clearing does not reach entry codes.
  EXPECT_EQ(Value(folder, "CB2F0", "Code", {"IV01"}, "FieldNo").AsInteger(), 5);
  EXPECT_EQ(Value(folder, "CB2F0", "Code", {"IV02"}, "FieldNo").AsInteger(), 6);
  EXPECT_EQ(Value(folder, "CB2F0", "Code", {"IV24"}, "FieldNo").AsInteger(), 0);
  EXPECT_EQ(Value(folder, "CB2F0", "Code", {"AF02"}, "FieldNo").AsInteger(), 0);
  EXPECT_EQ(Value(folder, "CB2F0", "Code", {"EY48"}, "FieldNo").AsInteger(), 10511);
  EXPECT_TRUE(Value(folder, "CB2F0", "Code", {"FI12"}, "DoIt").AsBoolean());
}

// One faulty source, the line its message must name, counted from 1, and a part of the message's
// text.
struct BadLine {
  std::string Text;
  int Line;
  const char* Reason;
};

TEST_F(MasterFormSourceTest, FaultsAreReportedWithTheirLine) {
  const std::string form =
      "[Form]\nFormNo = 1\nFormName = A\n[Field]\nType = I\nFieldNo = 4\nFieldName = N\n"
      "FieldLength = 9\n[FormEntry]\nType = I\n";  // 10 lines
  const BadLine cases[] = {
      {"EntryNo = 1\n", 1, "before the first section"},
      {"[Entrys]\n", 1, "unknown section [Entrys]"},
      {"[Entry\n", 1, "ends with \"]\""},
      {"[Entry]\nEntryNo 1\n", 2, "key = value"},
      {"[Entry]\nEntryNo = 1\nIsM = yes\n", 3, "no column \"IsM\""},
      {"[Entry]\nEntryNo = 1x\nEntryName = A\n", 2, "whole number"},
      {"[Field]\nFieldNo = 40000\n", 2, "whole number"},
      {"[Entry]\nEntryNo = 1\nEntryNo = 2\n", 3, "given twice"},
      {"[Entry]\nEntryNo = 1\nEntryName = 一二三四五六七八九十一二三四五六七八九十一\n", 3, "40 bytes"},
      {"[Entry]\nEntryNo = 1\nEntryName = 们\n", 3, "Big5"},
      {"[Form]\nFormNo = 1\nFormName = A\nPrintForm = maybe\n", 4, "yes or no"},
      {"[Entry]\nEntryNo = 1\nEntryNo += 2\n", 3, "not a text"},
      {"[Block]\nMemo += x\n", 2, "no line above"},
      {"[Entry]\nEntryNo = 1\n", 1, "has no EntryName"},
      {"[Codes]\nIV0X = 1\n", 2, "unknown code IV0X"},
      {"[Codes]\nFI12 = 0, maybe\n", 2, "on or off"},
      {"[FormEntry]\nEntryNo = 5\n", 1, "needs a [Form] above it"},
      {"[Form]\nFormNo = 1\nFormName = A\n[FormField]\nFieldNo = 4\n", 4, "needs a body item"},
      {"[Form]\nFormNo = 1\nFormName = A\n[FormEntry]\nEntryNo = 5\n", 4, "entry 5 has no [Entry]"},
      {form + "[FormField]\nFieldNo = 5\n", 11, "body field I/5 has no [Field]"},
      {form + "[Form]\nFormNo = 1\nFormName = B\n", 11, "same key as the row at line 1"},
      {form + "[Codes]\nIV01 = 5\n", 12, "IV01 points at body field I/5"},
      {"[Codes]\nAF00 = 3\n", 2, "AF00 points at form 3"},
  };
  for (const BadLine& bad : cases) {
    MasterFormSource source;
    std::string error;
    EXPECT_FALSE(ParseMasterFormSource(bad.Text, "x.txt", source, error)) << bad.Text;
    // The position must open the message exactly, while the reason may stand anywhere after it, so
    // the rest of the wording can change freely.
    const std::string where = "x.txt:" + std::to_string(bad.Line) + ": ";
    EXPECT_EQ(error.substr(0, where.size()), where) << bad.Text << " gives " << error;
    EXPECT_NE(error.find(bad.Reason), std::string::npos) << bad.Text << " gives " << error;
  }
}

// Both runs use the same source and file name but different folders, so a folder path written into
// the file would make the bytes differ.
TEST_F(MasterFormSourceTest, ToolWritesTheSameBytesEachRunAndNothingForAFault) {
  const std::string source = WriteFile("fixture.txt", kFixtureSource);
  std::string errors;
  ASSERT_EQ(Run(source, Folder() + "one/A.DBT", errors), 0) << errors;
  ASSERT_EQ(Run(source, Folder() + "two/A.DBT", errors), 0) << errors;
  EXPECT_EQ(test::FileBytes(Folder() + "one/A.DBT"), test::FileBytes(Folder() + "two/A.DBT"));
  // The program folder gets the master form alone, no backup folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(ToFsPath(Folder() + "one")), fs::directory_iterator()), 1);

  const std::string bad = WriteFile("bad.txt", "[Entry]\nEntryNo = 1\nEntryName = A\nInputWidth = wide\n");
  // A fault in the source gives exit code 1. The message names the source by the path the tool was
  // given, which is why ToFsPath is applied in the check below.
  EXPECT_EQ(Run(bad, Folder() + "bad/A.DBT", errors), 1);
  EXPECT_NE(errors.find(ToFsPath(bad).string() + ":4: "), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(ToFsPath(Folder() + "bad/A.DBT")));
}

}  // namespace
}  // namespace vyr
