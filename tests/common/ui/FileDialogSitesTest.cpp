// Every file dialog the user meets is the program's own: Qt's QFileDialog is
// made only in common/ui, where it is given the Chinese column heads, types,
// sizes and ROC dates, and the user's files folder to start in. A window that
// opened the toolkit's dialog itself would show "Folder" and "17 Dec 2026".
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/SaveDialog.h"
#include "common/files/PathOptions.h"
#include "common/ui/QtFolderDialog.h"
#include "common/ui/QtSaveDialog.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// The project's source folder, the one above tests/: Qt's test library
// gives the tests' folder to every target that links it.
std::filesystem::path SourceRoot() { return std::filesystem::path(QT_TESTCASE_SOURCEDIR).parent_path(); }

// The lines outside the program's own dialog (common/ui) that name
// QFileDialog other than to include its header or to recognise one
// (PrepareForm translates the texts of any dialog it is given).
std::vector<std::string> QFileDialogsOutsideTheProgramsOwn(const std::filesystem::path& src) {
  static const std::regex allowed(R"(^\s*#include <QFileDialog>|qobject_cast<(const )?QFileDialog\*>)");
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::filesystem::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    const std::string relative = path.lexically_relative(src).generic_string();
    if (relative.starts_with("common/ui/")) continue;
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string code = line.substr(0, line.find("//"));
      if (code.find("QFileDialog") != std::string::npos && !std::regex_search(code, allowed))
        found.push_back(relative + ":" + std::to_string(number) + ": " + line);
    }
  }
  return found;
}

TEST(FileDialogSitesTest, NoWindowOpensTheToolkitsFileDialogItself) {
  const std::filesystem::path src = SourceRoot() / "src";
  ASSERT_TRUE(std::filesystem::exists(src / "common/ui/QtSaveDialog.cpp"))
      << "the sources are not where this test was compiled from: " << src;
  const std::vector<std::string> found = QFileDialogsOutsideTheProgramsOwn(src);
  std::string listed;
  for (const std::string& line : found) listed += "\n  " + line;
  EXPECT_TRUE(found.empty()) << "open these through ShowOpenDialog, ShowSaveDialog, ShowTypedSaveDialog or "
                                "ChooseFolderInDialog:"
                             << listed;
}

// The scan itself finds what it is there to find.
TEST(FileDialogSitesTest, TheScanFindsADialogOpenedDirectly) {
  const std::filesystem::path src = std::filesystem::temp_directory_path() / "vyr-file-dialog-scan";
  std::filesystem::remove_all(src);
  std::filesystem::create_directories(src / "print/ui");
  std::filesystem::create_directories(src / "common/ui");
  std::ofstream(src / "print/ui/Form.cpp") << "#include <QFileDialog>\n"
                                              "// QFileDialog in a comment\n"
                                              "if (qobject_cast<QFileDialog*>(w)) {}\n"
                                              "QString f = QFileDialog::getSaveFileName(this);\n";
  std::ofstream(src / "common/ui/Own.cpp") << "QFileDialog dialog(parent);\n";
  EXPECT_EQ(QFileDialogsOutsideTheProgramsOwn(src),
            std::vector<std::string>{"print/ui/Form.cpp:4: QString f = QFileDialog::getSaveFileName(this);"});
  std::filesystem::remove_all(src);
}

class FileDialogTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    InstallSaveDialog(nullptr);
    ProgramTest::TearDown();
  }

  // Runs the action on the file dialog once it shows (inside its event loop).
  static void WhenDialogShown(std::function<void(QFileDialog*)> action) {
    QTimer::singleShot(0, [action] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
        action(dialog);
      else
        ADD_FAILURE() << "no file dialog was shown";
    });
  }

  // The rows the dialog lists: name -> (type, date).
  static std::map<QString, std::pair<QString, QString>> ListedRows(QFileDialog& dialog, int rows) {
    auto* tree = dialog.findChild<QTreeView*>("treeView");
    std::map<QString, std::pair<QString, QString>> listed;
    if (tree == nullptr) return listed;
    const QAbstractItemModel& shown = *tree->model();
    const QModelIndex root = tree->rootIndex();
    (void)QTest::qWaitFor([&] { return shown.rowCount(root) == rows; });
    for (int row = 0; row < shown.rowCount(root); ++row)
      listed[shown.index(row, 0, root).data().toString()] = {shown.index(row, 2, root).data().toString(),
                                                             shown.index(row, 3, root).data().toString()};
    return listed;
  }
};

