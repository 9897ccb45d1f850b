/*
 * Runs the dialog that exports the open declaration data as text, flat file, database or printed
 * form, and can mail the result with extra files attached. The handlers move widget state into
 * service_, call it, and show what it left behind. Most of them take the typed file name first,
 * since refreshing the dialog writes the service's name back over the box. The format catalogue
 * appears both as a combo box and as an editable grid, kept on one selection through
 * service_.Selected(). Tools that live elsewhere are reached through ExportFormHooks, and some of
 * them are checked for presence before use.
 */
#include "exchange/export/ui/ExportDataFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/FieldChecks.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/system/ExternalPrograms.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "exchange/export/CustomsReplyProposal.h"
#include "exchange/export/ExportFormatText.h"
#include "exchange/export/ExtraFiles.h"
#include "exchange/export/OpenFileExports.h"
#include "exchange/export/ui/EDIResultFrm.h"
#include "exchange/export/ui/ExportAppEditFrm.h"
#include "exchange/import/ui/ChangeDirNameFrm.h"
#include "exchange/import/ui/DTXTreeForm.h"
#include "platform/db/Table.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/render/QtComposerGraphics.h"
#include "print/dialogs/ui/ShowMemoFrm.h"
#include "print/preview/ui/AdjustViewForm.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

// Captions here are UTF-8 literals. Catalogue rows, form names and paths are Big5 strings and go
// through QtFromBig5 and Big5FromQt, so the two kinds of text must not be swapped.
QString ExportCaption(const char* utf8) { return QString::fromUtf8(utf8); }

// The parent owns the returned button. The object name is set so the button can be found by name,
// and a null hint leaves it without a tooltip.
QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr) {
  auto* button = new QPushButton(ExportCaption(caption), parent);
  button->setObjectName(name);
  if (hint != nullptr) button->setToolTip(ExportCaption(hint));
  return button;
}

// The first form whose name begins with the text, capitals ignored; -1 none.
int FindFormByPrefix(const std::vector<PrintableForm>& forms, const std::string& prefix) {
  // Only the stored names are upper-cased here, so the caller must pass a prefix that is already
  // in capitals. With several matches the lowest index wins.
  for (std::size_t i = 0; i < forms.size(); ++i)
    if (Big5UpperCase(forms[i].FormName).starts_with(prefix)) return static_cast<int>(i);
  return -1;
}

constexpr int kEllipsisColumns[] = {2, 4};  // FilePath, DTXName

// The order is a contract with FillCatalogueGrid and GridRow: Code, CName, FilePath, FileSpec,
// DTXName, Kind. The grid is created with six columns to match, and code elsewhere addresses
// columns 2 and 4 by number.
constexpr const char* kGridColumns[] = {
    "代碼", "說        明 ", "預 設 資 料 夾 名 稱", "檔 案 名 稱 格 式", "使用的 DTX 檔案全名", "群組"};

}  // namespace

// Builds the widgets first, because the rights, settings and service callbacks below all refer to
// them. The format lists and form grids are not filled here but on the first showEvent.
TExportDataFrm::TExportDataFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("ExportDataFrm");
  setWindowTitle(ExportCaption("資料匯出"));
  BuildControls();
  PrepareForm(this);
  extraFolder_ = UserFilesFolder();
  const bool supervisor = Global.Supervisor;
  for (QPushButton* button : {MsgEditSBtn, EditBitBtn, ExportBitBtn, ImportBitBtn, PrtBitBtn})
    button->setEnabled(supervisor);
  // The catalogue can be opened by a user with CanDTX who is not a supervisor. For that user
  // AddSBtnClick leaves the grid read-only, and the handlers that insert, post or delete rows
  // return at once.
  AddSBtn->setEnabled(supervisor || Global.CanDTX);
  if (!supervisor)
    MsgEditSBtn->setToolTip(QtFromBig5(LocalizeWording("定義資料匯出格式 (具有最高管理員權限才可使用)"_b5)));
  RenameExtraFileCBox->setChecked(Global.Settings.On("RenameExtraFile"));
  KeepOriginalFileCBox->setChecked(Global.Settings.On("KeepOriginalFile"));
  // The export-to-database window comes with its own work; until then the
  // kind is shown disabled.
  DBaseRBtn->setEnabled(static_cast<bool>(HooksOf<ExportFormHooks>().Installed().OpenDatabaseExport));
  // The service calls back here when the chosen kind is form output, because composing pages needs
  // this dialog's form grids and the dialog itself as parent window.
  service_.FormOutput = [this] { return ExportFormOutput(); };
  // The index counts files in service_.ManyFiles, which ExportDataSBtnClick fills from this list
  // box in row order, so it can be used directly as a row number.
  service_.ManyFileTaken = [this](int index) {
    FileNameLBox->setCurrentRow(index);
    // The export runs on the interface thread. Handling pending events here lets the moved
    // highlight be painted while the files are still being worked through.
    QApplication::processEvents();
  };
}

// The child widgets still exist while this body runs, since QWidget deletes them later, so the
// grids can still be read.
TExportDataFrm::~TExportDataFrm() {
  // A catalogue row changed and not yet left is posted, not dropped.
  if (gridEdited_) PostGridRow(ExportMsgDBGrid->currentRow());
  // Must follow the posting above, because PostGridRow reopens the catalogue to show the stored
  // row.
  service_.CloseExpMsg();
  const int row = FormDBGrid->currentRow();
  // Remembers the master form the user was on. FillFormGrids looks for this number when the dialog
  // is opened again and selects that form.
  if (row >= 0 && row < static_cast<int>(forms_.size())) Global.WorkFormNo = forms_[row].FormNo;
}

