/*
 * Checks the Qt dialog for opening files: how a request becomes its settings, how the user's
 * choice becomes an answer, and what the file list shows. Each test builds its own QFileDialog and
 * hands it to SetUpOpenDialog. Some then select a file and read OpenDialogResult without running
 * the dialog; others show it and wait while Qt fills the list in the background. Requests and
 * answers carry Big5 paths and Qt holds Unicode, so paths are converted on the way in.
 */
#include "common/ui/QtOpenDialog.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/ui/FileTypeByName.h"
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
  // Counts from 1, so 2 is the *.DBD entry. The answer counts the same way: the first filter gives
  // 1 further down.
  request.FilterIndex = 2;
  request.InitialFolder = Folder() + "gone/deeper/";
  // Qt keeps a default suffix without its dot, so .DBT is expected back as DBT.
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
  // The file is still selected, but a dialog that was not accepted gives no path.
  EXPECT_EQ(OpenDialogResult(dialog, false).Path, "");

  request.FileMustExist = false;
  // The same dialog is set up a second time, so the mode must be written anew and not left from
  // the first request. AnyFile also takes a name that does not exist yet.
  SetUpOpenDialog(dialog, request);
  EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);

  // The detail columns show whole: the name stretches, the others fit.
  EXPECT_GE(dialog.width(), 800);
  auto* tree = dialog.findChild<QTreeView*>("treeView");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->header()->sectionResizeMode(0), QHeaderView::Stretch);
  for (int column = 1; column < tree->header()->count(); ++column)
    EXPECT_EQ(tree->header()->sectionResizeMode(column), QHeaderView::ResizeToContents) << column;
}

TEST_F(QtOpenDialogTest, SeveralExistingFilesMayBeChosen) {
  const std::string first = WriteFile("a file.txt");
  const std::string second = WriteFile("b.txt");
  OpenDialogRequest request;
  request.InitialFolder = Folder();
  request.MultiSelect = true;
  QFileDialog dialog;
  SetUpOpenDialog(dialog, request);
  EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
  // Several names go in as one text, each in quotes, so the blank in the first name does not split
  // it.
  dialog.selectFile(QStringLiteral("\"a file.txt\" \"b.txt\""));
  const OpenDialogAnswer chosen = OpenDialogResult(dialog, true);
  // Path repeats the first of Paths, for callers that want one file.
  EXPECT_EQ(chosen.Path, first);
  EXPECT_EQ(chosen.Paths, (std::vector<std::string>{first, second}));
}

// A name Big5 cannot write would become "?": it is refused with its
// characters named, and no path goes back to the program.
TEST_F(QtOpenDialogTest, ANameOutsideBig5IsRefusedWithItsCharacters) {
  OpenDialogRequest request;
  request.InitialFolder = Folder();
  QFileDialog dialog;
  SetUpOpenDialog(dialog, request);
  for (const char* name : {"简进.DBD", "Café.DBD"}) {
    // The path is joined as Unicode, since the name could not pass through Big5 unharmed.
    dialog.selectFile(QString::fromStdString(Big5ToUtf8(Folder())) + QString::fromUtf8(name));
    EXPECT_EQ(OpenDialogResult(dialog, true).Path, "") << name;
  }
  const auto texts = ui->Texts();
  // Each refused name brings one message. The count is checked again at the end, to show that the
  // accepted name adds none.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "檔名或資料夾名稱中有 Big5 沒有的字元：U+7B80 U+8FDB\r\n\r\n請改用其他名稱。");
  EXPECT_NE(texts[1].find("U+00E9"), std::string::npos);
  // Traditional characters, the user-defined area and plain letters pass.
  dialog.selectFile(QString::fromStdString(Big5ToUtf8(Folder())) + QString::fromUtf8("進口一號.DBD"));
  EXPECT_EQ(OpenDialogResult(dialog, true).Path, Folder() + "進口一號.DBD"_b5);
  EXPECT_TRUE(PathOutsideBig5Text("/home/a/\xEE\x80\x80.DBD").empty()) << "U+E000, the user-defined area";
  EXPECT_EQ(ui->Texts().size(), 2u);
  // Choosing a name, refused or accepted, creates no file.
  EXPECT_TRUE(std::filesystem::is_empty(FolderPath()));
}

