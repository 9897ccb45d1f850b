/*
 * Builds the environment settings dialog and moves one EnvironmentValues through it. The
 * constructor creates the controls, then FormCreate applies the context's rights and visibility,
 * loads shown_ and fills the check boxes and a few fields; FormShow fills the rest on the first
 * show. OK gathers the controls with CollectValues, passes the result to CheckEnvironmentValues
 * and, when that agrees, to StoreEnvironmentValues, both together with the opening_ taken at load
 * time. Text is Big5 in the values and QString in the widgets. Controls are found again by object
 * name, so the names given in BuildControls must match the later lookups.
 */
#include "shell/settings/ui/SetEnvironmentFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "common/ui/QtFolderDialog.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/settings/EnvironmentSwitches.h"
#include "shell/settings/SettingsAccess.h"
#include "shell/settings/ui/SettingsFormParts.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// The memo's lines in Big5. Blank lines at the end are dropped but those in between stay: "A", "",
// "B", "" gives "A", "", "B". An empty memo splits into one empty line, which is dropped too, so
// the result is an empty list.
std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  for (const QString& line : memo->toPlainText().split('\n')) lines.push_back(SettingsBig5(line));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The last line of the memo that is not blank, trimmed.
std::string LastMemoLine(const QPlainTextEdit* memo) {
  const std::vector<std::string> lines = MemoLines(memo);
  // MemoLines drops only lines that are quite empty; one holding just spaces is still there, hence
  // the Trim before the test.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (const std::string text = Trim(*line); !text.empty()) return text;
  return {};
}

void SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  QStringList texts;
  for (const std::string& line : lines) texts << SettingsText(line);
  memo->setPlainText(texts.join('\n'));
}

}  // namespace

// BuildControls has to run before FormCreate, which looks up the edits, labels and buttons by name
// and uses what it finds without a null test.
TSetEnvironmentFrm::TSetEnvironmentFrm(QWidget* owner, EnvironmentContext context)
    : QDialog(owner), context_(context) {
  setObjectName("SetEnvironmentFrm");
  setWindowTitle(SettingsCaption("設定系統環境參數"));
  resize(760, 560);
  BuildControls();
  PrepareForm(this);
  FormCreate();
}

void TSetEnvironmentFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("SetENVPageControl");
  layout->addWidget(pages_, 1);

  // Both maps are keyed by the page names of EnvironmentPages(). The page names used below and in
  // each switch's Page must be among them: operator[] on an unknown name would insert a null
  // layout, which is then used.
  std::map<std::string, QVBoxLayout*> pageLayouts;
  std::map<std::string, QGridLayout*> boxGrids;
  for (const char* page : EnvironmentPages()) {
    auto* scroll = new QScrollArea(pages_);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* pageLayout = new QVBoxLayout(content);
    // The check boxes go into this grid at the top of the page; the forms added later by formOf
    // come below it.
    auto* grid = new QGridLayout;
    pageLayout->addLayout(grid);
    scroll->setWidget(content);
    pages_->addTab(scroll, SettingsCaption(page));
    pageLayouts[page] = pageLayout;
    boxGrids[page] = grid;
  }
  for (const EnvironmentSwitch& sw : EnvironmentSwitches()) {
    QGridLayout* grid = boxGrids[sw.Page];
    // The count before adding gives the next free cell, two boxes to a row: the fifth box has
    // index 4 and lands in row 2, column 0. Boxes that FormCreate hides keep their cell.
    const int index = grid->count();
    const bool captionless =
        std::string(sw.Key) == "IsSpecifyBrokerBox" || std::string(sw.Key) == "CCCodeDefaultCName";
    // Only IsSpecifyBrokerBox is left without a caption and shows it as the tooltip instead.
    // CCCodeDefaultCName keeps its caption and gets a fixed, longer tooltip; any other box has a
    // tooltip only if the switch brings a hint.
    auto* box = new QCheckBox(
        captionless && std::string(sw.Key) == "IsSpecifyBrokerBox" ? QString() : SettingsCaption(sw.Caption),
        grid->parentWidget());
    box->setObjectName(sw.Control);
    if (captionless)
      box->setToolTip(SettingsCaption(
          std::string(sw.Key) == "CCCodeDefaultCName" ? "表身稅則參考資料庫預設用中文名稱" : sw.Caption));
    else if (sw.Hint != nullptr)
      box->setToolTip(SettingsCaption(sw.Hint));
    grid->addWidget(box, index / 2, index % 2);
    boxes_[sw.Key] = box;
  }

  // Adds a labelled edit to the form, with a "..." button beside it if a button name is given. The
  // edit is entered in edits_ under its object name, which is the key used by FormCreate, FormShow
  // and CollectValues.
  const auto addEdit = [this](QFormLayout* form, const char* label, const char* name,
                              const char* button = nullptr) -> QLineEdit* {
    auto* edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(name);
    edits_[name] = edit;
    auto* caption = new QLabel(SettingsCaption(label), form->parentWidget());
    // The label's name follows from the edit's: "PlugInPathEdit" gives "PlugInPathLabel".
    // FormCreate relies on this to hide or rename a label along with its edit.
    caption->setObjectName(QString(name).replace("Edit", "Label"));
    if (button == nullptr) {
      form->addRow(caption, edit);
      return edit;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    auto* pick = new QToolButton(form->parentWidget());
    pick->setObjectName(button);
    pick->setText("...");
    row->addWidget(pick);
    form->addRow(caption, row);
    return edit;
  };
  // The form must join the page layout before it is returned, because callers take
  // form->parentWidget() as the parent of their controls, and a layout that is not yet placed has
  // none.
  const auto formOf = [&](const char* page) {
    auto* form = new QFormLayout;
    pageLayouts[page]->addLayout(form);
    return form;
  };
  const auto pickButton = [this](const char* name) { return findChild<QToolButton*>(name); };

  QFormLayout* system = formOf("系統");
  displayFont_ = new QComboBox(system->parentWidget());
  displayFont_->setObjectName("DisplayDefaultFontCCBox");
  // Windows lists the vertical writing variant of a font under its name with a leading '@'; these
  // are left out.
  for (const QString& family : QFontDatabase::families())
    if (!family.startsWith('@')) displayFont_->addItem(family);
  system->addRow(SettingsCaption("預設字型"), displayFont_);
  addEdit(system, "多少天提醒一次", "CheckBackupDayEdit")->setToolTip(SettingsCaption("多少天提醒一次"));
  addEdit(system, "讀寫 DBD log 檔資料夾", "VYRDBDLogPathEdit", "VYRDBDLogPathSBtn");
  auto* editINI = new QPushButton(SettingsCaption("系統環境設定檔"), system->parentWidget());
  editINI->setObjectName("EditVYRINISBtn");
  editINI->setToolTip(SettingsCaption("更改此員工的系統環境設定檔"));
  system->addRow(editINI);
  // Global.Supervisor is read at the click, not when the dialog is built.
  connect(editINI, &QPushButton::clicked, this, [] { ViewSystemINI(Global.Supervisor); });

  QFormLayout* manager = formOf("檔案管理員");
  addEdit(manager, "日數", "NearDeclDaysIntEdit");
  addEdit(manager, "指定的箱號", "SpecifyBrokerBoxEdit")->setToolTip(SettingsCaption("指定的箱號"));

  // The three radio buttons share this panel as parent, which makes them exclude one another and
  // nothing else on the page. FormCreate hides the panel, yet FormShow and CollectValues still
  // carry FixedColNo through the buttons.
  auto* fixedPanel = new QWidget(pageLayouts["表身"]->parentWidget());
  fixedPanel->setObjectName("FixedColPanel");
  auto* fixedLayout = new QHBoxLayout(fixedPanel);
  for (int i = 0; i < 3; ++i) {
    fixedColumns_[i] = new QRadioButton(QString::number(i + 1), fixedPanel);
    fixedColumns_[i]->setObjectName(QString("SetFixedCol%1RBtn").arg(i + 1));
    fixedLayout->addWidget(fixedColumns_[i]);
  }
  pageLayouts["表身"]->addWidget(fixedPanel);

  QFormLayout* printer = formOf("列表機");
  port_ = new QComboBox(printer->parentWidget());
  port_->setObjectName("PortCBox");
  for (const std::string& item : PrinterPortItems()) port_->addItem(SettingsText(item));
  printer->addRow(SettingsCaption("列表機連接埠"), port_);
  baudRate_ = new QComboBox(printer->parentWidget());
  baudRate_->setObjectName("BaudrateCBox");
  for (int rate : BaudRateItems()) baudRate_->addItem(QString::number(rate));
  printer->addRow(SettingsCaption("傳輸速率"), baudRate_);
  printerModel_ = new QComboBox(printer->parentWidget());
  printerModel_->setObjectName("PrtModelCBox");
  for (const char* model : PrinterModelItems()) printerModel_->addItem(SettingsCaption(model));
  printer->addRow(SettingsCaption("列表機機型"), printerModel_);
  // The edits are numbered from 1 and the arrays in the values from 0, so RealVAdjust[0] belongs
  // to RealVAdjust1Edit. The strings built here live until the call ends, and addEdit copies what
  // it keeps.
  for (int i = 1; i <= 3; ++i) {
    addEdit(printer, ("垂直位移 " + std::to_string(i)).c_str(),
            ("RealVAdjust" + std::to_string(i) + "Edit").c_str());
    addEdit(printer, ("水平位移 " + std::to_string(i)).c_str(),
            ("RealHAdjust" + std::to_string(i) + "Edit").c_str());
  }
  addEdit(printer, "暫停時間 (ms)", "SleepEdit");
  addEdit(printer, "視窗印表機垂直位移", "WinVAdjustEdit");
  addEdit(printer, "視窗印表機水平位移", "WinHAdjustEdit");
  addEdit(printer, "傳真垂直位移", "FaxVAdjustEdit");
  addEdit(printer, "傳真水平位移", "FaxHAdjustEdit");
  // Connected only after both boxes exist and are filled. The first item added to an empty combo
  // box moves its index from -1 to 0, and PortCBoxChange would then run while baudRate_ is still
  // null.
  connect(port_, &QComboBox::currentIndexChanged, this, [this] { PortCBoxChange(); });

  QFormLayout* database = formOf("資料庫");
  addEdit(database, "系統資料庫資料夾", "DatabasePathEdit", "DBasePathSBtn");
  addEdit(database, "主機資料夾", "VYRHostPathEdit", "VYRHostPathSBtn");
  addEdit(database, "圖庫資料夾", "UserImagePathEdit", "ImagePathSBtn");
  addEdit(database, "PlugIn 資料夾", "PlugInPathEdit", "PlugInPathSBtn");
  // textEdited comes from typing only, not from setText, so filling the edit in FormShow does not
  // count as an edit.
  connect(edits_["VYRHostPathEdit"], &QLineEdit::textEdited, this, [this] { hostPathEdited_ = true; });
  // Leaving either of these two edits reaches eventFilter, which looks at the database folder.
  for (const char* name : {"DatabasePathEdit", "VYRHostPathEdit"}) edits_[name]->installEventFilter(this);

  QFormLayout* exportPage = formOf("資料匯出");
  wordFontName_ = new QComboBox(exportPage->parentWidget());
  wordFontName_->setObjectName("WordFontNameCBox");
  // Font names are shown as they are, without the change of wording that captions get, so that
  // findText in FormShow can match the stored name.
  for (const char* name : WordFontNameItems()) wordFontName_->addItem(QString::fromUtf8(name));
  exportPage->addRow(SettingsCaption("字型"), wordFontName_);
  wordFontSize_ = new QComboBox(exportPage->parentWidget());
  wordFontSize_->setObjectName("WordFontSizeCBox");
  for (int size = 5; size <= 20; ++size) wordFontSize_->addItem(QString::number(size));
  exportPage->addRow(SettingsCaption("字型大小"), wordFontSize_);
  addEdit(exportPage, "PDF 字距", "PDFCharSpacingEdit");
  addEdit(exportPage, "Excel 匯出定義檔", "ExcelExportEdit", "ExcelExportSBtn");
  addEdit(exportPage, "預覽檔", "PreviewSpecEdit");
  addEdit(exportPage, "VYRXML 資料檔資料夾", "VYRXMLExportPathEdit", "VYRXMLExportSBtn");
  addEdit(exportPage, "VYRText 資料檔資料夾", "VYRTXTExportPathEdit", "VYRTXTExportSBtn");

  QFormLayout* edi = formOf("EDI");
  ediPaths_ = new QPlainTextEdit(edi->parentWidget());
  ediPaths_->setObjectName("EDIPathMemo");
  ediNames_ = new QPlainTextEdit(edi->parentWidget());
  ediNames_->setObjectName("EDINameMemo");
  auto* pathLabel = new QLabel(SettingsCaption("EDI 資料夾"), edi->parentWidget());
  pathLabel->setObjectName("EDIPathLabel");
  auto* nameLabel = new QLabel(SettingsCaption("EDI 程式"), edi->parentWidget());
  nameLabel->setObjectName("EDINameLabel");
  edi->addRow(pathLabel, ediPaths_);
  edi->addRow(nameLabel, ediNames_);
  for (const auto& [name, hint] : {std::pair{"EDIPathSBtn", "選一個 EDI 資料夾，加到 EDI 資料夾清單"},
                                   std::pair{"EDINameSBtn", "選一個 EDI 程式，加到 EDI 程式清單"}}) {
    auto* pick = new QToolButton(edi->parentWidget());
    pick->setObjectName(name);
    pick->setText("...");
    pick->setToolTip(SettingsCaption(hint));
    edi->addRow(pick);
  }
  auto* ediPanel = new QLabel(SettingsCaption("...讀取 EDI 的通關資訊..."), edi->parentWidget());
  ediPanel->setObjectName("EDIPanel");
  ediPanel->hide();
  edi->addRow(ediPanel);

  // Pick button, the edit it fills and the filter of its dialog. ExcelExportSBtn is connected
  // separately because it may take a whole file name rather than a folder.
  const std::pair<const char*, std::pair<const char*, const char*>> picks[] = {
      {"VYRHostPathSBtn", {"VYRHostPathEdit", "主機的資料夾 (*.DBT)|*.DBT"}},
      {"DBasePathSBtn", {"DatabasePathEdit", "資料庫的資料夾 (*.DB)|*.DB"}},
      {"ImagePathSBtn", {"UserImagePathEdit", "圖檔的資料夾 (*.BMP *.TIF)|*.BMP;*.TIF"}},
      {"PlugInPathSBtn", {"PlugInPathEdit", "PlugIn 的資料夾 (*.Bat)|*.Bat"}},
      {"VYRXMLExportSBtn", {"VYRXMLExportPathEdit", "VYRXML 資料檔資料夾 (*.XML)|*.XML"}},
      {"VYRTXTExportSBtn", {"VYRTXTExportPathEdit", "VYRText 資料檔資料夾 (*.TXT)|*.TXT"}},
      {"VYRDBDLogPathSBtn", {"VYRDBDLogPathEdit", "讀寫 DBD log 檔資料夾 (*.log)|*.log"}},
  };
  for (const auto& [button, target] : picks) {
    QLineEdit* edit = edits_[target.first];
    // The lambda keeps copies of the two pointers. The filter points to a string literal, so it
    // stays valid after the local table is gone.
    const char* filter = target.second;
    connect(pickButton(button), &QToolButton::clicked, this, [this, edit, filter] {
      PickFolder(edit, filter);
      // PickFolder fills the edit with setText, which sends no textEdited, so the flag is set by
      // hand.
      if (edit == edits_["VYRHostPathEdit"]) hostPathEdited_ = true;
    });
  }
  connect(pickButton("ExcelExportSBtn"), &QToolButton::clicked, this,
          [this] { PickFolder(edits_["ExcelExportEdit"], "Excel 匯出定義檔的資料夾 (*.XLS)|*.XLS", true); });
  connect(pickButton("EDIPathSBtn"), &QToolButton::clicked, this, [this] { PickEDIFolder(); });
  connect(pickButton("EDINameSBtn"), &QToolButton::clicked, this, [this] { PickEDIProgram(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const auto [ok, cancel] = AddOkCancelButtons(this, buttons);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // Cancel goes straight to reject; nothing the controls hold is collected or stored.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Applies the context to the controls and loads the values. It runs once, in the constructor;
// paths, printer, export and EDI fields are left for FormShow. Until the first show those edits
// are empty, and CollectValues would return them so.
void TSetEnvironmentFrm::FormCreate() {
  const EnvironmentContext& c = context_;
  for (const auto& [key, box] : boxes_) {
    box->setVisible(EnvironmentBoxVisible(key, c));
    box->setEnabled(EnvironmentBoxEnabled(key, c));
  }
  for (const char* name : {"VYRHostPathEdit", "DatabasePathEdit", "UserImagePathEdit", "PlugInPathEdit",
                           "ExcelExportEdit", "PreviewSpecEdit", "VYRDBDLogPathEdit"})
    edits_[name]->setEnabled(c.Administrator);
  // VYRDBDLogPathSBtn is not in this list because it is shown to administrators only, further
  // down.
  for (const char* name :
       {"VYRHostPathSBtn", "DBasePathSBtn", "ImagePathSBtn", "PlugInPathSBtn", "ExcelExportSBtn"})
    findChild<QToolButton*>(name)->setEnabled(c.Administrator);
  const bool ediEditable = EDIListsEditable(c);
  for (const char* name :
       {"EDIPathMemo", "EDINameMemo", "EDIPathLabel", "EDINameLabel", "EDIPathSBtn", "EDINameSBtn"})
    findChild<QWidget*>(name)->setEnabled(ediEditable);

  // Hiding a control does not take it out of the round trip: its value is still filled in and read
  // back by CollectValues.
  edits_["VYRDBDLogPathEdit"]->setVisible(c.AEOMode);
  findChild<QLabel*>("VYRDBDLogPathLabel")->setVisible(c.AEOMode);
  findChild<QToolButton*>("VYRDBDLogPathSBtn")->setVisible(c.AEOMode && c.Administrator);
  for (const char* name : {"SpecifyBrokerBoxEdit", "SpecifyBrokerBoxLabel"})
    findChild<QWidget*>(name)->setVisible(c.HasSpecifyBrokerBox);
  for (const char* name : {"PlugInPathEdit", "PlugInPathLabel", "PlugInPathSBtn"})
    findChild<QWidget*>(name)->setVisible(c.PlugInMode);
  findChild<QWidget*>("FixedColPanel")->setVisible(false);
  if (c.SharedMode) findChild<QLabel*>("DatabasePathLabel")->setText(SettingsCaption("　網路共用資料夾"));

  shown_ = LoadEnvironmentValues(c);
  // The keys are those of EnvironmentSwitches(), under which BuildControls entered the boxes.
  for (const auto& [key, box] : boxes_) box->setChecked(shown_.Boxes[key]);
  edits_["CheckBackupDayEdit"]->setText(SettingsText(shown_.CheckBackupDay));
  edits_["NearDeclDaysIntEdit"]->setText(SettingsText(shown_.NearDeclDaysInt));
  edits_["SpecifyBrokerBoxEdit"]->setText(SettingsText(shown_.SpecifyBrokerBox));
  // findText gives -1 for a stored font that is not in the list; Fixedsys is then looked up in its
  // place.
  const int font = displayFont_->findText(SettingsText(shown_.DisplayDefaultFont));
  displayFont_->setCurrentIndex(font >= 0 ? font : displayFont_->findText("Fixedsys"));
  if (displayFont_->currentIndex() < 0) displayFont_->setEditText("Fixedsys");
  // Taken from the loaded values before the user can touch a control, so that checking and storing
  // can compare with the state at opening.
  opening_ = RememberEnvironmentOpening(shown_);
}

// Qt also sends a show event when a minimized window is restored. Without the filled_ test that
// would put the loaded values back over what the user has typed.
void TSetEnvironmentFrm::showEvent(QShowEvent* event) {
  if (!filled_) FormShow();
  QDialog::showEvent(event);
}

void TSetEnvironmentFrm::FormShow() {
  filled_ = true;
  pages_->setCurrentIndex(0);
  // The index change calls PortCBoxChange only if the index really changes. With PortIndex 0 the
  // box already stands at 0 and no signal comes, hence the direct call below.
  port_->setCurrentIndex(shown_.PortIndex);
  baudRate_->setCurrentIndex(shown_.BaudIndex);
  PortCBoxChange();
  printerModel_->setCurrentIndex(shown_.PrinterModelIndex);
  for (int i = 0; i < 3; ++i) {
    edits_["RealVAdjust" + std::to_string(i + 1) + "Edit"]->setText(SettingsText(shown_.RealVAdjust[i]));
    edits_["RealHAdjust" + std::to_string(i + 1) + "Edit"]->setText(SettingsText(shown_.RealHAdjust[i]));
  }
  edits_["SleepEdit"]->setText(SettingsText(shown_.SleepTime));
  edits_["WinVAdjustEdit"]->setText(SettingsText(shown_.WinVAdjust));
  edits_["WinHAdjustEdit"]->setText(SettingsText(shown_.WinHAdjust));
  edits_["FaxVAdjustEdit"]->setText(SettingsText(shown_.FaxVAdjust));
  edits_["FaxHAdjustEdit"]->setText(SettingsText(shown_.FaxHAdjust));
  // FixedColNo 1 to 3 checks button 0 to 2; with 0 no button is checked, and CollectValues gives 0
  // back.
  if (shown_.FixedColNo >= 1) fixedColumns_[shown_.FixedColNo - 1]->setChecked(true);
  edits_["DatabasePathEdit"]->setText(SettingsText(shown_.DatabasePath));
  edits_["VYRHostPathEdit"]->setText(SettingsText(shown_.VYRHostPath));
  edits_["UserImagePathEdit"]->setText(SettingsText(shown_.UserImagePath));
  edits_["PlugInPathEdit"]->setText(SettingsText(shown_.PlugInPath));
  edits_["VYRDBDLogPathEdit"]->setText(SettingsText(shown_.VYRDBDLogPath));
  const int fontName = wordFontName_->findText(SettingsText(shown_.WordFontName));
  wordFontName_->setCurrentIndex(fontName >= 0 ? fontName : 0);
  // The list runs from 5 to 20, so the fallback size 11 is always found.
  const int fontSize = wordFontSize_->findText(SettingsText(shown_.WordFontSize));
  wordFontSize_->setCurrentIndex(fontSize >= 0 ? fontSize : wordFontSize_->findText("11"));
  edits_["PDFCharSpacingEdit"]->setText(SettingsText(shown_.PDFCharSpacing));
  edits_["ExcelExportEdit"]->setText(SettingsText(shown_.ExcelExport));
  edits_["PreviewSpecEdit"]->setText(SettingsText(shown_.PreviewSpec));
  edits_["VYRXMLExportPathEdit"]->setText(SettingsText(shown_.VYRXMLExportPath));
  edits_["VYRTXTExportPathEdit"]->setText(SettingsText(shown_.VYRTXTExportPath));
  SetMemoLines(ediPaths_, shown_.EDIPathLines);
  SetMemoLines(ediNames_, shown_.EDINameLines);
  hostPathEdited_ = false;
}

// Starts from a copy of shown_, so a value without a control of its own keeps what was loaded. The
// edits are read with at() because operator[] is not available in a const method; a mistyped name
// throws instead of adding a null entry.
EnvironmentValues TSetEnvironmentFrm::CollectValues() const {
  EnvironmentValues values = shown_;
  for (const auto& [key, box] : boxes_) values.Boxes[key] = box->isChecked();
  const auto text = [this](const char* name) { return SettingsBig5(edits_.at(name)->text()); };
  values.DisplayDefaultFont = SettingsBig5(displayFont_->currentText());
  values.CheckBackupDay = text("CheckBackupDayEdit");
  values.VYRDBDLogPath = text("VYRDBDLogPathEdit");
  values.NearDeclDaysInt = text("NearDeclDaysIntEdit");
  values.SpecifyBrokerBox = text("SpecifyBrokerBoxEdit");
  // Reset first, as the copy holds the loaded number: with no button checked the result is 0, with
  // the second checked it is 2.
  values.FixedColNo = 0;
  for (int i = 0; i < 3; ++i)
    if (fixedColumns_[i]->isChecked()) values.FixedColNo = i + 1;
  values.PortIndex = port_->currentIndex();
  values.BaudIndex = baudRate_->currentIndex();
  values.PrinterModelIndex = printerModel_->currentIndex();
  for (int i = 0; i < 3; ++i) {
    values.RealVAdjust[i] = SettingsBig5(edits_.at("RealVAdjust" + std::to_string(i + 1) + "Edit")->text());
    values.RealHAdjust[i] = SettingsBig5(edits_.at("RealHAdjust" + std::to_string(i + 1) + "Edit")->text());
  }
  values.SleepTime = text("SleepEdit");
  values.WinVAdjust = text("WinVAdjustEdit");
  values.WinHAdjust = text("WinHAdjustEdit");
  values.FaxVAdjust = text("FaxVAdjustEdit");
  values.FaxHAdjust = text("FaxHAdjustEdit");
  values.DatabasePath = text("DatabasePathEdit");
  values.VYRHostPath = text("VYRHostPathEdit");
  values.UserImagePath = text("UserImagePathEdit");
  values.PlugInPath = text("PlugInPathEdit");
  values.WordFontName = SettingsBig5(wordFontName_->currentText());
  values.WordFontSize = SettingsBig5(wordFontSize_->currentText());
  values.PDFCharSpacing = text("PDFCharSpacingEdit");
  values.ExcelExport = text("ExcelExportEdit");
  values.PreviewSpec = text("PreviewSpecEdit");
  values.VYRXMLExportPath = text("VYRXMLExportPathEdit");
  values.VYRTXTExportPath = text("VYRTXTExportPathEdit");
  values.EDIPathLines = MemoLines(ediPaths_);
  values.EDINameLines = MemoLines(ediNames_);
  values.HostPathEdited = hostPathEdited_;
  return values;
}

// Checks before anything is stored. When a value is refused, the dialog stays open with all input
// kept, and the control named by the check gets the focus.
void TSetEnvironmentFrm::OKBtnClick() {
  const EnvironmentValues values = CollectValues();
  const EnvironmentCheck check = CheckEnvironmentValues(values, opening_, context_);
  if (!check.Ok) {
    if (auto* control = findChild<QWidget*>(QString::fromStdString(check.Control))) {
      // Climbs from the control through its parents to find its tab. indexOf gives -1 for the
      // widgets in between; the scroll area added with addTab is the one that matches. The page is
      // brought forward before the focus is set.
      for (QWidget* page = control; page != nullptr; page = page->parentWidget())
        if (const int index = pages_->indexOf(page); index >= 0) pages_->setCurrentIndex(index);
      control->setFocus();
    }
    return;
  }
  setCursor(Qt::WaitCursor);
  StoreEnvironmentValues(values, opening_, context_);
  unsetCursor();
  accept();
}

// Only hides or shows the baud rate box. Its index stays, so CollectValues returns a rate for a
// port that needs none as well.
void TSetEnvironmentFrm::PortCBoxChange() { baudRate_->setVisible(PortNeedsBaudRate(port_->currentIndex())); }

// A cancelled dialog leaves the edit as it was. With wholeXLSName a chosen "C:\OUT\rate.xls" is
// entered whole, while "C:\OUT\rate.txt" gives only its folder; without it the folder is entered
// in both cases.
void TSetEnvironmentFrm::PickFolder(QLineEdit* edit, const char* filter, bool wholeXLSName) {
  // The backslash is added first so that a folder typed without one is not taken for a file name:
  // "C:\DATA" should open in DATA, not in "C:\".
  const std::string chosen =
      ChooseThroughSaveDialog(filter, FolderOfPath(AddPathBackslash(SettingsBig5(edit->text()))));
  if (chosen.empty()) return;
  // The upper case copy serves the comparison only, so ".xls" matches too and the edit gets the
  // name as chosen. The second byte of a Big5 character can equal an ASCII letter, which rules out
  // changing case byte by byte. The length test keeps size() - 4 from wrapping on short names.
  const std::string upper = Big5UpperCase(chosen);
  const bool xls = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".XLS") == 0;
  edit->setText(SettingsText(wholeXLSName && xls ? chosen : FolderOfPath(chosen)));
}

// The new folder goes to the end of the list and so becomes the starting folder of the next pick.
// Nothing looks for duplicates: a folder picked twice is listed twice.
void TSetEnvironmentFrm::PickEDIFolder() {
  const std::string folder =
      ChooseFolderInDialog(this, LocalizeWording("選擇 EDI 資料夾"_b5), LastMemoLine(ediPaths_));
  if (!folder.empty()) ediPaths_->appendPlainText(SettingsText(folder));
}

void TSetEnvironmentFrm::PickEDIProgram() {
  OpenDialogRequest request;
  request.Title = LocalizeWording("選擇 EDI 程式"_b5);
  request.Filter = LocalizeWording("EDI 執行檔程式 (*.EXE)|*.EXE"_b5);
  // Starts from the folder list, not the program list, since the program list receives bare names.
  request.InitialFolder = LastMemoLine(ediPaths_);
  request.FileMustExist = true;
  const std::string chosen = ShowOpenDialog(request).Path;
  // Cuts the folder off the front: for "C:\EDI\SEND.EXE" the folder "C:\EDI\" has 7 characters,
  // and "SEND.EXE" is added.
  if (!chosen.empty()) ediNames_->appendPlainText(SettingsText(chosen.substr(FolderOfPath(chosen).size())));
}

// F1 ends here; other keys must go on to QDialog, which closes the dialog on Escape.
void TSetEnvironmentFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1162);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Tests the database folder whichever of the two watched edits loses the focus, and not before
// FormShow has begun to fill them. The event is passed on, so the edit still handles its own loss
// of focus.
bool TSetEnvironmentFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && filled_)
    WarnMissingDatabaseFolder(SettingsBig5(edits_["DatabasePathEdit"]->text()), opening_);
  return QDialog::eventFilter(watched, event);
}

}  // namespace vyr
