#include "edi/singlewindow/sender/SingleWindowAccounts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

#include "common/Global.h"
#include "common/system/SecretSettings.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/upgrade/ColumnUpgrades.h"
#include "shell/upgrade/UpgradePass.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// The names in a folder whose permissions or other attributes changed
// while it was watched, as the file system reports them.
class AttributeChanges {
 public:
  explicit AttributeChanges(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(inotify_add_watch(fd_, ToFsPath(folder).c_str(), IN_ATTRIB), 0);
  }
  ~AttributeChanges() { close(fd_); }
  AttributeChanges(const AttributeChanges&) = delete;
  AttributeChanges& operator=(const AttributeChanges&) = delete;

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (const char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0) names.emplace_back(event->name);
        at += sizeof(inotify_event) + event->len;
      }
    }
    return names;
  }

 private:
  int fd_;
};

class SingleWindowAccountsTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    Global.WindowsPath = Folder();
    Global.StartupComplete = true;
    Global.MainWindowReady = true;
    db->CreateTable(*TableCatalogue().Find("DXFTPID"));
  }

  void Add(const std::string& code, std::initializer_list<std::pair<const char*, const char*>> values) {
    Table rows("DXFTPID");
    rows.Open();
    rows.Append();
    rows.FieldByName("Code").SetAsString(code);
    rows.FieldByName("Name").SetAsString("Name " + code);
    for (const auto& [column, value] : values) rows.FieldByName(column).SetAsString(value);
    rows.Post();
  }
};

