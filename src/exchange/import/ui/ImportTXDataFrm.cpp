/*
 * Runs the import of data files into the open document by way of a conversion table.
 * FillTransferList loads the tables into entries_ and the combo box, ChosenEntry maps the
 * selection back to an entry, and the choice presets the source box. OKBtnClick turns table,
 * sources and check boxes into a FormImportRequest for RunFormImport. Meanwhile ImportBarsScope
 * puts a port of this form in front of the installed one, so that progress per table reaches the
 * form's bars. The window closes only after an import that succeeded.
 */
#include "exchange/import/ui/ImportTXDataFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/EditRights.h"
#include "common/db/FieldChecks.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/ShownWording.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Big5Text.h"
#include "common/text/Wording.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/dispatch/TransferCatalogue.h"
#include "exchange/import/ui/EditDTXFrm.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Ties one table letter to its two check boxes and its bar. The letter is also the progress text
// that ImportBarsPort looks for and the key under which OKBtnClick sets the request's flags.
struct ImportKindBoxes {
  char Letter;
  const char* Import;
  const char* ImportCaption;
  const char* Empty;
  const char* EmptyCaption;
  const char* Bar;
};

// The position in this array is the index into importBoxes_, emptyBoxes_ and bars_, which the
// constructor fills in the same order; code that pairs a box or bar with a letter depends on it.
constexpr ImportKindBoxes kImportKinds[] = {
    {'E', "ImportECBox", "匯入表頭資料", "EmptyECBox", "目的檔案的表頭資料先清為空白", "EPBar"},
    {'I', "ImportICBox", "匯入發票資料", "EmptyICBox", "目的檔案的發票資料先清為空白", "IPBar"},
    {'P', "ImportPCBox", "匯入裝箱資料", "EmptyPCBox", "目的檔案的裝箱資料先清為空白", "PPBar"},
    {'X', "ImportXCBox", "匯入貿易便捷化", "EmptyXCBox", "目的檔案的便捷化資料先清空白", "XPBar"},
    {'T', "ImportTCBox", "匯入 Body 資料", "EmptyTCBox", "目的檔案的 Body 資料先清空白", "TPBar"},
};

// Stands in front of the installed port while the form imports: the
// readers' progress of a table ("E", "I", "P", "X", "T") moves that table's
// bar on the form; everything else goes to the port behind.
class ImportBarsPort : public UiPort {
 public:
  // Holds the port behind by shared pointer, so it stays alive while it is not the installed one.
  // The bars are plain pointers owned by the form, which therefore has to outlive this port.
  ImportBarsPort(std::shared_ptr<UiPort> behind, const std::vector<QProgressBar*>& bars)
      : behind_(std::move(behind)), bars_(bars) {}
  int ShowMessage(const MessageRequest& request) override { return behind_->ShowMessage(request); }
  bool Progress(std::int64_t done, std::int64_t total, const std::string& text) override {
    for (std::size_t i = 0; i < std::size(kImportKinds) && i < bars_.size(); ++i) {
      // The whole text must be the single letter: "E" moves the first bar, whereas a longer text
      // starting with E goes on to the port behind.
      if (text != std::string(1, kImportKinds[i].Letter)) continue;
      QProgressBar* bar = bars_[i];
      // A total of 0 becomes 1, since QProgressBar shows a busy indicator for the range 0 to 0.
      // Totals beyond int are cut to its maximum, and done is then held within 0 and last, so 7 of
      // 5 shows as 5 of 5.
      const int last = static_cast<int>(std::clamp<std::int64_t>(total, 1, std::numeric_limits<int>::max()));
      if (bar->maximum() != last) bar->setRange(0, last);
      bar->setValue(static_cast<int>(std::clamp<std::int64_t>(done, 0, last)));
      // The import runs in the GUI thread, so the bar paints only if events are handled here.
      // Leaving out user input keeps a click or key from starting a second import inside this one.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      return true;
    }
    return behind_->Progress(done, total, text);
  }
  void ProgressDone() override { behind_->ProgressDone(); }

