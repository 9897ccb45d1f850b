/*
 * Checks how ReadSystemSettings turns the lines of section System into program settings. A first
 * pass gives a key its value or its default; an override pass, run on a second file, changes a
 * setting where that file gives a value. The tests reset the start values, write a small file, run
 * one or both passes and compare the text that SettingValueText returns or the fields of Global.
 * Later tests cover keys that depend on one another: printer offsets, groups behind a switch,
 * folders and note columns.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/Global.h"
#include "common/declaration/TariffNotes.h"
#include "platform/text/TextCodec.h"
#include "shell/startup/SettingKeys.h"
#include "shell/startup/StartupSettings.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class SystemSettingsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Kept settings hold their old value when a key is absent, so a test has to begin from the
    // start values and not from what the test before it left.
    ApplySettingStartValues();
  }
  void TearDown() override {
    // The screen width hook and the tariff notes are shared program state outside Global, so they
    // are put back here.
    InstallScreenWidthHook(nullptr);
    TariffNotes() = {};
    ProgramTest::TearDown();
  }
  // A settings file whose section System holds the lines (CR LF each); the
  // database folder is the test folder so no question is asked.
  std::string Settings(const std::string& name, const std::string& lines) {
    return WriteFile(name, "[System]\r\nDatabasePath=" + Folder() + "\r\n" + lines);
  }
  // The flag tells the passes apart: false gives absent keys their defaults, true leaves them as
  // they are.
  void FirstPass(const std::string& lines) { ReadSystemSettings(Settings("VYR.INI", lines), false); }
  void OverridePass(const std::string& lines) { ReadSystemSettings(Settings("VYRNet.INI", lines), true); }
  static std::string Value(const char* key) { return SettingValueText(*FindSettingKey(key)); }
};

TEST(SystemSettingKeysTest, EveryKeyIsListedOnceAndGroupsHangOnKnownSwitches) {
  for (const auto& key : SystemSettingKeys()) {
    SCOPED_TRACE(key.Key);
    // Comparing addresses finds duplicates: of two entries with the same name the search can
    // return just one, so the other would fail here.
    EXPECT_EQ(FindSettingKey(key.Key), &key);
    // OutEDIXML* is a pattern and not the name of a key, so there is no single switch to look up
    // for it.
    if (key.When != nullptr && std::string(key.When) != "OutEDIXML*") {
      const SystemSettingKey* sw = FindSettingKey(key.When);
      ASSERT_NE(sw, nullptr);
      // A group has to hang on a switch that is off unless the file says Yes, so its keys stay
      // unread by default.
      EXPECT_EQ(sw->Kind, SettingKind::YesSwitch);
    }
  }
  // Keys are found whatever their case.
  EXPECT_EQ(FindSettingKey("savedbdbackup"), FindSettingKey("SaveDBDBackup"));
  EXPECT_EQ(FindSettingKey("NoSuchKey"), nullptr);
}

// One line of the file and the text the setting must show after a first pass.
struct KeyCase {
  const char* Key;
  // An absent key and an empty value are different cases: nullopt writes no line at all, while an
  // empty string writes the key followed by the equals sign and nothing else.
  std::optional<std::string> Line;  // the value in the file; absent when empty
  const char* Expected;
};

TEST_F(SystemSettingsTest, FirstPassGivesEveryKindItsValueOrDefault) {
  // The same key appears in several rows where its kind treats absent, empty and malformed values
  // differently. PDFCharSpacing, for example, is 0.155 when absent but 0 for the text x, while
  // FixedColNo falls back to 1 in both situations.
  const KeyCase cases[] = {
      // yes-switches: on only for YES in any case, blanks and a comment around it
      {"KestraneServer", std::nullopt, "No"},
      {"KestraneServer", "yes", "Yes"},
      {"KestraneServer", " Yes  ; on for the customer", "Yes"},
      {"KestraneServer", "Y", "No"},
      {"KestraneServer", "", "No"},
      // no-switches: off only for NO
      {"DoSeaCargo", std::nullopt, "Yes"},
      {"DoSeaCargo", "no ; off", "No"},
      {"DoSeaCargo", "nope", "Yes"},
      {"DoSeaCargo", "", "Yes"},
      // texts: cut at ";" and trimmed, empty when absent
      {"CustomerMap", std::nullopt, ""},
      {"CustomerMap", " Z: ; drive", "Z:"},
      // kept texts: the start value unless the file gives one
      {"InDateFormat", std::nullopt, "yy/mm/dd"},
      {"InDateFormat", "", "yy/mm/dd"},
      {"InDateFormat", "dd/mm/yy", "dd/mm/yy"},
      {"SmallNote", std::nullopt, "-DO-"},
      // numbers: the default when absent or no number
      {"FixedColNo", std::nullopt, "1"},
      {"FixedColNo", "three", "1"},
      {"FixedColNo", "3", "3"},
      {"KNIntervalMins", std::nullopt, "60"},
      {"DX5901OPMode", "", "3"},
      {"PrinterSleepTime", std::nullopt, "100"},
      {"PrinterSleepTime", "250", "250"},
      // decimals: the start value when absent, 0 for a bad number
      {"PDFCharSpacing", std::nullopt, "0.155"},
      {"PDFCharSpacing", "x", "0"},
      {"EDIFeeNTD", "8.25", "8.25"},
      {"DeleteLogMonth", std::nullopt, "6"},
      // kept switches keep their start value when absent
      {"STotReItemNo", std::nullopt, "Yes"},
      {"STotReItemNo", "no", "No"},
      {"STotReCalculate", std::nullopt, "No"},
      {"STotReCalculate", "YES", "Yes"},
      // derived defaults
      {"KeyUsage", "5", "2"},
      {"CheckBackupDay", "0", "7"},
      {"CustomerEditorSize", std::nullopt, "12"},
      {"GetMFTSaveMode", std::nullopt, "2"},
      {"RGServerPort", std::nullopt, "1024"},
      {"ExcelDefaultRow", "0", "0"},
      {"ExcelDefaultRow", "12", "12"},
      {"XMLEDIeTradeSite", std::nullopt, "1"},
      {"FileBakDate", std::nullopt, "CreateDate"},
      {"GlobalSortFName", std::nullopt, "Customer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + c.Line.value_or("<absent>"));
    // Without this a kept setting would carry over from the row before: InDateFormat would still
    // be dd/mm/yy in a later row that expects the start value.
    ApplySettingStartValues();
    FirstPass(c.Line ? std::string(c.Key) + "=" + *c.Line + "\r\n" : std::string());
    EXPECT_EQ(Value(c.Key), c.Expected);
  }
}

struct OverrideCase {
  const char* Key;
  const char* First;     // the value in VYR.INI
  const char* Override;  // the value in VYRNet.INI
  const char* Expected;
};

TEST_F(SystemSettingsTest, OverridePassChangesOnlyWhatTheFileGives) {
  // A malformed number depends on the kind: FixedColNo goes from 4 to its default 1, while
  // EDIFeeNTD stays at 8.5. For a no-switch, any text other than NO turns it on, so DoSeaCargo
  // goes from No to Yes with the value whatever.
  const OverrideCase cases[] = {
      {"KestraneServer", "Yes", "", "Yes"},   {"KestraneServer", "Yes", "No", "No"},
      {"DoSeaCargo", "No", "", "No"},         {"DoSeaCargo", "No", "whatever", "Yes"},
      {"CustomerMap", "Z:", "", "Z:"},        {"CustomerMap", "Z:", "Y:", "Y:"},
      {"FixedColNo", "4", "", "4"},           {"FixedColNo", "4", "bad", "1"},
      {"EDIFeeNTD", "8.5", "bad", "8.5"},     {"EDIFeeNTD", "8.5", "9", "9"},
      {"InDateFormat", "dd/mm", "", "dd/mm"}, {"STotReDuty", "No", "", "No"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + ": " + c.First + " then " + c.Override);
    ApplySettingStartValues();
    FirstPass(std::string(c.Key) + "=" + c.First + "\r\n");
    // No reset between the passes, since the override has to work on what the first pass left.
    OverridePass(std::string(c.Key) + "=" + c.Override + "\r\n");
    EXPECT_EQ(Value(c.Key), c.Expected);
  }
}

TEST_F(SystemSettingsTest, FurtherPdfFormKeysAreAppendedOnce) {
  // The numbered keys are joined in the order of their numbers and not of their lines, so N5111
  // from key 1 comes before N5110 from key 2.
  FirstPass("AutoCreatePDFForm=N5105,\r\nAutoCreatePDFForm2=N5110,\r\nAutoCreatePDFForm1=N5111,\r\n");
  EXPECT_EQ(Value("AutoCreatePDFForm"), "N5105,N5111,N5110,");
  // A second pass without the keys must not append the further forms again.
  OverridePass("");
  EXPECT_EQ(Value("AutoCreatePDFForm"), "N5105,N5111,N5110,");
  // A value given in the override replaces the joined list as a whole.
  OverridePass("AutoCreatePDFForm=X,\r\n");
  EXPECT_EQ(Value("AutoCreatePDFForm"), "X,");
}

TEST_F(SystemSettingsTest, KeysWithProgramValuesSetThem) {
  FirstPass(
      "SaveDBDBackup=Yes\r\nSaveDBDBackupDir=/bak/\r\nCheckSaveDeclNo=yes\r\nAutoSaveToDBase=YES\r\n"
      "DOS83FileName=Yes\r\nDonotAppoint=Yes\r\nGenReportSpec=Yes\r\nComBaudRate=9600\r\n"
      "DisplayDefaultFont=Arial\r\nTWCOFileName=TWCO2\r\nDontHintRecovery=Yes\r\nPasswordSystem=No\r\n"
      "AutoCopyNetWeight=Yes\r\nUsageAWBFreight=Yes\r\nAEOMode=Yes\r\nIsWelmarTaiwan=yes\r\n");
  EXPECT_TRUE(Global.SaveDBDBackup);
  EXPECT_TRUE(Global.IsWelmarTaiwan);
  EXPECT_TRUE(Global.AEOMode);
  EXPECT_EQ(Global.SaveDBDBackupDir, "/bak/");
  EXPECT_TRUE(Global.CheckSaveDeclNo);
  EXPECT_TRUE(Global.AutoSaveToDBase);
  EXPECT_TRUE(Global.DOS83FileName);
  EXPECT_TRUE(Global.DonotAppoint);
  EXPECT_TRUE(Global.GenReportSpec);
  EXPECT_EQ(Global.ComBaudRate, 9600);
  EXPECT_EQ(Global.DisplayDefaultFont, "Arial");
  EXPECT_EQ(Global.TWCOFileName, "TWCO2");
  // TWCOFileName is given in the file and UNCOFileName is not, so the latter shows its default.
  EXPECT_EQ(Global.UNCOFileName, "UNCO");
  EXPECT_TRUE(TariffNotes().DonthintRecovery);
  EXPECT_FALSE(Global.PasswordSystem);
  // The value computations' switches.
  EXPECT_TRUE(Global.ValueSwitches.AutoCopyNetWeight);
  EXPECT_TRUE(Global.ValueSwitches.UsageAWBFreight);
  EXPECT_EQ(Value("UsageAWBFreight"), "Yes");
}

TEST_F(SystemSettingsTest, CustomerFtpSiteGivesHostAndPort) {
  // The port is taken from the brackets, and the site text keeps them.
  FirstPass("CustomerFTPSite=ftp.example.com[2121]\r\n");
  EXPECT_EQ(Global.CustomerFTPPort, 2121);
  EXPECT_EQ(Global.CustomerFTPSite, "ftp.example.com[2121]");
  EXPECT_EQ(Global.CustomerFTP, "FTP://");

  ApplySettingStartValues();
  // With abc in the brackets the port falls back to 21, and the site text is rewritten to match,
  // giving ftp.example.com[21]. The protocol prefix is put into capitals as well.
  FirstPass("CustomerFTPSite=ftp.example.com[abc]\r\nCustomerFTP=ftp://files/\r\n");
  EXPECT_EQ(Global.CustomerFTPPort, 21);
  EXPECT_EQ(Global.CustomerFTPSite, "ftp.example.com[21]");
  EXPECT_EQ(Global.CustomerFTP, "FTP://FILES/");
}

TEST_F(SystemSettingsTest, PrinterModelPicksItsOffsets) {
  // Model 1 uses the second set of offsets. RealHAdjust2 is given, so -3 replaces the plain 1;
  // there is no RealVAdjust2, so the vertical offset stays 2.5.
  FirstPass("PrinterModel=1\r\nRealVAdjust=2.5\r\nRealHAdjust=1\r\nRealHAdjust2=-3\r\n");
  EXPECT_EQ(Value("RealVAdjust"), "2.5");  // set 2 defaults to the plain offset
  EXPECT_EQ(Value("RealHAdjust"), "-3");
  // The first set still takes the plain offset, whichever model is chosen.
  EXPECT_EQ(Value("RealVAdjust1"), "2.5");
}

TEST_F(SystemSettingsTest, CreationDateRangeTakesTheLastDaysSwitch) {
  // Both the 15 and the 60 day switches are on, and the range ends up as 60 days back and 0 ahead.
  FirstPass("DefaultCreateDate=Yes\r\nDefaultCreate15=Yes\r\nDefaultCreate60=Yes\r\n");
  EXPECT_EQ(Value("DoShowGenDate"), "Yes");
  EXPECT_EQ(Value("SGenDateDefaultRange"), "Yes");
  EXPECT_EQ(Value("SGenDateBeforeDays"), "60");
  EXPECT_EQ(Value("SGenDateAfterDays"), "0");
}

TEST_F(SystemSettingsTest, NarrowScreenTurnsTheFullSizeEditorOff) {
  // The hook stands in for the real screen, so the result does not depend on the machine that runs
  // the test.
  InstallScreenWidthHook([] { return 800; });
  FirstPass("QWXBodyFullSize=Yes\r\n");
  EXPECT_EQ(Value("QWXBodyFullSize"), "No");
  // At 1024 the value from the file is kept; at 800 it was forced to No.
  InstallScreenWidthHook([] { return 1024; });
  FirstPass("QWXBodyFullSize=Yes\r\n");
  EXPECT_EQ(Value("QWXBodyFullSize"), "Yes");
}

TEST_F(SystemSettingsTest, SenderProgramsAreReplacedFromTheFirstPlace) {
  // The numbers in the keys give an order and not a fixed place. The one program given, under key
  // 2, comes first in the list, and the path from key 3 becomes the second path because key 2 is
  // missing.
  FirstPass("EDIProgram2=NEWEDI.EXE\r\nEDIPath3=/edi/c/\r\nEDIPath1=/edi/a/\r\n");
  EXPECT_EQ(Global.EDIPrograms, (std::vector<std::string>{"NEWEDI.EXE", "EDISYS.EXE", "VYREDI.EXE"}));
  EXPECT_EQ(Global.EDIPaths, (std::vector<std::string>{"/edi/a/", "/edi/c/"}));
}

TEST_F(SystemSettingsTest, GroupKeysAreReadOnlyWithTheirSwitch) {
  // None of the three switches is in the file, so the dependent keys are passed over although they
  // have values.
  FirstPass("ExportHarnelPath=/h/\r\nJRWReleaseFormat=REL\r\nImportXMLSrcPath=/x/\r\n");
  EXPECT_EQ(Value("ExportHarnelPath"), "");
  EXPECT_EQ(Value("JRWReleaseFormat"), "");
  EXPECT_EQ(Value("ImportXMLSrcPath"), "");

  FirstPass(
      "ExportHarnelSO=Yes\r\nExportHarnelPath=/h/\r\nJRWAutoRelease=Yes\r\nJRWReleaseFormat=REL\r\n"
      "OutEDIXMLForE=Yes\r\nImportXMLSrcPath=/x/\r\nIsOstrel=Yes\r\nOstrelDBDPath=/o/\r\n"
      "IsGrendal=Yes\r\nGrendalDBDPath=/g/\r\nGrendalSaveFM=No\r\n");
  EXPECT_EQ(Value("ExportHarnelPath"), "/h/");
  EXPECT_FALSE(Value("HarneleMailSMTP").empty());  // the partner's default
  // The format is stored between slashes, so REL becomes /REL/.
  EXPECT_EQ(Value("JRWReleaseFormat"), "/REL/");
  EXPECT_EQ(Value("ImportXMLSrcPath"), "/x/");
  // Both the Ostrel and the Grendal group set this path, /o/ and /g/.
  EXPECT_EQ(Global.BatchExchangePath, "/g/");  // the later group wins
  EXPECT_FALSE(Global.BatchExchangeSaveFM);
}

TEST_F(SystemSettingsTest, MissingFoldersAreReportedAndFallBack) {
  FirstPass("NetFileDir=" + Folder() + "nowhere/\r\nDatabasePathForSea=" + Folder() + "sea/\r\n");
  // A missing folder is treated in two ways: NetFileDir is emptied, while the database path falls
  // back to the folder configured in DatabasePath. Each problem gives one message.
  EXPECT_EQ(Global.NetFileDir, "");
  EXPECT_EQ(Global.DatabasePath, Folder());
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_NE(ui->Texts()[0].find("NetFileDir 所指的資料夾不存在"), std::string::npos);
  EXPECT_NE(ui->Texts()[1].find("DatabasePathForSea"), std::string::npos);
}

TEST_F(SystemSettingsTest, SpecifyWorkPathIsCreatedAndAnEmptyOneTurnsTheSwitchOff) {
  FirstPass("SpecifyWorkPath=" + Folder() + "work/\r\n");
  EXPECT_TRUE(Global.IsSpecifyWorkPath);
  // The folder did not exist before; reading the setting creates it.
  EXPECT_TRUE(std::filesystem::is_directory(FolderPath() / "work"));

  // Emptied by hand so that the second pass does not start with the folder set by the first.
  Global.SpecifyWorkPath.clear();
  FirstPass("IsSpecifyWorkPath=Yes\r\n");
  EXPECT_FALSE(Global.IsSpecifyWorkPath);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("但是 SpecifyWorkPath 為空白"), std::string::npos);
}

TEST_F(SystemSettingsTest, AirModeUsesItsOwnDatabaseFolder) {
  std::filesystem::create_directories(FolderPath() / "air");
  // In this mode the folder for sea is not examined, which is why its missing folder causes no
  // message below.
  Global.AirEdition = true;
  FirstPass("DatabasePathForAir=" + Folder() + "air\r\nDatabasePathForSea=" + Folder() + "nowhere/\r\n");
  // The folder is written without a closing slash, and the pass adds it.
  EXPECT_EQ(Global.DatabasePath, Folder() + "air/");
  EXPECT_EQ(Global.BaseDatabasePath, Folder());  // the shared files stay in the configured folder
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(SystemSettingsTest, SharedModeNamesTheServerDatabaseAndCutsTableEndings) {
  // Mode and alias have to be set before the pass, which uses them to decide what DatabasePath
  // holds.
  Global.DatabaseMode = 1;
  Global.AliasName = "OFFICE";
  FirstPass("TWCOFileName=TWCO2.DB\r\nUNCOFileName=unco.dbf\r\n");
  // The alias the program connected, so that tables opened by the path
  // reach the server.
  EXPECT_EQ(Global.DatabasePath, "OFFICE");
  EXPECT_TRUE(Global.DatabaseIsShared);
  // The folder from the file is not lost in shared mode; it is kept here, while DatabasePath
  // carries the alias.
  EXPECT_EQ(Global.DatabaseNetControlFolder, Folder());
  EXPECT_EQ(Global.TWCOFileName, "TWCO2");
  EXPECT_EQ(Global.UNCOFileName, "unco");
}

TEST_F(SystemSettingsTest, NoteColumnsTakeWidthCaptionAndField) {
  // The keys count from 1 and the arrays from 0, so FileMgrNoteDefine2 fills element 1. Blanks
  // around the caption are trimmed, and a definition without a third part leaves the field number
  // at 0.
  FirstPass(
      "FileMgrNoteDefine2=80, Invoice "
      ",16004\r\nFileMgrNoteDefine4=0,Unused\r\nFileMgrNoteDefine5=60,Memo\r\n");
  EXPECT_EQ(Global.FileMgrNoteColumns[1].Width, 80);
  EXPECT_EQ(Global.FileMgrNoteColumns[1].Caption, "Invoice");
  EXPECT_EQ(Global.FileMgrNoteField[1], 16004);
  EXPECT_EQ(Global.FileMgrNoteColumns[3].Width, 0);  // no width: not in use
  EXPECT_EQ(Global.FileMgrNoteColumns[4].Caption, "Memo");
  EXPECT_EQ(Global.FileMgrNoteField[4], 0);
  // Shown again as text, the definition comes back without the blanks of the file.
  EXPECT_EQ(Value("FileMgrNoteDefine2"), "80,Invoice,16004");
}

TEST_F(SystemSettingsTest, PrinterSectionIsTakenAsItStands) {
  // Unlike section System, a text here is not cut at the semicolon, so PaperSize keeps its
  // comment.
  ReadSystemSettings(
      WriteFile("VYR.INI", "[System]\r\nDatabasePath=" + Folder() +
                               "\r\n[Printer]\r\nColor=Yes\r\nPaperSize=Letter ; x\r\nTopMargin=7\r\n"
                               "BottomMark=yes\r\n"),
      false);
  EXPECT_TRUE(Global.PrinterColor);
  EXPECT_FALSE(Global.PrinterBottomMark);  // only a capital Y
  EXPECT_EQ(Global.PaperSize, "Letter ; x");
  EXPECT_EQ(Global.TopMargin, 7);
  // BottomMargin has no line in the file and shows its default.
  EXPECT_EQ(Global.BottomMargin, 15);
}

}  // namespace
}  // namespace vyr
