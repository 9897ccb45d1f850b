#include "filemgr/userreports/ui/SetFileReportFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/db/FieldChecks.h"
#include "common/db/SeqNumbers.h"
#include "common/db/TableRoutines.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "filemgr/userreports/ReportBandItems.h"
#include "filemgr/userreports/ReportDefinitionCommands.h"
#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "filemgr/userreports/UserReportModel.h"
#include "filemgr/userreports/ui/AdjustFileRepFrm.h"
#include "filemgr/userreports/ui/SetFieldFrm.h"
#include "filemgr/userreports/ui/SetPageFooterFrm.h"
#include "filemgr/userreports/ui/SetPageHeaderFrm.h"
#include "filemgr/userreports/ui/SetPageSummaryFrm.h"
#include "filemgr/userreports/ui/SetPaperSizeFrm.h"
#include "filemgr/userreports/ui/SetReportFontFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/ValueText.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

enum BindKind { kCheck, kNumber, kText, kPaper, kFieldBox };

const char* const kPaperNames[] = {
    "Custom", "Letter",  "LetterSmall", "Tabloid", "Ledger", "Legal", "Statement", "Executive", "A3",
    "A4",     "A4Small", "A5",          "B4",      "B5",     "Folio", "Quarto",    "qr10X14",   "qr11X17",
    "Note",   "Env9",    "Env10",       "Env11",   "Env12",  "Env14", "CSheet",    "DSheet",    "ESheet"};

// A clickable text of the window: shows a value in its stored font.
class ClickText : public QLabel {
 public:
  ClickText(const char* name, const char* hint, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setToolTip(Caption(hint));
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(90);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ReportQColor(Global.SysEditColor));
    setPalette(palette);
  }
  std::function<void()> Clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && Clicked) Clicked();
  }
};

std::string DefaultFontName() { return LocalizeWording("細明體"_b5); }

ReportElementFont FontOfRow(const DataSet& rows, const std::string& prefix) {
  auto& row = const_cast<DataSet&>(rows);
  ReportElementFont font;
  font.Name = row.FieldByName(prefix + "FontName").AsString();
  if (font.Name.empty()) font.Name = DefaultFontName();
  const Field& size = row.FieldByName(prefix + "FontSize");
  font.Size = size.IsNull() || size.AsInteger() <= 0 ? 11 : static_cast<int>(size.AsInteger());
  font.Style = static_cast<int>(row.FieldByName(prefix + "FontStyle").AsInteger()) & 15;
  font.Color = static_cast<int>(row.FieldByName(prefix + "FontColor").AsInteger());
  return font;
}

// A row is current: a stored one, or the one being inserted.
bool HasRow(const DataSet& rows) {
  return rows.Active() && (!rows.IsEmpty() || rows.State() == DataSetState::Insert);
}

void EnsureEditing(DataSet& rows) {
  if (rows.Active() && rows.State() == DataSetState::Browse && !rows.IsEmpty()) rows.Edit();
}

const std::string& DefinitionFileFilter() {
  static const std::string filter = "文字檔[*.TXT]|*.TXT|所有檔案[*.*]|*.*"_b5;
  return filter;
}

}  // namespace

struct TSetFileReportFrm::Binding {
  QWidget* Widget = nullptr;
  DataSet* Rows = nullptr;
  std::string Field;
  int Kind = kText;
};

struct TSetFileReportFrm::ElementText {
  const char* Name;
  bool Item;
  const char* TextColumn;
  const char* Prefix;
  const char* ExcelKey;  // report texts: the key's stem in section HeaderRowColumn
  bool Editable;
  QLabel* Label = nullptr;
};

