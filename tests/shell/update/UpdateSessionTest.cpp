// The online update against update services on the loopback interface: a
// service host that answers, a web server with the signed list and the
// packages, and the refusals of everything that does not check out.
#include "shell/update/UpdateSession.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/update/ServiceRequests.h"
#include "shell/update/UpdateSettings.h"
#include "support/DbTestSupport.h"
#include "support/LoopbackServers.h"
#include "support/ParadoxFixture.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

class RecordingView : public UpdateView {
 public:
  // Texts arrive in Big5 and are stored as UTF-8, so tests can compare them with the literals in
  // this source.
  void ShowProgress(const std::string& big5) override { progress.push_back(Big5ToUtf8(big5)); }
  void ShowHost(const std::string&) override {}
  void ShowNewProgram(const std::string& big5) override { newProgram = Big5ToUtf8(big5); }
  // The offered entries are copied and left as they are, so a session goes on with its own
  // preselection. The return value plays the user's consent.
  bool ChooseEntries(UpdateChoices& offered, const std::string&) override {
    choices = offered;
    return accept;
  }
  std::vector<std::string> progress;
  std::string newProgram;
  UpdateChoices choices;
  bool accept = true;
};

std::string Sha256(const std::string& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // Two digits for each of the 32 bytes, plus the closing null that sodium_bin2hex writes: 65
  // characters. The digits are lower case.
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

class UpdateSessionTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // sodium_init returns 1 when the library is already set up, as happens from the second test on
    // in one process; only a negative result is a failure.
    ASSERT_GE(sodium_init(), 0);
    // Every test signs with a key pair of its own, and StartServices hands the public half to the
    // session.
    crypto_sign_keypair(publicKey, secretKey);
    Global.WorkUpgradePath = Folder() + "Upgrade/";
    Global.WorkDataPath = Folder() + "Data/";
    // The pkg folder is the workshop where packages are built, kept apart from the folders the
    // session works in.
    for (const std::string& folder : {Global.WorkUpgradePath, Global.WorkDataPath, Folder() + "pkg/"})
      std::filesystem::create_directories(ToFsPath(folder));
    // The tables begin empty, so a row count of 0 after a session shows that nothing was
    // installed.
    db->CreateTable(*TableCatalogue().Find("Currency"));
    db->CreateTable(*TableCatalogue().Find("CurrPool"));
  }

  std::string PublicKeyHex() const {
    char hex[crypto_sign_PUBLICKEYBYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, publicKey, sizeof publicKey);
    return hex;
  }

  std::string Sign(const std::string& list, const unsigned char* key) const {
    // The signature is raw bytes of a fixed length, which is why the length output is passed as
    // null. It covers the exact bytes of the list, so a changed line end would already break it.
    // The key is a parameter so that a test can sign with the wrong one.
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(list.data()), list.size(), key);
    return signature;
  }

  // A zip of the named files (their bytes given), built with libzip.
  std::string Zip(const std::map<std::string, std::string>& files) {
    const std::string path = Folder() + "pkg/package.zip";
    // The same path is used for each package, so the previous archive is removed before the next
    // is built.
    std::filesystem::remove(ToFsPath(path));
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : files) {
      // The final 0 leaves the buffer with the caller. libzip reads it when the archive is closed,
      // so the strings in files must stay alive until zip_close.
      zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
      // Entry names go in as given, even with "../" in front, which the tests of unpacking depend
      // on.
      zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    // The archive is written to disk here; reading the file any earlier would miss the entries.
    zip_close(archive);
    return ReadBytes(path);
  }

  // Currency.DB with one currency, as the exchange-rate package carries it.
  std::string CurrencyTableFile(const std::string& name = "Currency") {
    const std::string path = Folder() + "pkg/" + name + ".DB";
    // The second list holds one function per record, so this table gets a single row. The widths 3
    // and 20 must agree between the field list and the calls that fill them. The casts are there
    // because the library takes a non-const pointer.
    WriteParadoxTable(path, {{"Currency", pxfAlpha, 3}, {"ChnName", pxfAlpha, 20}},
                      {[](pxdoc_t* doc, const std::vector<char*>& at) {
                        PX_put_data_alpha(doc, at[0], 3, const_cast<char*>("USD"));
                        PX_put_data_alpha(doc, at[1], 20, const_cast<char*>("Dollar"));
                      }});
    return ReadBytes(path);
  }
  std::string EmptyPoolFile() {
    const std::string path = Folder() + "pkg/CurrPool.DB";
    // No record functions, so the file has its columns but no rows.
    WriteParadoxTable(path, {{"Currency", pxfAlpha, 3}, {"SDate", pxfDate, 4}}, {});
    return ReadBytes(path);
  }

  // Starts the service host (answering answer) and the web server.
  void StartServices(const std::string& answer, std::map<std::string, std::string> files) {
    // Calling this again replaces both servers, and the settings then follow the new ports. Tests
    // that loop over several lists rely on that.
    lineServer = StartLineServer(answer);
    webServer = StartHttpServer(std::move(files));
    settings.ServiceHost = "127.0.0.1";
    settings.LinePort = lineServer->Port();
    settings.HttpURL = "http://127.0.0.1:" + std::to_string(webServer->Port()) + "/";
    settings.DownloadByHttp = true;
    settings.PublicKey = PublicKeyHex();
  }

  std::map<std::string, std::string> Served(const std::string& list, const std::string& signature,
                                            std::map<std::string, std::string> packages) {
    // The signature is served under the list's own name with ".sig" added.
    packages["/VYRFTP/VYRUpgradeList.TXT"] = list;
    packages["/VYRFTP/VYRUpgradeList.TXT.sig"] = signature;
    return packages;
  }

  int CurrencyRows() {
    // The table is opened afresh for each count, so rows written by a session that has just ended
    // are included.
    Table table("Currency");
    table.Open();
    return table.RecordCount();
  }

  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
  UpdateServiceSettings settings;
  std::unique_ptr<LoopbackServer> lineServer, webServer;
  RecordingView view;
};

