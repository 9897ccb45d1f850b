/*
 * Tests how formulas are reached from the rest of the program and how "//E" formulas open input
 * windows. Loading a new data file, importing a block and the main window each go through a hook
 * that ends in a formula run, and the result is read from the Entry table. For the windows, a
 * replaced InputWindow hook records the request and the lines it is given, changes the lines where
 * the test needs it, and returns a result code that steers the engine. Hooks are shared by the
 * whole program, so each test has to leave them as it found them.
 */
#include <gtest/gtest.h>

#include "editors/entry/EntryWindows.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/HeaderFormulas.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/exchange/ExchangeImport.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/text/TextCodec.h"
#include "session/datafile/DataFileLoading.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using test::FormulaFixture;

class HeaderFormulaServicesTest : public FormulaFixture {
 protected:
  // Hooks outlive the test that installed them. They are emptied before the base class takes the
  // fixture down, so that a later test does not run formulas by accident.
  void TearDown() override {
    InstallHook(&DataFileLoadingHooks::RunEntryFormulars, {});
    InstallHook(&exchange::ExchangeImportHooks::RunEntryFormulars, {});
    InstallHook(&DataSaveServices::FillRecordFromDBD, {});
    test::ResetDataFileServices();
    FormulaFixture::TearDown();
  }
};

TEST_F(HeaderFormulaServicesTest, ANewDataFileGetsItsNewFileDefaults) {
  // Must come before the load and the import below, which reach the formulas only through the
  // hooks set here.
  InstallHeaderFormulaServices();
  // The work tables of the new file: the header the fixture made.
  test::ScopedHooks hooks;
  hooks.Install(&DataSaveServices::MakeWorkTables, [](const std::string&, bool, bool) { return true; });
  Formula(10001, "I", "NIL");
  Formula(10002, "M", "LATER");
  ASSERT_TRUE(LoadOrCreateDataFile(Folder() + "new.DBD", true, false, true));
  EXPECT_EQ(ReadWorkEntryField(10001), "NIL");
  EXPECT_EQ(ReadWorkEntryField(10002), "");

  // An imported block runs them on its own folder.
  const std::string other = Folder() + "Import/";
  std::filesystem::create_directories(ToFsPath(other));
  test::CreateEntry(other);
  exchange::InstalledExchangeImportHooks().RunEntryFormulars("I", other);
  EXPECT_EQ(ReadEntryFieldIn(other, 10001), "NIL");
}

TEST_F(HeaderFormulaServicesTest, TheMainWindowRunsTheFormulasOfAutomationFiles) {
  Formula(10001, "I", "AUTO");
  TVYRFrm window;
  // InstallHeaderFormulaServices is not called in this test: the formula runner comes from the
  // window's own hooks.
  window.Hooks().RunEntryFormulars("I", Global.WorkDataPath);
  EXPECT_EQ(ReadWorkEntryField(10001), "AUTO");
}

TEST_F(HeaderFormulaServicesTest, InputWindowsGetTheirKindAndLeaveTheirLines) {
  test::ScopedHooks hooks;
  std::vector<std::string> kinds;
  std::vector<int> numbers;
  int result = kWindowOk;
  hooks.Install(
      &EntryWindowHooks::InputWindow,
      [&](const EntryWindowRequest& request, std::vector<std::string>& lines, std::vector<std::string>&) {
        kinds.push_back(request.Form);
        numbers = request.Numbers;
        lines.push_back("EDITED");
        return result;
      });
  // The command and what stood before it go before the window opens.
  std::vector<std::string> lines{"x //E<貨櫃>"_b5, "MSCU1234567"};
  RunEntryFormularLine(0, 0, lines);
  EXPECT_EQ(kinds, (std::vector<std::string>{"TContainerFrm"}));
  // The formula line is emptied, the container line passes through, and the line added by the
  // window comes back to the caller.
  EXPECT_EQ(lines, (std::vector<std::string>{"", "MSCU1234567", "EDITED"}));

  // Numbers after the kind are split at the points and handed over in order; those left out arrive
  // as -1.
  lines = {"//E<紡拓會配額.3.1.2>"_b5};
  RunEntryFormularLine(0, 0, lines);
  EXPECT_EQ(numbers, (std::vector<int>{3, 1, 2}));
  lines = {"//E<紡拓會配額>"_b5};
  RunEntryFormularLine(0, 0, lines);
  EXPECT_EQ(numbers, (std::vector<int>{-1, -1, -1}));

  // The special declaration window opens only for exports and a matching mark.
  kinds.clear();
  Global.IEType = "I";
  lines = {"//E<出口報單特殊申報.Y>Y"_b5};
  RunEntryFormularLine(0, 0, lines);
  Global.IEType = "E";
  lines = {"//E<出口報單特殊申報.Y>N"_b5};
  RunEntryFormularLine(0, 0, lines);
  // Neither attempt may open the window: the first has the matching mark but "I", the second has
  // "E" but the mark N where Y is asked for.
  EXPECT_TRUE(kinds.empty());
  lines = {"//E<出口報單特殊申報.Y>Y"_b5};
  RunEntryFormularLine(0, 0, lines);
  EXPECT_EQ(kinds, (std::vector<std::string>{"TExportSpecialFrm"}));

  // An unknown kind opens nothing and leaves the line.
  lines = {"//E<nothing>"};
  RunEntryFormularLine(0, 0, lines);
  EXPECT_EQ(lines[0], "//E<nothing>");
}