TSetFileReportFrm::TSetFileReportFrm(const std::string& reportName, QWidget* parent)
    : QDialog(parent),
      reports_(std::make_unique<Table>("FileRepM", MainDatabaseName())),
      items_(std::make_unique<Table>("FileRepX", MainDatabaseName())) {
  setObjectName("SetFileReportFrm");
  setWindowTitle(Caption("設定 [自定報表] 格式"));
  EditProperties = [this](ReportElementProperties& values) {
    return EditReportElementProperties(this, values);
  };
  AdjustLayout = [this](const std::string& name) { return AdjustUserReportLayout(this, name); };
  texts_ = {{"TitleDBText", false, "Title", "Title", "Title", true},
            {"DateTitleDBText", false, "DateTitle", "DateTitle", "DateTitle", true},
            {"DateFormatDBText", false, "DateFormat", "Date", "Date", true},
            {"PageTitleDBText", false, "PageTitle", "PageTitle", "PageTitle", true},
            {"PageFormatDBText", false, "PageFormat", "Page", "Page", true},
            {"BreakTitleDBText", false, "BreakTitle", "BreakTitle", "BreakTitle", true},
            {"BreakDataDBText", false, "BreakDataField", "BreakData", "BreakData", false},
            {"ItemTitleDBText", true, "Title", "Title", "", true},
            {"ItemFieldDBText", true, "FieldName", "Data", "", false}};
  static const char* const hints[] = {"設定公司抬頭參數",     "設定日期抬頭參數", "設定日期參數",
                                      "設定頁次抬頭參數",     "設定頁次參數",     "設定分頁欄位抬頭參數",
                                      "設定分頁欄位資料參數", "設定欄位抬頭參數", "設定欄位資料參數"};
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    auto* label = new ClickText(texts_[i].Name, hints[i], this);
    const std::string name = texts_[i].Name;
    label->Clicked = [this, name] { EditElement(name); };
    texts_[i].Label = label;
  }

  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  FileRepMDBGrid = new TMKGrid(this);
  FileRepMDBGrid->setObjectName("FileRepMDBGrid");
  FileRepMDBGrid->setMinimumWidth(160);
  left->addWidget(FileRepMDBGrid, 1);
  auto* reportButtons = new QHBoxLayout;
  const std::pair<const char*, std::function<void()>> reportActions[] = {
      {"增加", [this] { InsertReport(); }},
      {"刪除", [this] { DeleteReport(); }},
      {"存檔", [this] { PostReport(); }},
      {"取消", [this] { CancelReport(); }}};
  const char* const reportNames[] = {"FileRepMInsertBtn", "FileRepMDeleteBtn", "FileRepMPostBtn",
                                     "FileRepMCancelBtn"};
  for (std::size_t i = 0; i < 4; ++i) {
    auto* button = new QToolButton(this);
    button->setObjectName(reportNames[i]);
    button->setText(Caption(reportActions[i].first));
    button->setToolTip(Caption(reportActions[i].first));
    connect(button, &QToolButton::clicked, this, reportActions[i].second);
    reportButtons->addWidget(button);
  }
  left->addLayout(reportButtons);
  body->addLayout(left);
  auto* reportPanel = new QWidget(this);
  BuildReportPanel(reportPanel);
  body->addWidget(reportPanel, 2);
  layout->addLayout(body, 1);
  ItemArea = new QWidget(this);
  ItemArea->setObjectName("ItemArea");
  BuildItemPanel(ItemArea);
  BlockLabel = new QLabel(this);
  BlockLabel->setObjectName("BlockLabel");
  QPalette red = BlockLabel->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  BlockLabel->setPalette(red);
  BlockLabel->hide();
  layout->addWidget(BlockLabel);
  layout->addWidget(ItemArea, 1);
  layout->addWidget(BuildButtons());
  PrepareForm(this);

  FileRepMDBGrid->SetColumns({{"ReportName", Big5FromQt(Caption("報表名稱")), 150}});
  FileRepXDBGrid->SetColumns({{"SEQ", Big5FromQt(Caption("序號")), 50, true, true},
                              {"FieldName", Big5FromQt(Caption("欄 位 名 稱")), 130, true, true},
                              {"Title", Big5FromQt(Caption("抬頭")), 160, true, true}});

  // Reports over the custom report data are listed in blue; in the item
  // list the pseudo fields are green and the user columns blue.
  FileRepMDBGrid->GridModel()->RowForeground = [this](int row, QColor& colour) {
    const Field* custom = reports_->Active() ? reports_->FindField("AutoSetPos") : nullptr;
    if (custom == nullptr || !TextIsTrue(reports_->FieldTextAt(row, custom->Index()))) return false;
    colour = Qt::blue;
    return true;
  };
  // The item list names its fields by their captions, as the pick list does.
  FileRepXDBGrid->GridModel()->ShownText = [this](int row, const std::string& fieldName, std::string& text) {
    const Field* name =
        fieldName == "FieldName" && items_->Active() ? items_->FindField("FieldName") : nullptr;
    if (name == nullptr) return false;
    const ReportField* field = lists_.FindName(items_->FieldTextAt(row, name->Index()));
    if (field == nullptr) return false;
    text = field->Caption;
    return true;
  };
  FileRepXDBGrid->GridModel()->RowForeground = [this](int row, QColor& colour) {
    const Field* name = items_->Active() ? items_->FindField("FieldName") : nullptr;
    if (name == nullptr) return false;
    switch (ReportFieldInkOf(lists_, items_->FieldTextAt(row, name->Index()))) {
      case ReportFieldInk::Pseudo: colour = Qt::darkGreen; return true;
      case ReportFieldInk::UserColumn: colour = Qt::blue; return true;
      case ReportFieldInk::Normal: break;
    }
    return false;
  };

  reports_->Events.AfterInsert = [this](DataSet& rows) {
    SetNewReportDefaults(rows);
    editName_.clear();
    SetBlocked("報表名稱需先輸入及存檔才可增加細項資料。");
  };
  reports_->Events.AfterEdit = [this](DataSet& rows) {
    editName_ = rows.FieldByName("ReportName").AsString();
  };
  reports_->Events.AfterScroll = [this](DataSet&) { ShowReport(); };
  items_->Events.AfterScroll = [this](DataSet&) { ShowItem(); };
  try {
    reports_->Open();
    if (reportName.empty() || !reports_->Locate("ReportName", {Variant(reportName)})) reports_->First();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FileRepMDBGrid->SetDataSet(reports_.get());
  FileRepXDBGrid->SetDataSet(items_.get());
  ShowReport();
}

TSetFileReportFrm::~TSetFileReportFrm() {
  FileRepMDBGrid->SetDataSet(nullptr);
  FileRepXDBGrid->SetDataSet(nullptr);
  reports_->Events = {};
  items_->Events = {};
}

