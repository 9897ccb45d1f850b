/*
 * Runs NLReader on small source texts and conversion tables written to the test folder, then
 * checks the texts left in the Entry table and the results left in the context and Global. The
 * fixture creates the Entry table first; Run writes both files and takes the reader through
 * BeginReadNL, RunReadNL and EndReadNL, and Field reads one entry back. Rows, context and Global
 * outlast a Run, so tests that run more than once build on that state or reset it. The last test
 * calls the data id functions directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/readers/NLReader.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class NLEntryImportTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    TableDef def;
    def.Name = "Entry";
    def.Field("EntryNo", FieldKind::Integer).Field("Data", FieldKind::Memo).PrimaryKey("EntryNo");
    FindDatabase(Folder())->CreateTable(def);
    context = HeadlessImportContext(Folder());
  }
  // Runs the reader on a source and a conversion table of the given lines.
  void Run(const std::string& source, const std::string& dtx) {
    // The "-1" in the name matters: a ::DATAFILE::-2 in a ::NEXT:: section leads from this file to
    // IN-2.TXT.
    WriteFile("IN-1.TXT", source);
    WriteFile("IN.DTX", dtx);
    NLReader reader(context);
    reader.BeginReadNL();
    reader.RunReadNL(Folder() + "IN-1.TXT", Folder() + "IN.DTX");
    reader.EndReadNL();
  }
  std::string Field(int no) { return test::EntryData(Folder(), no); }
  // Seeds text from before the import, so that a test can tell replacing from adding. It appends
  // without looking for the number, and EntryNo is the primary key, so use each number once.
  void Put(int no, const std::string& data) {
    Table entry("Entry", Folder());
    entry.Open();
    entry.Append();
    entry.FieldByName("EntryNo").SetAsInteger(no);
    entry.FieldByName("Data").SetAsString(data);
    entry.Post();
  }
  ImportContext context;
};

TEST_F(NLEntryImportTest, FirstWriteReplacesAndLaterWritesAdd) {
  Put(20, "old\r\n");
  Put(21, "ABC\r\n");
  Put(22, "A234567890123456789012345678901\r\n");
  Put(23, "kept\r\n");
  // Rule <0> names no entry of its own; its text goes to the entry held here, so USD and EUR land
  // in entry 50.
  Global.Roles.EY[0] = 50;
  Run("INV 12345 USD first\r\nINV 00000 EUR second\r\n",
      "::ENTRY::\r\n::DATAID::ALL\r\n<20>,15,6\r\n<30>,5,5,2,N\r\n<0>,11,3\r\n<21>,15,3,,,,,,30\r\n"
      "<22>,15,3,,,,,,30\r\n<23>,15,3,,K\r\n<23>,1,3,,K\r\n::END::\r\n");
  EXPECT_EQ(Field(20), "first\r\nsecond\r\n");
  // The 0 of the second line adds nothing.
  EXPECT_EQ(Field(30), "123.45\r\n");
  EXPECT_EQ(Field(50), "USD\r\nEUR\r\n");
  // A start column of 30 keeps the old text: "ABC" is padded with 26 blanks to 29 characters and
  // "fir" follows on the same line. The next value gets a line of its own.
  EXPECT_EQ(Field(21), "ABC" + std::string(26, ' ') + "fir\r\n" + std::string(29, ' ') + "sec\r\n");
  // The old line has 31 characters and already reaches past column 30, so "fir" has to begin a new
  // line.
  EXPECT_EQ(Field(22), "A234567890123456789012345678901\r\n" + std::string(29, ' ') + "fir\r\n" +
                           std::string(29, ' ') + "sec\r\n");
  // K adds a text only if the entry lacks it: the second source line brings "sec" and INV again,
  // and INV is skipped. The seeded "kept" is still replaced by the first write.
  EXPECT_EQ(Field(23), "fir\r\nINV\r\nsec\r\n");
}

TEST_F(NLEntryImportTest, NumbersWithImpliedDecimals) {
  Run("12345\r\n",
      "::ENTRY::\r\n::DATAID::ALL\r\n<30>,1,5,2,N\r\n<31>,1,5,,N,0\r\n<32>,((\"12.5\")),0,,N\r\n"
      "<33>,((\"0\")),0,2,N\r\n::END::\r\n");
  EXPECT_EQ(Field(30), "123.45\r\n");
  // With no width item the digits stay whole, and the 0 after N drops the decimals: 12,345 instead
  // of 12,345.00.
  EXPECT_EQ(Field(31), "12,345\r\n");
  // A literal that has its own point keeps it.
  EXPECT_EQ(Field(32), "12.5\r\n");
  EXPECT_EQ(Field(33), "");
}

// A chunk width of 0 or -5 would never move forward through the value, so the value is taken
// whole. [A][AA] puts back what it looks for, so it is applied just once: ABC becomes AABC.
TEST_F(NLEntryImportTest, WidthsThatWouldNeverEndAndReplacesThatFeedThemselvesStop) {
  Run("ABCDE\r\n",
      "::ENTRY::\r\n::DATAID::ALL\r\n<40>,1,5,0\r\n<41>,1,5,-5\r\n<42>,1,3,,,,,[A][AA]\r\n::END::\r\n");
  EXPECT_EQ(Field(40), "ABCDE\r\n");
  EXPECT_EQ(Field(41), "ABCDE\r\n");
  EXPECT_EQ(Field(42), "AABC\r\n");
}

// One pass would turn four blanks into two; repeating brings them down to one, and XXXX down to X
// in the same way.
TEST_F(NLEntryImportTest, AReplacementRepeatsWhileTheValueHoldsItsFromText) {
  Run("A    B  C\r\nXXXX\r\n",
      "::ENTRY::\r\n::DATAID::ALL\r\n<43>,1,9,,,,,[  ][ ]\r\n::END::\r\n"
      "::ENTRY::\r\n::LINE::2\r\n<44>,1,4,,,,,[XX][X]\r\n::END::\r\n");
  EXPECT_EQ(Field(43), "A B C\r\nXXXX\r\n");
  EXPECT_EQ(Field(44), "X\r\n");
}

TEST_F(NLEntryImportTest, DataIdsLineRangesAndByToken) {
  // The switches of one section hold for the later sections of the table.
  Run("A1 one\r\nB1 two\r\nA1 three\r\nA1 four\r\n",
      "::ENTRY1::\r\n<1>,4,5\r\n::END::\r\n"
      "::ENTRY::\r\n::BYTOKEN::YES\r\n<5>,B1,4\r\n::END::\r\n"
      "::ENTRY::\r\n::BYTOKEN::NO\r\n::LINE::2\r\n<3>,4,5\r\n::END::\r\n"
      "::ENTRY::\r\n::LINE::3-\r\n<4>,4,5\r\n::END::\r\n"
      "::ENTRY::\r\n::LINE::0\r\n::DATAID::A1,,2-3\r\n<2>,4,5\r\n::END::\r\n");
  // This section names no id, yet only the A1 lines are taken: the id comes from the first source
  // line.
  EXPECT_EQ(Field(1), "one\r\nthree\r\nfour\r\n");
  EXPECT_EQ(Field(5), "two\r\n");
  EXPECT_EQ(Field(3), "two\r\n");
  EXPECT_EQ(Field(4), "three\r\nfour\r\n");
  // ::LINE::0 lifts the range left by the section before. The 2-3 after the id counts matching
  // records, not source lines, so it means the second and third A1 lines.
  EXPECT_EQ(Field(2), "three\r\nfour\r\n");
  EXPECT_EQ(Global.ImportEntryDataId, "A1");
}

TEST_F(NLEntryImportTest, AHostileDataFileNameStaysInItsFolder) {
  context.TargetFolder = Folder() + "out/";
  Run("../../etc/pa ss\r\nsecond\r\n",
      "::RENAME:: YES\r\n::ENTRY::\r\n::DATAID::ALL\r\n[FN],1,20\r\n::END::\r\n");
  EXPECT_EQ(context.NewDataFileName.find('/'), std::string::npos);
  EXPECT_EQ(context.NewDataFileName.find(".."), std::string::npos);
  EXPECT_EQ(context.NewDataFilePath, Folder() + "out/" + context.NewDataFileName + ".DBD");
  // The blank became an underscore, and the second source line did not take the place of the first
  // one's name.
  EXPECT_NE(context.NewDataFileName.find("pa_ss"), std::string::npos);
  // A blank before YES leaves the rename choice alone.
  EXPECT_EQ(context.RenameSwitch, "");
  PublishImportResult(context);
  EXPECT_EQ(Global.ImportedDataName, context.NewDataFileName);
}

TEST_F(NLEntryImportTest, RenameTakesTheFirstStatementAndNextPairsAddToFields) {
  WriteFile("IN-2.TXT", "INV second\r\n");
  WriteFile("B.DTX", "::RENAME::NO\r\n::ENTRY::\r\n::DATAID::INV\r\n<20>,5,6\r\n::END::\r\n");
  Run("INV first\r\n",
      "::RENAME::YES\r\n::ENTRY::\r\n::DATAID::INV\r\n<20>,5,6\r\n::END::\r\n"
      "::NEXT::\r\n::DTXFILE::B.DTX\r\n::DATAFILE::-2\r\n::END::\r\n");
  // A first write replaces only within the whole run: the paired file's rule for entry 20 adds to
  // what the first pair wrote.
  EXPECT_EQ(Field(20), "first\r\nsecond\r\n");
  EXPECT_EQ(context.RenameSwitch, "1");
  EXPECT_TRUE(ui->Messages().empty());
}

// Entry 21 is written by B.DTX alone, so it shows which lines the split lets through. The spelling
// counts: "All" takes every line, "ALL" only those from the split start on. ::LEADID::1,1 takes
// the lines whose first column holds the lead id B, and with no key nothing is taken.
TEST_F(NLEntryImportTest, SplitRecordsTakeTheirOwnLines) {
  struct Case {
    const char* SplitKeys;
    const char* Expected;
  } cases[] = {{"::SPLITID::All", "a\r\nb\r\nc\r\n"},
               {"::SPLITID::ALL", "b\r\nc\r\n"},
               {"::LEADID::1,1", "b\r\n"},
               {"", "<none>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.SplitKeys);
    context = HeadlessImportContext(Folder());
    context.Splitting = true;
    context.SplitStartLine = 2;
    context.SplitLeadId = "B";
    WriteFile("B.DTX",
              std::string(c.SplitKeys) + "\r\n::ENTRY::\r\n::DATAID::ALL\r\n<21>,3,1\r\n::END::\r\n");
    Run("A a\r\n \r\nB b\r\nC c\r\n",
        "::ENTRY::\r\n::DATAID::ALL\r\n<20>,3,1\r\n::END::\r\n::NEXT::\r\n::DTXFILE::B.DTX\r\n::DATAFILE::*.*"
        "\r\n"
        "::END::\r\n");
    EXPECT_EQ(Field(21), c.Expected);
    Table("Entry", Folder()).EmptyTable();
  }
}

TEST_F(NLEntryImportTest, AUtf8SourceIsConvertedOnceAndSavedBesideIt) {
  const std::string utf8 = "包稅 x\r\n";
  // Six columns hold the whole text only after conversion: two bytes for each Chinese character, a
  // blank and the x. In UTF-8 the two characters alone would fill them.
  const std::string dtx =
      "::UTF8::YES\r\n::BIG5FILE::b5.txt\r\n::ENTRY::\r\n::DATAID::ALL\r\n<20>,1,6\r\n::END::\r\n";
  // With a byte-order mark the loader converts already; without one the switch does.
  for (const std::string& mark : {std::string("\xEF\xBB\xBF"), std::string()}) {
    SCOPED_TRACE(mark.size());
    Run(mark + utf8, dtx);
    EXPECT_EQ(Field(20), "包稅 x\r\n"_b5);
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(Folder() + "b5.txt", saved));
    EXPECT_EQ(saved, "包稅 x\r\n"_b5);
    // Removed so that the second pass has to write its own copy.
    ForceDeleteFile(Folder() + "b5.txt");
    Table("Entry", Folder()).EmptyTable();
  }
}

TEST_F(NLEntryImportTest, MoveToTakesTheSourceAwayButNeverDeletesItIntoItsOwnFolder) {
  std::filesystem::create_directories(ToFsPath(Folder() + "done"));
  Run("a\r\n", "::MOVETO::done\r\n::ENTRY::\r\n::DATAID::ALL\r\n<20>,1,1\r\n::END::\r\n");
  EXPECT_EQ(Field(20), "a\r\n");
  EXPECT_FALSE(LocalFileExists(Folder() + "IN-1.TXT"));
  std::string moved;
  ASSERT_TRUE(ReadWholeFile(Folder() + "done/IN-1.TXT", moved));
  EXPECT_EQ(moved, "a\r\n");
  // Three spellings of a target that must not cost the source file. Run writes IN-1.TXT anew each
  // time, so each pass stands alone.
  for (const std::string& self : {Folder(), Folder() + "./", std::string(".")}) {
    SCOPED_TRACE(self);
    Run("b\r\n", "::MOVETO::" + self + "\r\n::ENTRY::\r\n::DATAID::ALL\r\n<21>,1,1\r\n::END::\r\n");
    EXPECT_TRUE(LocalFileExists(Folder() + "IN-1.TXT"));
  }
}

TEST_F(NLEntryImportTest, AnEntrySectionWithoutAnIdTakesTheLastIdOfAnEarlierImport) {
  Run("A1 one\r\nB1 two\r\n", "::ENTRY1::\r\n<1>,4,5\r\n::END::\r\n");
  // The new context shows that the id A1 is carried over in Global and not in the context.
  context = HeadlessImportContext(Folder());
  Run("A1 three\r\nB1 four\r\n", "::ENTRY::\r\n<2>,4,5\r\n::END::\r\n");
  EXPECT_EQ(Field(2), "three\r\n");
}

TEST(NLDataIds, TheFirstTenIdPartsCount) {
  NLSection section;
  std::string id;
  std::string parts;
  // Builds "(1.1).(2.1)" up to "(11.1)", each part one character at its own column. The eleventh
  // would add the K of the line below, so an id ending in J shows that it was dropped.
  for (int i = 1; i <= 11; ++i) parts += std::string(i > 1 ? "." : "") + "(" + std::to_string(i) + ".1)";
  ParseNLDataID("ABCDEFGHIJ," + parts + ",2-", id, section);
  EXPECT_EQ(id, "ABCDEFGHIJ");
  ASSERT_EQ(section.IdParts.size(), 10u);
  EXPECT_EQ(LineDataID("ABCDEFGHIJK", section, id), "ABCDEFGHIJ");
  EXPECT_EQ(section.FirstRecord, 2);
  // An open range such as "2-" gets this number as its end.
  EXPECT_EQ(section.LastRecord, 32760);
}

}  // namespace
}  // namespace vyr