TEST_F(UpdateSessionTest, ASignedListAndAMatchingPackageUpdateTheRates) {
  const std::string package = Zip({{"Currency.DB", CurrencyTableFile()}, {"CurrPool.DB", EmptyPoolFile()}});
  // Fields are parted by two semicolons: kind, sub-folder, name, date, description, a sixth that
  // is empty here, and the digest. Four semicolons in a row therefore mean one empty field. The
  // package has to be built before the list, which carries its digest.
  const std::string list =
      "* packages of the code tables\r\nIssue;;1\r\n"
      "Package;;;;Currency.Zip;;2026/12/01;;rates;;;;" +
      Sha256(package) + "\r\n";
  StartServices("Yes", Served(list, Sign(list, secretKey), {{"/VYRFTP/Currency.Zip", package}}));

  UpdateSession session(1, view, settings, CurrentUpdateTargets());
  // Run returns false although the update succeeds, just as it does without a server, so false is
  // not a sign of failure. The outcome is read from the table and the last progress line.
  EXPECT_FALSE(session.Run());
  EXPECT_EQ(CurrencyRows(), 1);
  EXPECT_EQ(view.progress.back(), "... 更新成功 ...");
  // The question went out as one line of padded fields.
  ASSERT_EQ(lineServer->Requests().size(), 1u);
  EXPECT_TRUE(lineServer->Requests()[0].starts_with("GR3:"));
}

// A new installation names no update host: the check says so instead of
// trying to connect.
TEST_F(UpdateSessionTest, WithoutAnUpdateServerTheCheckSaysSo) {
  // An empty name and the placeholder are both treated as no server. Names ending in .invalid are
  // reserved and do not resolve, so a connection attempt would be pointless.
  for (const char* host : {"", "service.vyr.invalid"}) {
    settings.ServiceHost = host;
    UpdateSession session(4, view, settings, CurrentUpdateTargets());
    EXPECT_FALSE(session.Run());
    EXPECT_EQ(view.progress.back(), "... 尚未設定更新主機 (系統設定 MorvekIP)，無法檢查更新 ...") << host;
  }
  EXPECT_FALSE(UpdateServerSet(ReadUpdateServiceSettings())) << "the default host is the placeholder";
}

