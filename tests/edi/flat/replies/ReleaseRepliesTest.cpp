/*
 * Checks the way of release notices from a reply file into the database. ReadReleaseReplies parses
 * the file, writes a header row to EDIH5204 and container rows to EDIB5204 for each notice with a
 * declaration number, and enters release date and way in the registry table FileMgr. The fixture
 * supplies three registry rows, A1 and A2 for one declaration and B1 for another, so each test can
 * also see that the other one stays untouched. Further tests change the table definitions or the
 * age of the file and look at the counts and the report.
 */
#include "edi/flat/replies/ReleaseReplies.h"

#include <gtest/gtest.h>

#include "common/registry/FileRegistryUpdates.h"
#include "edi/flat/replies/ReplyStoreFixture.h"
#include "platform/db/Catalogue.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using test::kDeclNo;
using test::kOtherDeclNo;
using test::MessageHead;
using test::Segment;

// Must agree with the text 2612110930 in the BGM segment of TwoNoticesFile, which is the same
// moment.
const TDateTime kReleased = EncodeDate(2026, 12, 11) + EncodeTime(9, 30, 0, 0);

// An entry is either a container number or a condition, such as XRAY0000002: four letters and the
// count of following containers it holds for.
std::string Container(const std::string& entry, const std::string& status = "") {
  return Segment({{1, "EQD"}, {6, "CN"}, {9, entry}, {79, status}});
}

// Two release notices of one declaration, a duty notice and a release
// notice without a declaration number.
std::vector<std::string> TwoNoticesFile() {
  // Every message has its purpose. The first carries all the data; the second has only the number
  // and must not wipe the date and way of the first. The 5110 names the other declaration, whose
  // registry row would change if this reader took it. The last has a date and a way but no number
  // to store them under.
  return {
      Segment({{1, "UNB"}}),
      MessageHead("REF00000000001", "5204"),
      Segment(
          {{1, "BGM"}, {6, "932"}, {44, "204"}, {47, "2612110930"}, {59, "201"}, {65, "ABT"}, {68, kDeclNo}}),
      Segment({{1, "GIS"}, {6, "C2"}, {9, "120"}}),
      Segment({{1, "GIS"}, {6, "1"}, {9, "925"}}),
      Segment({{1, "GIS"}, {6, "4"}, {9, "925"}}),
      Segment({{1, "GIS"}, {6, "7"}, {9, "925"}}),
      Segment({{1, "FTX"}, {6, "AAH"}, {21, "OK"}}),
      Container("XRAY0000002"),
      Container("ABCU1111111", "E"),
      Container("ABCU2222222"),
      Container("ABCU3333333"),
      Segment({{1, "UNT"}}),
      MessageHead("REF00000000002", "5204"),
      Segment({{1, "RFF"}, {6, "ABT"}, {9, kDeclNo}}),
      Segment({{1, "UNT"}}),
      MessageHead("REF00000000003", "5110"),
      Segment({{1, "RFF"}, {6, "ABT"}, {9, kOtherDeclNo}}),
      Segment({{1, "UNT"}}),
      MessageHead("REF00000000004", "5116"),
      Segment({{1, "BGM"}, {6, "932"}, {44, "204"}, {47, "2612110930"}, {59, "201"}}),
      Segment({{1, "GIS"}, {6, "C3"}, {9, "120"}}),
      Segment({{1, "UNT"}}),
  };
}

class ReleaseRepliesTest : public test::ReplyStoreTest {};

