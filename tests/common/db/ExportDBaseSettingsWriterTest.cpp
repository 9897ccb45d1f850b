// Writing the database export formats' settings into JRWBase.INI: the key
// layout with its customer blocks, the round trip through the reader, one
// format written without losing another workstation's, and the refusals.
#include "common/db/ExportDBaseSettingsWriter.h"

#include <gtest/gtest.h>

#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "platform/system/AtomicFile.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

// Points the database path at the test's own folder, so JRWBase.INI is written and read there. The
// tests fill Global with formats, save one by its code and read the file back to see what was
// stored.
class ExportDBaseSettingsWriterTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.DatabasePath = Folder();
  }
  // Gives the settings values that a round trip can recognise, such as DBType 3 and LoginUser
  // "OP", and derives DBName from the code, so that a test which changes one setting can tell it
  // from the stored one.
  static TExportDBaseEntry Entry(const std::string& code, std::vector<std::string> customers = {}) {
    TExportDBaseEntry format;
    format.Code = code;
    format.DBType = 3;
    format.DBName = "C:/OUT/" + code;
    format.DBCust = std::move(customers);
    format.DBAuto = true;
    format.LoginUser = "OP";
    return format;
  }
  // Replaces the whole list and sets the count with it, since the two must agree. A format missing
  // from the new list counts as deleted when its code is saved next.
  static void Load(std::vector<TExportDBaseEntry> formats) {
    Global.ExportDBaseEntries = formats;
    Global.ExportDBaseEntryCount = static_cast<int>(formats.size());
  }
  static std::string Value(const SettingKeys& keys, const std::string& key) {
    for (const auto& [name, value] : keys)
      if (name == key) return value;
    return "<none>";
  }
};

// A key ends in the format's two-digit number, and a customer key adds the customer's own number
// to that. Format 3 therefore has "DBCust03" plus "99" for its 99th customer, and "DBCust03" plus
// "0100" for its hundredth, where two digits no longer suffice.
TEST_F(ExportDBaseSettingsWriterTest, CustomerBlocksFollowTheirHeadKey) {
  std::vector<std::string> many;
  for (int i = 1; i <= 100; ++i) many.push_back("C" + std::to_string(i));
  const SettingKeys keys = ExportDBaseSectionKeys(
      std::vector<TExportDBaseEntry>{Entry("A", {"X1", "X2"}), Entry("B"), Entry("C", many)});
  EXPECT_EQ(Value(keys, "MaxFormNo"), "3");
  // The head key holds the number of customers in four digits, not a customer: two customers give
  // MaxNo0002.
  EXPECT_EQ(Value(keys, "DBCust01"), "MaxNo0002");
  EXPECT_EQ(Value(keys, "DBCust0101"), "X1");
  // Without customers the head key is still written, but empty and with no MaxNo count.
  EXPECT_EQ(Value(keys, "DBCust02"), "");
  EXPECT_EQ(Value(keys, "DBCust030100"), "C100");
  EXPECT_EQ(Value(keys, "DBCust0399"), "C99");
  EXPECT_EQ(Value(keys, "DBAuto01"), "Yes");
  EXPECT_EQ(Value(keys, "DBEntryNo01"), "0");
  // The first customer must come directly after the head key. Looking both up by name would not
  // show this, so the pairs are walked in order; the bound keeps i + 1 inside the list.
  for (std::size_t i = 0; i + 1 < keys.size(); ++i)
    if (keys[i].first == "DBCust01") {
      EXPECT_EQ(keys[i + 1].first, "DBCust0101");
    }
}