void TSetFileReportFrm::BuildReportPanel(QWidget* panel) {
  auto* grid = new QGridLayout(panel);
  const auto check = [&](const char* name, const char* caption, const char* field) {
    auto* box = new QCheckBox(Caption(caption), panel);
    box->setObjectName(name);
    Bind(box, *reports_, field, kCheck);
    return box;
  };
  const auto number = [&](const char* name, const char* field) {
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(name);
    edit->setMaximumWidth(60);
    Bind(edit, *reports_, field, kNumber);
    return edit;
  };
  const auto label = [&](const char* caption) { return new QLabel(Caption(caption), panel); };
  const auto text = [&](const char* name) -> QLabel* {
    for (ElementText& element : texts_)
      if (std::string(element.Name) == name) return element.Label;
    return nullptr;
  };
  int row = 0;
  grid->addWidget(check("TitlePrintDBCBox", "印公司抬頭", "TitlePrint"), row, 0);
  grid->addWidget(text("TitleDBText"), row, 1, 1, 3);
  ++row;
  grid->addWidget(label("紙張大小"), row, 0);
  PaperSizeDBCBox = new QComboBox(panel);
  PaperSizeDBCBox->setObjectName("PaperSizeDBCBox");
  for (const char* paper : kPaperNames) PaperSizeDBCBox->addItem(paper);
  Bind(PaperSizeDBCBox, *reports_, "PaperSize", kPaper);
  grid->addWidget(PaperSizeDBCBox, row, 1);
  CustomSBtn = new QPushButton("...", panel);
  CustomSBtn->setObjectName("CustomSBtn");
  CustomSBtn->setToolTip(Caption("自定紙張大小"));
  connect(CustomSBtn, &QPushButton::clicked, this, [this] { CustomSBtnClick(); });
  grid->addWidget(CustomSBtn, row, 2);
  PortraitRBtn = new QRadioButton(Caption("直印"), panel);
  PortraitRBtn->setObjectName("PortraitRBtn");
  LandscapeRBtn = new QRadioButton(Caption("橫印"), panel);
  LandscapeRBtn->setObjectName("LandscapeRBtn");
  for (QRadioButton* button : {PortraitRBtn, LandscapeRBtn})
    connect(button, &QRadioButton::clicked, this, [this] {
      if (loading_ || !HasReport()) return;
      EnsureEditing(*reports_);
      reports_->FieldByName("PageOrientation").SetAsBoolean(PortraitRBtn->isChecked());
    });
  auto* orientation = new QHBoxLayout;
  orientation->addWidget(PortraitRBtn);
  orientation->addWidget(LandscapeRBtn);
  grid->addLayout(orientation, row, 3);
  ++row;
  AutoSetPosDBCBox = check("AutoSetPosDBCBox", "使用自定欄位", "AutoSetPos");
  grid->addWidget(AutoSetPosDBCBox, row, 0);
  auto* margins = new QHBoxLayout;
  const std::pair<const char*, const char*> marginFields[] = {{"上邊界", "TopMargin"},
                                                              {"下邊界", "BottomMargin"},
                                                              {"左邊界", "LeftMargin"},
                                                              {"右邊界", "RightMargin"}};
  for (const auto& [caption, field] : marginFields) {
    margins->addWidget(label(caption));
    margins->addWidget(number((std::string(field) + "DBEdit").c_str(), field));
  }
  margins->addWidget(label("mm"));
  grid->addLayout(margins, row, 1, 1, 3);
  ++row;

  auto* header = new QGroupBox(Caption("表頭區"), panel);
  auto* headerGrid = new QGridLayout(header);
  headerGrid->addWidget(new QLabel(Caption("表頭區高度"), header), 0, 0);
  QLineEdit* height = number("TitleFrameHeightDBEdit", "TitleFrameHeight");
  headerGrid->addWidget(height, 0, 1);
  headerGrid->addWidget(check("DatePrintDBCBox", "印製表日期", "DatePrint"), 1, 0);
  headerGrid->addWidget(text("DateTitleDBText"), 1, 1);
  headerGrid->addWidget(text("DateFormatDBText"), 1, 2);
  headerGrid->addWidget(check("PagePrintDBCBox", "印頁數號碼", "PagePrint"), 2, 0);
  headerGrid->addWidget(text("PageTitleDBText"), 2, 1);
  headerGrid->addWidget(text("PageFormatDBText"), 2, 2);
  auto* bands = new QHBoxLayout;
  const std::tuple<const char*, const char*, std::function<void()>> bandButtons[] = {
      {"SetPageHeaderBBtn", "表頭區", [this] { SetPageHeaderBBtnClick(); }},
      {"SummaryBBtn", "加總區", [this] { SummaryBBtnClick(); }},
      {"SetPageFooterBBtn", "表尾區", [this] { SetPageFooterBBtnClick(); }}};
  for (const auto& [name, caption, run] : bandButtons) {
    QPushButton* button = CaptionButton(header, name, caption, false);
    connect(button, &QPushButton::clicked, this, run);
    bands->addWidget(button);
  }
  headerGrid->addLayout(bands, 3, 0, 1, 3);
  grid->addWidget(header, row, 0, 1, 2);

  auto* detail = new QGroupBox(Caption("資料區"), panel);
  auto* detailGrid = new QGridLayout(detail);
  detailGrid->addWidget(new QLabel(Caption("資料區高"), detail), 0, 0);
  detailGrid->addWidget(number("DetailFrameHeightDBEdit", "DetailFrameHeight"), 0, 1);
  detailGrid->addWidget(new QLabel(Caption("邊線寬度"), detail), 0, 2);
  detailGrid->addWidget(number("DetailFramePenWidthDBEdit", "DetailFramePenWidth"), 0, 3);
  detailGrid->addWidget(check("DetailFrameTopDBCBox", "劃上邊線", "DetailFrameTop"), 1, 0);
  detailGrid->addWidget(check("DetailFrameBottomDBCBox", "劃下邊線", "DetailFrameBottom"), 1, 1);
  detailGrid->addWidget(check("DetailFrameLeftDBCBox", "劃左邊線", "DetailFrameLeft"), 1, 2);
  detailGrid->addWidget(check("DetailFrameRightDBCBox", "劃右邊線", "DetailFrameRight"), 1, 3);
  detailGrid->addWidget(check("BreakPrintDBCBox", "以某資料欄分頁", "BreakPrint"), 2, 0, 1, 2);
  detailGrid->addWidget(check("BreakTitlePrintDBCBox", "印抬頭", "BreakTitlePrint"), 2, 2);
  detailGrid->addWidget(new QLabel(Caption("分頁欄位"), detail), 3, 0);
  BreakDataFieldDBCBox = new QComboBox(detail);
  BreakDataFieldDBCBox->setObjectName("BreakDataFieldDBCBox");
  BreakDataFieldDBCBox->setEditable(true);
  Bind(BreakDataFieldDBCBox, *reports_, "BreakDataField", kFieldBox);
  detailGrid->addWidget(BreakDataFieldDBCBox, 3, 1, 1, 3);
  detailGrid->addWidget(text("BreakTitleDBText"), 4, 0, 1, 2);
  detailGrid->addWidget(text("BreakDataDBText"), 4, 2, 1, 2);
  grid->addWidget(detail, row, 2, 1, 2);
  ++row;

  grid->addWidget(label("排序欄位"), row, 0);
  SortFieldDBCBox = new QComboBox(panel);
  SortFieldDBCBox->setObjectName("SortFieldDBCBox");
  SortFieldDBCBox->setEditable(true);
  Bind(SortFieldDBCBox, *reports_, "SortField", kFieldBox);
  grid->addWidget(SortFieldDBCBox, row, 1);
  auto* sortMode = new QGroupBox(Caption("排序方式"), panel);
  auto* sortLayout = new QHBoxLayout(sortMode);
  auto* ascending = new QCheckBox(Caption("升冪"), sortMode);
  ascending->setObjectName("SortModeDBCBox");
  Bind(ascending, *reports_, "SortMode", kCheck);
  sortLayout->addWidget(ascending);
  grid->addWidget(sortMode, row, 2, 1, 2);

  for (const char* name : {"TitlePrintDBCBox", "DatePrintDBCBox", "PagePrintDBCBox", "BreakPrintDBCBox",
                           "BreakTitlePrintDBCBox"})
    connect(panel->findChild<QCheckBox*>(name), &QCheckBox::clicked, this, [this] { ApplyVisibility(); });
  connect(PaperSizeDBCBox, &QComboBox::currentTextChanged, this, [this] { ApplyVisibility(); });
  connect(AutoSetPosDBCBox, &QCheckBox::clicked, this, [this] {
    if (!BlockLabel->isVisible() && reports_->State() != DataSetState::Browse)
      SetBlocked("[使用自定欄位]更改後，需先存檔才可再修改細項資料。");
  });
  connect(BreakDataFieldDBCBox, &QComboBox::activated, this, [this] {
    if (loading_ || !HasReport()) return;
    EnsureEditing(*reports_);
    reports_->FieldByName("BreakTitle").SetAsString(Big5FromQt(BreakDataFieldDBCBox->currentText()));
    ShowElementTexts();
  });
}

