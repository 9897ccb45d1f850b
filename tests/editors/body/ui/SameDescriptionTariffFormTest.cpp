// The line-item editor over the starter import master form: Alt+O merges the
// items of one description through the options dialog and sums the body,
// Ctrl+Alt+S moves the tariff codes to HS 2007 with their check digits.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "editors/formula/SumDescriptionSettings.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// The fixture adds an empty database folder and a form number to the starter work, and both tests
// then follow one path. AddItems writes the rows before the editor opens, a key sent to the grid
// starts the command, and ItemRows reads the result back through the form's own body table as one
// string. The slot's Modified flag is shared with the editor and is cleared before each close.
class SameDescriptionTariffFormTest : public test::StarterFormTest {
 protected:
  void SetUp() override {
    StarterFormTest::SetUp();
    if (HasFatalFailure()) return;
    Global.DatabasePath = Global.BaseDatabasePath = Folder() + "db/";
    // The folder is created before the database is registered on it.
    std::filesystem::create_directories(ToFsPath(Global.DatabasePath));
    DatabaseParams params;
    params.Folder = Global.DatabasePath;
    RegisterDatabase("VYR", params);
    Global.WorkFileSlots[0].FormNo = Global.Roles.AF[0];
  }
  void TearDown() override {
    // Cleared here too, since a failed assertion leaves a test before its own reset.
    Global.WorkFileSlots[0].Modified = false;
    StarterFormTest::TearDown();
  }
  // Item rows: number, description, quantity with its unit, price, amount
  // and tariff code.
  static void AddItems(const std::vector<std::vector<std::string>>& rows) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const auto& row : rows) {
      item.Append();
      const char* fields[] = {"F1", "F4", "F5", "F6", "F7", "F9"};
      // Values go to the fields by position, so a row may hold at most six. A shorter one leaves
      // the later fields unset, as the five-value rows of the merge test do with F9.
      for (size_t i = 0; i < row.size(); ++i) item.FieldByName(fields[i]).SetAsString(row[i]);
      item.Post();
    }
  }
  // The item rows (number, description, quantity) trimmed, joined by "|".
  static std::string ItemRows(TEditBodyFrm& form, const char* fields = "F1 F4 F5") {
    DataSet& body = *form.Tables().Body();
    std::string text;
    // Record numbers start at 1, and the walk leaves the body on its last row, not where it stood
    // before.
    for (int row = 1; row <= body.RecordCount(); ++row) {
      body.SetRecNo(row);
      std::string line;
      for (const std::string& field : SplitFields(fields))
        line += (line.empty() ? "" : " ") + Trim(body.FieldByName(field).AsString());
      text += (text.empty() ? "" : "|") + line;
    }
    return text;
  }
  static std::vector<std::string> SplitFields(const std::string& fields) {
    std::vector<std::string> names;
    for (size_t start = 0; start < fields.size();) {
      // For "F1 F4" the first blank is at 2, which cuts "F1" and moves start to 3. No further
      // blank gives npos, which min turns into the length 5, so "F4" is cut and start becomes 6,
      // ending the loop.
      const size_t end = std::min(fields.find(' ', start), fields.size());
      names.push_back(fields.substr(start, end - start));
      start = end + 1;
    }
    return names;
  }
};

TEST_F(SameDescriptionTariffFormTest, AltOMergesThreeBoltRowsIntoOneAndSumsTheBody) {
  // One price of 2 throughout, so the merged row should hold 10 + 20 + 5 = 35 pieces and 20 + 40 +
  // 10 = 70 as its amount.
  AddItems({{"1", "BOLT", "10 PCS", "2", "20"},
            {"2", "BOLT", "20 PCS", "2", "40"},
            {"3", "BOLT", "5 PCS", "2", "10"}});
  test::ScopedHooks hooks;
  int asked = 0;
  hooks.Install(&BodyToolHooks::SumDescription, [&asked](SumDescriptionOptions& options, bool) {
    ++asked;
    // Only this option is set; the others stay as the command passed them.
    options.SamePrice = true;
    return kDialogOK;
  });
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  QTest::keyClick(grid, Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(asked, 1);
  const std::string rows = ItemRows(form, "F1 F4 F5 F7");
  // Only the text before the first "|" is compared, so rows after the merged one do not matter
  // here.
  EXPECT_EQ(rows.substr(0, rows.find('|')), "1 BOLT 35PCS 70.00") << rows;
  // The second search starts one character past the first hit, so npos means that no other row
  // still carries the description.
  EXPECT_EQ(rows.find("BOLT", rows.find("BOLT") + 1), std::string::npos) << rows;
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

TEST_F(SameDescriptionTariffFormTest, CtrlAltSGivesTenDigitCodesTheirCheckDigitAndSaysHowMany) {
  // Both tables are created without rows, so no code finds a replacement and each keeps its ten
  // digits. The width of 11 has room for the check digit.
  for (const char* name : {"HS02To07", "HS02Map7"}) {
    TableDef def;
    def.Name = name;
    def.Field("Code2002", FieldKind::String, 11).Field("Code2007", FieldKind::String, 11);
    FindDatabase("")->CreateTable(def);
  }
  AddItems({{"1", "WHEEL", "1 PCS", "1", "1", "8708702000"}, {"2", "BOLT", "1 PCS", "1", "1", "7318120000"}});
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  // Each code gains one digit at its end: 0 for 8708702000 and 9 for 7318120000.
  EXPECT_EQ(ItemRows(form, "F9"), "87087020000|73181200009");
  ASSERT_FALSE(ui->Messages().empty());
  // The last message reports two tariff codes handled, one for each row added.
  EXPECT_EQ(ui->Messages().back().Text, "處理了 2 個稅則。");
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

}  // namespace
}  // namespace vyr