 private:
  std::shared_ptr<UiPort> behind_;
  std::vector<QProgressBar*> bars_;
};

// Puts the form's bars in front for one import.
class ImportBarsScope {
 public:
  // Remembers the installed port before replacing it; the initializer runs ahead of the body, so
  // behind_ cannot be the new port.
  explicit ImportBarsScope(const std::vector<QProgressBar*>& bars) : behind_(InstalledUiPort()) {
    InstallUiPort(std::make_shared<ImportBarsPort>(behind_, bars));
  }
  // Puts the former port back on every way out of the scope, an exception included, so that no
  // later progress reaches the bars of a form that may be gone.
  ~ImportBarsScope() { InstallUiPort(behind_); }
  // A copy would install the remembered port a second time when it is destroyed, perhaps over a
  // port set in between.
  ImportBarsScope(const ImportBarsScope&) = delete;
  ImportBarsScope& operator=(const ImportBarsScope&) = delete;

 private:
  std::shared_ptr<UiPort> behind_;
};

}  // namespace

TImportTXDataFrm::TImportTXDataFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("ImportTXDataFrm");
  auto* layout = new QVBoxLayout(this);
  auto* title = NamedImportControl(new QLabel(this), "TitleLabel");
  title->setText(QtFromBig5(LocalizeWording("資料將匯入已載入的 "_b5) +
                            AddPathBackslash(Global.OpenDataFolder) + Global.OpenDataName +
                            LocalizeWording(" 中"_b5)));
  layout->addWidget(title);
  auto* tableRow = new QHBoxLayout;
  transfer_ = NamedImportControl(new QComboBox(this), "TransferCBox");
  transfer_->setMaxVisibleItems(9);
  // The conversion tables' list lines up in columns in the fixed-pitch font.
  if (Global.SetDisplayDefaultFont) {
    QFont font(QStringLiteral("Fixedsys"));
    font.setStyleHint(QFont::TypeWriter);
    transfer_->setFont(font);
  }
  auto* openSys = NamedImportControl(new QToolButton(this), "OpenSysSBtn");
  openSys->setToolTip(QString::fromUtf8("選擇轉換表"));
  openSys->setText(QString::fromUtf8("選擇"));
  auto* editSys = NamedImportControl(new QToolButton(this), "EditSysBtn");
  editSys->setToolTip(QString::fromUtf8("編輯轉換表"));
  editSys->setText(QString::fromUtf8("編輯"));
  editSys->setEnabled(Global.Supervisor || Global.CanDTX);
  tableRow->addWidget(transfer_, 1);
  tableRow->addWidget(openSys);
  tableRow->addWidget(editSys);
  layout->addLayout(tableRow);
  hint_ = NamedImportControl(new QLabel(this), "NoTransferLabel");
  hint_->setWordWrap(true);
  layout->addWidget(hint_);
  auto* sourceRow = new QHBoxLayout;
  sources_ = NamedImportControl(new QComboBox(this), "TXDataCBox");
  sources_->setEditable(true);
  auto* openData = NamedImportControl(new QToolButton(this), "OpenDataSBtn");
  openData->setToolTip(QString::fromUtf8("選擇文字資料檔"));
  openData->setText(QStringLiteral("..."));
  // The FTP tools keep their settings and log in the main database.
  auto* ftp = NamedImportControl(new QToolButton(this), "FTPSBtn");
  ftp->setToolTip(QString::fromUtf8("從 FTP 轉入檔案"));
  ftp->setText(QStringLiteral("FTP"));
  ftp->setVisible(DbTableExists("EMailFTP") && DbTableExists("EmailLog"));
  sourceRow->addWidget(sources_, 1);
  sourceRow->addWidget(openData);
  sourceRow->addWidget(ftp);
  layout->addLayout(sourceRow);
  auto* kinds = new QGridLayout;
  int row = 0;
  for (const ImportKindBoxes& kind : kImportKinds) {
    auto* import =
        NamedImportControl(new QCheckBox(QString::fromUtf8(kind.ImportCaption), this), kind.Import);
    auto* empty = NamedImportControl(new QCheckBox(QString::fromUtf8(kind.EmptyCaption), this), kind.Empty);
    auto* bar = NamedImportControl(new QProgressBar(this), kind.Bar);
    import->setChecked(true);
    bar->hide();
    // While importing, the bar stands where the clear box was.
    bar->setFixedWidth(250);
    kinds->addWidget(import, row, 0);
    kinds->addWidget(empty, row, 1);
    kinds->addWidget(bar, row, 1, Qt::AlignLeft);
    importBoxes_.push_back(import);
    emptyBoxes_.push_back(empty);
    bars_.push_back(bar);
    ++row;
  }
  layout->addLayout(kinds);
  auto* buttons = new QHBoxLayout;
  okBtn_ = NamedImportControl(new QPushButton(QString::fromUtf8("確 定(O)"), this), "OKBtn");
  oBtn_ = NamedImportControl(new QPushButton(QStringLiteral("&O"), this), "OBtn");
  oBtn_->setMaximumWidth(1);
  // Alt+X leaves, as the caption says.
  auto* exit = NamedImportControl(new QPushButton(QString::fromUtf8("離 開(&X)"), this), "ExitBtn");
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(oBtn_);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  // "&O" is the Alt+O of OK: both buttons run the import.
  connect(okBtn_, &QPushButton::clicked, this, [this] { ImportAndClose(); });
  connect(oBtn_, &QPushButton::clicked, this, [this] { ImportAndClose(); });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  connect(openData, &QToolButton::clicked, this, [this] { OpenDataSBtnClick(); });
  connect(ftp, &QToolButton::clicked, this, [this] {
    // The text in the source box goes along as a starting value. An empty result leaves the box
    // untouched; otherwise the fetched file becomes its only item.
    const std::string fetched = FetchImportFileByFtp(Trim(Big5FromQt(sources_->currentText())));
    if (fetched.empty()) return;
    sources_->clear();
    sources_->addItem(QtFromBig5(fetched));
  });
  // activated is emitted for a choice by the user, not for setCurrentIndex, which is why
  // FillTransferList calls TransferCBoxClick itself.
  connect(transfer_, qOverload<int>(&QComboBox::activated), this, [this] { TransferCBoxClick(); });
  connect(openSys, &QToolButton::clicked, this, [this] { OpenSysSBtnClick(); });
  connect(editSys, &QToolButton::clicked, this, [this] {
    const TransferEntry* entry = ChosenEntry();
    if (entry == nullptr) return;
    // The entry is const and the editor gets a variable of its own, so whatever it does with the
    // name leaves the list's entry unchanged.
    std::string file = entry->FilePath;
    EditTextFileDialog(file, true, "", 0, false);
  });
  PrepareForm(this);
  FillTransferList();
  std::string caption;
  // A read-only document disables both buttons. keyPressEvent asks okBtn_ for its state, so this
  // also stops Enter and Alt+O from importing.
  const bool readOnly = ShowFileStateInCaption(caption, LocalizeWording("資料匯入"_b5));
  setWindowTitle(ShownWording(caption));
  okBtn_->setEnabled(!readOnly);
  oBtn_->setEnabled(!readOnly);
}

