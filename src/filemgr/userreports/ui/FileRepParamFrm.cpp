/*
 * Builds a dialog from tables of column definitions and keeps each edit and check box in a map
 * under its column name, which is also the key into the page parameters. Params reads the controls
 * back over the values the dialog opened with. The three tool buttons run further editors on the
 * settings text, and the header editor also exchanges the header band's frame with the controls.
 * Whatever those editors confirm is kept apart in posted_ and settings_, so that the caller can
 * take it even after a cancel.
 */
#include "filemgr/userreports/ui/FileRepParamFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "filemgr/userreports/ReportBandItems.h"
#include "filemgr/userreports/ui/SetPageFooterFrm.h"
#include "filemgr/userreports/ui/SetPageHeaderFrm.h"
#include "filemgr/userreports/ui/SetPageSummaryFrm.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Column does double duty: it selects the value to show from the page parameters and becomes the
// key in edits_. Name is just the widget's object name, so the two may differ.
struct EditDef {
  const char* Name;
  const char* Caption;
  const char* Column;
  const char* Unit;
};
struct BoxDef {
  const char* Name;
  const char* Caption;
  const char* Column;
};

const EditDef kMarginEdits[] = {{"TopMarginDBEdit", "上邊界", "TopMargin", "mm"},
                                {"BottomMarginDBEdit", "下邊界", "BottomMargin", "mm"},
                                {"LeftMarginDBEdit", "左邊界", "LeftMargin", "mm"},
                                {"RightMarginDBEdit", "右邊界", "RightMargin", "mm"}};
const BoxDef kPrintBoxes[] = {{"TitlePrintDBCBox", "印公司抬頭", "TitlePrint"},
                              {"DatePrintDBCBox", "印製表日期", "DatePrint"},
                              {"PagePrintDBCBox", "印頁數號碼", "PagePrint"}};

// The order of Edges sets their place on screen, because the constructor works out row and column
// from the index: the first two go into one column, the last two into the next.
struct BandDef {
  const char* Caption;
  EditDef Height, Pen;
  BoxDef Edges[4];
};
const BandDef kBands[] = {{"表頭區",
                           {"TitleFrameHeightDBEdit", "表頭區高度", "TitleFrameHeight", "點"},
                           {"TitleFramePenWidthDBEdit", "邊線的寬度", "TitleFramePenWidth", "點"},
                           {{"TitleFrameTopDBCBox", "劃上邊線", "TitleFrameTop"},
                            {"TitleFrameBottomDBCBox", "劃下邊線", "TitleFrameBottom"},
                            {"TitleFrameLeftDBCBox", "劃左邊線", "TitleFrameLeft"},
                            {"TitleFrameRightDBCBox", "劃右邊線", "TitleFrameRight"}}},
                          {"資料區",
                           {"DetailFrameHeightDBEdit", "資料區高度", "DetailFrameHeight", "點"},
                           {"DetailFramePenWidthDBEdit", "邊線的寬度", "DetailFramePenWidth", "點"},
                           {{"DetailTopDBCBox", "劃上邊線", "DetailFrameTop"},
                            {"DetailBottomDBCBox", "劃下邊線", "DetailFrameBottom"},
                            {"DetailLeftDBCBox", "劃左邊線", "DetailFrameLeft"},
                            {"DetailRightDBCBox", "劃右邊線", "DetailFrameRight"}}}};

}  // namespace