// Each entry becomes a line with its document code in front. Only the text before the blank of
// "INV001 AB" is taken, giving "INV INV001".
TEST_F(HeaderFormulaServicesTest, ProposalDocumentsAreListedAndRebuiltOnRetry) {
  Global.Roles.EZ[47] = 10047;
  Put(10047, "INV001 AB");
  Put(11156, "LC12345");
  Put(21201, "ZZ9999");
  test::ScopedHooks hooks;
  std::vector<std::vector<std::string>> shown;
  std::vector<int> results{kWindowRetry, kWindowOk};
  hooks.Install(&EntryWindowHooks::InputWindow,
                [&](const EntryWindowRequest&, std::vector<std::string>& lines, std::vector<std::string>&) {
                  shown.push_back(lines);
                  // Emptying the lines shows where the second list comes from: it can equal the
                  // first only if Retry builds it again from the entries.
                  lines.clear();
                  const int result = results.front();
                  // One answer is used up per opening, Retry and then OK, so the window is
                  // expected exactly twice.
                  results.erase(results.begin());
                  return result;
                });
  std::vector<std::string> lines{"//E<電子保單文件>"_b5};
  RunEntryFormularLine(0, 0, lines);
  const std::vector<std::string> listed{"INV INV001", "LC  LC12345", "ZZZ ZZ9999"};
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], listed);
  EXPECT_EQ(shown[1], listed);
}

// The maker's name is in entry 13092 and the address in 13094. Text as short as "AB" after the
// command does not stop the prefill, but a full name and address does.
TEST_F(HeaderFormulaServicesTest, ManufacturerWindowsArePrefilledUnlessTheEntryHoldsOne) {
  Put(13092, "大同製造廠"_b5);
  Put(13094, "台北市中山路一號"_b5);
  test::ScopedHooks hooks;
  std::vector<std::string> shown;
  hooks.Install(&EntryWindowHooks::InputWindow,
                [&](const EntryWindowRequest&, std::vector<std::string>& lines, std::vector<std::string>&) {
                  shown = lines;
                  return kWindowCancel;
                });
  for (const char* kind : {"//E<製造商>AB", "//E<NX101製造廠商>"}) {
    // The kinds are plain UTF-8 strings in a loop variable, where the _b5 suffix cannot be used,
    // so they are converted here.
    std::vector<std::string> lines{Utf8ToBig5(kind)};
    RunEntryFormularLine(0, 0, lines);
    // The lines are joined so that the check does not depend on which line holds the name or the
    // address.
    std::string joined;
    for (const std::string& line : shown) joined += line + "|";
    EXPECT_NE(joined.find("大同製造廠"_b5), std::string::npos) << kind << ": " << Big5ToUtf8(joined);
    EXPECT_NE(joined.find("台北市中山路一號"_b5), std::string::npos) << kind;
  }
  const std::string own = "OWN MAKER LTD, 12 HARBOUR RD";
  std::vector<std::string> lines{"//E<製造商>"_b5 + own};
  RunEntryFormularLine(0, 0, lines);
  // Compared as a whole: the user's own text must be the only line, with nothing added from the
  // two entries.
  EXPECT_EQ(shown, std::vector<std::string>{own});
}

}  // namespace
}  // namespace vyr