// The item section keeps the row options right after DBClear, and its
// DBDataField before DBByField; the header section the other way round.
TEST_F(ExportDBaseSettingsWriterTest, KeysFollowTheFamilysOrder) {
  // Starts at the second pair, so the joined names begin with the first format's DBCode01.
  const auto names = [](const SettingKeys& keys) {
    std::string joined;
    for (std::size_t i = 1; i < keys.size(); ++i) joined += keys[i].first + " ";
    return joined;
  };
  // The element type of the vector picks the layout: TExportDBaseBody gives the item section,
  // TExportDBaseEntry the header section. Settings left at their defaults still get their keys.
  TExportDBaseBody body;
  body.Code = "B";
  EXPECT_EQ(names(ExportDBaseSectionKeys(std::vector<TExportDBaseBody>{body})),
            "DBCode01 DBType01 DBMode01 DBName01 DBAlias01 DBCust01 DBAuto01 LoginUser01 ExportIE01 "
            "ExportSYS01 ByAppType01 DBByEntry01 DBEntryNo01 DBClear01 DBBMark01 DBTotal01 "
            "DBSTotal01 DBSpace01 DBPAKG01 DBeTrade01 DBBody01 DBData01 DBByWhat01 DBDataField01 DBByField01 "
            "DBExcelUseTemp01 DBExcelOutHead01 DBExcelOldMethod01 DBExcelTemp01 DBExcelSheet01 "
            "DBExcelOutFile01 DBExcelDelete01 ");
  EXPECT_EQ(names(ExportDBaseSectionKeys(std::vector<TExportDBaseEntry>{Entry("H")})),
            "DBCode01 DBType01 DBMode01 DBName01 DBAlias01 DBCust01 DBAuto01 LoginUser01 ExportIE01 "
            "ExportSYS01 ByAppType01 DBByEntry01 DBEntryNo01 DBClear01 DBByField01 "
            "DBDataField01 DBExcelUseTemp01 DBExcelOutHead01 DBExcelOldMethod01 DBExcelTemp01 "
            "DBExcelSheet01 DBExcelOutFile01 DBExcelDelete01 ");
}

// A value holding ";" is written as it stands and comes back cut before it;
// the format's other settings are written all the same.
TEST_F(ExportDBaseSettingsWriterTest, AValueWithASemicolonComesBackCutBeforeIt) {
  TExportDBaseEntry format = Entry("H1");
  format.DBName = "OUT;OLD";
  // DBClear is written after DBName, so reading it back as true shows that the cut value does not
  // disturb the keys behind it.
  format.DBClear = true;
  Load({format});
  std::string error;
  ASSERT_TRUE(SaveExportDBaseSettings(false, "H1", error)) << error;
  const std::vector<TExportDBaseEntry> stored = ReadExportDBaseEntrySettings();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].DBName, "OUT");
  EXPECT_TRUE(stored[0].DBClear);
}

// A save takes only the named format from Global and keeps the others as the file has them. The
// test plays both workstations in turn by loading a different list before each save.
TEST_F(ExportDBaseSettingsWriterTest, EachSaveKeepsTheOtherFormatsAsStored) {
  std::string error;
  Load({Entry("H1", {"A1", "B2"}), Entry("H2")});
  ASSERT_TRUE(SaveExportDBaseSettings(false, "H1", error)) << error;
  ASSERT_TRUE(SaveExportDBaseSettings(false, "H2", error)) << error;

  // Another workstation changes H2; this one then saves H1 from its older copy.
  TExportDBaseEntry changed = Entry("H2");
  changed.DBName = "C:/OTHER";
  Load({Entry("H1", {"A1", "B2"}), changed});
  ASSERT_TRUE(SaveExportDBaseSettings(false, "H2", error)) << error;
  // H1 now has one customer where the file holds two, so the save must also drop the key of the
  // second one.
  TExportDBaseEntry mine = Entry("H1", {"A1"});
  mine.DBClear = true;
  mine.ByAppType = "G1";
  // The H2 loaded here still has the name C:/OUT/H2. Writing the whole list from memory would put
  // that back over C:/OTHER.
  Load({mine, Entry("H2")});
  ASSERT_TRUE(SaveExportDBaseSettings(false, "H1", error)) << error;

  const std::vector<TExportDBaseEntry> stored = ReadExportDBaseEntrySettings();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].Code, "H1");
  EXPECT_TRUE(stored[0].DBClear);
  EXPECT_EQ(stored[0].ByAppType, "G1");
  EXPECT_EQ(stored[0].DBCust, std::vector<std::string>{"A1"});
  EXPECT_TRUE(stored[0].DBAuto);
  EXPECT_EQ(stored[0].LoginUser, "OP");
  EXPECT_EQ(stored[1].DBName, "C:/OTHER") << "the other workstation's change survives";

  // H1 is saved while only H2 is loaded, and this is how a deletion reaches the file: the named
  // format is taken out and H2 stays.
  Load({Entry("H2")});
  ASSERT_TRUE(SaveExportDBaseSettings(false, "H1", error)) << error;
  ASSERT_EQ(ReadExportDBaseEntrySettings().size(), 1u) << "a format no longer loaded is removed";
}

