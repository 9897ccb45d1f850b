/*
 * Runs the text search over data files and checks what it matches, the report lines it gives and
 * how a line is traced back to its place. Each case fills in options, builds a new search from
 * them, runs it on a file and reads the lines gathered. The files are mostly made byte by byte,
 * but one comes from the program's own writer, so that the reader is also held to the real layout.
 * The last case goes through registry rows, where the type asked for and the user in Global decide
 * which files are read.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <tuple>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "filemgr/DataFileBytes.h"
#include "filemgr/DataFileSearch.h"
#include "formats/datafile/DataFileContentWriter.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using test::DataFileBytes;

using namespace literals;

// Ends the last line with a break too, so expected texts end in "\n".
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

class DataFileSearchTest : public test::ProgramTest {
 protected:
  // The layout is sequential, so the header entries must come first and all five tables must
  // follow, empty ones with their zero counts.
  std::string Sample(const std::string& name) {
    DataFileBytes file;
    file.Entries({{10020, "Ann Lee"}, {16004, "AA  1234567890"}, {10100, "LINE ONE\r\nline two"}})
        .Table("Item.DB", {"F4", "F9", "F12"},
               {{"STEEL BOLT", "7318.15", "steel"}, {"NUT", "", "aa b"}, {"", "", ""}})
        .Table("Packing.DB", {"F1"}, {{"BOX"}})
        .Table("Statis.DB", {}, {})
        .Table("eTrade.DB", {}, {})
        .Table("Body.DB", {}, {});
    return WriteFile(name, file.bytes);
  }
};

// With case and blanks dropped, "ann l ee" and "Ann Lee" both become "annlee". Keeping case leaves
// "annlee" against "AnnLee"; keeping blanks leaves "ann l ee" against "ann lee".
TEST_F(DataFileSearchTest, CaseAndBlanksFoldUnlessAsked) {
  const std::string path = Sample("S1.DBD");
  DataFileSearchOptions o;
  o.Text1 = "ann l ee";
  DataFileSearch folded(o);
  EXPECT_TRUE(folded.SearchFile(path, "REG"));
  // The hit in entry 10020 comes before entry 16004 is read, so it still shows the number passed
  // in. The value shown loses its blanks but keeps its case.
  EXPECT_EQ(Joined(folded.Lines()),
            path + "\n    報單號碼：REG\n    在表頭尾的 <10020>。\n      [AnnLee]\n"_b5);
  o.CaseSensitive = true;
  DataFileSearch exact(o);
  exact.SearchFile(path, "");
  EXPECT_TRUE(exact.Lines().empty());
  o.CaseSensitive = false;
  o.CareSpace = true;
  DataFileSearch spaced(o);
  spaced.SearchFile(path, "");
  EXPECT_TRUE(spaced.Lines().empty());
}

TEST_F(DataFileSearchTest, BodiesConditionsAndTheAndSummary) {
  const std::string path = Sample("S2.DBD");
  DataFileSearchOptions o;
  o.Entry = false;
  o.Item = o.Packing = true;
  o.Text1 = "steel";
  o.Text2 = "box";  // the empty condition is "or"
  DataFileSearch either(o);
  // Only F4 of the item body gets a name, so the hit in F12 shows its row alone.
  either.FieldName = [](int kind, int no) { return kind == 2 && no == 4 ? "品名"_b5 : std::string(); };
  either.SearchFile(path, "");
  const std::vector<std::string>& lines = either.Lines();
  // Entry 16004 is read for its declaration number even when the header is
  // not searched.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[1], "    報單號碼：AA  1234567890"_b5);
  EXPECT_EQ(lines[2], "    在報單表身的第 [1] 行的 [4 品名]。"_b5);
  EXPECT_EQ(lines[6], "    在報單表身的第 [1] 行。"_b5);
  EXPECT_EQ(lines[10], "    在裝箱單表身的第 [1] 行。"_b5);
  // Any line of a hit leads to its place: with four lines a hit, index 3 is the value line of the
  // first and index 11 that of the third.
  const DataFileSearchPick pick = PickSearchHit(lines, 3);
  EXPECT_TRUE(pick.Picked);
  EXPECT_EQ(pick.File, path);
  EXPECT_EQ(pick.Kind, 2);
  EXPECT_EQ(pick.Number, 1);
  EXPECT_EQ(pick.FieldNo, 4);
  EXPECT_EQ(PickSearchHit(lines, 11).Kind, 3);
  EXPECT_EQ(PickSearchHit(lines, 1).Kind, 1);  // the declaration-number line places nothing

  // 且: steel and box in different values give one summary; the declaration
  // number of entry 16004 has replaced the registry's.
  o.Condition = 2;
  o.Entry = true;
  DataFileSearch both(o);
  both.SearchFile(path, "REG");
  EXPECT_EQ(both.Lines().size(), 5u);
  EXPECT_EQ(both.Lines()[0], path);
  EXPECT_EQ(both.Lines()[4], "      [BOX]");
  // 且 with an empty second text reports every value holding the first.
  o.Text2.clear();
  DataFileSearch first(o);
  first.SearchFile(path, "REG");
  // F4 and F12 of the first item row both hold "steel", which gives two hits of four lines.
  EXPECT_EQ(first.Lines().size(), 8u);
  EXPECT_EQ(first.Lines()[1], "    報單號碼：AA  1234567890"_b5);

  // Only F4, with the tariff of its row; line breaks of header values show as "|".
  o.Text1 = "bolt";
  o.F4Only = true;
  DataFileSearch f4(o);
  f4.SearchFile(path, "");
  // The tariff, taken from F9 of the same row, is a fifth line between the declaration number and
  // the place.
  ASSERT_EQ(f4.Lines().size(), 5u);
  EXPECT_EQ(f4.Lines()[2], "    稅則號列：7318.15"_b5);
  o.F4Only = false;
  o.Text1 = "one";
  DataFileSearch header(o);
  header.SearchFile(path, "");
  EXPECT_EQ(header.Lines().back(), "      [LINEONE|linetwo]");
  // For a header hit, Number is the entry number, not a row.
  EXPECT_EQ(PickSearchHit(header.Lines(), static_cast<int>(header.Lines().size()) - 1).Number, 10100);
}

TEST_F(DataFileSearchTest, TruncatedAndHostileFilesArePassedOver) {
  const std::string good = DataFileBytes().Entries({{1, "X"}}).bytes;
  DataFileSearchOptions o;
  o.Text1 = "x";
  o.Item = true;
  // Each string has a two-byte length before it, so the marker's text starts at 2 and the
  // version's at 2 + 10 + 2 = 14. The replacements are as long as what they replace, which keeps
  // those lengths true.
  const std::pair<std::string, std::string> files[] = {
      {"cut.DBD", good.substr(0, good.size() - 1)},
      {"many.DBD", DataFileBytes().Int(0x7fffffff).bytes},  // entry count past the end
      {"long.DBD", DataFileBytes().Int(1).Int(1).Int(0x7fffffff).Str("X").bytes},
      {"wide.DBD", DataFileBytes().Int(0).Str("Item.DB").Int(0x7fffffff).Int(0x7fffffff).bytes},
      {"foreign.DBD", DataFileBytes().bytes.replace(2, 10, "MORVEKUTF8")},
      {"newer.DBD", DataFileBytes().bytes.replace(14, 7, "0991231")},
  };
  for (const auto& [name, bytes] : files) {
    DataFileSearch search(o);
    EXPECT_FALSE(search.SearchFile(WriteFile(name, bytes), "")) << name;
  }
  DataFileSearch search(o);
  EXPECT_FALSE(search.SearchFile(Folder() + "missing.DBD", ""));
}

TEST_F(DataFileSearchTest, AFileWrittenByTheDataFileWriterIsSearched) {
  const std::string master = Folder() + "main/", work = Folder() + "work/";
  std::filesystem::create_directories(ToFsPath(master));
  std::filesystem::create_directories(ToFsPath(work));
  Global.WorkRootPath = Folder();
  Global.WorkMainPath = master;
  Table cb22("CB22", master);
  cb22.Definition = MasterFormTableDef("CB22");
  cb22.CreateTable();
  ASSERT_TRUE(datafile::MakeWorkTables(work, false, false));
  ASSERT_TRUE(WriteEntryFieldIn(work, 10020, "許可 Co."_b5));
  const std::string path = Folder() + "real.DBD";
  const int fd = ::open(ToFsPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(datafile::WriteDBDContent(work, datafile::kWriteBuffered, fd, false, -1, "real"));
  DataFileSearchOptions o;
  // In Big5 the second bytes of these characters, 5C and 69, are also ASCII codes, so the value
  // must come back with both whole and only its blank gone.
  o.Text1 = "許可co"_b5;
  DataFileSearch search(o);
  EXPECT_TRUE(search.SearchFile(path, ""));
  // No number is passed in and the file has no entry 16004, so the number line is left out and a
  // hit takes three lines.
  ASSERT_EQ(search.Lines().size(), 3u);
  EXPECT_EQ(search.Lines()[2], "      [許可Co.]"_b5);
}

class RegistrySearchTest : public test::MainDatabaseTest {};

TEST_F(RegistrySearchTest, OnlyRowsOfTheTypeAndOfTheUserAreSearched) {
  db->CreateCataloguedTables();
  const std::string file = DataFileBytes().Entries({{1, "HIT"}}).bytes;
  Table rows("FileMgr");
  rows.Open();
  const std::tuple<const char*, const char*, const char*> registered[] = {
      {"I1", "I", "ANN"}, {"T1", "T", "ANN"}, {"E1", "E", "ANN"}, {"N1", "", "ANN"}, {"B1", "I", "BOB"}};
  for (const auto& [name, type, op] : registered) {
    WriteFile(std::string(name) + ".DBD", file);
    rows.Append();
    rows.FieldByName("FilePath").SetAsString(Folder());
    rows.FieldByName("FileName").SetAsString(name);
    rows.FieldByName("OPName").SetAsString(op);
    rows.FieldByName("IEType").SetAsString(type);
    rows.Post();
  }
  Global.OPName = "ANN";
  DataFileSearchOptions o;
  o.Text1 = "hit";
  DataFileSearch own(o);
  EXPECT_EQ(own.SearchRegistryRows(rows, "I"), 3);  // I1, T1, N1
  Global.CanAgent = true;
  DataFileSearch all(o);
  // Each file is told before it is read, each hit as it is found.
  std::vector<std::string> told;
  all.FileStarted = [&](const std::string& path) { told.push_back("read " + path); };
  // The callback gets the lines of the new hit alone: for N1 the first line is its own path, not
  // that of E1.
  all.HitReported = [&](const std::vector<std::string>& lines) { told.push_back("hit " + lines[0]); };
  // B1 stays out here by its type, even though the user may now act for others.
  EXPECT_EQ(all.SearchRegistryRows(rows, "E"), 2);  // E1, N1
  EXPECT_EQ(all.Lines().size(), 6u);
  EXPECT_EQ(told, (std::vector<std::string>{"read " + Folder() + "E1.DBD", "hit " + Folder() + "E1.DBD",
                                            "read " + Folder() + "N1.DBD", "hit " + Folder() + "N1.DBD"}));
}

}  // namespace
}  // namespace vyr
