/*
 * Gathers Paradox and dBASE table files in a list and imports them one by one into the program's
 * main database, either as they are or with their texts converted between Big5 and GB2312. The
 * list widget itself holds the chosen paths: AddFiles fills it, and OKBtnClick walks it from the
 * top. Names of tables made by the plain transfer gather in CreatedTables for the caller to read.
 * The same class serves the local and the server database, and shared_ settles whether an import
 * error ends the run.
 */
#include "dbadmin/ui/DBaseTransferFrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "dbadmin/gb/GBConversion.h"
#include "dbadmin/transfer/TableFileImport.h"
#include "dbadmin/ui/DBaseTransferAdvanceFrm.h"
#include "platform/db/Database.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using forms::B5;
using forms::Q;
using namespace vyr::literals;

TDBaseTransferFrm::TDBaseTransferFrm(QWidget* owner, bool shared) : QDialog(owner), shared_(shared) {
  setObjectName(shared ? "MySQLTransferFrm" : "DBaseTransferFrm");
  setWindowTitle(Caption("資料庫轉換程式"));
  auto* layout = new QGridLayout(this);
  ToDBRBtn = new QRadioButton(shared ? Caption("由 *.DB 或 *.DBF 資料庫轉入 MySQL 資料庫")
                                     : Caption("DBase (*.DBF) 轉成 Paradox (*.DB) 資料庫"),
                              this);
  ToDBRBtn->setObjectName("ToDBRBtn");
  ToDBRBtn->setChecked(true);
  // The table files are read only: a code conversion copies the file into
  // the table of its name with its texts converted, as the transfer does.
  ToGBRBtn = new QRadioButton(shared ? Caption("資料庫內容由繁體字(BIG5)轉成簡體字(GB2312)")
                                     : Caption("資料庫內容由正體字(BIG5)轉成簡體字(GB2312)"),
                              this);
  ToGBRBtn->setObjectName("ToGBRBtn");
  ToBIG5RBtn = new QRadioButton(shared ? Caption("資料庫內容由簡體字(GB2312)轉成繁體字(BIG5)")
                                       : Caption("資料庫內容由簡體字(GB2312)轉成正體字(BIG5)"),
                                this);
  ToBIG5RBtn->setObjectName("ToBIG5RBtn");
  layout->addWidget(ToDBRBtn, 0, 0, 1, 3);
  layout->addWidget(ToGBRBtn, 1, 0, 1, 3);
  layout->addWidget(ToBIG5RBtn, 2, 0, 1, 3);
  DBFLBox = new QListWidget(this);
  DBFLBox->setObjectName("DBFLBox");
  // Sorting makes the run follow the order of the path texts, not the order in which files were
  // added.
  DBFLBox->setSortingEnabled(true);
  layout->addWidget(DBFLBox, 3, 0, 2, 2);
  QPushButton* select = CaptionButton(this, "SelectDBFSBtn", "...", false);
  select->setToolTip(Caption("選擇資料庫名稱"));
  QPushButton* erase = CaptionButton(this, "EraseSBtn", "X", false);
  erase->setToolTip(Caption("清除已選取的資料庫"));
  connect(select, &QPushButton::clicked, this, [this] { SelectDBFSBtnClick(); });
  connect(erase, &QPushButton::clicked, this, [this] { DBFLBox->clear(); });
  layout->addWidget(select, 3, 2);
  layout->addWidget(erase, 4, 2);
  QPushButton* ok = CaptionButton(this, "OKBtn", "確  定(O)", false);
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取  消(X)", false);
  QPushButton* advance = CaptionButton(this, "AdvanceBBtn", "進  階(A)", false);
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(advance, &QPushButton::clicked, this, [this] { AdvanceBBtnClick(); });
  layout->addWidget(ok, 5, 0);
  layout->addWidget(cancel, 5, 1);
  layout->addWidget(advance, 5, 2);
  PrepareForm(this);
}

// Paths join those already listed without being compared with them, so a file picked twice is
// listed and run twice.
void TDBaseTransferFrm::AddFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) DBFLBox->addItem(Q(path));
}

