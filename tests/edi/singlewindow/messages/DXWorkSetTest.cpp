/*
 * Opens and closes the tables of a run against a folder made afresh for each test, and checks what
 * the opening leaves in the run and on disk. The fixture writes the Entry, CB2F0 and body tables
 * first, because the opening takes its options from them. A test then calls OpenDXDataTables,
 * reads the fields of its DXWorkSet, and looks in the folder for the DXError and eTradeOver
 * tables, which last from opening to closing. The final test needs no body: it creates the
 * findings table alone and lays texts out over its columns.
 */
#include "edi/singlewindow/messages/DXWorkSet.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

constexpr int kSenderIdEntry = 15001;

class DXWorkSetTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder();
    // Role 74 points at entry 15001, so the text a test puts there comes back as SenderBusinessID.
    Global.Roles.EZ[74] = kSenderIdEntry;
    test::CreateCB2F0(Folder());
    test::CreateEntry(Folder());
    test::CreateBody(Folder(), "Item", 3);
    test::CreateBody(Folder(), "eTrade", 3);
    // Both bodies start with one row, so a count of 0 after an opening proves emptying and a count
    // of 1 proves that the row was kept or copied.
    Table item("Item", Folder());
    item.Open();
    test::AppendRow(item, {{"F1", Variant(std::string("1"))}});
    Table eTrade("eTrade", Folder());
    eTrade.Open();
    test::AppendRow(eTrade, {{"F1", Variant(std::string("1"))}});
  }
  void PutEntry(int entryNo, const std::string& text) {
    Table entry("Entry", Folder());
    entry.Open();
    ASSERT_TRUE(WriteEntryField(entry, entryNo, text));
  }
  // The row is appended and replaces nothing, so a caller that sets the switch again has to empty
  // CB2F0 first.
  void SetFI21(bool doIt, int fieldNo) {
    Table cb2f0("CB2F0", Folder());
    cb2f0.Open();
    test::AppendRow(cb2f0, {{"Code", Variant(std::string("FI21"))},
                            {"FieldNo", Variant(std::int64_t{fieldNo})},
                            {"DoIt", Variant(doIt)}});
  }
  bool TableThere(const std::string& name) { return FindDatabase(Folder())->TableExists(name); }
};

TEST_F(DXWorkSetTest, OpeningForWritingEmptiesTheBodyAndReadsTheHeaderOptions) {
  PutEntry(kSenderIdEntry, " 12345678 ");
  DXWorkSet run(Folder());
  // Leftovers of an earlier run: the opening has to clear both the count and the attachment list.
  run.CheckErrorCount = 3;
  run.AttachmentFiles.push_back({"a", "b", "c"});
  // With false the body is emptied and takes new rows; with true, further down, its rows stay and
  // it refuses changes.
  ASSERT_TRUE(OpenDXDataTables(run, DXBodyKind::Item, false));
  EXPECT_EQ(run.BodyTable->TableName(), "Item");
  EXPECT_EQ(run.BodyTable->RecordCount(), 0);
  test::AppendRow(*run.BodyTable, {{"F1", Variant(std::string("2"))}});
  EXPECT_EQ(run.SenderBusinessID, "12345678");
  EXPECT_EQ(run.CheckErrorCount, 0);
  EXPECT_TRUE(run.AttachmentFiles.empty());
  ASSERT_TRUE(run.ErrorTable);
  EXPECT_TRUE(TableThere("DXError"));
  CloseDXDataTables(run);
  // DXError is deleted from the folder by the closing, not just closed.
  EXPECT_FALSE(TableThere("DXError"));
  // A second close, and closing the findings table alone, do nothing.
  CloseDXDataTables(run);
  CloseDXErrorTable(run);

  ASSERT_TRUE(OpenDXDataTables(run, DXBodyKind::Item, true));
  EXPECT_EQ(run.BodyTable->RecordCount(), 1);
  EXPECT_FALSE(run.BodyTable->CanModify());
}