// The transport tools arrive, signed and whole, but cannot be unpacked: the
// update says it failed and why, instead of saying it succeeded.
TEST_F(UpdateSessionTest, ToolsThatCannotBeUnpackedAreNotSaidToBeInstalled) {
  // Signature and digest are both right for this package, so the refusal has to come from the
  // unpacking step.
  const std::string package = Zip({{"../outside.txt", "x"}});
  const std::string list =
      "Issue;;1\r\nPackage;;;;HTTPSSSL.Zip;;2026/12/01;;tools;;;;" + Sha256(package) + "\r\n";
  StartServices("Yes", Served(list, Sign(list, secretKey), {{"/VYRFTP/HTTPSSSL.Zip", package}}));
  UpdateSession session(3, view, settings, CurrentUpdateTargets());
  // With this target, "../outside.txt" would land directly in the test folder, which is where the
  // last check looks for it.
  session.TargetPath = Folder() + "tools/";
  session.Run();
  EXPECT_EQ(view.progress.back(), "... HTTPSSSL更新失敗 ...");
  EXPECT_NE(std::find(view.progress.begin(), view.progress.end(), "正在下載 HTTPSSSL (0k)"),
            view.progress.end())
      << "the package's download is named after the package, not after the list";
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_TRUE(ui->Texts().back().starts_with("解壓縮 [HTTPSSSL.Zip] 失敗：\r\n")) << ui->Texts().back();
  // The text must be longer than its fixed beginning: a reason has to follow, but its wording is
  // left open.
  EXPECT_GT(ui->Texts().back().size(), std::string("解壓縮 [HTTPSSSL.Zip] 失敗：\r\n").size())
      << "with the reason";
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "outside.txt")));
}

// Each flag spoils one thing and leaves the rest valid, so a refusal can be traced to a single
// check.
struct Refusal {
  const char* name;
  int updateType;
  bool badSignature, badDigest, escapingEntry, userTable;
};

class UpdateRefusalTest : public UpdateSessionTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(UpdateRefusalTest, ChangesNothingAndSaysWhy) {
  const Refusal& refusal = GetParam();
  std::map<std::string, std::string> files{{"Currency.DB", CurrencyTableFile()},
                                           {"CurrPool.DB", EmptyPoolFile()}};
  if (refusal.escapingEntry) files["../../evil.txt"] = "x";
  // This replaces the whole set of files: the package carries the users table alone, with no
  // currency table beside it.
  if (refusal.userTable) files = {{"VYRPSW.DB", CurrencyTableFile("VYRPSW")}};
  const std::string packageName = refusal.updateType == 5 ? "NewCode.Zip" : "Currency.Zip";
  const std::string package = Zip(files);
  const std::string list = "Issue;;1\r\nPackage;;;;" + packageName + ";;2026/12/01;;codes;;;;" +
                           Sha256(refusal.badDigest ? package + "x" : package) + "\r\n";
  unsigned char otherPublic[crypto_sign_PUBLICKEYBYTES], otherSecret[crypto_sign_SECRETKEYBYTES];
  // The wrong signature is a genuine one made with another key. It has the right length and
  // format, and fails just because it does not match the public key in the settings.
  crypto_sign_keypair(otherPublic, otherSecret);
  StartServices("Yes", Served(list, Sign(list, refusal.badSignature ? otherSecret : secretKey),
                              {{"/VYRFTP/" + packageName, package}}));

  UpdateSession session(refusal.updateType, view, settings, CurrentUpdateTargets());
  session.Run();
  EXPECT_EQ(CurrencyRows(), 0);
  EXPECT_NE(view.progress.back().find("失敗"), std::string::npos) << view.progress.back();
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "evil.txt")));
  EXPECT_FALSE(db->TableExists("VYRPSW"));
  // For the escaping entry the failure is required in the progress line alone; the other refusals
  // must also show the user a message.
  if (!refusal.escapingEntry) {
    EXPECT_FALSE(ui->Texts().empty());
  }
}