// Creates the widgets panel by panel from top to bottom and connects the signals last, when every
// widget the lambdas name exists. The catalogue, many-files, extra-files and form panels start
// hidden, and the button handlers show them.
void TExportDataFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(new QLabel(ExportCaption("匯出方式"), this));
  FileRBtn = new QRadioButton(ExportCaption("文字檔"), this);
  FlatRBtn = new QRadioButton(ExportCaption("介面檔"), this);
  TableRBtn = new QRadioButton(ExportCaption("表單"), this);
  DBaseRBtn = new QRadioButton(ExportCaption("資料庫"), this);
  FileRBtn->setObjectName("FileRBtn");
  FlatRBtn->setObjectName("FlatRBtn");
  TableRBtn->setObjectName("TableRBtn");
  DBaseRBtn->setObjectName("DBaseRBtn");
  for (QRadioButton* button : {FileRBtn, FlatRBtn, TableRBtn, DBaseRBtn}) kinds->addWidget(button);
  kinds->addStretch();
  EDIResultSBtn = NamedButton(this, "EDIResultSBtn", "轉入通關回應訊息");
  Many2OneSBtn = NamedButton(this, "Many2OneSBtn", "選擇多檔匯出");
  AddOneSBtn = NamedButton(this, "AddOneSBtn", "附加檔案", "選擇額外附加要外傳的檔案");
  for (QPushButton* button : {EDIResultSBtn, Many2OneSBtn, AddOneSBtn}) kinds->addWidget(button);
  layout->addLayout(kinds);

  FilePanel = new QWidget(this);
  FilePanel->setObjectName("FilePanel");
  auto* file = new QGridLayout(FilePanel);
  file->addWidget(new QLabel(ExportCaption("匯出格式："), FilePanel), 0, 0);
  ExportMsgCBox = new QComboBox(FilePanel);
  ExportMsgCBox->setObjectName("ExportMsgCBox");
  file->addWidget(ExportMsgCBox, 0, 1);
  MsgEditSBtn = NamedButton(FilePanel, "MsgEditSBtn", "定義", "定義資料匯出格式");
  AddSBtn = NamedButton(FilePanel, "AddSBtn", "維護", "維護資料匯出格式");
  file->addWidget(MsgEditSBtn, 0, 2);
  file->addWidget(AddSBtn, 0, 3);
  file->addWidget(new QLabel(ExportCaption("存檔名稱："), FilePanel), 1, 0);
  FileNameEdit = new QLineEdit(FilePanel);
  FileNameEdit->setObjectName("FileNameEdit");
  file->addWidget(FileNameEdit, 1, 1);
  SaveAsSBtn = NamedButton(FilePanel, "SaveAsSBtn", "...", "選取檔案名稱");
  file->addWidget(SaveAsSBtn, 1, 2);
  layout->addWidget(FilePanel);

  ExportPanel = new QWidget(this);
  ExportPanel->setObjectName("ExportPanel");
  auto* catalogue = new QVBoxLayout(ExportPanel);
  ExportMsgDBGrid = new QTableWidget(0, 6, ExportPanel);
  ExportMsgDBGrid->setObjectName("ExportMsgDBGrid");
  QStringList headers;
  for (const char* header : kGridColumns) headers << ExportCaption(header);
  ExportMsgDBGrid->setHorizontalHeaderLabels(headers);
  catalogue->addWidget(ExportMsgDBGrid);
  auto* navigator = new QHBoxLayout;
  auto* first = NamedButton(ExportPanel, "FirstRowBtn", "");
  auto* prior = NamedButton(ExportPanel, "PriorRowBtn", "");
  auto* next = NamedButton(ExportPanel, "NextRowBtn", "");
  auto* last = NamedButton(ExportPanel, "LastRowBtn", "");
  auto* insert = NamedButton(ExportPanel, "InsertRowBtn", "新增");
  auto* post = NamedButton(ExportPanel, "PostRowBtn", "存檔");
  auto* remove = NamedButton(ExportPanel, "DeleteRowBtn", "刪除");
  auto* cancel = NamedButton(ExportPanel, "CancelRowBtn", "");
  // The navigator buttons are created with empty captions and get their look here from the shared
  // navigator helper.
  LabelNavigatorButton(first, "First");
  LabelNavigatorButton(prior, "Prior");
  LabelNavigatorButton(next, "Next");
  LabelNavigatorButton(last, "Last");
  LabelNavigatorButton(cancel, "Cancel");
  CgangeFilePathSBtn = NamedButton(ExportPanel, "CgangeFilePathSBtn", "更改預設資料夾名稱");
  EditBitBtn = NamedButton(ExportPanel, "EditBitBtn", "編輯格式");
  ExportBitBtn = NamedButton(ExportPanel, "ExportBitBtn", "匯出格式");
  ImportBitBtn = NamedButton(ExportPanel, "ImportBitBtn", "匯入格式");
  PrtBitBtn = NamedButton(ExportPanel, "PrtBitBtn", "列  印");
  // This order sets the places on screen. It differs from the order of creation above: delete
  // stands before post.
  for (QPushButton* button : {first, prior, next, last, insert, remove, post, cancel, EditBitBtn,
                              ExportBitBtn, ImportBitBtn, PrtBitBtn})
    navigator->addWidget(button);
  navigator->addWidget(CgangeFilePathSBtn);
  catalogue->addLayout(navigator);
  layout->addWidget(ExportPanel);
  ExportPanel->hide();

  Many2OnePanel = new QWidget(this);
  Many2OnePanel->setObjectName("Many2OnePanel");
  auto* many = new QGridLayout(Many2OnePanel);
  many->addWidget(new QLabel(ExportCaption("要匯出資料的 DBD 檔案名稱："), Many2OnePanel), 0, 0, 1, 4);
  FileNameLBox = new QListWidget(Many2OnePanel);
  FileNameLBox->setObjectName("FileNameLBox");
  many->addWidget(FileNameLBox, 1, 0, 1, 4);
  auto* add = NamedButton(Many2OnePanel, "AddBtn", "增 加", "選取要匯出的 DBD 檔名稱");
  auto* delSel = NamedButton(Many2OnePanel, "DelSelBtn", "刪 除");
  auto* close = NamedButton(Many2OnePanel, "CloseBtn", "關 閉");
  auto* clear = NamedButton(Many2OnePanel, "CancelSBtn", "清除", "清除已選取的檔案名稱");
  many->addWidget(add, 2, 0);
  many->addWidget(delSel, 2, 1);
  many->addWidget(close, 2, 2);
  many->addWidget(clear, 2, 3);
  layout->addWidget(Many2OnePanel);
  Many2OnePanel->hide();

  ExtraFilePanel = new QWidget(this);
  ExtraFilePanel->setObjectName("ExtraFilePanel");
  auto* extra = new QGridLayout(ExtraFilePanel);
  extra->addWidget(new QLabel(ExportCaption("附加額外要外傳的檔案名稱："), ExtraFilePanel), 0, 0, 1, 4);
  AddOneListBox = new QListWidget(ExtraFilePanel);
  AddOneListBox->setObjectName("AddOneListBox");
  extra->addWidget(AddOneListBox, 1, 0, 1, 4);
  RenameExtraFileCBox = new QCheckBox(ExportCaption("外傳時將附加的檔案更改成匯出的檔名"), ExtraFilePanel);
  RenameExtraFileCBox->setObjectName("RenameExtraFileCBox");
  RenameExtraFileCBox->setToolTip(ExportCaption("第一個 PDF 檔不加編號，其他的檔案按順序加上編號。"));
  KeepOriginalFileCBox = new QCheckBox(ExportCaption("保留原檔"), ExtraFilePanel);
  KeepOriginalFileCBox->setObjectName("KeepOriginalFileCBox");
  KeepOriginalFileCBox->setToolTip(
      ExportCaption("保留原檔時會將附加檔拷貝至系統下的 TempFile 資訊夾，事後需自行刪除。"));
  extra->addWidget(RenameExtraFileCBox, 2, 0, 1, 3);
  extra->addWidget(KeepOriginalFileCBox, 2, 3);
  auto* addOne = NamedButton(ExtraFilePanel, "AddOneBtn", "增 加", "增加選取要外傳的檔案");
  auto* delOne = NamedButton(ExtraFilePanel, "DelOneBtn", "刪 除");
  auto* closeOne = NamedButton(ExtraFilePanel, "CloseAddOneBtn", "關 閉");
  auto* disable = NamedButton(ExtraFilePanel, "DisableSBtn", "清除", "清除已選取的檔案");
  extra->addWidget(addOne, 3, 0);
  extra->addWidget(delOne, 3, 1);
  extra->addWidget(closeOne, 3, 2);
  extra->addWidget(disable, 3, 3);
  layout->addWidget(ExtraFilePanel);
  ExtraFilePanel->hide();

  TablePanel = new QWidget(this);
  TablePanel->setObjectName("TablePanel");
  auto* table = new QHBoxLayout(TablePanel);
  FormDBGrid = new QTableWidget(0, 2, TablePanel);
  FormDBGrid->setObjectName("FormDBGrid");
  FormDBGrid->setHorizontalHeaderLabels({ExportCaption("主表單名稱"), ExportCaption("說明")});
  SubFormDBGrid = new QTableWidget(0, 2, TablePanel);
  SubFormDBGrid->setObjectName("SubFormDBGrid");
  SubFormDBGrid->setHorizontalHeaderLabels({ExportCaption("副表單名稱"), ExportCaption("說明")});
  for (QTableWidget* grid : {FormDBGrid, SubFormDBGrid}) {
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->addWidget(grid);
  }
  layout->addWidget(TablePanel);
  TablePanel->hide();

  auto* buttons = new QHBoxLayout;
  MailXMLBtn = NamedButton(this, "MailXMLBtn", "外傳 XML", "將目前編輯的資料轉成 XML 檔後外傳");
  MailTextBtn = NamedButton(this, "MailTextBtn", "外傳 Text", "將目前編輯的資料轉成文字檔後外傳");
  MailDBDBtn = NamedButton(this, "MailDBDBtn", "原檔外傳(&S)", "將目前編輯的 DBD 資料檔外傳");
  MailFileBtn =
      NamedButton(this, "MailFileBtn", "轉檔外傳(&T)", "將目前編輯的資料按選取的匯出方式轉檔後外傳");
  ShowBtn = NamedButton(this, "ShowBtn", "顯示結果(&R)", "匯出並顯示結果");
  ExportBtn = NamedButton(this, "ExportBtn", "匯 出(&O)");
  ExitBtn = NamedButton(this, "ExitBtn", "離 開(&X)");
  for (QPushButton* button : {MailXMLBtn, MailTextBtn, MailDBDBtn, MailFileBtn}) buttons->addWidget(button);
  buttons->addStretch();
  for (QPushButton* button : {ShowBtn, ExportBtn, ExitBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);

  // The kind buttons listen to clicked, not toggled. Setting a button checked from code therefore
  // does not run its handler, which is why showEvent calls FileRBtnClick itself.
  connect(FileRBtn, &QRadioButton::clicked, this, [this] { FileRBtnClick(); });
  connect(FlatRBtn, &QRadioButton::clicked, this, [this] { FlatRBtnClick(); });
  connect(TableRBtn, &QRadioButton::clicked, this, [this] { TableRBtnClick(); });
  connect(DBaseRBtn, &QRadioButton::clicked, this, [this] { DBaseRBtnClick(); });
  // The activated signal comes from a user's choice only. FillFormatList and ExportMsgCBoxClick
  // can set the combo's index without starting this handler again.
  connect(ExportMsgCBox, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { ExportMsgCBoxClick(index); });
  connect(MsgEditSBtn, &QPushButton::clicked, this, [this] { MsgEditSBtnClick(); });
  connect(EditBitBtn, &QPushButton::clicked, this, [this] { MsgEditSBtnClick(); });
  connect(AddSBtn, &QPushButton::clicked, this, [this] { AddSBtnClick(); });
  connect(SaveAsSBtn, &QPushButton::clicked, this, [this] { SaveAsSBtnClick(); });
  connect(EDIResultSBtn, &QPushButton::clicked, this, [this] { EDIResultSBtnClick(); });
  connect(Many2OneSBtn, &QPushButton::clicked, this, [this] { Many2OneSBtnClick(); });
  connect(AddOneSBtn, &QPushButton::clicked, this, [this] { AddOneSBtnClick(); });
  // Builds one handler for each navigator move from a function of the current row and the row
  // count. The result is clamped into the grid: with 5 rows, next on row 4 gives 5 and stays at 4,
  // and prior with no current row gives -2 and lands on 0. The check for rows is needed because
  // std::clamp requires its upper bound not to be below the lower one.
  const auto moveTo = [this](auto target) {
    return [this, target] {
      const int rows = ExportMsgDBGrid->rowCount();
      if (rows > 0)
        ExportMsgDBGrid->setCurrentCell(std::clamp(target(ExportMsgDBGrid->currentRow(), rows), 0, rows - 1),
                                        0);
    };
  };
  connect(first, &QPushButton::clicked, this, moveTo([](int, int) { return 0; }));
  connect(prior, &QPushButton::clicked, this, moveTo([](int row, int) { return row - 1; }));
  connect(next, &QPushButton::clicked, this, moveTo([](int row, int) { return row + 1; }));
  connect(last, &QPushButton::clicked, this, moveTo([](int, int rows) { return rows - 1; }));
  connect(cancel, &QPushButton::clicked, this, [this] { CancelFormatRow(); });
  connect(insert, &QPushButton::clicked, this, [this] { InsertFormatRow(); });
  connect(post, &QPushButton::clicked, this, [this] { PostFormatRow(); });
  connect(remove, &QPushButton::clicked, this, [this] { DeleteFormatRow(); });
  connect(CgangeFilePathSBtn, &QPushButton::clicked, this, [this] { CgangeFilePathSBtnClick(); });
  connect(ExportBitBtn, &QPushButton::clicked, this, [this] { ExportBitBtnClick(); });
  connect(ImportBitBtn, &QPushButton::clicked, this, [this] { ImportBitBtnClick(); });
  connect(PrtBitBtn, &QPushButton::clicked, this, [this] { PrtBitBtnClick(); });
  // Catches typed edits as well as texts set by the ellipsis buttons. FillCatalogueGrid blocks the
  // grid's signals, so loading rows does not count as an edit.
  connect(ExportMsgDBGrid, &QTableWidget::itemChanged, this, [this] { gridEdited_ = true; });
  connect(ExportMsgDBGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
    // A move to another column of the same row is no row change, and row -1 means that no cell is
    // current any more.
    if (row == previous || row < 0) return;
    if (gridEdited_ && previous >= 0) {
      // Leaving an edited row posts it, as the catalogue's navigator does.
      const std::string target = GridRow(row).Code;
      PostGridRow(previous);
      const int index = service_.FindFormat(target);
      if (index >= 0) ExportMsgCBoxClick(index);
      ShowEllipsisButtons();
      UpdateFormatTextButton();
      return;
    }
    // Keeps the code as it stood on arrival, before the user can type over it. PostGridRow and
    // DeleteFormatRow hand it on to name the stored row.
    catalogueCode_ = GridRow(row).Code;
    const int index = service_.FindFormat(catalogueCode_);
    if (index >= 0) ExportMsgCBoxClick(index);
    ShowEllipsisButtons();
    UpdateFormatTextButton();
  });
  connect(add, &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(delSel, &QPushButton::clicked, this, [this] { DelSelBtnClick(); });
  connect(close, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
  connect(clear, &QPushButton::clicked, this, [this] { FileNameLBox->clear(); });
  connect(addOne, &QPushButton::clicked, this, [this] { AddOneBtnClick(); });
  connect(delOne, &QPushButton::clicked, this, [this] { DelOneBtnClick(); });
  connect(closeOne, &QPushButton::clicked, this, [this] { CloseAddOneBtnClick(); });
  connect(disable, &QPushButton::clicked, this, [this] { AddOneListBox->clear(); });
  // Arrow keys, clicks, the letter search and FillFormGrids all move the current row, so the
  // sub-form list is refreshed from this one signal. Moves within a row are ignored.
  connect(FormDBGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
    if (row != previous) FillSubForms();
  });
  // A click on a master form chooses that form alone, even if the row change just before it made
  // FillSubForms preselect a sub-form. The typed search text is dropped as well, so the next
  // letter starts a new name.
  connect(FormDBGrid, &QTableWidget::cellClicked, this, [this] {
    if (!SubFormDBGrid->hasFocus()) subFormActive_ = false;
    formSearch_.clear();
    subFormSearch_.clear();
  });
  connect(SubFormDBGrid, &QTableWidget::cellClicked, this, [this] {
    subFormActive_ = true;
    formSearch_.clear();
    subFormSearch_.clear();
  });
  // The filter sees key presses before the grids do, so letters can drive the name search and Alt
  // with an arrow can switch grids.
  FormDBGrid->installEventFilter(this);
  SubFormDBGrid->installEventFilter(this);
  connect(FormDBGrid, &QTableWidget::cellDoubleClicked, this, [this] { ExportDataSBtnClick(false); });
  connect(SubFormDBGrid, &QTableWidget::cellDoubleClicked, this, [this] { ExportDataSBtnClick(false); });
  connect(MailXMLBtn, &QPushButton::clicked, this, [this] { MailXMLBtnClick(); });
  connect(MailTextBtn, &QPushButton::clicked, this, [this] { MailTextBtnClick(); });
  connect(MailDBDBtn, &QPushButton::clicked, this, [this] { MailDBDBtnClick(); });
  connect(MailFileBtn, &QPushButton::clicked, this, [this] { MailFileBtnClick(); });
  connect(ShowBtn, &QPushButton::clicked, this, [this] { ShowBtnClick(); });
  connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportDataSBtnClick(true); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { reject(); });
}