TEST_F(DXWorkSetTest, LineBreakModeFromTheHeaderOrTheMasterFormSwitch) {
  struct Case {
    std::string Entry;
    bool FI21;
    int FieldNo;
    char Mode;
  };
  // A header of c or y decides by itself, as "y" does with the switch off. Other text, such as
  // "x", leaves it to FI21, which gives Y when it is on for field 1; on for field 2, or off, it
  // gives N.
  const Case cases[] = {
      {"c", true, 1, 'C'}, {"y", false, 0, 'Y'}, {"x", true, 1, 'Y'},
      {"", true, 2, 'N'},  {"", false, 1, 'N'},  {"YES", true, 1, 'Y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Entry);
    // Otherwise the FI21 rows of earlier cases would stay beside the new one.
    FindDatabase(Folder())->EmptyTable("CB2F0");
    SetFI21(c.FI21, c.FieldNo);
    PutEntry(kXMLLineBreakEntry, c.Entry);
    DXWorkSet run(Folder());
    ASSERT_TRUE(OpenDXDataTables(run, DXBodyKind::Item, true));
    EXPECT_EQ(run.XMLLineBreakMode, c.Mode);
  }
  // A data file that suspends the switch joins rows with blanks.
  Global.SuspendFormular = "FI21";
  // The last case left "YES" in the header and FI21 on for field 1. The same data now give N, so
  // the Y of "YES" came from the switch.
  DXWorkSet run(Folder());
  ASSERT_TRUE(OpenDXDataTables(run, DXBodyKind::Item, true));
  EXPECT_EQ(run.XMLLineBreakMode, 'N');
}

TEST_F(DXWorkSetTest, TheCertificateWriterWorksOnACopyOnlyUnderTheLongNameRule) {
  struct Case {
    bool Rule;
    bool Writer;
    DXBodyKind Body;
    bool Copy;
  };
  // The first case meets the three conditions for a copy; each of the others drops exactly one of
  // them.
  const Case cases[] = {
      {true, true, DXBodyKind::ETrade, true},
      {false, true, DXBodyKind::ETrade, false},
      {true, false, DXBodyKind::ETrade, false},
      {true, true, DXBodyKind::Item, false},
  };
  for (const Case& c : cases) {
    Global.LongGoodsNameRule = c.Rule;
    DXWorkSet run(Folder());
    // Has to be set before the opening, which is where the copy is decided.
    run.NX101WriterRunning = c.Writer;
    ASSERT_TRUE(OpenDXDataTables(run, c.Body, true));
    EXPECT_EQ(run.UseETradeOver, c.Copy);
    EXPECT_EQ(TableThere("eTradeOver"), c.Copy);
    if (c.Copy) {
      // The copy is writable and holds the certificate rows.
      EXPECT_TRUE(run.BodyTable->CanModify());
      EXPECT_EQ(run.BodyTable->RecordCount(), 1);
    }
    CloseDXDataTables(run);
    // Closing removes the copy and leaves the original eTrade in place.
    EXPECT_FALSE(TableThere("eTradeOver"));
    EXPECT_TRUE(TableThere("eTrade"));
  }
}

TEST_F(DXWorkSetTest, TwoRunsKeepTheirOwnTables) {
  const std::string other = Folder() + "other/";
  std::filesystem::create_directories(FolderPath() / "other");
  test::CreateEntry(other);
  // The second folder gets no CB2F0, and the opening still succeeds there.
  test::CreateBody(other, "Item", 2);
  DXWorkSet first(Folder());
  DXWorkSet second(other);
  ASSERT_TRUE(OpenDXDataTables(first, DXBodyKind::Item, true));
  ASSERT_TRUE(OpenDXDataTables(second, DXBodyKind::Item, true));
  first.CheckErrorCount = 2;
  CloseDXDataTables(second);
  // TableThere looks in the first run's folder, so this shows that closing the second run left the
  // first one's findings table alone.
  EXPECT_TRUE(TableThere("DXError"));
  EXPECT_EQ(first.BodyTable->RecordCount(), 1);
  EXPECT_EQ(second.CheckErrorCount, 0);
}

TEST_F(DXWorkSetTest, AMissingBodyTableFailsTheOpening) {
  DXWorkSet run(Folder());
  // SetUp makes no Statis table. The failed opening must not leave the run half open, hence the
  // checks that neither table is held.
  EXPECT_FALSE(OpenDXDataTables(run, DXBodyKind::Statis, true));
  EXPECT_FALSE(run.EntryTable);
  EXPECT_FALSE(run.ErrorTable);
}

TEST_F(DXWorkSetTest, CheckedValuesAreLaidOutOverTheOrgDataColumns) {
  DXWorkSet run(Folder());
  ASSERT_TRUE(CreateDXErrorTable(run));
  Table& table = *run.ErrorTable;
  // Fills a new row, reads its ten columns and cancels, so nothing is stored between calls. Empty
  // columns at the end are dropped, which makes the size the number of lines used.
  const auto layout = [&](const std::string& text) {
    table.Append();
    SetDXErrorOrgData(table, text);
    std::vector<std::string> columns;
    for (int i = 0; i < 10; ++i)
      columns.push_back(table.FieldByName("OrgData" + std::to_string(i)).AsString());
    table.Cancel();
    while (!columns.empty() && columns.back().empty()) columns.pop_back();
    return columns;
  };
  // Words of nine bytes and a blank.
  const auto words = [](int bytes) {
    // A request for 81 bytes gives eight whole words, 80 bytes, and the first letter of a ninth.
    std::string text;
    for (int i = 0; static_cast<int>(text.size()) < bytes; ++i)
      text += "w" + std::to_string(10000000 + i) + " ";
    return text.substr(0, static_cast<std::size_t>(bytes));
  };
  const std::string x80(80, 'x');
  EXPECT_EQ(layout(x80), std::vector<std::string>{x80});
  // A double bar starts a new line, and lines after the first are indented by six blanks.
  EXPECT_EQ(layout("AB||CD"), (std::vector<std::string>{"AB", "      CD"}));

  // One byte more than a single column takes, so the text is wrapped at 44 bytes.
  const auto of81 = layout(words(81));
  ASSERT_EQ(of81.size(), 2u);
  EXPECT_LE(of81[0].size(), 44u);

  // 300 bytes: five lines of 74 would do, so it is spread at 44 bytes.
  const auto of300 = layout(words(300));
  EXPECT_GT(of300.size(), 5u);
  for (const std::string& line : of300) EXPECT_LE(line.size(), 6u + 44u);
  EXPECT_EQ(of300[1].substr(0, 6), "      ");

  // 2,000 bytes keep their 74-byte lines and lose all after the tenth.
  const auto of2000 = layout(words(2000));
  EXPECT_EQ(of2000.size(), 10u);
  // Seven words with their blanks take 70 bytes, and an eighth would pass 74.
  EXPECT_GT(of2000[0].size(), 60u);
  EXPECT_LE(of2000[0].size(), 74u);
  // 74 bytes of text plus the indent of six.
  EXPECT_LE(of2000[9].size(), 80u);
  EXPECT_EQ(of2000[9].substr(0, 7), "      w");

  // A Chinese value never splits a character.
  const std::string chinese = [] {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "貨"_b5;
    return text;
  }();
  // Each character has two bytes in Big5, so an odd length after trimming the indent would mean
  // half a character. The 100 bytes are too long for one line and do get wrapped.
  for (const std::string& line : layout(chinese)) EXPECT_EQ(Trim(line).size() % 2, 0u);
}

}  // namespace
}  // namespace vyr
