// The report settings window: its panels of report and item settings, its
// buttons, closing it, and opening it for one report.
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
#include "common/forms/ui/NavigatorBar.h"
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
#include "filemgr/userreports/ui/SetFileReportInternals.h"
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

// Builds a dialog over two tables, the reports and the items of the current report, and decides
// when it may close. The constructor makes the clickable texts first, because the panel builders
// look them up by name, then hooks the table events, opens the report table and attaches the
// grids. After that, moving in a table calls ShowReport or ShowItem, while clicks in the widgets
// write to fields of the current row. Leaving the window goes through PostPending, which can
// refuse. The destructor has to release the grids and events before the tables are freed.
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
    // A QLabel does not paint its own background by default, so without this the Window colour set
    // below would not show.
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(90);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ReportQColor(Global.SysEditColor));
    setPalette(palette);
  }
  // Run when the left button is released on the text. It may stay empty, and the text then ignores
  // clicks.
  std::function<void()> Clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // The test of Clicked comes first because calling an empty std::function throws.
    if (event->button() == Qt::LeftButton && Clicked) Clicked();
  }
};

}  // namespace

// The order of the steps matters: texts_ is filled before the panels that place its labels, the
// grids exist before their columns and colour rules are set, and the event handlers are in place
// before the report table opens.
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
  // These entries pair by position with hints below, and the panel builders find them by the name
  // in the first column. A new text therefore needs an entry here, a hint at the same position and
  // a place in one of the panels.
  texts_ = {{"TitleDBText", false, "Title", "Title", "Title", true},
            {"DateTitleDBText", false, "DateTitle", "DateTitle", "DateTitle", true},
            {"DateFormatDBText", false, "DateFormat", "Date", "Date", true},
            {"PageTitleDBText", false, "PageTitle", "PageTitle", "PageTitle", true},
            {"PageFormatDBText", false, "PageFormat", "Page", "Page", true},
            {"BreakTitleDBText", false, "BreakTitle", "BreakTitle", "BreakTitle", true},
            {"BreakDataDBText", false, "BreakDataField", "BreakData", "BreakData", false},
            {"ItemTitleDBText", true, "Title", "Title", "", true},
            {"ItemFieldDBText", true, "FieldName", "Data", "", false}};
  // One tooltip for each entry of texts_, in the same order; the loop below indexes both with i,
  // so this array must not be shorter than texts_.
  static const char* const hints[] = {"設定公司抬頭參數",     "設定日期抬頭參數", "設定日期參數",
                                      "設定頁次抬頭參數",     "設定頁次參數",     "設定分頁欄位抬頭參數",
                                      "設定分頁欄位資料參數", "設定欄位抬頭參數", "設定欄位資料參數"};
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    auto* label = new ClickText(texts_[i].Name, hints[i], this);
    // The handler keeps its own copy of the name and passes it to EditElement, so it does not
    // depend on the loop variable or on where the entry lies in texts_.
    const std::string name = texts_[i].Name;
    label->Clicked = [this, name] { EditElement(name); };
    // Stored so that BuildReportPanel and BuildItemPanel can fetch the label; until one of them
    // adds it to a layout, it is a child of the window without a place.
    texts_[i].Label = label;
  }

  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  FileRepMDBGrid = new TMKGrid(this);
  FileRepMDBGrid->setObjectName("FileRepMDBGrid");
  FileRepMDBGrid->setMinimumWidth(160);
  left->addWidget(FileRepMDBGrid, 1);
  // The report list's navigator: the moves, and adding, deleting, posting
  // and cancelling through the window's own checks.
  std::vector<NavigatorAction> reportActions = StandardNavigatorActions(*reports_);
  // The four replaced actions call the window's own methods, so the navigator takes the same path
  // as a direct call to InsertReport, DeleteReport, PostReport or CancelReport.
  ReplaceNavigatorAction(reportActions, "Insert", [this] { InsertReport(); });
  ReplaceNavigatorAction(reportActions, "Delete", [this] { DeleteReport(); });
  ReplaceNavigatorAction(reportActions, "Post", [this] { PostReport(); });
  ReplaceNavigatorAction(reportActions, "Cancel", [this] { CancelReport(); });
  QWidget* reportNavigator =
      NavigatorBar(this, "FileRepMDBNavigator", *reports_, FileRepMDBGrid, reportActions);
  GiveShortNavigatorHints(reportNavigator);
  left->addWidget(reportNavigator);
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
  // Starts hidden; the handler of AutoSetPosDBCBox reads its visibility to learn whether a note is
  // already on show.
  BlockLabel->hide();
  layout->addWidget(BlockLabel);
  layout->addWidget(ItemArea, 1);
  layout->addWidget(BuildButtons());
  PrepareForm(this);

  FileRepMDBGrid->SetColumns({{"ReportName", Big5FromQt(Caption("報表名稱")), 150}});
  FileRepXDBGrid->SetColumns({{"SEQ", Big5FromQt(Caption("序號")), 50},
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
    // The colour depends on lists_ as well as on the stored name, so the same row can change
    // colour when the field lists are built anew.
    switch (ReportFieldInkOf(lists_, items_->FieldTextAt(row, name->Index()))) {
      case ReportFieldInk::Pseudo: colour = Qt::darkGreen; return true;
      case ReportFieldInk::UserColumn: colour = Qt::blue; return true;
      case ReportFieldInk::Normal: break;
    }
    return false;
  };

  // A new row has no earlier name, so editName_ is emptied; otherwise the name kept from the last
  // edited report would still stand there. The note tells the user that the report must be named
  // and saved before items can be added.
  reports_->Events.AfterInsert = [this](DataSet& rows) {
    SetNewReportDefaults(rows);
    editName_.clear();
    SetBlocked("報表名稱需先輸入及存檔才可增加細項資料。");
  };
  // Keeps the name the report had when editing began, because a rename overwrites ReportName in
  // the row itself.
  reports_->Events.AfterEdit = [this](DataSet& rows) {
    editName_ = rows.FieldByName("ReportName").AsString();
  };
  reports_->Events.AfterScroll = [this](DataSet&) { ShowReport(); };
  items_->Events.AfterScroll = [this](DataSet&) { ShowItem(); };
  // A database error is reported but does not stop the construction: the window then comes up with
  // its grids attached to tables that may be closed, which is why the colour and text rules above
  // test Active().
  try {
    reports_->Open();
    // With an empty name Locate is skipped, and with a name that is not found it returns false;
    // both cases end on the first report.
    if (reportName.empty() || !reports_->Locate("ReportName", {Variant(reportName)})) reports_->First();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  FileRepMDBGrid->SetDataSet(reports_.get());
  FileRepXDBGrid->SetDataSet(items_.get());
  // Called directly as well as from AfterScroll, so the widgets are brought into line even when
  // Open failed and the table never moved.
  ShowReport();
}

// The members, and with them both tables, are destroyed before the QDialog base deletes its child
// widgets. The grids outlive the tables for that moment, so they must let go of them here.
TSetFileReportFrm::~TSetFileReportFrm() {
  FileRepMDBGrid->SetDataSet(nullptr);
  FileRepXDBGrid->SetDataSet(nullptr);
  // The handlers hold a pointer to this window; clearing them keeps an event raised while the
  // tables are torn down from calling into a window that is half destroyed.
  reports_->Events = {};
  items_->Events = {};
}

// Lays out the widgets of the report row. The small helpers create a widget, name it and bind it
// to a field of reports_ in one step; the handlers that need the finished widgets are connected at
// the end.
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
  // Finds the label the constructor made. The name must match an entry of texts_ exactly, since a
  // miss gives a null pointer that goes straight to addWidget.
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
  // The box is filled before its currentTextChanged signal is connected further down. The first
  // entry added to an empty box becomes current and would otherwise run ApplyVisibility while the
  // panel is still half built.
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
  // Both buttons share one handler. They exclude each other, so looking at PortraitRBtn is enough:
  // a click on it stores true, a click on LandscapeRBtn stores false.
  for (QRadioButton* button : {PortraitRBtn, LandscapeRBtn})
    connect(button, &QRadioButton::clicked, this, [this] {
      // Nothing is written while the widgets are being filled from a row, or when there is no
      // report to write to.
      if (loading_ || !HasReport()) return;
      // Has to come before the field is set, so that the value goes into a row that is being
      // edited.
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
    // The object name is made from the field name, so TopMargin gives TopMarginDBEdit. The
    // temporary string lives until the call ends, and setObjectName makes its own copy.
    margins->addWidget(number((std::string(field) + "DBEdit").c_str(), field));
  }
  margins->addWidget(label("mm"));
  grid->addLayout(margins, row, 1, 1, 3);
  ++row;

  auto* header = new QGroupBox(Caption("表頭區"), panel);
  auto* headerGrid = new QGridLayout(header);
  headerGrid->addWidget(new QLabel(Caption("表頭區高度"), header), 0, 0);
  QLineEdit* height = number("TitleFrameHeightDBEdit", "TitleFrameHeight");
  // The helpers create their widgets on panel; adding them to the layout of a group box makes that
  // box their parent.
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
    // connect stores its own copy of run, which it must, because bandButtons is gone when this
    // method returns.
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
  // The sort buttons need a parent of their own. Radio buttons with the same parent exclude each
  // other, so placed directly on panel they would form one group with PortraitRBtn and
  // LandscapeRBtn, and choosing a sort order would clear the page orientation.
  auto* sortMode = new QGroupBox(Caption("排序方式"), panel);
  auto* sortLayout = new QHBoxLayout(sortMode);
  SortAscRBtn = new QRadioButton(Caption("升冪"), sortMode);
  SortAscRBtn->setObjectName("SortAscRBtn");
  SortDescRBtn = new QRadioButton(Caption("降冪"), sortMode);
  SortDescRBtn->setObjectName("SortDescRBtn");
  for (QRadioButton* button : {SortAscRBtn, SortDescRBtn}) {
    connect(button, &QRadioButton::clicked, this, [this] {
      if (loading_ || !HasReport()) return;
      EnsureEditing(*reports_);
      // True stands for ascending and false for descending, whichever of the two buttons was
      // clicked.
      reports_->FieldByName("SortMode").SetAsBoolean(SortAscRBtn->isChecked());
    });
    sortLayout->addWidget(button);
  }
  grid->addWidget(sortMode, row, 2, 1, 2);

  // findChild searches nested children too, so it also reaches the boxes that now belong to the
  // group boxes. The names must match those given above, because a miss yields null.
  for (const char* name : {"TitlePrintDBCBox", "DatePrintDBCBox", "PagePrintDBCBox", "BreakPrintDBCBox",
                           "BreakTitlePrintDBCBox"})
    connect(panel->findChild<QCheckBox*>(name), &QCheckBox::clicked, this, [this] { ApplyVisibility(); });
  // Unlike clicked and activated, this signal is also sent when code changes the text, so the
  // visible parts can follow a paper size that was loaded and not just one picked by the user.
  connect(PaperSizeDBCBox, &QComboBox::currentTextChanged, this, [this] { ApplyVisibility(); });
  connect(AutoSetPosDBCBox, &QCheckBox::clicked, this, [this] {
    // Bind ran when the box was made, so a slot it connected runs before this one and the state
    // tested here is the one after the click. A note already on show, such as the one for a new
    // report, is left as it is.
    if (!BlockLabel->isVisible() && reports_->State() != DataSetState::Browse)
      SetBlocked("[使用自定欄位]更改後，需先存檔才可再修改細項資料。");
  });
  // Sent for a choice by the user, not when code sets the text. The chosen text replaces
  // BreakTitle, including a title entered earlier, and ShowElementTexts then brings the clickable
  // texts up to date.
  connect(BreakDataFieldDBCBox, &QComboBox::activated, this, [this] {
    if (loading_ || !HasReport()) return;
    EnsureEditing(*reports_);
    reports_->FieldByName("BreakTitle").SetAsString(Big5FromQt(BreakDataFieldDBCBox->currentText()));
    ShowElementTexts();
  });
}

// Lays out the item list and the properties of the current item, bound to items_ in the same way
// as the report panel is bound to reports_.
void TSetFileReportFrm::BuildItemPanel(QWidget* panel) {
  auto* layout = new QHBoxLayout(panel);
  auto* list = new QVBoxLayout;
  FileRepXDBGrid = new TMKGrid(panel);
  FileRepXDBGrid->setObjectName("FileRepXDBGrid");
  list->addWidget(FileRepXDBGrid, 1);
  std::vector<NavigatorAction> actions = StandardNavigatorActions(*items_);
  ReplaceNavigatorAction(actions, "Insert", [this] { InsertItem(); });
  ReplaceNavigatorAction(actions, "Delete", [this] { DeleteItem(); });
  ReplaceNavigatorAction(actions, "Post", [this] { PostItem(); });
  // The item table may be closed, so Cancel is called only when it is active. ShowItem runs in
  // both cases, to take values that were given up out of the widgets.
  ReplaceNavigatorAction(actions, "Cancel", [this] {
    if (items_->Active()) items_->Cancel();
    ShowItem();
  });
  QWidget* navigator = NavigatorBar(panel, "FileRepXDBNavigator", *items_, FileRepXDBGrid, actions);
  GiveShortNavigatorHints(navigator);
  list->addWidget(navigator);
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
  // This box is not bound to FieldName, because it offers captions while the row stores the
  // field's name; ChooseItemField translates from one to the other and can reject a text that
  // matches no caption.
  connect(ItemFieldCBox, &QComboBox::activated, this,
          [this] { ChooseItemField(Big5FromQt(ItemFieldCBox->currentText())); });
  properties->addWidget(ItemFieldCBox, row++, 1, 1, 3);
  properties->addWidget(text("ItemTitleDBText"), row, 0, 1, 2);
  properties->addWidget(text("ItemFieldDBText"), row++, 2, 1, 2);
  // FullNameDBCBox, SerialDBCBox and MemoDBCBox are all bound to FullName, so a row has one value
  // behind the three captions. TWCONameDBCBox alone has its own field.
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
  // FullName and TWCOName must not both be set, so ticking one clears the other in the row and on
  // screen. Unticking changes nothing else, and in the Browse state no field may be written.
  // setChecked does not send clicked, so these handlers cannot set each other off.
  connect(panel->findChild<QCheckBox*>("FullNameDBCBox"), &QCheckBox::clicked, this, [this, panel](bool on) {
    if (!on || !HasItem() || items_->State() == DataSetState::Browse) return;
    items_->FieldByName("TWCOName").SetAsBoolean(false);
    panel->findChild<QCheckBox*>("TWCONameDBCBox")->setChecked(false);
  });
  // This box writes FullName as well, so it has to clear TWCOName in the same way.
  connect(panel->findChild<QCheckBox*>("SerialDBCBox"), &QCheckBox::clicked, this, [this, panel](bool on) {
    if (!on || !HasItem() || items_->State() == DataSetState::Browse) return;
    items_->FieldByName("TWCOName").SetAsBoolean(false);
    panel->findChild<QCheckBox*>("TWCONameDBCBox")->setChecked(false);
  });
  // The opposite direction: with FullName true, ticking this box leaves TWCOName true and FullName
  // false.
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

// accept ends in done, which calls PostPending once more; testing it here first means accept is
// not even tried while a row cannot be stored.
void TSetFileReportFrm::ExitBBtnClick() {
  if (PostPending()) accept();
}

// accept, reject and the Escape key all end here, so this is the common gate for leaving the
// dialog.
void TSetFileReportFrm::done(int result) {
  // What is being edited is stored when the window goes; a row that cannot
  // be stored keeps the window open.
  if (!PostPending()) return;
  QDialog::done(result);
}

// Ignoring the event keeps the window open. Otherwise the base class rejects the visible dialog,
// which passes through done and its check as well.
void TSetFileReportFrm::closeEvent(QCloseEvent* event) {
  if (!PostPending()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// The caller gets a usable report name on both paths, so it need not know whether the window was
// opened.
std::string EditUserReportSettings(const std::string& reportName) {
  if (!Global.Supervisor) {
    ShowMessageBox("報表設定視窗，只有最高管理員才可進入。"_b5, mtWarning, mbOK);
    return reportName;
  }
  TSetFileReportFrm form(reportName, QApplication::activeWindow());
  form.exec();
  // Read after exec returns but while form still exists, since the name comes from the window and
  // its table.
  return form.CurrentReportName();
}

}  // namespace vyr