void TSetFileReportFrm::BuildItemPanel(QWidget* panel) {
  auto* layout = new QHBoxLayout(panel);
  auto* list = new QVBoxLayout;
  FileRepXDBGrid = new TMKGrid(panel);
  FileRepXDBGrid->setObjectName("FileRepXDBGrid");
  list->addWidget(FileRepXDBGrid, 1);
  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, std::function<void()>> actions[] = {{"增加", [this] { InsertItem(); }},
                                                                   {"刪除", [this] { DeleteItem(); }},
                                                                   {"存檔", [this] { PostItem(); }},
                                                                   {"取消", [this] {
                                                                      if (items_->Active()) items_->Cancel();
                                                                      ShowItem();
                                                                    }}};
  const char* const names[] = {"FileRepXInsertBtn", "FileRepXDeleteBtn", "FileRepXPostBtn",
                               "FileRepXCancelBtn"};
  for (std::size_t i = 0; i < 4; ++i) {
    auto* button = new QToolButton(panel);
    button->setObjectName(names[i]);
    button->setText(Caption(actions[i].first));
    connect(button, &QToolButton::clicked, this, actions[i].second);
    buttons->addWidget(button);
  }
  list->addLayout(buttons);
  layout->addLayout(list, 1);

  auto* properties = new QGridLayout;
  const auto text = [&](const char* name) -> QLabel* {
    for (ElementText& element : texts_)
      if (std::string(element.Name) == name) return element.Label;
    return nullptr;
  };
  const auto check = [&](const char* name, const char* caption, const char* field) {
    auto* box = new QCheckBox(Caption(caption), panel);
    box->setObjectName(name);
    Bind(box, *items_, field, kCheck);
    return box;
  };
  const auto edit = [&](const char* name, const char* field, int kind) {
    auto* line = new QLineEdit(panel);
    line->setObjectName(name);
    Bind(line, *items_, field, kind);
    return line;
  };
  int row = 0;
  properties->addWidget(new QLabel(Caption("欄位"), panel), row, 0);
  ItemFieldCBox = new QComboBox(panel);
  ItemFieldCBox->setObjectName("ItemFieldCBox");
  ItemFieldCBox->setEditable(true);
  connect(ItemFieldCBox, &QComboBox::activated, this,
          [this] { ChooseItemField(Big5FromQt(ItemFieldCBox->currentText())); });
  properties->addWidget(ItemFieldCBox, row++, 1, 1, 3);
  properties->addWidget(text("ItemTitleDBText"), row, 0, 1, 2);
  properties->addWidget(text("ItemFieldDBText"), row++, 2, 1, 2);
  properties->addWidget(check("FullNameDBCBox", "全名", "FullName"), row, 0);
  properties->addWidget(check("TWCONameDBCBox", "廠商簡稱", "TWCOName"), row, 1);
  properties->addWidget(check("SerialDBCBox", "連續序號", "FullName"), row, 2);
  properties->addWidget(check("MemoDBCBox", "筆記欄資料強迫印在同一頁", "FullName"), row++, 3);
  auto* dateLabel = new QLabel(Caption("日期格式"), panel);
  dateLabel->setObjectName("DateFormatLabel");
  properties->addWidget(dateLabel, row, 0);
  properties->addWidget(edit("DateFormatDBEdit", "DateFormat", kText), row++, 1);
  MaskLabel = new QLabel(panel);
  MaskLabel->setObjectName("MaskLabel");
  properties->addWidget(MaskLabel, row, 0);
  MaskDBEdit = edit("MaskDBEdit", "Mask", kText);
  properties->addWidget(MaskDBEdit, row, 1);
  auto* maskNote = new QLabel(Caption("列印條件加在後面"), panel);
  maskNote->setObjectName("MaskNoteLabel");
  properties->addWidget(maskNote, row++, 2, 1, 2);
  auto* startLabel = new QLabel(Caption("資料匯出的開始位置"), panel);
  startLabel->setObjectName("ExportStartPosLabel");
  properties->addWidget(startLabel, row, 0);
  properties->addWidget(edit("ExportStartPosDBEdit", "ExportStartPos", kNumber), row, 1);
  auto* lengthLabel = new QLabel(Caption("匯出長度"), panel);
  lengthLabel->setObjectName("ExportDataLengthLabel");
  properties->addWidget(lengthLabel, row, 2);
  properties->addWidget(edit("ExportDataLengthDBEdit", "ExportDataLength", kNumber), row++, 3);
  const std::tuple<const char*, const char*, std::function<void()>> commands[] = {
      {"SetPosSBtn", "自動設定匯出資料的位置", [this] { SetPosSBtnClick(); }},
      {"SetTitleSBtn", "設匯出文字檔的抬頭", [this] { SetTitleSBtnClick(); }},
      {"FormularBtn", "設定報表的計算公式", [this] { FormularBtnClick(); }}};
  int column = 0;
  for (const auto& [name, caption, run] : commands) {
    QPushButton* button = CaptionButton(panel, name, caption, false);
    connect(button, &QPushButton::clicked, this, run);
    properties->addWidget(button, row, column++);
  }
  connect(panel->findChild<QCheckBox*>("FullNameDBCBox"), &QCheckBox::clicked, this, [this, panel](bool on) {
    if (!on || !HasItem() || items_->State() == DataSetState::Browse) return;
    items_->FieldByName("TWCOName").SetAsBoolean(false);
    panel->findChild<QCheckBox*>("TWCONameDBCBox")->setChecked(false);
  });
  connect(panel->findChild<QCheckBox*>("SerialDBCBox"), &QCheckBox::clicked, this, [this, panel](bool on) {
    if (!on || !HasItem() || items_->State() == DataSetState::Browse) return;
    items_->FieldByName("TWCOName").SetAsBoolean(false);
    panel->findChild<QCheckBox*>("TWCONameDBCBox")->setChecked(false);
  });
  connect(panel->findChild<QCheckBox*>("TWCONameDBCBox"), &QCheckBox::clicked, this, [this, panel](bool on) {
    if (!on || !HasItem() || items_->State() == DataSetState::Browse) return;
    items_->FieldByName("FullName").SetAsBoolean(false);
    panel->findChild<QCheckBox*>("FullNameDBCBox")->setChecked(false);
  });
  layout->addLayout(properties, 2);
}