// The four booleans follow the order of the struct: signature, digest, escaping entry, users
// table. The name becomes part of the test's name, where GoogleTest does not accept blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Refusals, UpdateRefusalTest,
                         ::testing::Values(Refusal{"BadSignature", 1, true, false, false, false},
                                           Refusal{"WrongDigest", 1, false, true, false, false},
                                           Refusal{"EntryOutsideTheFolder", 1, false, false, true, false},
                                           Refusal{"UserTable", 5, false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An older list, validly signed, sent again: taken, it would put back the
// older code tables it names.
TEST_F(UpdateSessionTest, AListOlderThanTheLastTakenIsRefused) {
  struct Case {
    const char* IssueLine;
    std::int64_t TakenBefore;
    bool Installs;
    std::int64_t TakenAfter;
  };
  // A list is taken when its issue number is not below the last one taken: after 5, issue 4 is
  // refused, 5 passes and 6 raises the mark to 6. A missing, non-numeric or negative number is
  // refused even when nothing has been taken yet, and a refused list leaves the mark where it was.
  // The last case shows that the keyword may be in lower case.
  const Case cases[] = {
      {"Issue;;4\r\n", 5, false, 5},  // replayed
      {"", 5, false, 5},              // an older list has no issue line at all
      {"", 0, false, 0},
      {"Issue;;x\r\n", 0, false, 0},
      {"Issue;;-3\r\n", 0, false, 0},
      {"Issue;;5\r\n", 5, true, 5},  // the same list again, for another update kind
      {"Issue;;6\r\n", 5, true, 6},
      {"issue;;20261213\r\n", 0, true, 20261213},
  };
  const std::string package = Zip({{"Currency.DB", CurrencyTableFile()}, {"CurrPool.DB", EmptyPoolFile()}});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.IssueLine) + " after " + std::to_string(c.TakenBefore));
    // The cases share one database and one stored mark, so both are reset. A row found afterwards
    // then comes from this case's own session.
    ASSERT_TRUE(SaveTakenUpdateListIssue(c.TakenBefore));
    Table("Currency").EmptyTable();
    // Messages pile up over the cases, so each case compares with the count before its session.
    const std::size_t shown = ui->Texts().size();
    const std::string list = std::string(c.IssueLine) + "Package;;;;Currency.Zip;;2026/12/01;;rates;;;;" +
                             Sha256(package) + "\r\n";
    // Every list is signed anew with the right key, which leaves the issue number as the sole
    // ground for refusal.
    StartServices("Yes", Served(list, Sign(list, secretKey), {{"/VYRFTP/Currency.Zip", package}}));
    UpdateSession session(1, view, settings, CurrentUpdateTargets());
    session.Run();
    EXPECT_EQ(CurrencyRows(), c.Installs ? 1 : 0);
    EXPECT_EQ(ReadTakenUpdateListIssue(), c.TakenAfter);
    if (!c.Installs) {
      ASSERT_EQ(ui->Texts().size(), shown + 1);
      EXPECT_NE(ui->Texts().back().find("更新清單"), std::string::npos) << ui->Texts().back();
    }
  }
}

