// The header editor over the starter import master form, its registry row in
// a real main database: what the broker types in the header reaches the row
// while the file manager is on, and leaves it alone while it is off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/DataFileHooks.h"
#include "common/tables/RegistryTables.h"
#include "editors/StarterWork.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

class HeaderRegistryMirrorTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    DetectRegistryColumns();
    ASSERT_TRUE(Global.FileMgrHas.InvoiceNo);
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "A1150001.DBD";
    Table rows("FileMgr");
    rows.Open();
    test::AppendRow(
        rows,
        {{"FilePath", Folder()}, {"FileName", "A1150001"}, {"OPName", "Mary"}, {"Customer", "未定"_b5}});
    // Closing the editor saves the changed file.
    hooks.Install(&DataFileHooks::WriteDBDFile, [](const std::string&, const std::string&, bool, bool, bool,
                                                   bool, bool, bool) { return true; });
  }

  // Types text as the whole value of the entry and leaves it with Tab.
  static void TypeInto(TEditEntryFrm& form, int entryNo, const char* text) {
    ASSERT_TRUE(form.Editor().JumpToEntryNo(entryNo, false, true)) << entryNo;
    form.ShowEntry();
    auto* memo = form.findChild<QPlainTextEdit*>("DataMemo");
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, QString::fromUtf8(text));
    QTest::keyClick(memo, Qt::Key_Tab);
  }

  static std::string Column(const char* name) {
    Table rows("FileMgr");
    rows.Open();
    return rows.Locate("FileName", {"A1150001"}) ? rows.FieldByName(name).AsString() : "<no row>";
  }

  test::ScopedHooks hooks;
};

TEST_F(HeaderRegistryMirrorTest, TheDeclarationNumberInvoiceAndCustomerReachTheRowOnlyWithTheFileManagerOn) {
  const int declNo = Global.Roles.EY[39];
  const int invoice = Global.Roles.EZ[47];
  const int shortName = Global.Roles.EY[93];
  ASSERT_GT(declNo, 0);
  ASSERT_GT(invoice, 0) << "the starter form names its invoice number entry";
  ASSERT_GT(shortName, 0);
  for (const bool fileManager : {false, true}) {
    Global.FileManager = fileManager;
    TEditEntryFrm form;
    ASSERT_TRUE(form.LoadEditorData());
    form.show();
    TypeInto(form, declNo, "AA1234567890");
    TypeInto(form, invoice, "INV-0001");
    TypeInto(form, shortName, "ACME");
    if (fileManager) {
      EXPECT_EQ(Column("AppNo"), "AA  1234567890");
      EXPECT_EQ(Column("InvoiceNo"), "INV-0001");
      EXPECT_EQ(Column("Customer"), "ACME");
    } else {
      // Without the file manager the registry is not written.
      EXPECT_EQ(Column("AppNo"), "");
      EXPECT_EQ(Column("InvoiceNo"), "");
      EXPECT_EQ(Column("Customer"), "未定"_b5);
    }
    form.Editor().ClosingConfirmed = true;
  }
}

// The declaration number reaches the row in the registry's form: two
// letters, two blanks and the digits, 14 characters at most, without a word
// to the user.
TEST_F(HeaderRegistryMirrorTest, TheDeclarationNumberReachesTheRowInTheRegistrysForm) {
  Global.FileManager = true;
  TEditEntryFrm form;
  ASSERT_TRUE(form.LoadEditorData());
  form.show();
  const int declNo = Global.Roles.EY[39];
  const std::pair<const char*, const char*> cases[] = {
      {"AA1234567890", "AA  1234567890"},
      {"BB 12 345 67891", "BB  1234567891"},
      {"AA12345678901234", "AA  1234567890"},
  };
  for (const auto& [typed, stored] : cases) {
    TypeInto(form, declNo, typed);
    EXPECT_EQ(Column("AppNo"), stored) << typed;
  }
  EXPECT_TRUE(ui->Texts().empty());
  form.Editor().ClosingConfirmed = true;
}

}  // namespace
}  // namespace vyr