// The folder picker of the backup, restore and move windows: folders only,
// typed and dated as the other file dialogs do, the chosen one with its
// closing "/".
TEST_F(FileDialogTest, TheFolderPickerListsFoldersInChinese) {
  std::filesystem::create_directories(ToFsPath(Folder() + "備份"_b5));
  WriteFile("A001.DBD");
  std::map<QString, std::pair<QString, QString>> rows;
  QString title, start;
  WhenDialogShown([&](QFileDialog* dialog) {
    title = dialog->windowTitle();
    start = dialog->directory().absolutePath() + "/";
    rows = ListedRows(*dialog, 1);
    // Into the folder and 選擇, as a user does.
    dialog->setDirectory(QString::fromStdString(Big5ToUtf8(Folder() + "備份"_b5)));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_EQ(ChooseFolderInDialog(nullptr, "選擇備份資料庫的資料夾"_b5, Folder()), Folder() + "備份/"_b5);
  EXPECT_EQ(title, "選擇備份資料庫的資料夾");
  EXPECT_EQ(start, QString::fromStdString(Big5ToUtf8(Folder())));
  ASSERT_EQ(rows.size(), 1u) << "the data file is not listed";
  const auto& [type, date] = rows.begin()->second;
  EXPECT_EQ(rows.begin()->first, "備份");
  EXPECT_EQ(type, "資料夾");
  EXPECT_TRUE(QRegularExpression("^1\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$").match(date).hasMatch())
      << date.toStdString();
}

// With no folder of their own, the dialogs start in the user's files folder,
// never where the program happened to be started from.
TEST_F(FileDialogTest, ADialogWithoutAFolderStartsInTheUsersFiles) {
  Global.DefaultDataPath = Folder();
  QFileDialog folders;
  SetUpFolderDialog(folders, {}, {});
  EXPECT_EQ(folders.objectName(), "FolderDialog");
  EXPECT_EQ(folders.windowTitle(), "選擇資料夾");
  EXPECT_EQ(folders.directory().absolutePath() + "/", QString::fromStdString(Big5ToUtf8(UserFilesFolder())));
  QFileDialog save;
  SetUpSaveDialog(save, SaveDialogRequest{});
  EXPECT_EQ(save.directory().absolutePath() + "/", QString::fromStdString(Big5ToUtf8(UserFilesFolder())));
}

// The save dialog shows the type asked for first and answers with the type
// the user left it at, for the callers that write by the type.
TEST_F(FileDialogTest, TheSaveDialogAnswersWithTheTypeChosen) {
  InstallQtSaveDialog();
  SaveDialogRequest request;
  request.Title = "輸出資料"_b5;
  request.Filter = "文字檔 [*.TXT]|*.TXT|Word 檔案 - 字串格式|*.DOCX|Word 檔案 - 圖文框格式|*.DOCX"_b5;
  request.FilterIndex = 2;
  request.InitialFolder = Folder();
  QString shownFirst, title;
  WhenDialogShown([&](QFileDialog* dialog) {
    title = dialog->windowTitle();
    shownFirst = dialog->selectedNameFilter();
    dialog->selectNameFilter(dialog->nameFilters().at(2));
    dialog->selectFile("OUT");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const SaveDialogAnswer answer = ShowTypedSaveDialog(request);
  EXPECT_EQ(title, "輸出資料");
  EXPECT_TRUE(shownFirst.startsWith("Word 檔案 - 字串格式")) << shownFirst.toStdString();
  EXPECT_EQ(answer.Path, Folder() + "OUT.DOCX");
  EXPECT_EQ(answer.FilterIndex, 3);
  // Cancelled: no path, the type asked for.
  WhenDialogShown([](QFileDialog* dialog) { QMetaObject::invokeMethod(dialog, "reject"); });
  const SaveDialogAnswer cancelled = ShowTypedSaveDialog(request);
  EXPECT_EQ(cancelled.Path, "");
  EXPECT_EQ(cancelled.FilterIndex, 2);
}

}  // namespace
}  // namespace vyr