// The purpose, the edition and the use decide the list; the remembered
// account of the purpose becomes current; the reply box offers "All" first.
TEST_P(SingleWindowAccountsTest, AccountsAreListedByPurposeEditionAndUse) {
  Add("A1", {{"eTrade", "T"}, {"SendMode", "T"}, {"ReadMode", "T"}, {"BoxNo", "12"}});
  Add("A2", {{"eTrade", "T"}, {"SendMode", "F"}, {"ReadMode", "T"}});
  Add("A3", {{"eTrade", "T"}, {"SendMode", "T"}, {"ForAir", "T"}});
  Add("D1", {{"SendMode", "T"}, {"ReadMode", "T"}});
  Add("M1", {{"VYRMF", "T"}, {"SendMode", "T"}});
  WriteFile("VYR.INI", "[System]\r\nMode0Account=A2\r\n");
  AccountListing send = ListDXFTPIDAccounts("T", 0);
  ASSERT_EQ(send.Entries.size(), 1u);
  EXPECT_EQ(send.Entries[0], "A1       Name A1");
  EXPECT_EQ(send.BoxNos[0], "12");
  EXPECT_EQ(send.SendCount, 1);
  EXPECT_EQ(send.ReadCount, 2);
  EXPECT_EQ(send.Current, "");
  const AccountListing read = ListDXFTPIDAccounts("R", 0);
  EXPECT_EQ(read.Entries.size(), 2u);
  EXPECT_EQ(read.Current, "A2");
  Global.AirEdition = true;
  EXPECT_EQ(ListDXFTPIDAccounts("T", 0).Entries.size(), 2u);
  // An account without purpose flags serves the declarations.
  EXPECT_EQ(ListDXFTPIDAccounts("T", 1).Entries, std::vector<std::string>{"D1       Name D1"});

  ReplyAccountBox box = FillReplyAccountBox(0);
  ASSERT_EQ(box.Items.size(), 3u);
  EXPECT_EQ(Big5ToUtf8(box.Items[0]), "All      全部的帳號");
  EXPECT_TRUE(box.Visible);
  EXPECT_EQ(box.Index, 2);
  EXPECT_EQ(AccountsToReceive(box, 0), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(AccountsToReceive(box, 1), std::vector<std::string>{"A1"});
  // With one receiving account the box is hidden and that one receives.
  box = FillReplyAccountBox(1);
  EXPECT_FALSE(box.Visible);
  EXPECT_EQ(AccountsToReceive(box, 0), std::vector<std::string>{"D1"});
}

// An account travels as one line of 27 quoted values; the passwords go
// only when asked for, never into the table, and the file is its owner's
// from the start: it takes its name owner-only, even in place of an earlier
// export others could read, and is not narrowed afterwards.
TEST_P(SingleWindowAccountsTest, AccountsAreExportedAndImported) {
  Add("C1", {{"VAN", "TV"},
             {"UserID", "user"},
             {"Note", "[PRID]P1[HUB]H1"},
             {"BrokerID", "B1"},
             {"SendMode", "T"}});
  ASSERT_TRUE(WriteAccountSecret("C1", "UserPWD", "pw,1"));
  ASSERT_TRUE(WriteAccountSecret("C1", "PfxPWD", "cert"));
  std::string error;
  const std::string open = Folder() + "C1.TXT", full = Folder() + "C1full.TXT";
  ASSERT_TRUE(ExportSingleWindowAccount("C1", open, false, error)) << error;
  WriteFile("C1full.TXT", "an earlier export\r\n");
  fs::permissions(ToFsPath(full), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read);
  const AttributeChanges changes(Folder());
  ASSERT_TRUE(ExportSingleWindowAccount("C1", full, true, error)) << error;
  EXPECT_THAT(changes.Names(), ::testing::Not(::testing::Contains("C1full.TXT")));
  std::string line;
  ASSERT_TRUE(ReadWholeFile(open, line));
  EXPECT_EQ(line.find("pw,1"), std::string::npos);
  EXPECT_EQ(line.find("cert"), std::string::npos);
  EXPECT_EQ(fs::status(ToFsPath(full)).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(ReadWholeFile(full, line));
  const std::vector<std::string> values = ParseAccountLine(line.substr(0, line.find('\r')));
  ASSERT_EQ(values.size(), 27u);
  EXPECT_EQ(values[0], "C1");
  EXPECT_EQ(values[10], "pw,1");
  EXPECT_EQ(values[17], "cert");
  EXPECT_EQ(values[21], "[PRID]P1[HUB]H1");

  // Imported on another workstation: the same columns, the passwords in the
  // store; an import of the same code overwrites in place.
  db->Conn().Execute("DELETE FROM `DXFTPID`");
  ASSERT_TRUE(WriteAccountSecret("C1", "UserPWD", ""));
  ASSERT_TRUE(ImportSingleWindowAccount(full, error)) << error;
  AccountValues account;
  ASSERT_TRUE(ReadSingleWindowAccount("C1", account));
  EXPECT_EQ(account["UserID"], "user");
  EXPECT_EQ(account["UserPWD"], "pw,1");
  EXPECT_EQ(account["BrokerID"], "");
  Query stored;
  stored.SetSQL("Select `UserPWD` From `DXFTPID`");
  stored.Open();
  EXPECT_EQ(stored.Fields(0).AsString(), "");
  WriteFile("short.TXT", "\"C1\",\"New name\"\r\n");
  ASSERT_TRUE(ImportSingleWindowAccount(Folder() + "short.TXT", error)) << error;
  ASSERT_TRUE(ReadSingleWindowAccount("C1", account));
  EXPECT_EQ(account["Name"], "New name");
  EXPECT_EQ(account["UserID"], "");
  EXPECT_EQ(account["UserPWD"], "pw,1");
  WriteFile("empty.TXT", "");
  EXPECT_FALSE(ImportSingleWindowAccount(Folder() + "empty.TXT", error));
}

// A password an older program left in the table moves into the store.
TEST_P(SingleWindowAccountsTest, OldPasswordsMoveToTheStore) {
  Add("OLD", {{"UserPWD", "secret"}});
  EXPECT_EQ(ReadAccountSecret("OLD", "UserPWD"), "secret");
  Query stored;
  stored.SetSQL("Select `UserPWD` From `DXFTPID`");
  stored.Open();
  EXPECT_EQ(stored.Fields(0).AsString(), "");
  EXPECT_EQ(ReadAccountSecret("OLD", "UserPWD"), "secret");
}

TEST_P(SingleWindowAccountsTest, SignatureCodesAreWorded) {
  EXPECT_EQ(Big5ToUtf8(SignatureErrorText("4", false)), "驗章錯誤");
  EXPECT_EQ(SignatureErrorText("9", true), "9");
  EXPECT_EQ(SignatureErrorText("9", false), "");
  db->Conn().Execute("CREATE TABLE `VYR61` (`Code` VARCHAR(4), `CName` VARCHAR(40))");
  db->Conn().Execute("INSERT INTO `VYR61` VALUES ('9', 'nine')");
  EXPECT_EQ(SignatureErrorText("9", false), "nine");
}

// An older table gains the later columns; the permit flag marks its rows for
// declarations unless they serve manifests or express.
TEST_P(SingleWindowAccountsTest, TheUpgradeAddsTheLaterColumns) {
  db->DeleteTable("DXFTPID");
  db->Conn().Execute(
      "CREATE TABLE `DXFTPID` (`Code` VARCHAR(10) NOT NULL PRIMARY KEY, `Name` VARCHAR(60), `VYRMF` "
      "CHAR(1))");
  db->Conn().Execute("INSERT INTO `DXFTPID` (`Code`, `VYRMF`) VALUES ('D', NULL), ('M', 'T')");
  UpgradePass pass;
  pass.Db = db;
  pass.Shared = Shared();
  ASSERT_TRUE(CheckTableColumns(pass, "DXFTPID"));
  // The next start finds nothing left to do.
  pass.Failed = false;
  db->Conn().Execute("UPDATE `DXFTPID` SET `eTrade` = 'T' WHERE `Code` = 'M'");
  ASSERT_TRUE(CheckTableColumns(pass, "DXFTPID"));
  EXPECT_FALSE(pass.Failed);
  Query rows;
  rows.SetSQL("Select * From `DXFTPID` Order By `Code`");
  rows.Open();
  for (const char* column : {"BrokerID", "BoxNo", "ForSea", "ForAir", "TVTXID", "TVRXID", "eTrade", "VYRXP"})
    EXPECT_NE(rows.FindField(column), nullptr) << column;
  EXPECT_EQ(rows.FieldByName("XMLEDI").AsString(), "T");
  EXPECT_EQ(rows.FieldByName("VYRMF").AsString(), "F");
  EXPECT_EQ(rows.FieldByName("eTrade").AsString(), "F");
  rows.Next();
  EXPECT_EQ(rows.FieldByName("XMLEDI").AsString(), "F");
  EXPECT_EQ(rows.FieldByName("eTrade").AsString(), "T");
  EXPECT_EQ(rows.FieldByName("VYRXP").AsString(), "F");
}

INSTANTIATE_TEST_SUITE_P(Engines, SingleWindowAccountsTest, ::testing::Values("SQLite", "MariaDB"),
                         EngineName);

}  // namespace
}  // namespace vyr::test
