/*
 * Exercises reading a partner's XML booking replies from a folder into a database table, and
 * listing the stored rows. Reply builds the bytes of one message, Put writes them into a scratch
 * folder, and ReadBookingReplies runs over that folder. The tests then compare its result, the
 * texts the scripted UI port caught, the files left in place and the table rows. The fixture has
 * to create the tables and the Backup folder before a reading can succeed. Fixture tests run once
 * per database engine, while the test of the code texts needs no database.
 */
#include "edi/partner/BookingReplies.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Variant.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// A reply as the partner sends it; a value given as empty leaves its
// element out.
std::string Reply(const std::string& soNo, const std::string& date = "20261213",
                  const std::string& time = "0930", const std::string& status = "S02",
                  const std::string& code = "L06") {
  // The declaration names Big5, so values with Chinese text must be passed as Big5 bytes, as the
  // _b5 literal below does.
  std::string xml = "<?xml version=\"1.0\" encoding=\"Big5\"?>\r\n<SOAsk>\r\n<Header>\r\n";
  const auto element = [&xml](const char* name, const std::string& value) {
    if (!value.empty()) xml += std::string("<") + name + ">" + value + "</" + name + ">\r\n";
  };
  element("SONo", soNo);
  element("MessageDate", date);
  element("MessageTime", time);
  element("OrgReferenceID", "REQ0001");
  xml += "</Header>\r\n<Result>\r\n";
  element("ResultStatusCode", status);
  element("ResultCode", code);
  xml += "</Result>\r\n<Vessel>\r\n";
  element("ShipName", "EVER SHINE");
  element("Voyage", "123E");
  xml += "</Vessel>\r\n<Shipper>\r\n";
  element("RoleName", "大同貿易"_b5);
  xml += "</Shipper>\r\n</SOAsk>\r\n";
  return xml;
}

class BookingRepliesTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one must stop by itself
    // before it uses db.
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("XMLApp"));
    db->CreateTable(*TableCatalogue().Find(kBookingReplyTable));
    // Keeps its trailing slash because file names are appended to it directly.
    folder = Folder() + "replies/";
    fs::create_directories(ToFsPath(folder + "Backup"));
  }
  // A failed ASSERT here leaves only Put; the test that called it goes on.
  void Put(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(WriteFileAtomically(folder + name, bytes).Ok);
  }
  bool Exists(const std::string& name) const { return fs::exists(ToFsPath(folder + name)); }
  // Returns the SONo column in the order the list query delivers it, so one comparison checks both
  // which rows are listed and how they are sorted.
  std::vector<std::string> Listed(const std::string& sort, bool showAll) {
    Query query;
    OpenBookingReplyList(query, sort, showAll, Today());
    std::vector<std::string> rows;
    for (query.First(); !query.Eof(); query.Next()) rows.push_back(query.FieldByName("SONo").AsString());
    return rows;
  }
  std::string folder;
};

TEST_P(BookingRepliesTest, ReadsXmlFilesOnlyAndMovesWhatItStored) {
  Put("a.xml", Reply("SO-1"));
  // The capital extension still counts as XML: this file is tried and reported, while c.txt is
  // passed over without a word.
  Put("b.XML", Reply("SO-2", "", "0930"));  // no date: not a reply
  Put("c.txt", Reply("SO-3"));
  const BookingReadResult result = ReadBookingReplies(folder, true);
  EXPECT_EQ(result.Read, 1);
  // The failure is reported first and the total last, and the total counts only what was stored.
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"讀取 [b.XML] 沒有成功 !", "共讀了 1 個回覆訊息。"}));
  EXPECT_TRUE(Exists("Backup/a.xml"));
  EXPECT_FALSE(Exists("a.xml"));
  // A file that could not be stored stays where it is, so a later reading meets it again.
  EXPECT_TRUE(Exists("b.XML"));
  EXPECT_TRUE(Exists("c.txt"));

  Query row;
  row.SetSQL("Select * From `KZWSOASK`");
  row.Open();
  ASSERT_FALSE(row.Eof());
  EXPECT_EQ(row.FieldByName("SONo").AsString(), "SO-1");
  EXPECT_EQ(row.FieldByName("MessageDate").AsDateTime(), EncodeDate(2026, 12, 13));
  EXPECT_EQ(row.FieldByName("ResultCode").AsString(), "L06");
  EXPECT_EQ(row.FieldByName("RoleNameCZ").AsString(), "大同貿易"_b5);
  EXPECT_EQ(ResultCodeText(row.FieldByName("ResultCode").AsString()), "裝貨港代碼錯誤"_b5);
  EXPECT_EQ(ResultStatusText(row.FieldByName("ResultStatusCode").AsString()), "拒絕"_b5);

  // Read again after it was copied back: stored a second time.
  fs::copy_file(ToFsPath(folder + "Backup/a.xml"), ToFsPath(folder + "a.xml"));
  // SO numbers need not be unique: the same reply gives a second row, not an update or a refusal.
  EXPECT_EQ(ReadBookingReplies(folder, false).Read, 1);
  EXPECT_EQ(Listed("SONo", true), (std::vector<std::string>{"SO-1", "SO-1"}));
}

