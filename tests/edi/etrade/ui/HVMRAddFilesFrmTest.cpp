/*
 * Checks the form that attaches PDF files to a proposal: it takes paths from edit boxes, copies
 * the files beside the proposal and records them in the entry table of a work folder. The fixture
 * creates that table and replaces the data file writer with a counter, so a test sees how often
 * the form saves and can make the save fail. LoadDocumentNumbers comes before typing, because it
 * fills the boxes from the record. The forms stay unshown and are judged by their result,
 * messages, files and recorded field.
 */
#include "edi/etrade/ui/HVMRAddFilesFrm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/partners/HalvarExtraFiles.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

class HVMRAddFilesFrmTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    work = Folder() + "work/";
    fs::create_directories(ToFsPath(work));
    fs::create_directories(ToFsPath(Folder() + "out/"));
    // The documents are recorded as a field of this table, so it must exist before a form is given
    // the work folder.
    FindDatabase(work)->CreateTable(datafile::EntryDefinition());
    Global.WorkDataPath = work;
    // Stands in for the real writer: it reports success without writing a file and counts the
    // calls.
    hooks.Install(&DataFileHooks::WriteDBDFile,
                  [this](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                    ++saves;
                    return true;
                  });
  }
  // Gives each file the same PDF header whatever its name, so a refusal of "packing.txt" comes
  // from its extension and not from its content.
  std::string File(const std::string& name) {
    const std::string path = Folder() + name;
    std::ofstream(ToFsPath(path), std::ios::binary) << "%PDF-1.4";
    return path;
  }
  // Paths are held as Big5 bytes in the program and as QString in the edit, so they are converted
  // on the way in, and back again where a test reads a box.
  static void Type(THVMRAddFilesFrm& form, const char* box, const std::string& text) {
    form.findChild<QLineEdit*>(box)->setText(QtFromBig5(text));
  }

  std::string work;
  ScopedHooks hooks;
  int saves = 0;
};

// A box that names no PDF keeps the form open; the other boxes are copied
// beside the proposal and recorded, and come back on the next opening.
TEST_F(HVMRAddFilesFrmTest, CopiesPdfsAndRecordsThemOnPartialFailure) {
  const std::string proposal = Folder() + "out/TI123.xml";
  const std::string invoice = File("inv.PDF"), packing = File("packing.txt");
  ASSERT_TRUE(WriteEntryFieldIn(work, 15681, "1"));
  THVMRAddFilesFrm form(work, proposal);
  form.LoadDocumentNumbers();
  Type(form, "INVEdit", invoice);
  Type(form, "PKLEdit", packing);
  QTest::mouseClick(form.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], packing + "\r\n必須為 PDF 檔 !");
  EXPECT_NE(form.result(), QDialog::Accepted);
  // The copy's name is built from the proposal's name without extension, the box's tag and a
  // lower-case extension: TI123.xml and inv.PDF in the INV box give TI123-INV.pdf.
  EXPECT_EQ(form.ExtraFiles, (std::vector<std::string>{Folder() + "out/TI123-INV.pdf"}));
  EXPECT_TRUE(fs::exists(ToFsPath(Folder() + "out/TI123-INV.pdf")));
  // The record keeps the path the user chose, not that of the copy, which is why the second form
  // shows the original path again. The refused file is not recorded.
  EXPECT_EQ(ReadEntryFieldIn(work, kHalvarDocumentsField), "INV:" + invoice);
  // The good file is saved although the other box failed, and one OK makes one save.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(form.RequestKind, 1);

  THVMRAddFilesFrm again(work, proposal);
  again.LoadDocumentNumbers();
  EXPECT_EQ(Big5FromQt(again.findChild<QLineEdit*>("INVEdit")->text()), invoice);
  EXPECT_TRUE(again.findChild<QLineEdit*>("PKLEdit")->text().isEmpty());
  // With the refused box now empty, the same record passes and the form closes.
  QTest::mouseClick(again.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
  EXPECT_EQ(again.result(), QDialog::Accepted);
}

// A data file that cannot take the documents' record keeps the form open,
// so that the proposal is not sent as if they had been kept.
TEST_F(HVMRAddFilesFrmTest, ADataFileThatCannotBeSavedKeepsTheFormOpen) {
  // Replaces the fixture's writer with one that fails. The count proves that the save was tried,
  // so the form stays open because of its result.
  hooks.Install(&DataFileHooks::WriteDBDFile,
                [this](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                  ++saves;
                  return false;
                });
  THVMRAddFilesFrm form(work, Folder() + "out/TI123.xml");
  Type(form, "INVEdit", File("inv.PDF"));
  QTest::mouseClick(form.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
  EXPECT_EQ(saves, 1);
  EXPECT_NE(form.result(), QDialog::Accepted);
}

// The form offers OK and Cancel only: the request comes from the change
// kind alone.
TEST_F(HVMRAddFilesFrmTest, OnlyOkAndCancelAreOffered) {
  THVMRAddFilesFrm form(work, Folder() + "out/TI123.xml");
  QStringList names;
  // The buttons labelled "..." are left out of the comparison, and the names are sorted so that
  // the order of the child widgets does not matter.
  for (const QPushButton* button : form.findChildren<QPushButton*>())
    if (button->text() != "...") names << button->objectName();
  names.sort();
  EXPECT_EQ(names, (QStringList{"CancelBtn", "OKBtn"}));
}

}  // namespace
}  // namespace vyr::test
