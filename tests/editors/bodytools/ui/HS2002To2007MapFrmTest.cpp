// The HS 2002 to 2007 choice offscreen over a small HS02Map7 made in the test.
#include "editors/bodytools/ui/HS2002To2007MapFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "common/WorkTables.h"
#include "common/db/TableRoutines.h"
#include "editors/bodytools/HsCodeMap.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class HS2002To2007MapFrmTest : public test::MainDatabaseTest {
 protected:
  // The two codes are stored in the opposite order to the candidates in the test, so the order in
  // the grid cannot come from the order of the records. The Chinese names are stored as Big5,
  // while the memos are compared as UTF-8.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    TableDef def;
    def.Name = "HS02Map7";
    def.Field("CCCode", FieldKind::String, 11)
        .Field("SEQ", FieldKind::Integer)
        .Field("CName", FieldKind::String, 255)
        .Field("EName", FieldKind::String, 255);
    db->CreateTable(def);
    Table map("HS02Map7", MainDatabaseName());
    map.Open();
    test::AppendRow(map, {{"CCCode", "84715000009"}, {"CName", "處理器"_b5}, {"EName", "PROCESSING UNITS"}});
    test::AppendRow(map, {{"CCCode", "84714100009"}, {"CName", "電腦"_b5}, {"EName", "COMPUTERS"}});
  }
};

TEST_F(HS2002To2007MapFrmTest, TheCandidatesShowTheirDescriptionsAndTheChosenOneComesBack) {
  // The list is quoted and separated by commas. A blank before an entry does not matter, and an
  // empty entry is left out.
  EXPECT_EQ(HsCandidateCodes("\"84714100009\",\"84715000009\", \"\""),
            (std::vector<std::string>{"84714100009", "84715000009"}));
  THS2002To2007MapFrm form;
  HsMapDialog values;
  // This code has no row in the map, so its memo shows the text for a missing description instead
  // of staying empty.
  values.Code2002 = "84719900006";
  values.Candidates = "\"84714100009\",\"84715000009\"";
  form.SetValues(values);
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("HS2002Memo")->toPlainText().toStdString(), "沒有中英文說明");
  auto* grid = form.findChild<QTableWidget*>("HS2007DBGrid");
  ASSERT_EQ(grid->rowCount(), 2);
  // The first candidate is current as soon as the values are set, without a click.
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("HS2007Memo")->toPlainText().toStdString(), "電腦\nCOMPUTERS");
  // Moving to another row changes both the description and the code handed back; ChosenCode
  // follows the current row.
  grid->setCurrentCell(1, 0);
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("HS2007Memo")->toPlainText().toStdString(),
            "處理器\nPROCESSING UNITS");
  EXPECT_EQ(form.ChosenCode(), "84715000009");
}

}  // namespace
}  // namespace vyr