// The operator and short name go back together because FillTransferList needs both to match before
// it selects a row. Cancelling leaves the list and its selection alone.
void TImportTXDataFrm::OpenSysSBtnClick() {
  TEditDTXFrm catalogue(this);
  if (catalogue.exec() != QDialog::Accepted) return;
  FillTransferList(catalogue.ChosenOPName, catalogue.ChosenShortName);
}

// Reloads the list and selects a row in it. Replacing entries_ invalidates any pointer that
// ChosenEntry returned earlier.
void TImportTXDataFrm::FillTransferList(const std::string& opName, const std::string& shortName) {
  entries_ = LoadTransferEntries();
  transfer_->clear();
  // Until the user has a conversion table the form says how to make one.
  hint_->setText(entries_.empty() ? QtFromBig5(NoConversionTableHint()) : QString());
  hint_->setVisible(entries_.empty());
  // The row the catalogue handed back, else the user's remembered table.
  int chosen = -1, remembered = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const TransferEntry& entry = entries_[i];
    // The line shows the columns side by side; the entry's values travel as
    // item data, so a long path is never cut when it is read back.
    transfer_->addItem(QtFromBig5(PadRightSpaces(entry.ShortName, 9) + PadRightSpaces(entry.FilePath, 65) +
                                  PadRightSpaces(entry.ExtName, 12) + entry.DataPath),
                       static_cast<int>(i));
    // An empty short name, as on the first fill, switches this search off, and the first matching
    // row is kept.
    if (chosen < 0 && !shortName.empty() && entry.OPName == opName && entry.ShortName == shortName)
      chosen = static_cast<int>(i);
    // Paths are compared without regard to case or outer blanks. Index 0 doubles as the fallback,
    // so with no match the first row is selected.
    if (remembered == 0 && Big5UpperCase(Trim(entry.FilePath)) == Big5UpperCase(Trim(Global.TXTransfer)))
      remembered = static_cast<int>(i);
  }
  if (!entries_.empty()) transfer_->setCurrentIndex(chosen >= 0 ? chosen : remembered);
  // Needed also for an empty list, where it clears the source box.
  TransferCBoxClick();
}