// The file takes at most one hundred formats. The contents are read after the hundredth save and
// compared after the refused one, so even a partial write would show.
TEST_F(ExportDBaseSettingsWriterTest, RefusalsLeaveTheFileAsItWas) {
  std::vector<TExportDBaseEntry> hundred;
  for (int i = 1; i <= 100; ++i) hundred.push_back(Entry("F" + std::to_string(i)));
  // Ninety-nine formats stored, the hundredth saved through the writer.
  std::string text = "[JRWForm]\r\n";
  // The range stops one before the end and so covers F1 to F99.
  for (const auto& [key, value] :
       ExportDBaseSectionKeys(std::vector<TExportDBaseEntry>(hundred.begin(), hundred.end() - 1)))
    text += key + "=" + value + "\r\n";
  ASSERT_TRUE(WriteFileAtomically(Folder() + "JRWBase.INI", text).Ok);
  Load(hundred);
  std::string error;
  ASSERT_TRUE(SaveExportDBaseSettings(false, "F100", error)) << error;
  std::string before;
  ASSERT_TRUE(ReadWholeFile(Folder() + "JRWBase.INI", before));

  hundred.push_back(Entry("F101"));
  Load(hundred);
  // A refusal returns false and fills the error text. Two-digit numbers offer 01 to 99 and 00, so
  // a 101st format would have to reuse one.
  EXPECT_FALSE(SaveExportDBaseSettings(false, "F101", error));
  EXPECT_FALSE(error.empty());

  std::string after;
  ASSERT_TRUE(ReadWholeFile(Folder() + "JRWBase.INI", after));
  EXPECT_EQ(after, before);
  // Index 99 is the hundredth format. It must come back last although its number 00 sorts before
  // 01.
  EXPECT_EQ(ReadExportDBaseEntrySettings()[99].Code, "F100") << "the 100th format keeps its key 00";
}

TEST_F(ExportDBaseSettingsWriterTest, DefaultCodesGoIntoTheSystemSettings) {
  // VYR.INI in this folder now serves as the system settings file. Both startup flags are set for
  // the saves and cleared at the end, because Global is shared with other tests.
  Global.WindowsPath = Folder();
  const std::string system = WriteFile("VYR.INI", "[System]\r\nJRWDefault=OLD\r\n");
  Global.StartupComplete = Global.MainWindowReady = true;
  // The first argument picks the key: false writes JRWDefault, true writes JRBDefault.
  EXPECT_TRUE(SaveExportDBaseDefaultCode(false, "H2"));
  EXPECT_TRUE(SaveExportDBaseDefaultCode(true, ""));  // chosen at export time
  EXPECT_EQ(ReadSystemINI("System", "JRWDefault"), "H2");
  EXPECT_EQ(ReadINIValue(system, "System", "JRBDefault"), "");
  // The settings held in memory must follow the file, or the program would go on using OLD.
  EXPECT_EQ(Global.Settings.Text("JRWDefault"), "H2");
  Global.StartupComplete = Global.MainWindowReady = false;
}

}  // namespace
}  // namespace vyr::test