QWidget* TSetFileReportFrm::BuildButtons() {
  auto* bar = new QWidget(this);
  auto* layout = new QHBoxLayout(bar);
  const std::tuple<const char*, const char*, std::function<void()>> buttons[] = {
      {"AdjustFormBtn", "調整表單(&A)", [this] { AdjustFormBtnClick(); }},
      {"ExportBtn", "匯出格式(&O)", [this] { ExportBtnClick(); }},
      {"ImportBtn", "匯入格式(&I)", [this] { ImportBtnClick(); }},
      {"SetFieldBBtn", "設定欄位(&F)", [this] { SetFieldBBtnClick(); }},
      {"ExitBBtn", "離 開 (&X)", [this] { ExitBBtnClick(); }}};
  for (const auto& [name, caption, run] : buttons) {
    QPushButton* button = CaptionButton(bar, name, caption, false);
    connect(button, &QPushButton::clicked, this, run);
    layout->addWidget(button);
  }
  return bar;
}

void TSetFileReportFrm::Bind(QWidget* widget, DataSet& rows, const std::string& field, int kind) {
  bindings_.push_back({widget, &rows, field, kind});
  const Binding binding = bindings_.back();
  const auto store = [this, binding] {
    if (!loading_) StoreBinding(binding);
  };
  if (auto* box = qobject_cast<QCheckBox*>(widget)) connect(box, &QCheckBox::clicked, this, store);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) connect(edit, &QLineEdit::textEdited, this, store);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    connect(combo, &QComboBox::activated, this, store);
    if (combo->isEditable()) connect(combo->lineEdit(), &QLineEdit::editingFinished, this, store);
  }
}