// params_ and posted_ start as equal copies and then part: params_ stays as opened and is the
// fallback for unreadable edits, while posted_ takes in the frame values the header editor
// confirms.
TFileRepParamFrm::TFileRepParamFrm(const ReportPageParams& params, const std::string& settings,
                                   QWidget* parent)
    : QDialog(parent), params_(params), posted_(params), settings_(settings) {
  setObjectName("TFileRepParamFrm");
  setWindowTitle(Caption("設定列印參數"));
  auto* layout = new QVBoxLayout(this);
  const auto addEdit = [&](QGridLayout* grid, int row, int column, const EditDef& def) {
    auto* edit = new QLineEdit(QString::number(params.Number(def.Column)), this);
    edit->setObjectName(def.Name);
    // The validator limits typing to digits up to 9999 but still lets the field stand empty;
    // Params deals with that case.
    edit->setValidator(new QIntValidator(0, 9999, edit));
    edit->setMaximumWidth(60);
    grid->addWidget(new QLabel(Caption(def.Caption), this), row, column);
    grid->addWidget(edit, row, column + 1);
    grid->addWidget(new QLabel(Caption(def.Unit), this), row, column + 2);
    edits_[def.Column] = edit;
  };
  const auto addBox = [&](QGridLayout* grid, int row, int column, const BoxDef& def) {
    auto* box = new QCheckBox(Caption(def.Caption), this);
    box->setObjectName(def.Name);
    box->setChecked(params.Flag(def.Column));
    // An edit takes three grid columns (caption, field, unit), so a box spans three as well and
    // the groups line up at columns 0, 3 and 6.
    grid->addWidget(box, row, column, 1, 3);
    boxes_[def.Column] = box;
  };
  auto* page = new QGridLayout;
  for (int i = 0; i < 4; ++i) addEdit(page, i, 0, kMarginEdits[i]);
  for (int i = 0; i < 3; ++i) addBox(page, i, 3, kPrintBoxes[i]);
  layout->addLayout(page);
  for (const BandDef& band : kBands) {
    auto* group = new QGroupBox(Caption(band.Caption), this);
    auto* grid = new QGridLayout(group);
    addEdit(grid, 0, 0, band.Height);
    addEdit(grid, 1, 0, band.Pen);
    // Indexes 0 to 3 land on (0,3), (1,3), (0,6) and (1,6): top above bottom, then left above
    // right, beside the height and pen edits.
    for (int i = 0; i < 4; ++i) addBox(grid, i % 2, 3 + (i / 2) * 3, band.Edges[i]);
    layout->addWidget(group);
  }
  auto* breaks = new QGridLayout;
  addBox(breaks, 0, 0, {"BreakPrintDBCBox", "以某資料欄分頁", "BreakPrint"});
  addBox(breaks, 0, 3, {"BreakTitlePrintDBCBox", "在表頭區印分頁資料欄", "BreakTitlePrint"});
  layout->addLayout(breaks);
  // These lookups rely on the two addBox calls above. For a column that was not added, operator[]
  // would insert a null pointer, and the next line would use it.
  QCheckBox* breakBox = boxes_["BreakPrint"];
  QCheckBox* breakTitle = boxes_["BreakTitlePrint"];
  // toggled is sent only on a change, so the opening state has to be applied by hand. Hiding the
  // box leaves its check mark alone, and Params goes on reading it.
  breakTitle->setVisible(breakBox->isChecked());
  connect(breakBox, &QCheckBox::toggled, breakTitle, &QWidget::setVisible);

  auto* buttons = new QHBoxLayout;
  const auto speed = [&](const char* name, const char* hint) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(Caption(hint));
    button->setToolTip(Caption(hint));
    button->setAutoRaise(true);
    buttons->addWidget(button);
    return button;
  };
  PageHeaderSBtn = speed("PageHeaderSBtn", "設定表頭參數");
  SummarySBtn = speed("SummarySBtn", "設定加總參數");
  PageFooterSBtn = speed("PageFooterSBtn", "設定表尾參數");
  connect(PageHeaderSBtn, &QToolButton::clicked, this, [this] { PageHeaderSBtnClick(); });
  connect(SummarySBtn, &QToolButton::clicked, this, [this] { SummarySBtnClick(); });
  connect(PageFooterSBtn, &QToolButton::clicked, this, [this] { PageFooterSBtnClick(); });
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確 定 (&O)");
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives null for a column that has no edit, and unlike operator[] adds no empty entry that Params
// would later dereference. Box works the same way.
QLineEdit* TFileRepParamFrm::Edit(const std::string& column) const {
  const auto found = edits_.find(column);
  return found == edits_.end() ? nullptr : found->second;
}

QCheckBox* TFileRepParamFrm::Box(const std::string& column) const {
  const auto found = boxes_.find(column);
  return found == boxes_.end() ? nullptr : found->second;
}

// Starts from params_, so values without a control here pass through untouched. An edit that can't
// be read falls back to the value the dialog opened with: if a margin opened as 15 and its field
// is now empty, the result still holds 15. Nothing is stored in the dialog, so it can be called at
// any time.
ReportPageParams TFileRepParamFrm::Params() const {
  ReportPageParams params = params_;
  for (const auto& [column, edit] : edits_) {
    std::int64_t value = 0;
    if (TryTextToInt(Trim(Big5FromQt(edit->text())), value)) params.Numbers[column] = static_cast<int>(value);
  }
  for (const auto& [column, box] : boxes_) params.Flags[column] = box->isChecked();
  return params;
}

void TFileRepParamFrm::PageHeaderSBtnClick() {
  // The header editor is given what the controls show now, not what the dialog opened with, so a
  // height just typed here turns up there.
  const ReportPageParams now = Params();
  BandFrameSettings frame;
  frame.Top = now.Flag("TitleFrameTop");
  frame.Bottom = now.Flag("TitleFrameBottom");
  frame.Left = now.Flag("TitleFrameLeft");
  frame.Right = now.Flag("TitleFrameRight");
  frame.PenWidth = now.Number("TitleFramePenWidth");
  frame.Height = now.Number("TitleFrameHeight");
  // On a cancel the controls, posted_ and the flag all stay as they were; frame is a local copy
  // and is dropped.
  if (!EditPageHeader(this, settings_, frame)) return;
  // The header editor also sets the header band's frame and height.
  boxes_["TitleFrameTop"]->setChecked(frame.Top);
  boxes_["TitleFrameBottom"]->setChecked(frame.Bottom);
  boxes_["TitleFrameLeft"]->setChecked(frame.Left);
  boxes_["TitleFrameRight"]->setChecked(frame.Right);
  edits_["TitleFramePenWidth"]->setText(QString::number(frame.PenWidth));
  edits_["TitleFrameHeight"]->setText(QString::number(frame.Height));
  // The same six values go into posted_ one by one instead of through Params(), because the other
  // controls are not confirmed yet. With a margin retyped from 15 to 20 and the header editor
  // confirmed, a cancel of this dialog still leaves 15 in posted_, along with the new frame.
  posted_.Flags["TitleFrameTop"] = frame.Top;
  posted_.Flags["TitleFrameBottom"] = frame.Bottom;
  posted_.Flags["TitleFrameLeft"] = frame.Left;
  posted_.Flags["TitleFrameRight"] = frame.Right;
  posted_.Numbers["TitleFramePenWidth"] = frame.PenWidth;
  posted_.Numbers["TitleFrameHeight"] = frame.Height;
  editorsPosted_ = true;
}

// The summary's own settings live in the settings text, so no control here needs refreshing and
// posted_ is not touched. NumericFields is read at the click, so the owner has to fill it before
// then.
void TFileRepParamFrm::SummarySBtnClick() {
  if (EditPageSummary(this, settings_, NumericFields)) editorsPosted_ = true;
}

void TFileRepParamFrm::PageFooterSBtnClick() {
  if (EditPageFooter(this, settings_)) editorsPosted_ = true;
}

}  // namespace vyr