// Listing a folder must not open the files in it: closing such a handle
// drops this process's locks on that file, the live database's among them.
TEST_F(QtOpenDialogTest, ListingAFolderOpensNoFileInIt) {
  // An unknown extension over bytes that look like a PCX picture.
  WriteFile("VYRDATA.DB", std::string("\x0a\x05\x01\x08\0\0\0\0", 8) + std::string(120, '\0'));
  // Non-blocking, so that the read loop below ends when no events are left instead of waiting for
  // more.
  const int watcher = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watcher, 0);
  // Watching the folder reports opens of the files in it by name. The watch starts after the file
  // is written, so the test's own open is not counted.
  ASSERT_GE(inotify_add_watch(watcher, Folder().c_str(), IN_OPEN), 0);
  OpenDialogRequest request;
  request.Filter = "資料庫 (*.DB)|*.DB"_b5;
  request.InitialFolder = Folder();
  QFileDialog dialog;
  SetUpOpenDialog(dialog, request);
  dialog.show();
  auto* model = dialog.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  const QString path = QString::fromStdString(Big5ToUtf8(Folder())) + "VYRDATA.DB";
  QString type;
  // Qt works out the types in the background. Waiting for this one lets the dialog finish looking
  // at the file before the events are read; checking sooner could pass without proving anything.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    type = model->data(model->index(path, 2)).toString();
    return !type.isEmpty();
  }));
  // The type must come from the name alone, although the bytes look like a picture.
  EXPECT_FALSE(type.contains("PCX")) << type.toStdString();
  char events[4096];
  std::vector<std::string> opened;
  // One read can return several events of different lengths. Each is a fixed header followed by
  // len bytes of name, so the step to the next is the sum of both.
  for (ssize_t got; (got = read(watcher, events, sizeof events)) > 0;)
    for (char* at = events; at < events + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      // A length of zero means the event concerns the folder itself and has no name.
      if (event->len > 0) opened.emplace_back(event->name);
      at += sizeof(inotify_event) + event->len;
    }
  close(watcher);
  EXPECT_EQ(std::count(opened.begin(), opened.end(), "VYRDATA.DB"), 0);
}

// The list's heads, types and dates in Chinese and the ROC form, whatever
// the desktop's locale.
TEST_F(QtOpenDialogTest, TheFileListSpeaksChinese) {
  WriteFile("FORM.DBT");
  WriteFile("README");
  std::filesystem::create_directory(FolderPath() / "sub");
  OpenDialogRequest request;
  request.InitialFolder = Folder();
  QFileDialog dialog;
  SetUpOpenDialog(dialog, request);
  EXPECT_EQ(dialog.windowTitle(), "開啟檔案");
  dialog.show();
  auto* tree = dialog.findChild<QTreeView*>("treeView");
  ASSERT_NE(tree, nullptr);
  const QAbstractItemModel& shown = *tree->model();
  EXPECT_EQ(shown.headerData(2, Qt::Horizontal).toString(), "類型");
  EXPECT_EQ(shown.headerData(3, Qt::Horizontal).toString(), "修改日期");
  const QModelIndex root = tree->rootIndex();
  // The list fills in the background; three rows are the two files and the folder sub.
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown.rowCount(root) == 3; }));
  // Kept by name, so the checks do not depend on the order of the rows.
  std::map<QString, std::pair<QString, QString>> rows;
  for (int row = 0; row < shown.rowCount(root); ++row)
    rows[shown.index(row, 0, root).data().toString()] = {shown.index(row, 2, root).data().toString(),
                                                         shown.index(row, 3, root).data().toString()};
  EXPECT_EQ(rows["FORM.DBT"].first, "DBT 檔");
  EXPECT_EQ(rows["README"].first, "檔案");
  EXPECT_EQ(rows["sub"].first, "資料夾");
  // The pattern wants a three-digit ROC year beginning with 1, which fits the years from 2011
  // (100) on.
  EXPECT_TRUE(
      QRegularExpression("^1\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$").match(rows["FORM.DBT"].second).hasMatch())
      << rows["FORM.DBT"].second.toStdString();
  EXPECT_EQ(shown.headerData(1, Qt::Horizontal).toString(), "大小");
  // Whichever entry comes first is taken, and a folder may show no size, so an empty text is
  // accepted too.
  const QString size = shown.index(0, 1, root).data().toString();
  EXPECT_TRUE(size.isEmpty() || size.endsWith("位元組") || size.endsWith(" KB")) << size.toStdString();
  EXPECT_EQ(FileSizeText(0), "0 位元組");
  EXPECT_EQ(FileSizeText(1023), "1023 位元組");
  EXPECT_EQ(FileSizeText(1024), "1 KB");
  // 22756 / 1024 is about 22.2 and is rounded up to 23. Below 1024 the bytes are given exactly,
  // and 5 MB is still written in KB, with a comma for the thousands.
  EXPECT_EQ(FileSizeText(22756), "23 KB");
  EXPECT_EQ(FileSizeText(5 * 1024 * 1024), "5,120 KB");
  EXPECT_EQ(FileDateText(QDateTime(QDate(2026, 12, 16), QTime(9, 5))), "115/12/16 09:05");
  // The country code is read at each call: the same date changes from ROC year 115 (2026 - 1911)
  // to 2026.
  Global.LocaleCountryCode = "86";
  EXPECT_EQ(FileDateText(QDateTime(QDate(2026, 12, 16), QTime(9, 5))), "2026/12/16 09:05");
}

}  // namespace
}  // namespace vyr