void TSetFileReportFrm::StoreBinding(const Binding& binding) {
  DataSet& rows = *binding.Rows;
  if (!HasRow(rows)) return;
  try {
    EnsureEditing(rows);
    Field& field = rows.FieldByName(binding.Field);
    if (auto* box = qobject_cast<QCheckBox*>(binding.Widget)) {
      field.SetAsBoolean(box->isChecked());
    } else if (auto* edit = qobject_cast<QLineEdit*>(binding.Widget)) {
      const std::string text = Trim(Big5FromQt(edit->text()));
      if (binding.Kind == kNumber) {
        std::int64_t value = 0;
        if (text.empty())
          field.Clear();
        else if (TryTextToInt(text, value))
          field.SetAsInteger(value);
      } else {
        field.SetAsString(text);
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(binding.Widget)) {
      std::string text = Trim(Big5FromQt(combo->currentText()));
      // Sort and break fields are stored by name; a text that is no caption
      // is stored as typed.
      if (binding.Kind == kFieldBox)
        if (const ReportField* chosen = lists_.FindCaption(text)) text = chosen->Name;
      field.SetAsString(text);
    }
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  ApplyVisibility();
}

void TSetFileReportFrm::LoadBindings(const DataSet& rows) {
  const bool wasLoading = loading_;
  loading_ = true;
  auto& data = const_cast<DataSet&>(rows);
  const bool has = HasRow(data);
  for (const Binding& binding : bindings_) {
    if (binding.Rows != &rows) continue;
    binding.Widget->setEnabled(has);
    const std::string value = has ? data.FieldByName(binding.Field).AsString() : std::string();
    if (auto* box = qobject_cast<QCheckBox*>(binding.Widget)) {
      box->setChecked(has && data.FieldByName(binding.Field).AsBoolean());
    } else if (auto* edit = qobject_cast<QLineEdit*>(binding.Widget)) {
      edit->setText(QtFromBig5(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(binding.Widget)) {
      std::string shown = value;
      if (binding.Kind == kFieldBox)
        if (const ReportField* field = lists_.FindName(value)) shown = field->Caption;
      const int index = combo->findText(QtFromBig5(shown));
      if (index >= 0)
        combo->setCurrentIndex(index);
      else if (combo->isEditable())
        combo->setEditText(QtFromBig5(shown));
      else
        combo->setCurrentIndex(-1);
    }
  }
  loading_ = wasLoading;
}

bool TSetFileReportFrm::HasReport() const { return HasRow(*reports_); }

bool TSetFileReportFrm::HasItem() const { return HasRow(*items_); }

std::string TSetFileReportFrm::CurrentReportName() const {
  return HasReport() ? reports_->FieldByName("ReportName").AsString() : std::string();
}

std::string TSetFileReportFrm::Settings() const {
  return HasReport() ? reports_->FieldByName("SQL").AsString() : std::string();
}

void TSetFileReportFrm::StoreSettings(const std::string& settings) {
  EnsureEditing(*reports_);
  reports_->FieldByName("SQL").SetAsString(settings);
}

void TSetFileReportFrm::BuildFieldLists(bool force) {
  const bool custom = HasReport() && reports_->FieldByName("AutoSetPos").AsBoolean();
  if (!force && lastBuild_ && *lastBuild_ == custom) return;
  lastBuild_ = custom;
  lists_ = vyr::BuildReportFieldLists(custom, ReadMasterFormNames(Global.WorkMainPath));
  const bool wasLoading = loading_;
  loading_ = true;
  for (QComboBox* box : {BreakDataFieldDBCBox, SortFieldDBCBox}) {
    box->clear();
    for (const std::string& caption : lists_.ColumnCaptions()) box->addItem(QtFromBig5(caption));
  }
  ItemFieldCBox->clear();
  for (const ReportField& field : lists_.Fields) ItemFieldCBox->addItem(QtFromBig5(field.Caption));
  loading_ = wasLoading;
}

void TSetFileReportFrm::ShowReport() {
  BuildFieldLists();
  loading_ = true;
  LoadBindings(*reports_);
  const bool has = HasReport();
  PortraitRBtn->setEnabled(has);
  LandscapeRBtn->setEnabled(has);
  if (has)
    (reports_->FieldByName("PageOrientation").AsBoolean() ? PortraitRBtn : LandscapeRBtn)->setChecked(true);
  loading_ = false;
  if (reports_->State() != DataSetState::Insert) {
    BlockLabel->hide();
    ItemArea->setEnabled(has);
  }
  ReopenItems();
  ApplyVisibility();
}

void TSetFileReportFrm::ReopenItems() {
  try {
    items_->Close();
    items_->SetSqlFilter("(`ReportName` = :Name) And (`SEQ` < 10000)",
                         {{"Name", Variant(CurrentReportName())}});
    items_->Open();
    items_->First();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FileRepXDBGrid->DataChanged();
  ShowItem();
}

void TSetFileReportFrm::ShowItem() {
  LoadBindings(*items_);
  const bool wasLoading = loading_;
  loading_ = true;
  const std::string fieldName = HasItem() ? items_->FieldByName("FieldName").AsString() : std::string();
  const ReportField* field = lists_.FindName(fieldName);
  ItemFieldCBox->setEnabled(HasItem());
  ItemFieldCBox->setEditText(field ? QtFromBig5(field->Caption) : QtFromBig5(fieldName));
  loading_ = wasLoading;
  ApplyVisibility();
}

void TSetFileReportFrm::ShowElementTexts() {
  for (ElementText& element : texts_) {
    DataSet& rows = element.Item ? static_cast<DataSet&>(*items_) : static_cast<DataSet&>(*reports_);
    const bool has = element.Item ? HasItem() : HasReport();
    if (!has) {
      element.Label->clear();
      continue;
    }
    std::string value = rows.FieldByName(element.TextColumn).AsString();
    if (!element.Editable)
      if (const ReportField* field = lists_.FindName(value)) value = field->Caption;
    element.Label->setText(QtFromBig5(value));
    ShowReportFont(element.Label, FontOfRow(rows, element.Prefix));
  }
}

void TSetFileReportFrm::ApplyVisibility() {
  ShowElementTexts();
  const auto visible = [this](const char* name, bool on) {
    if (QWidget* widget = findChild<QWidget*>(name)) widget->setVisible(on);
  };
  const auto ticked = [this](const char* name) {
    const auto* box = findChild<QCheckBox*>(name);
    return box != nullptr && box->isChecked();
  };
  visible("TitleDBText", ticked("TitlePrintDBCBox"));
  visible("DateTitleDBText", ticked("DatePrintDBCBox"));
  visible("DateFormatDBText", ticked("DatePrintDBCBox"));
  visible("PageTitleDBText", ticked("PagePrintDBCBox"));
  visible("PageFormatDBText", ticked("PagePrintDBCBox"));
  const bool breaking = ticked("BreakPrintDBCBox");
  visible("BreakTitlePrintDBCBox", breaking);
  visible("BreakDataFieldDBCBox", breaking);
  visible("BreakTitleDBText", breaking && ticked("BreakTitlePrintDBCBox"));
  visible("BreakDataDBText", breaking && ticked("BreakTitlePrintDBCBox"));
  CustomSBtn->setEnabled(HasReport() && PaperSizeDBCBox->currentText() == "Custom");

  const std::string fieldName = HasItem() ? items_->FieldByName("FieldName").AsString() : std::string();
  const ReportField* field = lists_.FindName(fieldName);
  const char kind = field ? field->Kind : '\0';
  const auto is = [kind](const char* kinds) {
    return kind != '\0' && std::string(kinds).find(kind) != std::string::npos;
  };
  MaskLabel->setText(kind == 'P' ? Caption("列印格式")
                     : is("IF")  ? Caption("數值格式")
                     : is("AE")  ? Caption("字串格式")
                                 : Caption("列印條件"));
  MaskLabel->setVisible(is("CIFPDEA"));
  MaskDBEdit->setVisible(is("CIFPDEA"));
  visible("MaskNoteLabel", is("IFAEP"));
  visible("MemoDBCBox", kind == 'M');
  visible("DateFormatLabel", kind == 'D');
  visible("DateFormatDBEdit", kind == 'D');
  visible("SerialDBCBox", kind == 'S');
  visible("TWCONameDBCBox", kind == 'C');
  visible("FullNameDBCBox", is("CE"));
  const bool fieldShown = HasItem() && !is("1234");
  visible("ItemFieldDBText", fieldShown);
  for (const char* name :
       {"ExportStartPosLabel", "ExportStartPosDBEdit", "ExportDataLengthLabel", "ExportDataLengthDBEdit"})
    visible(name, fieldShown && kind != 'M');
}

void TSetFileReportFrm::SetBlocked(const char* note) {
  BlockLabel->setText(Caption(note));
  BlockLabel->show();
  ItemArea->setEnabled(false);
}

bool TSetFileReportFrm::PostPending() { return PostItem() && PostReport(); }

void TSetFileReportFrm::InsertReport() {
  if (!PostPending()) return;
  try {
    reports_->Append();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FileRepMDBGrid->DataChanged();
  LoadBindings(*reports_);
  ApplyVisibility();
  FileRepMDBGrid->setFocus();
}

bool TSetFileReportFrm::PostReport() {
  if (!reports_->Active() || reports_->State() == DataSetState::Browse) return true;
  const std::string name = Trim(reports_->FieldByName("ReportName").AsString());
  if (name.empty()) {
    ShowMessageBox("報表名稱不可為空白 !"_b5, mtError, mbOK);
    return false;
  }
  if (name.size() > static_cast<std::size_t>(kReportNameWidth)) {
    ShowMessageBox("報表名稱 ["_b5 + name + "] 長度超過 14 個字母 !"_b5, mtError, mbOK);
    return false;
  }
  const std::string oldName = editName_;
  const bool inserting = reports_->State() == DataSetState::Insert;
  try {
    // A rename takes the items along in the same transaction; a name taken
    // by another report fails on the key and changes nothing.
    reports_->Db()->RunInTransaction([&] {
      reports_->FieldByName("ReportName").SetAsString(name);
      reports_->Post();
      if (!inserting && !oldName.empty() && oldName != name) {
        Query rename(MainDatabaseName());
        rename.SetSQL("Update `FileRepX` Set `ReportName` = :New Where (`ReportName` = :Old)");
        rename.ParamByName("New").SetAsString(name);
        rename.ParamByName("Old").SetAsString(oldName);
        rename.ExecSQL();
      }
    });
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    if (reports_->State() == DataSetState::Browse) reports_->Refresh();
    return false;
  }
  editName_ = name;
  FileRepMDBGrid->DataChanged();
  BlockLabel->hide();
  ItemArea->setEnabled(true);
  BuildFieldLists();
  ReopenItems();
  return true;
}

void TSetFileReportFrm::CancelReport() {
  if (!reports_->Active()) return;
  reports_->Cancel();
  BlockLabel->hide();
  FileRepMDBGrid->DataChanged();
  ShowReport();
}

void TSetFileReportFrm::DeleteReport() {
  if (!HasReport()) return;
  if (reports_->State() == DataSetState::Insert) {
    CancelReport();
    return;
  }
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  const std::string name = CurrentReportName();
  reports_->Cancel();
  if (!DeleteUserReport(name)) {
    ShowMessageBox("刪除報表 ["_b5 + name + "] 失敗 !"_b5, mtError, mbOK);
    return;
  }
  reports_->Refresh();
  FileRepMDBGrid->DataChanged();
  ShowReport();
}

void TSetFileReportFrm::InsertItem() {
  if (!HasReport() || !PostPending()) return;
  try {
    const int seq = GetInsertSeqHere(*items_);
    items_->Insert();
    items_->FieldByName("ReportName").SetAsString(CurrentReportName());
    items_->FieldByName("SEQ").SetAsInteger(seq);
    SetNewItemDefaults(*items_);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FileRepXDBGrid->DataChanged();
  ShowItem();
  ItemFieldCBox->setFocus();
}

bool TSetFileReportFrm::PostItem() {
  if (!items_->Active() || items_->State() == DataSetState::Browse) return true;
  if (items_->FieldByName("FieldName").AsString().empty() || items_->FieldByName("SEQ").IsNull()) {
    ShowMessageBox("欄位名稱不可為空白 !"_b5, mtError, mbOK);
    return false;
  }
  if (items_->FieldByName("TWCOName").AsBoolean()) items_->FieldByName("FullName").SetAsBoolean(false);
  try {
    items_->Post();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  FileRepXDBGrid->DataChanged();
  ShowItem();
  return true;
}

void TSetFileReportFrm::DeleteItem() {
  if (!HasItem()) return;
  if (items_->State() == DataSetState::Insert) {
    items_->Cancel();
  } else {
    if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
    try {
      items_->Delete();
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
    }
  }
  FileRepXDBGrid->DataChanged();
  ShowItem();
}

bool TSetFileReportFrm::ChooseItemField(const std::string& caption) {
  if (!HasItem() || loading_) return false;
  const ReportField* field = lists_.FindCaption(Trim(caption));
  if (field == nullptr) {
    ShowMessageBox("欄位名稱 ["_b5 + caption + "] 錯誤 !"_b5, mtError, mbOK);
    ShowItem();
    return false;
  }
  EnsureEditing(*items_);
  SetItemFieldAs(*items_, field->Name, field->Caption, field->Kind);
  FileRepXDBGrid->DataChanged();
  ShowItem();
  return true;
}

void TSetFileReportFrm::EditElement(const std::string& textName) {
  ElementText* element = nullptr;
  for (ElementText& candidate : texts_)
    if (textName == candidate.Name) element = &candidate;
  if (element == nullptr) return;
  DataSet& rows = element->Item ? static_cast<DataSet&>(*items_) : static_cast<DataSet&>(*reports_);
  if (element->Item ? !HasItem() : !HasReport()) return;
  const std::string prefix = element->Prefix;
  const auto number = [&rows](const std::string& column) {
    return static_cast<int>(rows.FieldByName(column).AsInteger());
  };
  const bool memo = element->Item && !element->Editable && [&] {
    const ReportField* field = lists_.FindName(rows.FieldByName("FieldName").AsString());
    return field != nullptr && field->Kind == 'M';
  }();
  ReportElementProperties values;
  values.Text = rows.FieldByName(element->TextColumn).AsString();
  values.TextEditable = element->Editable;
  values.Font = FontOfRow(rows, prefix);
  values.AutoSize = memo || rows.FieldByName(prefix + "AutoSize").AsBoolean();
  values.AutoSizeEnabled = !memo;
  values.Alignment = number(prefix + "Alignment");
  values.Top = number(prefix + "Top");
  values.Left = number(prefix + "Left");
  values.Width = number(prefix + "Width");
  values.Height = number(prefix + "Height");
  if (element->Item) {
    values.Row = number(prefix + "Row");
    values.Column = number(prefix + "Column");
  } else {
    const std::string settings = Settings();
    values.Row = SettingsInteger(settings, std::string(element->ExcelKey) + "HRow");
    values.Column = SettingsInteger(settings, std::string(element->ExcelKey) + "HColumn");
  }
  if (!EditProperties || !EditProperties(values)) return;
  try {
    EnsureEditing(rows);
    if (element->Editable) rows.FieldByName(element->TextColumn).SetAsString(values.Text);
    rows.FieldByName(prefix + "FontName").SetAsString(values.Font.Name);
    rows.FieldByName(prefix + "FontSize").SetAsInteger(values.Font.Size);
    rows.FieldByName(prefix + "FontStyle").SetAsInteger(values.Font.Style & 15);
    rows.FieldByName(prefix + "FontColor").SetAsInteger(values.Font.Color);
    rows.FieldByName(prefix + "AutoSize").SetAsBoolean(values.AutoSize);
    rows.FieldByName(prefix + "Alignment").SetAsInteger(values.Alignment);
    rows.FieldByName(prefix + "Top").SetAsInteger(values.Top);
    rows.FieldByName(prefix + "Left").SetAsInteger(values.Left);
    rows.FieldByName(prefix + "Width").SetAsInteger(values.Width);
    rows.FieldByName(prefix + "Height").SetAsInteger(values.Height);
    if (element->Item) {
      rows.FieldByName(prefix + "Row").SetAsInteger(values.Row);
      rows.FieldByName(prefix + "Column").SetAsInteger(values.Column);
    } else {
      std::string settings = Settings();
      settings = WriteExcelPosition(settings, std::string(element->ExcelKey) + "HRow", values.Row);
      settings = WriteExcelPosition(settings, std::string(element->ExcelKey) + "HColumn", values.Column);
      StoreSettings(settings);
    }
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FileRepXDBGrid->DataChanged();
  ShowElementTexts();
}

void TSetFileReportFrm::EditSettings(const std::function<bool(std::string& settings)>& edit) {
  if (!HasReport()) return;
  std::string settings = Settings();
  if (!edit(settings)) return;
  try {
    StoreSettings(settings);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

void TSetFileReportFrm::SetPosSBtnClick() {
  if (!HasReport() || !PostPending()) return;
  std::string error;
  const std::string name = CurrentReportName();
  const Bookmark here = items_->GetBookmark();
  if (!StoreExportPositions(name, AutoExportPositions(ReadReportItems(name), lists_), error))
    ShowMessageBox(error, mtError, mbOK);
  items_->Refresh();
  if (items_->BookmarkValid(here)) items_->GotoBookmark(here);
  FileRepXDBGrid->DataChanged();
  ShowItem();
}

void TSetFileReportFrm::FormularBtnClick() {
  EditSettings([](std::string& settings) {
    std::string text;
    for (const std::string& line : SettingsSectionList(settings, "Formular")) text += line + "\r\n";
    if (EditTextInMemory(text, LocalizeWording("設定報表的計算公式"_b5), "自定報表如何設定欄位公式"_b5,
                         UserReportFormulaHelp()) != mrOk)
      return false;
    settings = WriteSettingsSectionList(settings, "Formular", 'F', text);
    return true;
  });
}

void TSetFileReportFrm::SetTitleSBtnClick() {
  EditSettings([](std::string& settings) {
    std::string text;
    for (const std::string& line : SettingsSectionList(settings, "TextTitle")) text += line + "\r\n";
    if (EditTextInMemory(text, LocalizeWording("編輯文字匯出檔抬頭"_b5)) != mrOk) return false;
    settings = WriteSettingsSectionList(settings, "TextTitle", 'T', text);
    return true;
  });
}

void TSetFileReportFrm::CustomSBtnClick() {
  EditSettings([this](std::string& settings) {
    const ReportPaperMm paper = ReportCustomPaper(settings);
    TSetPaperSizeFrm dialog(paper.Width, paper.Height, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    settings = WriteCustomPaper(settings, dialog.PaperWidth, dialog.PaperHeight);
    return true;
  });
}

void TSetFileReportFrm::SetPageHeaderBBtnClick() {
  if (!HasReport()) return;
  BandFrameSettings frame;
  frame.Top = reports_->FieldByName("TitleFrameTop").AsBoolean();
  frame.Bottom = reports_->FieldByName("TitleFrameBottom").AsBoolean();
  frame.Left = reports_->FieldByName("TitleFrameLeft").AsBoolean();
  frame.Right = reports_->FieldByName("TitleFrameRight").AsBoolean();
  frame.PenWidth = static_cast<int>(reports_->FieldByName("TitleFramePenWidth").AsInteger());
  frame.Height = static_cast<int>(reports_->FieldByName("TitleFrameHeight").AsInteger());
  EditSettings([&](std::string& settings) { return EditPageHeader(this, settings, frame); });
  if (reports_->State() == DataSetState::Browse) return;
  reports_->FieldByName("TitleFrameTop").SetAsBoolean(frame.Top);
  reports_->FieldByName("TitleFrameBottom").SetAsBoolean(frame.Bottom);
  reports_->FieldByName("TitleFrameLeft").SetAsBoolean(frame.Left);
  reports_->FieldByName("TitleFrameRight").SetAsBoolean(frame.Right);
  reports_->FieldByName("TitleFramePenWidth").SetAsInteger(frame.PenWidth);
  reports_->FieldByName("TitleFrameHeight").SetAsInteger(frame.Height);
  LoadBindings(*reports_);
}

void TSetFileReportFrm::SummaryBBtnClick() {
  EditSettings([this](std::string& settings) { return EditPageSummary(this, settings, lists_.Numeric); });
}

void TSetFileReportFrm::SetPageFooterBBtnClick() {
  EditSettings([this](std::string& settings) { return EditPageFooter(this, settings); });
}

void TSetFileReportFrm::AdjustFormBtnClick() {
  if (!HasReport() || !PostPending()) return;
  const std::string name = CurrentReportName();
  std::string error;
  const int height = static_cast<int>(reports_->FieldByName("TitleFrameHeight").AsInteger());
  if (!StoreTitlePlaces(name, PlaceItemTitles(ReadReportItems(name), height), error)) {
    ShowMessageBox(error, mtError, mbOK);
    return;
  }
  const bool saved = AdjustLayout && AdjustLayout(name);
  if (saved) reports_->Refresh();
  if (!reports_->Locate("ReportName", {Variant(name)})) reports_->First();
  FileRepMDBGrid->DataChanged();
  ShowReport();
}

void TSetFileReportFrm::ExportBtnClick() {
  if (!HasReport() || !PostPending()) return;
  SaveDialogRequest request;
  request.Title = "選擇匯出格式的文字檔名稱"_b5;
  request.Filter = DefinitionFileFilter();
  request.InitialFolder = UserFilesFolder();
  request.FileName = CurrentReportName() + ".TXT";
  std::string file = ShowSaveDialog(request);
  if (file.empty()) return;
  std::string error;
  if (!ExportUserReportFile(CurrentReportName(), file, error))
    ShowMessageBox("寫入檔案 ["_b5 + file + "] 失敗 !"_b5 + "\r\n" + error, mtError, mbOK);
}

void TSetFileReportFrm::ImportBtnClick() {
  if (!PostPending()) return;
  OpenDialogRequest request;
  request.Title = "選擇匯入格式的文字檔名稱"_b5;
  request.Filter = DefinitionFileFilter();
  request.InitialFolder = UserFilesFolder();
  request.DefaultExtension = ".TXT";
  request.FileMustExist = true;
  const std::string file = ShowOpenDialog(request).Path;
  if (file.empty()) return;
  std::vector<std::string> lines;
  if (!LoadTextLines(file, lines)) {
    ShowMessageBox("讀取檔案 ["_b5 + file + "] 失敗 !"_b5, mtError, mbOK);
    return;
  }
  const ReportImportResult result = ImportUserReportLines(lines);
  if (!result.Error.empty()) ShowMessageBox(result.Error, mtError, mbOK);
  const std::string shown = result.Reports.empty() ? CurrentReportName() : result.Reports.back();
  reports_->Refresh();
  if (!reports_->Locate("ReportName", {Variant(shown)})) reports_->First();
  lastBuild_.reset();
  FileRepMDBGrid->DataChanged();
  ShowReport();
}

void TSetFileReportFrm::SetFieldBBtnClick() {
  if (!PostPending()) return;
  TSetFieldFrm form(this);
  if (form.exec() != QDialog::Accepted) return;
  if (HasReport() && reports_->FieldByName("AutoSetPos").AsBoolean()) BuildFieldLists(true);
  ShowReport();
}

void TSetFileReportFrm::ExitBBtnClick() {
  if (PostPending()) accept();
}

void TSetFileReportFrm::done(int result) {
  // What is being edited is stored when the window goes; a row that cannot
  // be stored keeps the window open.
  if (!PostPending()) return;
  QDialog::done(result);
}

void TSetFileReportFrm::closeEvent(QCloseEvent* event) {
  if (!PostPending()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

std::string EditUserReportSettings(const std::string& reportName) {
  if (!Global.Supervisor) {
    ShowMessageBox("報表設定視窗，只有最高管理員才可進入。"_b5, mtWarning, mbOK);
    return reportName;
  }
  TSetFileReportFrm form(reportName, QApplication::activeWindow());
  form.exec();
  return form.CurrentReportName();
}

}  // namespace vyr