void TDBaseTransferFrm::SelectDBFSBtnClick() {
  OpenDialogRequest request;
  request.Title = "選擇資料庫名稱"_b5;
  request.Filter = "資料庫 [*.DB;*.DBF]|*.DB;*.DBF"_b5;
  request.InitialFolder = Global.DatabasePath;
  request.FileMustExist = true;
  request.MultiSelect = true;
  AddFiles(ShowOpenDialog(request).Paths);
}

void TDBaseTransferFrm::OKBtnClick() {
  if (DBFLBox->count() == 0) {
    ShowMessageBox("必須先選擇要轉換的資料庫 !"_b5, mtError, mbOK);
    return;
  }
  auto db = FindDatabase(MainDatabaseName());
  int processed = 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (int i = 0; i < DBFLBox->count(); ++i) {
    // Moving the selection shows which file is at work; events are processed by hand because the
    // list would not repaint while this loop runs.
    DBFLBox->setCurrentRow(i);
    QApplication::processEvents();
    const std::string path = B5(DBFLBox->item(i)->text());
    if (!LocalFileExists(path)) {
      ShowMessageBox("資料庫 ["_b5 + path + "] 不存在 !"_b5, mtError, mbOK);
      continue;
    }
    // Counts files found on disk, before any question or import. A run whose tables were all
    // declined therefore still closes the form, while one that found no file leaves it open.
    ++processed;
    const std::string table = TableNameOfFile(path);
    // The question comes up for an existing table alone, and any answer but yes skips this one
    // file while the run goes on.
    if (db->TableExists(table) &&
        ShowMessageBox(
            "["_b5 + table + "] 已經存在 ?\r\n\r\n要覆寫該檔請按 [YES],\r\n要放棄轉檔請按 [取消]."_b5,
            mtConfirmation, mbYes | mbCancel) != mrYes)
      continue;
    TableTextConversion convert;
    if (ToGBRBtn->isChecked()) convert = Big5TextToGB2312;
    if (ToBIG5RBtn->isChecked()) convert = GB2312TextToBig5;
    const FileImportResult result = ImportTableFile(path, *db, table, convert);
    // Three outcomes: Ok with Failed at 3 keeps the table and warns of 3 rows left out; not Ok
    // with Failed at 3 reports that the whole table was not brought in, yet the run goes on; not
    // Ok with Failed at 0 shows the file's error, and there the server form stops.
    if (result.Ok) {
      // Only the transfer registers its tables in the hub's index.
      if (ToDBRBtn->isChecked()) CreatedTables.push_back(result.Table);
      if (result.Failed > 0)
        ShowMessageBox("["_b5 + table + "] 有 "_b5 + std::to_string(result.Failed) + " 筆資料未轉入 !"_b5 +
                           "\r\n" + result.Error,
                       mtWarning, mbOK);
    } else if (result.Failed > 0) {
      ShowMessageBox("["_b5 + table + "] 有 "_b5 + std::to_string(result.Failed) +
                         " 筆資料未轉入 !\r\n整個資料庫沒有轉入。"_b5 + "\r\n" + result.Error,
                     mtWarning, mbOK);
    } else {
      ShowMessageBox("["_b5 + path + "]\r\n" + result.Error, mtError, mbOK);
      // On the server the run ends here and the form stays open; the tables
      // made so far are registered when it is closed with OK.
      if (shared_) {
        // Override cursors stack in Qt, so this early way out must undo the one set before the
        // loop.
        QApplication::restoreOverrideCursor();
        return;
      }
    }
  }
  QApplication::restoreOverrideCursor();
  if (processed > 0) accept();
}

void TDBaseTransferFrm::CancelBtnClick() { reject(); }

// The advanced form runs modally on its own; its result is not read, and it adds nothing to
// CreatedTables.
void TDBaseTransferFrm::AdvanceBBtnClick() {
  TDBaseTransferAdvanceFrm form(this);
  form.exec();
}

// Sees the keys that the focused child did not consume. Return and Enter start the run whatever
// modifiers are held, while O, A and X need Alt; QDialog gets what is left over.
void TDBaseTransferFrm::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || (alt && event->key() == Qt::Key_O)) {
    OKBtnClick();
    return;
  }
  if (alt && event->key() == Qt::Key_A) {
    AdvanceBBtnClick();
    return;
  }
  if (event->key() == Qt::Key_Escape || (alt && event->key() == Qt::Key_X)) {
    CancelBtnClick();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1102);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
