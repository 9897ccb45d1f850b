#include "common/ui/QtOpenDialog.h"

#include <gtest/gtest.h>

#include <QFileDialog>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class QtOpenDialogTest : public test::ProgramTest {};

TEST_F(QtOpenDialogTest, DialogOpensAsAskedAndAnswersPathAndFilter) {
  const std::string file = WriteFile("FORM.DBT");
  OpenDialogRequest request;
  request.Filter = "主表單檔 [*.DBT]|*.DBT|資料檔(*.DBD)|*.DBD"_b5;
  request.FilterIndex = 2;
  request.InitialFolder = Folder() + "gone/deeper/";
  request.DefaultExtension = ".DBT";
  request.FileMustExist = true;
  QFileDialog dialog;
  SetUpOpenDialog(dialog, request);
  EXPECT_EQ(dialog.objectName(), "OpenDialog");
  EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
  EXPECT_EQ(dialog.defaultSuffix(), "DBT");
  EXPECT_EQ(dialog.selectedNameFilter(), "資料檔(*.DBD) (*.DBD *.dbd)");
  // The missing folder gives way to the nearest one that exists.
  EXPECT_EQ(dialog.directory().absolutePath() + "/", QString::fromStdString(Big5ToUtf8(Folder())));

  dialog.selectNameFilter(dialog.nameFilters().front());
  dialog.selectFile(QString::fromStdString(Big5ToUtf8(file)));
  const OpenDialogAnswer chosen = OpenDialogResult(dialog, true);
  EXPECT_EQ(chosen.Path, file);
  EXPECT_EQ(chosen.FilterIndex, 1);
  EXPECT_EQ(OpenDialogResult(dialog, false).Path, "");

  request.FileMustExist = false;
  SetUpOpenDialog(dialog, request);
  EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
}

}  // namespace
}  // namespace vyr
