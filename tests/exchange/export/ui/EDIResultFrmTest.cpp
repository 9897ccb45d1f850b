// The customs reply picker offscreen: the reply's proposal beside the values
// before it, Cancel writing nothing, OK writing the first three characters
// of a typed status.
#include "exchange/export/ui/EDIResultFrm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "platform/system/FileSystem.h"
#include "support/DbaseFixture.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

// Runs the form against a small entry table and one company's reply table. SetUp writes both
// before a form is made, since the form has its boxes filled as soon as it is constructed. The
// entry fields 20021 to 20025 belong to the role codes EZ21 to EZ25. The test reads the boxes,
// leaves by reject or by OKBtnClick, and then reads the entry fields back from the table.
class EDIResultFrmTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkDataPath = Folder() + "work/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    CreateEntry(Global.WorkDataPath);
    int number = 20021;
    for (const char* code : {"EZ21", "EZ22", "EZ23", "EZ24", "EZ25"})
      *Global.Roles.NumberRole(code) = number++;
    *Global.Roles.NumberRole("EY54") = 10054;
    WriteEntryFieldIn(Global.WorkDataPath, 20021, "SE");
    // A status already present gives the form an old value to show beside the proposed one; 20022
    // is left empty to bring up the label for no value.
    WriteEntryFieldIn(Global.WorkDataPath, 20023, "001");
    const std::string edi = Folder() + "edi/";
    std::filesystem::create_directories(ToFsPath(edi + "Main/"));
    Global.CompanyEdiCount = 1;
    Global.CompanyEdiPaths[0].Folder = edi;
    const std::vector<DbfColumn> columns = {{"DECL_NO", 'C', 9},
                                            {"DOC_TYPE", 'C', 5},
                                            {"DATE_PREP", 'C', 8},
                                            {"TIME_PREP", 'C', 6},
                                            {"DTM_DATE", 'C', 10}};
    // After the leading blank, which in DBF marks a record as not deleted, the widths 9, 5, 8, 6
    // and 10 cut the row into AA/12/345, 5116S, 20261201, 080000 and 2612010830. The last one
    // reaches the form with its century, as 202612010830.
    std::ofstream(ToFsPath(edi + "Main/RSPNDOCS.DBF"), std::ios::binary)
        << DbfBytes(0x03, columns, {" AA/12/3455116S202612010800002612010830"});
  }
  template <class T>
  T* Find(TEDIResultFrm& form, const char* name) {
    T* widget = form.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
};

TEST_F(EDIResultFrmTest, TheReplyIsProposedAndWrittenOnlyOnOK) {
  {
    TEDIResultFrm form("AA/12/345");
    EXPECT_EQ(Find<QComboBox>(form, "KindCBox")->currentIndex(), 1);
    EXPECT_EQ(Find<QComboBox>(form, "StatusCBox")->currentIndex(), 2);
    EXPECT_EQ(Find<QLineEdit>(form, "ReleaseDateEdit")->text(), "20261201");
    EXPECT_EQ(Find<QLineEdit>(form, "StatusTimeEdit")->text(), "202612010830");
    EXPECT_EQ(Find<QLabel>(form, "OldReleaseDateLabel")->text(), "(無值)");
    EXPECT_EQ(Find<QLabel>(form, "OldStatusLabel")->text(), "001 - 報單已傳送");
    form.reject();
  }
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 20022), "");
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 20023), "001");

  // A fresh form proposes the same values again, as the rejected one stored nothing.
  TEDIResultFrm form("AA/12/345");
  Find<QComboBox>(form, "StatusCBox")->setEditText("003 typed by hand");
  form.OKBtnClick();
  // Date and time were not touched by hand, so the proposal itself is written for them.
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 20022), "20261201");
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 20023), "003");
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 20024), "202612010830");
}

}  // namespace
}  // namespace vyr::test