TEST_F(ReleaseRepliesTest, StoresNoticesContainersAndTheRegistryOnceHoweverOftenRead) {
  const std::string file = WriteReply("R1.EDI", TwoNoticesFile());
  // Both rounds expect the same numbers: reading the file again must neither add rows nor count as
  // a failure.
  for (int reading = 1; reading <= 2; ++reading) {
    ReplyReadReport report;
    EXPECT_EQ(ReadReleaseReplies(file, report), 2) << "reading " << reading;
    EXPECT_EQ(report.Failed, 0);
    EXPECT_TRUE(report.Messages.empty());
    EXPECT_EQ(Count("EDIH5204"), 2);
    EXPECT_EQ(Column("Select * From `EDIH5204` Order By `RCVRefNo`", "RCVRefNo"),
              "REF00000000001|REF00000000002");
    // Column joins the rows with a bar, so no bar means a single value: both notices carry the
    // same reply time.
    EXPECT_EQ(Column("Select Distinct `SendDateTime` From `EDIH5204`", "SendDateTime").find('|'),
              std::string::npos);
    // Nothing stands behind the bar, because the second notice has no release text.
    EXPECT_EQ(Column("Select * From `EDIH5204` Order By `RCVRefNo`", "ReleaseText"), "OK[47]|");
    EXPECT_EQ(Column("Select * From `EDIH5204` Order By `RCVRefNo`", "ReleaseStatus"), "1|");
    // XRAY with the count 2: the first two containers, not the third.
    EXPECT_EQ(Column("Select * From `EDIB5204` Order By `Container`", "Container"),
              "ABCU1111111|ABCU2222222|ABCU3333333");
    EXPECT_EQ(Column("Select * From `EDIB5204` Order By `Container`", "Condition"), "XRAY|XRAY|");
    EXPECT_EQ(Column("Select * From `EDIB5204` Order By `Container`", "Status"), "E||");
    // Both registry rows of the declaration, not the other one.
    Query rows("");
    rows.SetSQL("Select * From `FileMgr` Order By `FileName`");
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      // The registry has rows for two declarations; the one that was not released keeps a date of
      // 0 and an empty way.
      const bool released = rows.FieldByName("AppNo").AsString() == kDeclNo;
      EXPECT_DOUBLE_EQ(rows.FieldByName("IEDate").AsDateTime(), released ? kReleased : 0);
      EXPECT_EQ(rows.FieldByName("AppWay").AsString(), released ? "C2" : "");
    }
  }
}

TEST_F(ReleaseRepliesTest, AConditionCountOfZeroHoldsForEveryLaterContainer) {
  // NNNN has no digits behind its letters, so its count is zero and no later container ends the
  // condition.
  const std::string file =
      WriteReply("R2.BM1", {MessageHead("R1", "5204"), Segment({{1, "RFF"}, {6, "ABT"}, {9, kDeclNo}}),
                            Container("NNNN"), Container("ABCU1111111"), Container("ABCU2222222"),
                            Segment({{1, "UNT"}})});
  ReplyReadReport report;
  EXPECT_EQ(ReadReleaseReplies(file, report), 1);
  EXPECT_EQ(Column("Select * From `EDIB5204` Order By `Container`", "Condition"), "NNNN|NNNN");
  // A notice with neither date nor way leaves the registry alone.
  EXPECT_EQ(Column("Select * From `FileMgr` Order By `FileName`", "AppWay"), "||");
}

TEST_F(ReleaseRepliesTest, ContainersAreStoredWithoutTheOptionalConditionColumn) {
  TableDef def = *TableCatalogue().Find("EDIB5204");
  // Works on a copy of the definition. The table then has to be dropped and created again, since
  // the existing one still has the column.
  std::erase_if(def.Fields, [](const FieldDef& field) { return field.Name == "Condition"; });
  db->DeleteTable("EDIB5204");
  db->CreateTable(def);
  const std::string file = WriteReply("R3.EDI", TwoNoticesFile());
  ReplyReadReport report;
  EXPECT_EQ(ReadReleaseReplies(file, report), 2);
  // The file does contain an XRAY condition; with no column to hold it, the three containers must
  // be stored all the same.
  EXPECT_EQ(Count("EDIB5204"), 3);
}

