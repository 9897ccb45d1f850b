/*
 * Checks the notes collected for a tariff code, the check digit of such codes and the question
 * asked before saving. CollectTariffControlNotes reads the current row of the CCCode table,
 * matches its control and mode fields against the rules in TariffNotes(), and adds recycling notes
 * with the help of the Recovery table. TariffNotes() is shared state that also remembers the last
 * code, so the database fixture resets it before and after a test.
 */
#include "common/declaration/TariffNotes.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class TariffNotesTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    test::DbEngineTest::SetUp();
    // A skip in the base SetUp ends only that function, so without this return the code below
    // would run without a database.
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("CCCode"));
    db->CreateTable(*TableCatalogue().Find("Recovery"));
    TariffNotes() = TariffNoteState{};
    TariffNotes().ControlRules = {
        {"E", "MP1", 3, "E-RULE"}, {"I", "MP", 2, "I-RULE"}, {"E", "B01", 3, "EXPORT-ONLY"}};
    TariffNotes().ModeRules = {{"T", 1, "TAXED"}, {"S2", 2, "SPECIAL"}};
    Global.IEType = "I";
    Table recovery("Recovery");
    recovery.Open();
    recovery.Append();
    recovery.FieldByName("CCCode").SetAsString("84713000008");
    recovery.FieldByName("Recovery").SetAsString("Y");
    recovery.FieldByName("Goods").SetAsString("M");
    recovery.Post();
    tariff = std::make_unique<Table>("CCCode");
    tariff->Open();
  }
  void TearDown() override {
    // The table has to go before the base class takes down its database.
    tariff.reset();
    TariffNotes() = TariffNoteState{};
    test::DbEngineTest::TearDown();
  }
  void AddCode(const std::string& code, const std::string& mode, const std::string& import1,
               const std::string& export1) {
    tariff->Append();
    tariff->FieldByName("CCCode").SetAsString(code);
    tariff->FieldByName("StartDate").SetAsFloat(40000);
    tariff->FieldByName("Mode").SetAsString(mode);
    tariff->FieldByName("ImportControl1").SetAsString(import1);
    tariff->FieldByName("ExportControl1").SetAsString(export1);
    tariff->Post();
  }
  std::string Notes(int width, bool heading, bool always, bool currentOnly,
                    const std::string& recovery = "") {
    // The old text shows that the call overwrites its output even when there is nothing to note.
    std::string notes = "stale";
    CollectTariffControlNotes(*tariff, recovery, "", width, heading, always, currentOnly, notes);
    return Big5ToUtf8(notes);
  }
  std::unique_ptr<Table> tariff;
};

TEST_P(TariffNotesTest, NotesOfControlsModesAndRecycling) {
  AddCode("84713000008", "S2 T", "MP1", "B01");
  // Mode notes follow the order of ModeRules, not that of the field: "S2 T" yields TAXED before
  // SPECIAL.
  EXPECT_EQ(Notes(60, true, false, false, "N"),
            "此稅則 [8471.30.00.00-8] 須注意：\r\n[進口(MP)] I-RULE\r\n[出口(B01)] "
            "EXPORT-ONLY\r\nTAXED\r\nSPECIAL\r\n"
            "須填主管機關指定之廢容器回收代碼\r\n須填主管機關指定之廢物品回收代碼");
  // The same code again gives nothing unless asked to.
  EXPECT_EQ(Notes(60, true, false, false), "");
  // currentOnly limits the control notes to the direction in Global.IEType, so the export control
  // B01 drops out.
  EXPECT_EQ(Notes(60, false, true, true), "[進口(MP)] I-RULE\r\nTAXED\r\nSPECIAL");
  Global.IEType = "E";
  // The N that brought the recycling notes above brings none for an export declaration.
  EXPECT_EQ(Notes(60, false, true, true, "N"), "[出口(B01)] EXPORT-ONLY\r\nTAXED\r\nSPECIAL");
}

TEST_P(TariffNotesTest, ModeLettersNeedABlankAfterThem) {
  AddCode("01011000001", "TX", "", "");
  EXPECT_EQ(Notes(60, false, true, false), "");
  tariff->Edit();
  // At the end of the field the T counts as if a blank followed.
  tariff->FieldByName("Mode").SetAsString("XT");
  tariff->Post();
  EXPECT_EQ(Notes(60, false, true, false), "TAXED");
}

TEST_P(TariffNotesTest, LongNotesWrapUnderTheirPrefix) {
  TariffNotes().ControlRules = {{"I", "A1", 2, "AAAA BBBB CCCC"}};
  AddCode("01011000001", "", "A1", "");
  // "[進口(A1)] " is 11 bytes; the note is 25 bytes.
  EXPECT_EQ(Notes(25, false, true, false), "[進口(A1)] AAAA BBBB CCCC");
  // One byte less moves the last word down, indented by the 11 bytes of the prefix.
  EXPECT_EQ(Notes(24, false, true, false), "[進口(A1)] AAAA BBBB\r\n           CCCC");
}

// Each TEST_P above runs once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, TariffNotesTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

class TariffChecksTest : public test::ProgramTest {};

TEST_F(TariffChecksTest, TariffCodeCheckDigit) {
  // Odd places 8 7 3 0 0 give 87300, doubled 174600, without the leading 1 a digit sum of 17. The
  // even places add 4 + 1 = 5, and 22 needs 8 to reach 30.
  EXPECT_TRUE(ValidateCCCCode("84713000008"));
  EXPECT_FALSE(ValidateCCCCode("84713000009"));
  EXPECT_FALSE(ValidateCCCCode("8471300000"));
  EXPECT_FALSE(ValidateCCCCode("8471300000X"));
  EXPECT_FALSE(ValidateCCCCode("847130000A2"));
  // Odd positions 9 9 9 9 9 give 99999, doubled 199998: the leading 1 is left out.
  EXPECT_TRUE(ValidateCCCCode("90909090906"));
}

TEST_F(TariffChecksTest, SaveQuestion) {
  // No answer is queued here: without changes the result is yes and no question is put.
  EXPECT_EQ(AskSaveChanges(false), mrYes);
  ui->Answer(mrNo);
  EXPECT_EQ(AskSaveChanges(true), mrNo);
  TariffNotes().OnSaveQuery = false;
  EXPECT_EQ(AskSaveChanges(true), mrYes);
  // This fixture does not reset TariffNotes(), so the switch is put back by hand.
  TariffNotes().OnSaveQuery = true;
}

}  // namespace
}  // namespace vyr