TEST_F(UpdateSessionTest, TheListOffersWhatCanBeInstalledSafely) {
  const std::string list =
      "* a comment\r\n"
      "Issue;;7\r\n"
      ";;;;NoKind.TXT;;2026/12/01;;dropped\r\n"
      "EXE;;;;VYR.EXE;;2099/01/01;;new program\r\n"
      "EXE;;;;OTHER.EXE;;2099/01/01;;another program\r\n"
      "Local;;Forms;;Help.TXT;;*;;help text\r\n"
      "Local;;..\\..;;Escape.TXT;;2026/12/01;;outside\r\n"
      "DBase;;/DB/PX/;;VYRPSW;;2026/12/01;;users\r\n"
      "DBase;;/DB/PX/;;Port;;2026/12/01;;ports\r\n"
      "Upgrade;;Tools;;Setup.Zip;;2026/12/01;;installer;;setup.exe\r\n";
  // The list is parsed and judged directly, without servers or a signature, as no session is
  // involved.
  const UpdateChoices choices = EvaluateUpdateList(ParseUpdateList(list), CurrentUpdateTargets());
  // Ten lines give seven entries: the comment, the issue line and the line without a kind yield
  // none. The indexes below therefore begin at VYR.EXE.
  ASSERT_EQ(choices.Items.size(), 7u);
  EXPECT_TRUE(choices.HasUndated);
  EXPECT_TRUE(choices.HasProgram);
  const auto offered = [&](std::size_t i) {
    // The first value tells whether the entry is marked as needing an update, the second whether
    // it can be chosen at all.
    return std::pair(choices.Items[i].NeedsUpdate, choices.Items[i].Selectable);
  };
  EXPECT_EQ(offered(0), std::pair(true, true));    // the program itself, newer
  EXPECT_EQ(offered(1), std::pair(false, false));  // some other program
  EXPECT_EQ(offered(2), std::pair(true, true));    // undated and missing here
  EXPECT_NE(choices.Items[2].DisplayText.find("Help.TXT(*)"), std::string::npos);
  EXPECT_EQ(offered(3), std::pair(false, false));  // would leave the program folder
  EXPECT_EQ(offered(4), std::pair(false, false));  // the users table is never replaced
  // The ports table may be chosen but is not marked, so the two values really are independent.
  EXPECT_EQ(offered(5), std::pair(false, true));
  EXPECT_EQ(offered(6), std::pair(false, false));  // installers are not run
  // The displayed number is the index plus one, set to a width of three.
  EXPECT_TRUE(choices.Items[0].DisplayText.starts_with("  1. VYR.EXE"));
}

TEST_F(UpdateSessionTest, AChosenFileIsCheckedAndCopiedIntoItsFolder) {
  const std::string text = "help text";
  // A single file is not zipped, so the digest is that of the file's own bytes.
  const std::string list = "Issue;;1\r\nLocal;;Forms;;Help.TXT;;2026/12/01;;help;;;;" + Sha256(text) + "\r\n";
  StartServices("Yes", Served(list, Sign(list, secretKey), {{"/VYRFTP/Help.TXT", text}}));
  UpdateSession session(4, view, settings, CurrentUpdateTargets());
  // The file is missing here and so is marked for update, and the view agrees without changing the
  // choice. That is enough for it to be installed.
  session.Run();
  EXPECT_EQ(session.InstalledCount(), 1);
  EXPECT_EQ(ReadBytes(Global.ProgramPath + "Forms/Help.TXT"), text);
  EXPECT_EQ(view.progress.back(), "... 更新了 1 個檔案 ...");
}

// Conversion tables of both kinds land in the folder the user set for them,
// each below its listed sub-folder.
TEST_F(UpdateSessionTest, ConversionTablesGoIntoTheConversionTableFolder) {
  const std::string folder = Folder() + "DTX/";
  std::filesystem::create_directories(ToFsPath(folder + "NX5105"));
  // One setting serves both kinds of table, although its name mentions just one of them.
  ASSERT_TRUE(WriteSystemINI("System", "eTradeDTXPath", folder, true));
  const std::string edi = "edi table", trade = "trade table";
  const std::string list = "Issue;;1\r\nEDIDTX;;NX5105;;X5105.DTX;;2026/01/05;;edi;;;;" + Sha256(edi) +
                           "\r\neTradeDTX;;;;T1.DTX;;2026/01/05;;trade;;;;" + Sha256(trade) + "\r\n";
  // The server holds both files side by side; the sub-folder in the list matters at the
  // destination and is not part of the download path.
  StartServices("Yes",
                Served(list, Sign(list, secretKey), {{"/VYRFTP/X5105.DTX", edi}, {"/VYRFTP/T1.DTX", trade}}));
  UpdateSession session(4, view, settings, CurrentUpdateTargets());
  session.Run();
  ASSERT_EQ(view.choices.Items.size(), 2u);
  // Checking this first separates an entry that was never on offer from one that failed during
  // installation.
  for (const UpdateChoice& choice : view.choices.Items) EXPECT_TRUE(choice.Selectable) << choice.DisplayText;
  EXPECT_EQ(session.InstalledCount(), 2);
  EXPECT_EQ(ReadBytes(folder + "NX5105/X5105.DTX"), edi);
  EXPECT_EQ(ReadBytes(folder + "T1.DTX"), trade);
}