TEST_F(ReleaseRepliesTest, ARefusedRowIsReportedAndTheOtherRowsAndTheRegistryStillLearn) {
  struct Case {
    const char* table;  // the table that demands a column the reader does not fill
    int stored, failed, headers, containers;
    const char* heading;
  };
  // With the container table refusing, both headers are stored and Failed stays 0, though three
  // messages arise. With the header table refusing, both notices fail with two messages, yet the
  // three containers are written.
  const Case cases[] = {
      {"EDIB5204", 2, 0, 2, 0, "寫入 EDIB5204 時發生錯誤 !"},
      {"EDIH5204", 0, 2, 0, 3, "寫入 EDIH5204 時發生錯誤 !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    for (const char* name : {"EDIH5204", "EDIB5204"}) {
      // The required column goes into a copy, so the catalogue keeps its own definition for the
      // next round.
      TableDef def = *TableCatalogue().Find(name);
      if (std::string(name) == c.table) def.Field("Checked", FieldKind::String, 1, true);
      db->DeleteTable(name);
      db->CreateTable(def);
    }
    {
      Query reset("");
      // The first case leaves C2 in the registry; without this reset the second would find it
      // there and pass even if nothing had been written.
      reset.SetSQL("Update `FileMgr` Set `AppWay` = Null");
      reset.ExecSQL();
    }
    const std::string file = WriteReply("R4.EDI", TwoNoticesFile());
    ReplyReadReport report;
    EXPECT_EQ(ReadReleaseReplies(file, report), c.stored);
    EXPECT_EQ(report.Failed, c.failed);
    // One message for each refused row: the three containers, or the two headers.
    ASSERT_EQ(report.Messages.size(), static_cast<std::size_t>(c.failed ? c.failed : 3));
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // message begins with the heading.
    for (const std::string& message : report.Messages)
      EXPECT_EQ(message.rfind(Utf8ToBig5(c.heading), 0), 0u) << Big5ToUtf8(message);
    EXPECT_EQ(Count("EDIH5204"), c.headers);
    EXPECT_EQ(Count("EDIB5204"), c.containers);
    // The registry learns the way in both cases, so its update does not depend on the header or
    // container rows being accepted.
    EXPECT_EQ(Column("Select * From `FileMgr` Order By `FileName`", "AppWay"), "C2|C2|");
  }
}

TEST_F(ReleaseRepliesTest, MissingAndOldFilesTouchNothing) {
  ReplyReadReport report;
  EXPECT_EQ(ReadReleaseReplies(Folder() + "none.EDI", report), 0);
  const std::string file = WriteReply("OLD.EDI", TwoNoticesFile());
  // Only the file time makes the difference here: the same content is read in the first test. Set
  // back to 5 December, the file counts as old and is passed over.
  test::SetFileChangeTime(FolderPath() / "OLD.EDI", EncodeDate(2026, 12, 5) + EncodeTime(23, 59, 0, 0));
  EXPECT_EQ(ReadReleaseReplies(file, report), 0);
  EXPECT_EQ(Count("EDIH5204"), 0);
  EXPECT_EQ(Column("Select * From `FileMgr` Order By `FileName`", "AppWay"), "||");
}

TEST_F(ReleaseRepliesTest, RegistryUpdateWritesDateAndWayOrTheWayAlone) {
  // Opens a new query at each call, so every check sees the row as it is stored at that moment.
  const auto row = [](const char* name, const char* column) {
    Query query("");
    query.SetSQL("Select * From `FileMgr` Where `FileName` = :N");
    query.ParamByName("N").SetAsString(name);
    query.Open();
    return query.FieldByName(column).AsString();
  };
  std::string error;
  const TDateTime first = EncodeDate(2026, 12, 1);
  ASSERT_TRUE(UpdateFileMgrRelease(kDeclNo, first, "C1", error)) << error;
  const std::string firstDate = row("A1", "IEDate");
  EXPECT_FALSE(firstDate.empty());
  EXPECT_EQ(row("A2", "AppWay"), "C1");
  // A date of 0 stands for no date, so only the way is written and the earlier date remains.
  ASSERT_TRUE(UpdateFileMgrRelease(kDeclNo, 0, "C3", error)) << error;
  EXPECT_EQ(row("A2", "AppWay"), "C3");
  EXPECT_EQ(row("A2", "IEDate"), firstDate) << "a way alone keeps the release date";
  // With neither date nor way there is nothing to write, which still counts as success and leaves
  // C3 in place.
  ASSERT_TRUE(UpdateFileMgrRelease(kDeclNo, 0, "", error));
  EXPECT_EQ(row("A1", "AppWay"), "C3");
  EXPECT_EQ(row("B1", "AppWay"), "");
  // A number with quotes is a value like any other.
  ASSERT_TRUE(UpdateFileMgrRelease("X' Or '1'='1", first, "C2", error)) << error;
  // Were the number pasted into the statement, its quotes would end the text and make the
  // condition true for every row, and B1 would show C2.
  EXPECT_EQ(row("B1", "AppWay"), "");
}

}  // namespace
}  // namespace vyr