// Qt sends a show event each time the dialog is shown, so shown_ limits the filling to the first
// time. Later shows keep the user's kind, format and lists.
void TExportDataFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FillFormGrids();
  FileRBtn->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand to open the text catalogue
  // and fill the format list.
  FileRBtnClick();
  const bool mail = Global.HasEMailFTP;
  for (QPushButton* button : {MailXMLBtn, MailTextBtn, MailDBDBtn, MailFileBtn}) button->setVisible(mail);
  // The customs reply button is useful without mailing too, so a setting can bring it up where the
  // four mail buttons stay hidden.
  EDIResultSBtn->setVisible(mail || Global.Settings.On("ReadEDIResult"));
}

// Help and the Alt arrows come first. Enter then exports from anywhere in the dialog except the
// catalogue grid, where it belongs to editing. It is not passed on to QDialog, which would
// otherwise press the default button.
void TExportDataFrm::keyPressEvent(QKeyEvent* event) {
  // The two help numbers belong to the text and form kinds. The flat and database kinds pass -1.
  const int helpNo = FileRBtn->isChecked() ? 1121 : TableRBtn->isChecked() ? 1122 : -1;
  if (ShowHelpOnF1(this, event, helpNo) || FormGridFocusKey(event)) return;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (!ExportMsgDBGrid->hasFocus()) {
      ExportDataSBtnClick(false);
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

// Brings the combo, the grid and the file name box in line with the service. Call it after each
// OpenExpMsg, and call TakeFileName before that, or a name typed by the user is overwritten by the
// service's older one.
void TExportDataFrm::FillFormatList() {
  ExportMsgCBox->clear();
  for (const std::string& item : service_.Items()) ExportMsgCBox->addItem(QtFromBig5(item));
  ExportMsgCBox->setCurrentIndex(service_.Selected());
  FillCatalogueGrid();
  ShowFileName();
}

// Rebuilds the grid from the service's rows and discards unposted edits, which is what
// CancelFormatRow relies on. Signals are blocked because setting items would mark the grid as
// edited and moving the current cell would run the row-change handler in the middle of the fill.
void TExportDataFrm::FillCatalogueGrid() {
  const QSignalBlocker block(ExportMsgDBGrid);
  gridEdited_ = false;
  const std::vector<ExportFormatRow>& rows = service_.Formats();
  ExportMsgDBGrid->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const ExportFormatRow& row = rows[static_cast<std::size_t>(i)];
    int column = 0;
    for (const std::string* text :
         {&row.Code, &row.CName, &row.FilePath, &row.FileSpec, &row.DTXName, &row.Kind})
      ExportMsgDBGrid->setItem(i, column++, new QTableWidgetItem(QtFromBig5(*text)));
  }
  if (service_.Selected() >= 0) ExportMsgDBGrid->setCurrentCell(service_.Selected(), 0);
  catalogueCode_ = service_.Current() ? service_.Current()->Code : std::string();
  // Column 4 holds DTXName. In the flat catalogue GridRow reads it as FlatFile whatever the cell
  // says, so there is nothing to choose and the column is hidden.
  ExportMsgDBGrid->setColumnHidden(4, service_.CatalogueKind() == 1);
  // Wide enough for the captions and the stored texts, so no column opens cut.
  ExportMsgDBGrid->resizeColumnsToContents();
  ShowEllipsisButtons();
  UpdateFormatTextButton();
}

// Exporting a format as text needs supervisor rights, a current row and a DTXName that
// FormatTextButtonEnabled accepts for this catalogue kind. The row test comes before GridRow, so
// row -1 is never read.
void TExportDataFrm::UpdateFormatTextButton() {
  const int row = ExportMsgDBGrid->currentRow();
  ExportBitBtn->setEnabled(Global.Supervisor && row >= 0 &&
                           FormatTextButtonEnabled(service_.CatalogueKind(), GridRow(row).DTXName));
}

void TExportDataFrm::ShowEllipsisButtons() {
  // The buttons are taken off all rows, not just the row left, because after a refill the row that
  // last had them is not known. They are then built anew on the current row.
  for (int row = 0; row < ExportMsgDBGrid->rowCount(); ++row)
    for (const int column : kEllipsisColumns) ExportMsgDBGrid->removeCellWidget(row, column);
  const int row = ExportMsgDBGrid->currentRow();
  if (row < 0) return;
  for (const int column : kEllipsisColumns) {
    // The button sits at the right of the cell; the rest of the cell shows
    // its text and opens the editor on a double click.
    auto* cell = new QWidget(ExportMsgDBGrid);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto* button = new QToolButton(cell);
    button->setObjectName(column == 2 ? "FilePathEllipsis" : "DTXNameEllipsis");
    button->setText("...");
    button->setEnabled(Global.Supervisor);
    layout->addWidget(button);
    // The widget covers the cell and receives its mouse events, so a double click would not reach
    // the grid. eventFilter catches it and reads the property set below to know which column to
    // edit.
    cell->installEventFilter(this);
    cell->setProperty("ellipsisColumn", column);
    connect(button, &QToolButton::clicked, this, [this, column] { ExportMsgDBGridEditButtonClick(column); });
    ExportMsgDBGrid->setCellWidget(row, column, cell);
  }
}

// Column 4 asks for a file, column 2 for a folder. With no current row, item() returns null and
// the method ends. A cancelled dialog gives an empty path and leaves the cell as it was.
void TExportDataFrm::ExportMsgDBGridEditButtonClick(int column) {
  const int row = ExportMsgDBGrid->currentRow();
  QTableWidgetItem* item = ExportMsgDBGrid->item(row, column);
  if (item == nullptr || !Global.Supervisor) return;
  const std::string current = Trim(Big5FromQt(item->text()));
  const std::string folder = FolderOfPath(current);
  std::string chosen;
  if (column == 4) {
    OpenDialogRequest request;
    request.Title = "選擇 DTX 格式檔名稱"_b5;
    request.Filter = "DTX 檔案[*.DTX]|*.DTX|所有檔案[*.*]|*.*"_b5;
    request.InitialFolder = folder.empty() ? UserFilesFolder() : folder;
    request.FileName = NameOfPath(current);
    chosen = ShowOpenDialog(request).Path;
  } else {
    SaveDialogRequest request;
    request.Title = "選擇資料夾"_b5;
    request.Filter = "所有檔案[*.*]|*.*"_b5;
    request.InitialFolder = current.empty() ? UserFilesFolder() : current;
    // The save dialog serves as a folder chooser. The proposed name only tells the user to press
    // save, and FolderOfPath below cuts it off again so that just the folder is stored. No
    // overwrite question is asked, as no file is written.
    request.FileName = "選擇資料夾後直接按存檔"_b5;
    request.PromptOverwrite = false;
    chosen = ShowSaveDialog(request);
    if (!chosen.empty()) chosen = FolderOfPath(chosen);
  }
  // The new value marks the row edited: leaving it posts it.
  if (!chosen.empty()) item->setText(QtFromBig5(chosen));
}

// Serves two groups of widgets: the ellipsis cells, recognised by their property, and the two form
// grids. Returning true ends the event here, while the rest goes to QDialog.
bool TExportDataFrm::eventFilter(QObject* watched, QEvent* event) {
  const QVariant ellipsisColumn = watched->property("ellipsisColumn");
  if (ellipsisColumn.isValid() && event->type() == QEvent::MouseButtonDblClick) {
    QTableWidgetItem* item = ExportMsgDBGrid->item(ExportMsgDBGrid->currentRow(), ellipsisColumn.toInt());
    if (item != nullptr) ExportMsgDBGrid->editItem(item);
    return true;
  }
  const bool subForm = watched == SubFormDBGrid;
  if ((watched == FormDBGrid || subForm) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (FormGridFocusKey(key)) return true;
    const QString text = key->text();
    // One printable character without Ctrl or Alt counts as search input, so shortcuts still reach
    // the grid. Shift is allowed because the search ignores case. Blanks are left to the grid.
    // Consuming the key keeps the table's own keyboard search from moving the row too.
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 && text.size() == 1 &&
        text[0].isPrint() && text[0] != ' ') {
      FormGridKeyTyped(subForm, text);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Alt with left or up goes to the master forms, right or down to the sub-forms. It is called from
// keyPressEvent for the dialog and from eventFilter for the grids. It returns true whenever the
// key was one of these, even if there is no sub-form to go to.
bool TExportDataFrm::FormGridFocusKey(const QKeyEvent* event) {
  if (event->modifiers() != Qt::AltModifier || !TablePanel->isVisible()) return false;
  const int key = event->key();
  if (key == Qt::Key_Left || key == Qt::Key_Up) {
    FormDBGrid->setFocus();
    subFormActive_ = false;
    return true;
  }
  if (key == Qt::Key_Right || key == Qt::Key_Down) {
    if (!subForms_.empty()) {
      SubFormDBGrid->setFocus();
      subFormActive_ = true;
    }
    return true;
  }
  return false;
}

// With forms CB1 and CD2, typing C selects CB1 and D then makes CD, which selects CD2. A following
// C gives CDC, which matches nothing, so the text starts again as C and returns to CB1.
void TExportDataFrm::FormGridKeyTyped(bool subForm, const QString& text) {
  const std::string letter = Big5UpperCase(Big5FromQt(text));
  // The text grows by the letter; when no name begins with it, the search
  // starts again from the letter alone.
  const auto search = [&letter](QTableWidget* grid, const std::vector<PrintableForm>& forms,
                                std::string& typed) {
    typed += letter;
    int row = FindFormByPrefix(forms, typed);
    if (row < 0) {
      // If the single letter matches nothing either, it stays as the text. The next letter is
      // tried after it first and then alone, so a miss does not block later typing.
      typed = letter;
      row = FindFormByPrefix(forms, typed);
    }
    if (row >= 0) grid->setCurrentCell(row, 0);
    return row >= 0;
  };
  // A name no sub-form begins with is looked for among the master forms.
  if (subForm && search(SubFormDBGrid, subForms_, subFormSearch_)) {
    formSearch_.clear();
    subFormActive_ = true;
    return;
  }
  // Set after the search on purpose: moving the master row runs FillSubForms, which may switch the
  // flag on for a preselected sub-form, and a typed master name means the master form.
  if (search(FormDBGrid, forms_, formSearch_)) subFormActive_ = false;
}

// Reads a row back in the column order FillCatalogueGrid wrote it. Texts are trimmed, and a cell
// without an item counts as empty. The result is what the grid shows, which can differ from the
// stored row until it is posted.
ExportFormatRow TExportDataFrm::GridRow(int row) const {
  const auto cell = [&](int column) {
    const QTableWidgetItem* item = ExportMsgDBGrid->item(row, column);
    return item ? Trim(Big5FromQt(item->text())) : std::string();
  };
  ExportFormatRow format;
  format.Code = cell(0);
  format.CName = cell(1);
  format.FilePath = cell(2);
  format.FileSpec = cell(3);
  format.DTXName = cell(4);
  format.Kind = cell(5);
  // FlatFile in DTXName is what marks a flat format, and the filters in CgangeFilePathSBtnClick
  // separate the two kinds by it. Setting it here means a flat row cannot be posted without the
  // mark, even if its hidden cell was left empty.
  if (service_.CatalogueKind() == 1) format.DTXName = "FlatFile";
  return format;
}

void TExportDataFrm::ShowFileName() { FileNameEdit->setText(QtFromBig5(service_.FileName)); }

// The opposite of ShowFileName. Call it before the service opens a catalogue, chooses a format or
// exports, so the service works from the name the user sees.
void TExportDataFrm::TakeFileName() { service_.FileName = Trim(Big5FromQt(FileNameEdit->text())); }

// Catalogue 0 holds the text formats and catalogue 1 the flat ones. The kind and the typed name go
// to the service before the catalogue is opened, and the widgets are refreshed last.
void TExportDataFrm::FileRBtnClick() {
  ExportMsgDBGrid->setColumnHidden(4, false);
  ShowBtn->show();
  FilePanel->show();
  TablePanel->hide();
  // The many-files and extra-files buttons give way when the customs reply button and the open
  // catalogue are both on screen. AddSBtnClick applies the same rule when it opens or closes the
  // catalogue.
  const bool both = EDIResultSBtn->isVisible() && ExportPanel->isVisible();
  Many2OneSBtn->setVisible(!both);
  AddOneSBtn->setVisible(!both);
  service_.Kind = ExportKindChoice::Text;
  TakeFileName();
  service_.OpenExpMsg(0);
  FillFormatList();
}

void TExportDataFrm::FlatRBtnClick() {
  ShowBtn->show();
  FilePanel->show();
  TablePanel->hide();
  // Flat files take neither many data files nor extra files, so both lists are closed and their
  // buttons hidden. The mail buttons are enabled again because the many-files panel turns
  // MailDBDBtn off.
  ShowListPanels(false, false);
  Many2OneSBtn->hide();
  AddOneSBtn->hide();
  MailDBDBtn->setEnabled(true);
  MailFileBtn->setEnabled(true);
  service_.Kind = ExportKindChoice::Flat;
  TakeFileName();
  service_.OpenExpMsg(1);
  FillFormatList();
}

// No catalogue is opened for this kind. The one opened last for text or flat files is left as it
// is, and only the service's kind and the visible panels change.
void TExportDataFrm::TableRBtnClick() {
  ShowBtn->hide();
  FilePanel->hide();
  TablePanel->show();
  service_.Kind = ExportKindChoice::FormOutput;
}

void TExportDataFrm::DBaseRBtnClick() {
  const auto& open = HooksOf<ExportFormHooks>().Installed().OpenDatabaseExport;
  if (!open) return;
  // The dialog steps aside before the database window opens, and the pending events are handled so
  // that it is really gone from the screen. Once that window returns, this dialog ends as
  // rejected.
  hide();
  QApplication::processEvents();
  open();
  reject();
}

// Serves the combo and the grid alike. The typed name goes in before ChooseFormat and the
// service's name comes out afterwards, since choosing a format may change it. The combo is set
// from Selected(), not from the index asked for, so it shows what the service accepted.
void TExportDataFrm::ExportMsgCBoxClick(int index) {
  TakeFileName();
  service_.ChooseFormat(index);
  ExportMsgCBox->setCurrentIndex(service_.Selected());
  {
    // Without the block, moving the current cell would start the row-change handler, which calls
    // this method again.
    const QSignalBlocker block(ExportMsgDBGrid);
    ExportMsgDBGrid->setCurrentCell(service_.Selected(), 0);
  }
  ShowFileName();
}

// Central path of the export and show buttons, Enter, a double click on a form, and mailing in
// many-files mode. The interactive flag is passed on to the service; the export button is the
// caller that sets it. Returns whether the service reports a written result.
bool TExportDataFrm::ExportDataSBtnClick(bool interactive) {
  TakeFileName();
  service_.ManyFilesMode = Many2OnePanel->isVisible() && FileRBtn->isChecked();
  // The list is rebuilt from the list box on each run, in row order, because ManyFileTaken answers
  // with positions in it.
  service_.ManyFiles.clear();
  for (int i = 0; i < FileNameLBox->count(); ++i)
    service_.ManyFiles.push_back(Big5FromQt(FileNameLBox->item(i)->text()));
  const bool manyFiles = service_.ManyFilesMode;
  const bool written = service_.ExportCommand(interactive);
  // The panel is closed only after the run, as CloseBtnClick clears the list box whose rows the
  // callback highlights. The mode was copied beforehand, so the decision rests on how the run was
  // started.
  if (manyFiles) CloseBtnClick();
  if (service_.Kind == ExportKindChoice::Text || service_.Kind == ExportKindChoice::Flat) ExportPanel->hide();
  ShowFileName();
  return written;
}

void TExportDataFrm::ShowBtnClick() {
  ExportDataSBtnClick(false);
  // The name is read from the box after the export, because ExportDataSBtnClick refreshes the box
  // with whatever name the service ended on.
  const std::string file = Trim(Big5FromQt(FileNameEdit->text()));
  // The file goes to the viewer as one argument: a name with blanks or
  // shell characters stays a name.
  if (LocalFileExists(file)) RunProgram("xdg-open", {file}, false);
}

void TExportDataFrm::SaveAsSBtnClick() {
  TakeFileName();
  SaveDialogRequest request;
  request.Title = LocalizeWording("選擇轉換的文字檔名稱"_b5);
  request.Filter = "文字檔[*.TXT]|*.TXT|所有檔案[*.*]|*.*"_b5;
  request.FileName = NameOfPath(service_.FileName);
  // Starts in the folder of the current name, or in the remembered ExportPath when there is no
  // name yet. A cancelled dialog changes neither the name nor the setting.
  request.InitialFolder =
      service_.FileName.empty() ? Global.Settings.Text("ExportPath") : FolderOfPath(service_.FileName);
  const std::string chosen = ShowSaveDialog(request);
  if (chosen.empty()) return;
  service_.FileName = chosen;
  ShowFileName();
  // The folder is stored twice: in the loaded settings for the next dialog of this session, and in
  // the INI file for later sessions.
  Global.Settings.Texts["ExportPath"] = FolderOfPath(chosen);
  WriteSystemINI("System", "ExportPath", FolderOfPath(chosen));
}

// Works as a toggle. Opening the catalogue closes the many-files and extra-files panels, so their
// lists and the grid are not shown together.
void TExportDataFrm::AddSBtnClick() {
  const bool open = !ExportPanel->isVisible();
  ExportPanel->setVisible(open);
  if (open) ShowListPanels(false, false);
  const bool both = EDIResultSBtn->isVisible() && ExportPanel->isVisible();
  Many2OneSBtn->setVisible(!both && service_.Kind != ExportKindChoice::Flat);
  AddOneSBtn->setVisible(!both && service_.Kind != ExportKindChoice::Flat);
  ExportMsgDBGrid->setEditTriggers(Global.Supervisor ? QAbstractItemView::AllEditTriggers
                                                     : QAbstractItemView::NoEditTriggers);
}

// The new row exists only in the grid until it is posted. CancelFormatRow or any other refill from
// the service removes it.
void TExportDataFrm::InsertFormatRow() {
  if (!Global.Supervisor) return;
  const int row = ExportMsgDBGrid->rowCount();
  ExportMsgDBGrid->insertRow(row);
  for (int column = 0; column < 6; ++column) ExportMsgDBGrid->setItem(row, column, new QTableWidgetItem);
  if (service_.CatalogueKind() == 1) ExportMsgDBGrid->item(row, 4)->setText("FlatFile");
  const QSignalBlocker block(ExportMsgDBGrid);
  ExportMsgDBGrid->setCurrentCell(row, 0);
  // An empty code says the row has no stored counterpart yet. DeleteFormatRow falls back to the
  // code typed in the row in that case.
  catalogueCode_.clear();
}

void TExportDataFrm::CancelFormatRow() {
  // The grid is shown again from the stored catalogue: a changed row gets its
  // values back and a row not yet posted goes away.
  FillCatalogueGrid();
  // A refill leaves no current row when the service has no selected format. The first row is then
  // made current, with signals blocked so that this does not choose a format.
  if (ExportMsgDBGrid->currentRow() < 0 && ExportMsgDBGrid->rowCount() > 0) {
    const QSignalBlocker block(ExportMsgDBGrid);
    ExportMsgDBGrid->setCurrentCell(0, 0);
  }
}

bool TExportDataFrm::PostFormatRow() { return PostGridRow(ExportMsgDBGrid->currentRow()); }

// Saves one row, then reloads the catalogue and finds the row again by its code, as its position
// may have changed. A duplicate code stops before the reload, so the typed values stay in the grid
// for correction. For any other result the grid is reloaded, but true is returned only for Saved.
bool TExportDataFrm::PostGridRow(int row) {
  if (!Global.Supervisor || row < 0) return false;
  const ExportFormatRow format = GridRow(row);
  const FormatSaveResult result = SaveExportFormatRow(format, catalogueCode_);
  if (result == FormatSaveResult::DuplicateCode) {
    ShowMessageBox("代碼重複 !\r\n文字檔和介面檔的代碼不可相同 !"_b5, mtWarning, mbOK);
    return false;
  }
  TakeFileName();
  service_.OpenExpMsg(service_.CatalogueKind());
  const int index = service_.FindFormat(format.Code);
  if (index >= 0) service_.ChooseFormat(index);
  FillFormatList();
  return result == FormatSaveResult::Saved;
}

void TExportDataFrm::DeleteFormatRow() {
  const int row = ExportMsgDBGrid->currentRow();
  if (!Global.Supervisor || row < 0) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  // Prefers the remembered code over the cell, since the cell may have been typed over without
  // being posted.
  DeleteExportFormat(catalogueCode_.empty() ? GridRow(row).Code : catalogueCode_);
  TakeFileName();
  service_.OpenExpMsg(service_.CatalogueKind());
  FillFormatList();
}

// Changes a default folder across the catalogue through the shared rename dialog, starting from
// the current format's folder or from an empty text when no format is chosen. The reload
// afterwards runs only if the dialog was accepted.
void TExportDataFrm::CgangeFilePathSBtnClick() {
  const ExportFormatRow* row = service_.Current();
  const int kind = service_.Kind == ExportKindChoice::Flat   ? 1
                   : service_.Kind == ExportKindChoice::Text ? 0
                                                             : -1;
  // Only the formats of the kind shown are renamed.
  TChangeDirNameFrm rename(
      "ExpMsg", "FilePath", "預設資料夾名稱"_b5, row ? AddPathBackslash(row->FilePath) : std::string(),
      [kind](Table& table) {
        // The NULL test is needed because in SQL a comparison of NULL with <> is not true, so text
        // formats without a DTXName would be left out. With kind -1 no filter is set.
        if (kind == 0) table.SetSqlFilter("(`DTXName` <> 'FlatFile') OR (`DTXName` IS NULL)");
        if (kind == 1) table.SetSqlFilter("`DTXName` = 'FlatFile'");
      },
      this);
  if (rename.exec() != QDialog::Accepted) return;
  TakeFileName();
  service_.OpenExpMsg(service_.CatalogueKind());
  FillFormatList();
}

// Opens the editor that fits the format: the layout tool for flat files, the field editor for
// formats without a template, the tree editor for XML templates and a plain text editor for other
// templates. A missing template file gives a message.
void TExportDataFrm::MsgEditSBtnClick() {
  if (!Global.Supervisor) return;
  const ExportFormatRow* row = service_.ChosenOrWarn();
  if (row == nullptr) return;
  const std::string code = row->Code;
  if (service_.CatalogueKind() == 1) {
    // The first argument tells the tool what to do: editing passes 0 here, printing 1, export 2
    // and import 3 in the handlers below. Editing returns a code, which is used to select that
    // format once the catalogue has been reopened.
    const std::string chosen = HooksOf<ExportFormHooks>().Installed().FlatLayoutTool(0, code, row->CName);
    service_.OpenExpMsg(1);
    const int index = service_.FindFormat(chosen);
    if (index >= 0) service_.ChooseFormat(index);
    FillFormatList();
    return;
  }
  const FormatOptionsClass format = ReadFormatOptions(row->DTXName);
  switch (format.Template) {
    case TemplateKind::None: {
      TExportAppEditFrm editor(code, row->CName, row->DTXName, this);
      editor.exec();
      // The boxes belong to the format the editor ends on: an import inside
      // it may have switched to another one.
      const ExportOptionBoxes boxes = editor.OptionBoxes();
      // Stored under the code the editor reports, not under the one it was opened with. The
      // catalogue is then read again so the lists show the saved state.
      StoreEditorOptions(editor.Code(), boxes.Tab, boxes.Csv, boxes.Trim, boxes.Separator, boxes.Utf8,
                         boxes.SeparatorChars);
      TakeFileName();
      service_.OpenExpMsg(0);
      FillFormatList();
      break;
    }
    case TemplateKind::Xml:
    case TemplateKind::XmlX501: EditDTXTree(format.TemplateFile, this); break;
    case TemplateKind::Other: {
      std::string file = format.TemplateFile;
      EditTextFileDialog(file, true, "", 0, false);
      break;
    }
    case TemplateKind::Missing:
      ShowMessageBox(" 找不到檔案 ["_b5 + format.TemplateFile + "] !", mtWarning, mbOK);
      break;
  }
}

void TExportDataFrm::ExportBitBtnClick() {
  const ExportFormatRow* row = service_.Current();
  if (row == nullptr) return;
  if (service_.CatalogueKind() == 1) {
    HooksOf<ExportFormHooks>().Installed().FlatLayoutTool(2, row->Code, row->CName);
    return;
  }
  std::vector<std::string> codes;
  // selectedRows returns just the rows selected across all columns. With a single cell selected
  // the list is empty, and the current format is exported instead.
  for (const QModelIndex& index : ExportMsgDBGrid->selectionModel()->selectedRows())
    codes.push_back(GridRow(index.row()).Code);
  if (codes.empty()) codes.push_back(row->Code);
  SaveFormatsAsText(codes);
}

void TExportDataFrm::ImportBitBtnClick() {
  if (service_.CatalogueKind() == 1) {
    const ExportFormatRow* row = service_.Current();
    HooksOf<ExportFormHooks>().Installed().FlatLayoutTool(3, row ? row->Code : "", row ? row->CName : "");
    // The tool may have changed the flat catalogue, so the click handler is reused to open it
    // again and refresh the lists.
    FlatRBtnClick();
    return;
  }
  std::string code;
  // When nothing was loaded, the catalogue is left alone and unposted edits in the grid survive.
  if (!LoadFormatsFromText(code)) return;
  TakeFileName();
  service_.OpenExpMsg(0);
  FillFormatList();
}

void TExportDataFrm::PrtBitBtnClick() {
  const ExportFormatRow* row = service_.ChosenOrWarn();
  if (row == nullptr) return;
  if (service_.CatalogueKind() == 1) {
    HooksOf<ExportFormHooks>().Installed().FlatLayoutTool(1, row->Code, row->CName);
    return;
  }
  const FormatOptionsClass format = ReadFormatOptions(row->DTXName);
  if (format.Template == TemplateKind::None) {
    // The editor is created only to lay out and print the format. It is never executed, so no
    // window is opened for editing.
    TExportAppEditFrm editor(row->Code, row->CName, row->DTXName, this);
    editor.PrintFormatClick();
  } else if (format.Template == TemplateKind::Missing) {
    ShowMessageBox(" 找不到檔案 ["_b5 + format.TemplateFile + "] !", mtWarning, mbOK);
  } else {
    PrintTemplateFile(format.TemplateFile);
  }
}

// Prints a template as plain lines through the memo report. If the file cannot be read, nothing is
// shown.
void TExportDataFrm::PrintTemplateFile(const std::string& file) {
  std::string bytes;
  if (!ReadWholeFile(file, bytes)) return;
  PreviewReport(MemoPrintDocument("筆記資料"_b5, {}, SplitTextLines(bytes)), this);
}

void TExportDataFrm::EDIResultSBtnClick() {
  TEDIResultFrm form(OpenDeclarationNumber(Global.WorkDataPath), this);
  form.exec();
}

// Fills forms_ before any row becomes current, because FillSubForms uses the grid row as an index
// into it. The form last worked on is selected, or else the first one.
void TExportDataFrm::FillFormGrids() {
  forms_ = ListPrintableForms(Global.WorkMainPath, "CB20");
  FormDBGrid->setRowCount(static_cast<int>(forms_.size()));
  int current = forms_.empty() ? -1 : 0;
  for (int i = 0; i < static_cast<int>(forms_.size()); ++i) {
    FormDBGrid->setItem(i, 0, new QTableWidgetItem(QtFromBig5(forms_[i].FormName)));
    FormDBGrid->setItem(i, 1, new QTableWidgetItem(QtFromBig5(forms_[i].FormDesc)));
    if (forms_[i].FormNo == Global.WorkFormNo) current = i;
  }
  if (current >= 0) FormDBGrid->setCurrentCell(current, 0);
  // Needed besides the signal: with no forms, or when the current row did not change,
  // currentCellChanged is not emitted and the sub-form grid would keep its old content.
  FillSubForms();
}

// Lists the sub-forms in the current master form's library and hides the grid when there are none.
// The flag is reset first, so an earlier sub-form choice does not carry over to another master
// form.
void TExportDataFrm::FillSubForms() {
  const int row = FormDBGrid->currentRow();
  subForms_.clear();
  subFormActive_ = false;
  if (row >= 0 && row < static_cast<int>(forms_.size()))
    subForms_ = LibrarySubForms(forms_[row].LibraryName, Global.WorkLibraryPath, unpackedLibrary_);
  SubFormDBGrid->setRowCount(static_cast<int>(subForms_.size()));
  for (int i = 0; i < static_cast<int>(subForms_.size()); ++i) {
    SubFormDBGrid->setItem(i, 0, new QTableWidgetItem(QtFromBig5(subForms_[i].FormName)));
    SubFormDBGrid->setItem(i, 1, new QTableWidgetItem(QtFromBig5(subForms_[i].FormDesc)));
    // A master form can name its own sub-form. That one is selected and made active, so exporting
    // without touching the second grid gives master and sub-form together.
    if (row >= 0 && !forms_[row].SubFormName.empty() && subForms_[i].FormName == forms_[row].SubFormName) {
      SubFormDBGrid->setCurrentCell(i, 0);
      subFormActive_ = true;
    }
  }
  SubFormDBGrid->setVisible(!subForms_.empty());
}

// Gives the form reference for the export. Master form INV with active sub-form P2 gives INV.P2,
// and without an active sub-form it gives INV. An empty text means no valid master row, and
// ExportFormOutput then stops.
std::string TExportDataFrm::FormList() const {
  const int row = FormDBGrid->currentRow();
  if (row < 0 || row >= static_cast<int>(forms_.size())) return {};
  const int sub = SubFormDBGrid->currentRow();
  if (subFormActive_ && sub >= 0 && sub < static_cast<int>(subForms_.size()))
    return forms_[row].FormName + "." + subForms_[sub].FormName;
  return forms_[row].FormName;
}

bool TExportDataFrm::ExportFormOutput() {
  const std::string list = FormList();
  if (list.empty()) return false;
  // With UseNormalPrevFrm the plain preview writes the pages; without that
  // preview installed the composed pages export the same forms.
  const auto& older = HooksOf<ExportFormHooks>().Installed().ExportByOlderPreview;
  if (Global.UseNormalPrevFrm && older)
    return older(Global.OpenDataFolder + Global.OpenDataName, list, service_.FileName);
  QtTextMeasurer measurer;
  QtComposerGraphics graphics;
  FormPageComposer composer(measurer, graphics);
  composer.SourceFormFolder = Global.WorkMainPath;
  composer.SourceFormTable = "CB20";
  composer.FormRefList = {list};
  composer.CurrentDataFilePath = Global.OpenDataFolder + Global.OpenDataName;
  // Override cursors are stacked in Qt, so this call needs its matching restore. Catching the
  // exception below lets the code reach that restore, and composed stays false, so the method then
  // returns without opening the view.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool composed = false;
  try {
    composed = composer.ComposePages();
  } catch (const std::exception& error) {
    ShowMessageBox(Utf8ToBig5(error.what()), mtWarning, mbOK);
  }
  QApplication::restoreOverrideCursor();
  if (!composed) return false;
  TAdjustViewForm view(composer, this);
  // PageCount is read only after this call has succeeded, because the view composes its pages
  // here.
  if (!view.ComposeAndShowFirstPage()) return false;
  return view.ExportPagesWithDialog(0, 1, view.PageCount);
}

void TExportDataFrm::ShowListPanels(bool manyFiles, bool extraFiles) {
  Many2OnePanel->setVisible(manyFiles);
  ExtraFilePanel->setVisible(extraFiles);
}

// Starts many-files mode with an empty list. Mailing the original data file is turned off because
// it sends the one open file, while this mode works on the chosen ones. CloseBtnClick undoes these
// changes.
void TExportDataFrm::Many2OneSBtnClick() {
  ShowListPanels(true, false);
  Many2OneSBtn->hide();
  AddOneSBtn->hide();
  ExportPanel->hide();
  MailDBDBtn->setEnabled(false);
  MailFileBtn->setEnabled(true);
  FileNameLBox->clear();
}

void TExportDataFrm::AddBtnClick() {
  for (const std::string& file : HooksOf<ExportFormHooks>().Installed().PickDataFiles()) {
    // Names that do not exist on disk are skipped, and so are names already in the list. The
    // comparison is exact and case-sensitive.
    if (!LocalFileExists(file)) continue;
    const QString text = QtFromBig5(file);
    if (FileNameLBox->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
      FileNameLBox->addItem(text);
  }
}

// takeItem hands the item over to the caller, so it must be deleted here. With no current row it
// returns null, and deleting null does nothing.
void TExportDataFrm::DelSelBtnClick() { delete FileNameLBox->takeItem(FileNameLBox->currentRow()); }

// Also called by ExportDataSBtnClick after a many-files run, so the dialog goes back to
// single-file mode and a later export does not pick up the old list.
void TExportDataFrm::CloseBtnClick() {
  FileNameLBox->clear();
  Many2OneSBtn->show();
  AddOneSBtn->show();
  MailDBDBtn->setEnabled(true);
  MailFileBtn->setEnabled(true);
  ExportPanel->hide();
  ShowListPanels(false, false);
}

// Unlike many-files mode, this one keeps both mail buttons enabled, because extra files can go
// along with the original file as well as with a converted one.
void TExportDataFrm::AddOneSBtnClick() {
  ShowListPanels(false, true);
  Many2OneSBtn->hide();
  AddOneSBtn->hide();
  ExportPanel->hide();
  MailDBDBtn->setEnabled(true);
  MailFileBtn->setEnabled(true);
  AddOneListBox->clear();
}

void TExportDataFrm::AddOneBtnClick() {
  OpenDialogRequest request;
  request.Title = "選擇要外傳的檔案名稱"_b5;
  request.Filter =
      "文字檔[*.TXT]|*.TXT|PDF 檔[*.PDF]|*.pdf|Excel 檔[*.xls;*.xlsx]|*.xls;*.xlsx|DOC 檔[*.doc;*.docx]|*.doc;*.docx|所有檔案[*.*]|*.*"_b5;
  request.InitialFolder = extraFolder_;
  request.MultiSelect = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  std::vector<std::string> chosen = answer.Paths;
  // The dialog answers with a list or a single path. Both are brought into one list, and two empty
  // answers mean that nothing was chosen.
  if (chosen.empty() && !answer.Path.empty()) chosen.push_back(answer.Path);
  if (chosen.empty()) return;
  // The next choice starts in the folder of the first file taken this time.
  extraFolder_ = FolderOfPath(chosen.front());
  for (const std::string& file : chosen) {
    const QString text = QtFromBig5(file);
    if (AddOneListBox->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
      AddOneListBox->addItem(text);
  }
}

void TExportDataFrm::DelOneBtnClick() { delete AddOneListBox->takeItem(AddOneListBox->currentRow()); }

void TExportDataFrm::CloseAddOneBtnClick() {
  AddOneListBox->clear();
  ExportPanel->hide();
  ShowListPanels(false, false);
  Many2OneSBtn->show();
  AddOneSBtn->show();
  MailDBDBtn->setEnabled(true);
  MailFileBtn->setEnabled(true);
}

std::vector<std::string> TExportDataFrm::ExtraFiles() const {
  std::vector<std::string> files;
  for (int i = 0; i < AddOneListBox->count(); ++i)
    files.push_back(Big5FromQt(AddOneListBox->item(i)->text()));
  return files;
}

void TExportDataFrm::SetExtraFiles(const std::vector<std::string>& files) {
  AddOneListBox->clear();
  for (const std::string& file : files) AddOneListBox->addItem(QtFromBig5(file));
}

// Snapshot of the two check boxes and the panel's state, passed both to the refusal check and to
// PrepareExtraFiles so that they judge by the same options.
ExtraFileChoice TExportDataFrm::ExtraChoice() const {
  ExtraFileChoice choice;
  choice.Rename = RenameExtraFileCBox->isChecked();
  choice.Keep = KeepOriginalFileCBox->isChecked();
  choice.PanelOpen = ExtraFilePanel->isVisible();
  return choice;
}

// The list is written back to the list box after preparation, even when it failed. SendFiles reads
// the names from that box, so changes made to them here reach the mail.
bool TExportDataFrm::PrepareExtras(const std::string& fileToSend) {
  std::vector<std::string> files = ExtraFiles();
  const bool done = PrepareExtraFiles(fileToSend, ExtraChoice(), files);
  SetExtraFiles(files);
  return done;
}

// Collects what exists and hands it to the mail hook. A missing main file is left out without a
// message, extras count only while their panel is open, and without an installed hook nothing is
// sent.
void TExportDataFrm::SendFiles(const std::string& fileToSend, bool withExtras) {
  std::vector<std::string> files;
  if (LocalFileExists(fileToSend)) files.push_back(fileToSend);
  if (withExtras && ExtraFilePanel->isVisible())
    for (const std::string& file : ExtraFiles()) files.push_back(file);
  const ExportFormHooks& hooks = HooksOf<ExportFormHooks>().Installed();
  if (hooks.MailFiles) hooks.MailFiles(files);
}

void TExportDataFrm::SendExchangeForm(bool xml) {
  // Refusal is checked before the export, so a set of extra files that cannot go out does not
  // leave a freshly written exchange file behind. The other mail handlers keep the same order.
  if (ExtraFilesRefuseSend(ExtraChoice(), ExtraFiles())) return;
  const OpenFileExportResult result =
      ExportOpenVYRExchange(xml, Global.OpenDataFolder, Global.OpenDataBareName);
  if (!result.Ok) {
    ShowMessageBox(result.Error, mtWarning, mbOK);
    return;
  }
  // The extras are prepared after the export, because preparing them takes the name of the file
  // they will accompany.
  if (PrepareExtras(result.File)) SendFiles(result.File, true);
}

void TExportDataFrm::MailXMLBtnClick() { SendExchangeForm(true); }

void TExportDataFrm::MailTextBtnClick() { SendExchangeForm(false); }

// Sends the open data file as it stands, without an export step. The name is put together from the
// open folder, the bare name and the DBD extension.
void TExportDataFrm::MailDBDBtnClick() {
  if (ExtraFilesRefuseSend(ExtraChoice(), ExtraFiles())) return;
  const std::string file = Global.OpenDataFolder + Global.OpenDataBareName + ".DBD";
  if (PrepareExtras(file)) SendFiles(file, true);
}

void TExportDataFrm::MailFileBtnClick() {
  if (ExtraFilesRefuseSend(ExtraChoice(), ExtraFiles())) return;
  TakeFileName();
  if (Many2OnePanel->isVisible() && FileRBtn->isChecked()) {
    // Only a file this run wrote goes out, never an old one left under the
    // name after a declined overwrite.
    const std::string file = service_.FileName;
    if (ExportDataSBtnClick(false)) SendFiles(file, false);
    return;
  }
  const ExportFormatRow* row = service_.Current();
  // Without a chosen format the options are parsed from an empty text, and RunSelectedExport
  // decides what happens. Mailing follows only if the export succeeded and the extras could be
  // prepared, tested in that order.
  const ExportOptions options = ParseExportOptions(row ? row->DTXName : std::string());
  const std::string file = service_.FileName;
  if (service_.RunSelectedExport(options, false) && PrepareExtras(file)) SendFiles(file, true);
}

}  // namespace vyr