TEST_P(BookingRepliesTest, EachOfTheSecondToFifthMappingRowsIsRequired) {
  // The files leave out, in turn, the SO number, the date, the time and the status code. The rest
  // of each reply is complete, so the refusal can only come from that one element.
  const std::string files[] = {Reply(""), Reply("SO-1", ""), Reply("SO-1", "20261213", ""),
                               Reply("SO-1", "20261213", "0930", "")};
  // The loop variable is a reference into the array, so the pointer difference is its index and
  // the names run from r0.xml to r3.xml.
  for (const std::string& bytes : files) Put("r" + std::to_string(&bytes - files) + ".xml", bytes);
  // Any other element may be missing.
  Put("full.xml", Reply("SO-9", "20261213", "0930", "S00", ""));
  EXPECT_EQ(ReadBookingReplies(folder, false).Read, 1);
  // Four files fail here, yet with false as the second argument none of them raises a message.
  EXPECT_TRUE(ui->Messages().empty());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Exists("r" + std::to_string(i) + ".xml")) << i;
}

// Runs a reading twice for each reason to stop, first silent and then with messages, and expects
// the same stop without and with a text.
TEST_P(BookingRepliesTest, AStoppedReadingSpeaksOnlyWhenAsked) {
  struct Case {
    std::string Folder;
    bool DropTable;
    const char* Message;
  };
  // The case that drops the table has to be last, because nothing creates the table again.
  const Case cases[] = {
      {"  ", false, "回覆資料夾不可為空白 !"},
      {Folder() + "none/", false, nullptr},
      {folder, true, "找不到 KZWSOASK 資料表 !"},
  };
  for (const Case& c : cases) {
    if (c.DropTable) db->DeleteTable(kBookingReplyTable);
    const BookingReadResult silent = ReadBookingReplies(c.Folder, false);
    EXPECT_TRUE(silent.Stopped);
    EXPECT_TRUE(ui->Messages().empty());
    const BookingReadResult shown = ReadBookingReplies(c.Folder, true);
    ASSERT_EQ(ui->Messages().size(), 1u);
    // A null Message marks the case whose text contains the folder name and so has to be put
    // together here.
    const std::string expected =
        c.Message ? std::string(c.Message) : "[" + Big5ToUtf8(c.Folder) + "]\r\n找不到回覆資料夾 !";
    EXPECT_EQ(ui->Texts()[0], expected);
    // The UI port holds UTF-8, while the result carries the same text in Big5.
    EXPECT_EQ(shown.Message, Utf8ToBig5(expected));
    // A fresh port starts with no messages; otherwise the silent reading of the next case would
    // find the text of this one.
    ui = std::make_shared<test::ScriptedUiPort>();
    InstallUiPort(ui);
  }
}

// The window is fourteen days with today included: today - 13 is the oldest date listed and today
// - 14 drops out unless all rows are asked for.
TEST_P(BookingRepliesTest, ListsTheLastTwoWeeksNewestFirst) {
  const TDateTime today = Today();
  const auto add = [](const std::string& soNo, TDateTime date, int hour) {
    Query insert;
    insert.SetSQL("Insert Into `KZWSOASK` (`SONo`, `MessageDate`, `MessageTime`) Values (:s, :d, :t)");
    insert.ParamByName("s").SetAsString(soNo);
    insert.ParamByName("d").SetValue(Variant::Date(date));
    insert.ParamByName("t").SetValue(Variant::Time(EncodeTime(hour, 0, 0, 0)));
    insert.ExecSQL();
  };
  add("A", today - 14, 9);
  add("B", today - 13, 9);
  add("C", today, 8);
  add("D", today, 10);
  // C and D share a date, so the time decides between them: 10 o'clock comes before 8 o'clock.
  EXPECT_EQ(Listed("MessageDate", false), (std::vector<std::string>{"D", "C", "B"}));
  EXPECT_EQ(Listed("MessageDate", true), (std::vector<std::string>{"D", "C", "B", "A"}));
  // Sorting by SONo runs downwards too, so D comes first.
  EXPECT_EQ(Listed("SONo", true), (std::vector<std::string>{"D", "C", "B", "A"}));
  // A name that is no column of the grid never reaches the statement.
  EXPECT_EQ(Listed("SONo`; Drop Table `KZWSOASK", true).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Engines, BookingRepliesTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

// P04 gets a text made of the code itself and the general wording, an empty code gives an empty
// text, and the status S09 comes back unchanged.
TEST(BookingReplyCodesTest, NamesTheCodes) {
  const std::pair<const char*, const char*> codes[] = {
      {"L06", "裝貨港代碼錯誤"}, {"P01", "航運公司代碼錯誤"}, {"P04", "P04代碼錯誤"}, {"", ""}};
  for (const auto& [code, text] : codes) EXPECT_EQ(Big5ToUtf8(ResultCodeText(code)), text) << code;
  EXPECT_EQ(Big5ToUtf8(ResultStatusText("S00")), "接受");
  EXPECT_EQ(ResultStatusText("S09"), "S09");
}

}  // namespace
}  // namespace vyr