// Returns the selected entry, or null if there is none. With no selection currentData() is invalid
// and toInt() yields 0, which looks like the first row, so currentIndex() is tested as well. The
// pointer holds until the next FillTransferList.
const TransferEntry* TImportTXDataFrm::ChosenEntry() const {
  const int index = transfer_->currentData().toInt();
  if (transfer_->currentIndex() < 0 || index < 0 || index >= static_cast<int>(entries_.size()))
    return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

// Drops the sources chosen so far and offers the table's data folder with its ending separator,
// ready for a file name to be typed behind it. Without an entry the box stays empty.
void TImportTXDataFrm::TransferCBoxClick() {
  sources_->clear();
  if (const TransferEntry* entry = ChosenEntry())
    sources_->addItem(QtFromBig5(AddPathBackslash(entry->DataPath)));
}

void TImportTXDataFrm::OpenDataSBtnClick() {
  const TransferEntry* entry = ChosenEntry();
  OpenDialogRequest request;
  request.Title = "選擇要匯入的資料檔名稱"_b5;
  // The starting folder is the table's own data folder, else the one last used for an import, else
  // the user's files folder.
  request.InitialFolder = entry != nullptr && !entry->DataPath.empty()  ? entry->DataPath
                          : !Global.Settings.Text("ImportPath").empty() ? Global.Settings.Text("ImportPath")
                                                                        : UserFilesFolder();
  // The catalogue keeps the extension as a pattern ("*.TXT"): the dialog
  // proposes what follows its dot and lists the row's files first.
  const std::string pattern =
      entry == nullptr ? std::string() : Big5UpperCase(TransferExtensionPattern(entry->ExtName));
  // For "*.TXT" the dot is at 1, the bare extension is "TXT" and the dialog's default becomes
  // ".TXT". A pattern "*.*" leaves "*", which is no usable extension, so the default stays unset.
  const std::size_t dot = pattern.find('.');
  const std::string bareExtension = dot == std::string::npos ? std::string() : pattern.substr(dot + 1);
  if (!bareExtension.empty() && bareExtension.find('*') == std::string::npos)
    request.DefaultExtension = "." + bareExtension;
  // entry is read here only when pattern is not empty, and that implies an entry was chosen; the
  // test on pattern therefore also guards against null.
  request.Filter = (pattern.empty() ? std::string()
                                    : MakeFileFilterEntry(entry->ShortName, pattern, bareExtension) + "|") +
                   LocalizeWording("所有檔案 [*.*]|*.*"_b5);
  request.MultiSelect = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Path.empty()) return;
  sources_->clear();
  // Every file chosen becomes an item; the first is imported unless the
  // user picks another.
  for (const std::string& path : answer.Paths.empty() ? std::vector<std::string>{answer.Path} : answer.Paths)
    sources_->addItem(QtFromBig5(path));
  sources_->setCurrentIndex(0);
  const std::string folder = FolderOfPath(answer.Path);
  // Stored both in memory, where the next call of this method reads it, and in the system settings
  // file.
  Global.Settings.Texts["ImportPath"] = folder;
  WriteSystemINI("System", "ImportPath", folder);
}

