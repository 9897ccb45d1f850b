/*
 * Checks the kind lookup that start-up installs over the code table VYR111, and the message codes
 * for document code FT that depend on it. A test writes VYR.INI, runs LoadStartupSettings and then
 * asks the conversion functions.
 */
#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/messages/SingleWindowCodes.h"
#include "platform/db/Query.h"
#include "shell/startup/StartupSettings.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class DeclTypeKindLookupTest : public test::MainDatabaseTest {
 protected:
  void TearDown() override {
    // The installed lookup is shared program state, so it is taken out again before the next test
    // runs.
    InstallDeclTypeKindLookup(nullptr);
    MainDatabaseTest::TearDown();
  }
};

TEST_F(DeclTypeKindLookupTest, StartUpLooksTheKindUpInTheCodeTable) {
  TableDef def;
  def.Name = "VYR111";
  def.Field("Code", FieldKind::String, 4).Field("Type", FieldKind::String, 10);
  db->CreateTable(def);
  Query insert;
  // The doubled quote stores the code A'1, which later proves that a quote inside a code does not
  // break the lookup.
  insert.SetSQL("Insert Into `VYR111` (`Code`, `Type`) Values ('B1', 'NX101'), ('A''1', 'NX201')");
  insert.ExecSQL();
  WriteFile("VYR.INI", "[System]\r\nDatabasePath=" + Folder() + "db/\r\n");

  LoadStartupSettings();

  // A certificate of origin through the trade bureau ("FT") of a declaration
  // type of the certificate kind.
  EXPECT_EQ(DocCodeToMessageCode("FT", "B1"), "N101");
  EXPECT_EQ(DocCodeToETradeKind("FT", "B1"), "NX101");
  // C9 has no row, so its message code is N201, the same as when the table is missing.
  EXPECT_EQ(DocCodeToMessageCode("FT", "C9"), "N201");
  EXPECT_EQ(DeclTypeETradeKind("A'1"), "NX201");
  EXPECT_EQ(DeclTypeETradeKind(""), "");
}

TEST_F(DeclTypeKindLookupTest, WithoutTheCodeTableNoTypeHasAKind) {
  WriteFile("VYR.INI", "[System]\r\nDatabasePath=" + Folder() + "db/\r\n");
  LoadStartupSettings();
  EXPECT_EQ(DeclTypeETradeKind("B1"), "");
  EXPECT_EQ(DocCodeToMessageCode("FT", "B1"), "N201");
}

}  // namespace
}  // namespace vyr