// Each edition recognises its own program in the list, and only its own.
TEST_F(UpdateSessionTest, EachEditionIsOfferedItsOwnProgram) {
  // The entries have no digest because nothing is downloaded: the list is merely evaluated for
  // each edition.
  const std::string list = "EXE;;;;VYR.EXE;;2099/01/01;;sea\r\nEXE;;;;DAZU.EXE;;2099/01/01;;air\r\n";
  for (const bool air : {false, true}) {
    SCOPED_TRACE(air ? "air" : "sea");
    ApplyEdition(air);
    const UpdateChoices choices = EvaluateUpdateList(ParseUpdateList(list), CurrentUpdateTargets());
    ASSERT_EQ(choices.Items.size(), 2u);
    EXPECT_EQ(choices.Items[0].Selectable, !air);
    EXPECT_EQ(choices.Items[1].Selectable, air);
    EXPECT_TRUE(choices.NewProgram.ends_with(air ? "DAZU.EXE" : "VYR.EXE")) << choices.NewProgram;
  }
  // The edition reaches beyond this test, and others expect VYR.EXE to be their own program, so
  // the sea edition is put back.
  ApplyEdition(false);
}

// A table package is offered again only when it is newer than the rows the
// table took last.
TEST_F(UpdateSessionTest, ATablePackageIsOfferedOnlyWhenNewerThanTheTable) {
  const std::string zip = Zip({{"Currency.DB", CurrencyTableFile()}});
  const auto listDated = [&](const std::string& date) {
    // The list names the table alone, and the session asks the server for that name with ".Zip"
    // added.
    return "Issue;;1\r\nDBZip;;;;Currency;;" + date + ";;rates;;;;" + Sha256(zip) + "\r\n";
  };
  struct Case {
    std::string Date;
    bool Offered;
  };
  // Never refreshed; refreshed since the package was made; a newer package.
  const std::vector<Case> cases = {{"2026/12/01", true}, {"2026/12/01", false}, {"2099/01/01", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Date);
    const std::string list = listDated(c.Date);
    StartServices("Yes", Served(list, Sign(list, secretKey), {{"/VYRFTP/Currency.Zip", zip}}));
    UpdateSession session(4, view, settings, CurrentUpdateTargets());
    session.Run();
    ASSERT_EQ(view.choices.Items.size(), 1u);
    EXPECT_EQ(view.choices.Items[0].NeedsUpdate, c.Offered);
    EXPECT_EQ(session.InstalledCount(), c.Offered ? 1 : 0);
    // One row after every session: the second leaves the table alone, and the third replaces its
    // contents instead of adding to them.
    EXPECT_EQ(CurrencyRows(), 1);
  }
}

TEST(ServiceRequestsTest, LineRequestPadsEachFieldToItsWidth) {
  ServiceRequestFields fields{"/GC3", "Amy", "DAZU", "Firm", "115/12/01", "SITE", "261213", ""};
  // The slash of the command is dropped in the line form. "Firm" is filled up to 40 characters,
  // the date to 10 and the site code to 13, and the line ends in a bare line feed, unlike the
  // channel's own line form.
  EXPECT_EQ(BuildLineRequest(fields), "GC3:Amy       :DAZU      :Firm" + std::string(36, ' ') +
                                          ":115/12/01 :SITE         :261213    \n");
  // Here the slash stays, encoded as %2F, and the hex digits are upper case where the channel's
  // socket form has lower case. The date loses its first digit, so 115/12/01 is sent as 15/12/01.
  EXPECT_EQ(BuildSocketRequest(fields),
            "Amy%0D%0A15%2F12%2F01%0D%0ADAZU%0D%0AFirm%0D%0A%2FGC3%0D%0A000%2B0261213DAZU"
            "%0D%0ASITE");
}

}  // namespace
}  // namespace vyr::test