// Two or more items are returned as the whole list, in the order of the box. With one item or none
// the edit text stands instead, so the result is never an empty list: a blank field gives one
// empty string.
std::vector<std::string> TImportTXDataFrm::ChosenSources() const {
  std::vector<std::string> files;
  for (int i = 0; i < sources_->count(); ++i) files.push_back(Trim(Big5FromQt(sources_->itemText(i))));
  // One item edited by hand: the text typed counts.
  const std::string typed = Trim(Big5FromQt(sources_->currentText()));
  if (files.size() <= 1) files = {typed};
  return files;
}

// Builds the request, runs it and returns whether it succeeded; closing the window is left to
// ImportAndClose. With no table chosen, DtxFile is passed on as an empty string.
bool TImportTXDataFrm::OKBtnClick() {
  const TransferEntry* entry = ChosenEntry();
  FormImportRequest request;
  request.DtxFile = entry == nullptr ? std::string() : entry->FilePath;
  request.Sources = ChosenSources();
  for (std::size_t i = 0; i < importBoxes_.size(); ++i) {
    request.Import.Set(kImportKinds[i].Letter, importBoxes_[i]->isChecked());
    request.Empty.Set(kImportKinds[i].Letter, emptyBoxes_[i]->isChecked());
  }
  // Kept because the callback below puts the file name into the title; it is set again after the
  // import, whatever the outcome.
  const QString caption = windowTitle();
  // Has to be in place before RunFormImport and lasts to the end of this method. Messages of the
  // import still go to the port behind.
  const ImportBarsScope barsInFront(bars_);
  const bool ok = RunFormImport(request, [this](const std::string& file) {
    // The progress bars take the clear boxes' places once the checks passed.
    for (std::size_t i = 0; i < bars_.size(); ++i) {
      // A clear box and its bar share one grid cell, so the box must go before the bar appears.
      // Only kinds ticked for import get a bar, which starts again from 0.
      emptyBoxes_[i]->setVisible(false);
      bars_[i]->setVisible(importBoxes_[i]->isChecked());
      bars_[i]->setValue(0);
    }
    setWindowTitle(ShownWording(LocalizeWording("匯入檔案："_b5) + "[" + file + "]"));
    // Lets the new title and the swapped controls paint before the import occupies the thread.
    QApplication::processEvents();
  });
  setWindowTitle(caption);
  // Runs after success and failure alike, since a failed import leaves the window open and the
  // user needs the clear boxes again.
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    bars_[i]->hide();
    emptyBoxes_[i]->show();
  }
  return ok;
}

// A finished import returns the user to the main window with the data file
// saved; after a failure the window stays open to mend the choice.
void TImportTXDataFrm::ImportAndClose() {
  if (OKBtnClick()) accept();
}

// Takes Enter before QDialog can turn it into a click on its default button. While okBtn_ is
// disabled, Enter and Alt+O fall through to QDialog like other keys.
void TImportTXDataFrm::keyPressEvent(QKeyEvent* event) {
  const bool altO = event->key() == Qt::Key_O && (event->modifiers() & Qt::AltModifier);
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || altO) && okBtn_->isEnabled()) {
    ImportAndClose();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1133);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
