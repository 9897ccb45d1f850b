/*
 * Lets the user tune stored report layouts: one grid lists the reports, a second the components of
 * the chosen report, and a panel edits the current component beside a live sample. A report scroll
 * runs OpenComponents, which filters the component table by form name and ends in ShowComponent; a
 * component scroll runs ShowComponent directly. Typing and ticking go the other way through
 * StoreText and StoreFlag, which leave the row in editing until a post. The showing_ flag keeps
 * the two directions apart, and pending edits are posted before the move to another report or the
 * closing of the dialog.
 */
#include "shell/reportspec/ui/UpdateReportSpecFrm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/FontColourDialog.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/render/QtText.h"
#include "shell/reportspec/ReportSpec.h"

namespace vyr {

namespace {

QToolButton* NavigatorButton(QWidget* parent, const QString& name, const char* move) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  LabelNavigatorButton(button, move);
  return button;
}

}  // namespace

TUpdateReportSpecFrm::TUpdateReportSpecFrm(QWidget* parent)
    : QDialog(parent),
      reports_(std::make_unique<Query>(MainDatabaseName())),
      components_(std::make_unique<Table>(kReportLayoutTable, MainDatabaseName())) {
  setObjectName("UpdateReportSpecFrm");
  setWindowTitle(Caption("調整報表字型及位置"));
  // Held as a callable that SetFontSBtnClick invokes: it updates both arguments in place and
  // returns true when the choice is to be taken.
  ChooseFont = [this](QFont& font, QColor& colour) { return PickFontAndColour(this, font, colour); };
  auto* layout = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  ReportTitleDBGrid = new TMKGrid(this);
  ReportTitleDBGrid->setObjectName("ReportTitleDBGrid");
  left->addWidget(ReportTitleDBGrid, 1);
  auto* reportMoves = new QHBoxLayout;
  const std::pair<const char*, std::function<void()>> reportActions[] = {
      {"First", [this] { reports_->First(); }},
      {"Prior", [this] { reports_->Prior(); }},
      {"Next", [this] { reports_->Next(); }},
      {"Last", [this] { reports_->Last(); }}};
  for (const auto& [name, action] : reportActions) {
    QToolButton* button = NavigatorButton(this, QStringLiteral("ReportNav") + name, name);
    // The action is captured by copy because the array it comes from ends with the constructor,
    // while the button lives on. A refused post stops the move, so the user stays on the report
    // whose component still needs correcting.
    connect(button, &QToolButton::clicked, this, [this, action] {
      if (!PostPending() || !reports_->Active()) return;
      action();
      ReportTitleDBGrid->DataChanged();
    });
    reportMoves->addWidget(button);
  }
  DeleteBtn = NavigatorButton(this, "DeleteBtn", "-");
  DeleteBtn->setToolTip(Caption("刪除一個報表名稱"));
  connect(DeleteBtn, &QToolButton::clicked, this, &TUpdateReportSpecFrm::DeleteBtnClick);
  reportMoves->addWidget(DeleteBtn);
  reportMoves->addStretch();
  left->addLayout(reportMoves);
  layout->addLayout(left, 1);

  auto* middle = new QVBoxLayout;
  DetailDBGrid = new TMKGrid(this);
  DetailDBGrid->setObjectName("DetailDBGrid");
  middle->addWidget(DetailDBGrid, 1);
  auto* detailMoves = new QHBoxLayout;
  // Post goes through PostPending, which does nothing on a row that is only being browsed; Cancel
  // drops the pending edit.
  const std::pair<const char*, std::function<void()>> detailActions[] = {
      {"First", [this] { components_->First(); }}, {"Prior", [this] { components_->Prior(); }},
      {"Next", [this] { components_->Next(); }},   {"Last", [this] { components_->Last(); }},
      {"Post", [this] { PostPending(); }},         {"Cancel", [this] { components_->Cancel(); }}};
  for (const auto& [name, action] : detailActions) {
    QToolButton* button = NavigatorButton(this, QStringLiteral("DetailNav") + name, name);
    connect(button, &QToolButton::clicked, this, [this, action] { Navigate(action); });
    detailMoves->addWidget(button);
  }
  detailMoves->addStretch();
  middle->addLayout(detailMoves);
  layout->addLayout(middle, 1);
  layout->addWidget(MakeComponentEditors(), 2);
  PrepareForm(this);
  // The label is created in MakeComponentEditors, so this must follow that call. Without the
  // background fill the Window colour set below would not be painted.
  TitleLabel->setAutoFillBackground(true);
  QPalette sample = TitleLabel->palette();
  sample.setColor(QPalette::Window, ReportQColor(Global.SysEditColor));
  TitleLabel->setPalette(sample);

  ReportTitleDBGrid->SetColumns({{"ReportTitle", Big5FromQt(Caption("報 表 名 稱")), 200, true, true}});
  DetailDBGrid->SetColumns({{"Caption", Big5FromQt(Caption("欄 位 名 稱")), 200, true, true}});
  // A new current row refills the editors, while a post only needs the sample redrawn.
  components_->Events.AfterScroll = [this](DataSet&) { ShowComponent(); };
  components_->Events.AfterPost = [this](DataSet&) { RefreshReportSample(); };
  // A component edit is stored before another report is shown.
  reports_->Events.BeforeScroll = [this](DataSet&) {
    // This also covers scrolls that do not come from the buttons above and so have not passed
    // through PostPending.
    if (components_->Active() && components_->State() != DataSetState::Browse) components_->Post();
  };
  reports_->Events.AfterScroll = [this](DataSet&) { OpenComponents(); };
  // Comes last, because opening fills the grids and editors and relies on the events set above.
  OpenReports();
}

// The grids are child widgets, which the QWidget base destroys after the members reports_ and
// components_ are gone, so they must let go of the data sets here. Clearing the events keeps
// callbacks that capture this from running while the data sets are torn down.
TUpdateReportSpecFrm::~TUpdateReportSpecFrm() {
  ReportTitleDBGrid->SetDataSet(nullptr);
  DetailDBGrid->SetDataSet(nullptr);
  reports_->Events = {};
  components_->Events = {};
}

QWidget* TUpdateReportSpecFrm::MakeComponentEditors() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  int row = 0;
  // Adds one labelled line to the grid and returns its editor. A null field makes a line that is
  // shown but never stored. The connected lambda copies its values, since the locals captured by
  // reference here end with this method.
  const auto edit = [&](const char* name, const char* label, const char* field, bool number) {
    auto* editor = new QLineEdit(box);
    editor->setObjectName(name);
    auto* caption = new QLabel(Caption(label), box);
    // The buddy link is what ShowComponent follows to grey a caption together with its editor.
    caption->setBuddy(editor);
    grid->addWidget(caption, row, 0);
    grid->addWidget(editor, row++, 1);
    // textEdited fires for typing but not for setText, so filling the editors does not write back
    // to the row.
    if (field != nullptr)
      connect(editor, &QLineEdit::textEdited, this,
              [this, field, number](const QString& text) { StoreText(field, text, number); });
    return editor;
  };
  TypeStrEdit = edit("TypeStrEdit", "類別", nullptr, false);
  TypeStrEdit->setReadOnly(true);
  DataFieldDBEdit = edit("DataFieldDBEdit", "資料欄位", "DataField", false);
  MaskDBEdit = edit("MaskDBEdit", "資料遮罩", "Mask", false);
  CaptionDBEdit = edit("CaptionDBEdit", "字串內容", "Caption", false);
  // Here textChanged is wanted: the sample must follow both typing and the setText of a newly
  // shown row. TitleLabel does not exist yet, but the lambda reads the member only when the signal
  // fires.
  connect(CaptionDBEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { TitleLabel->setText(text); });
  LeftDBEdit = edit("LeftDBEdit", "水平位置", "Left", true);
  TopDBEdit = edit("TopDBEdit", "垂直位置", "Top", true);
  WidthDBEdit = edit("WidthDBEdit", "寬", "Width", true);
  HeightDBEdit = edit("HeightDBEdit", "高", "Height", true);
  // The sample is resized once the entry is finished, by Enter or loss of focus, and not at each
  // key.
  for (QLineEdit* size : {WidthDBEdit, HeightDBEdit})
    connect(size, &QLineEdit::editingFinished, this, &TUpdateReportSpecFrm::RefreshReportSample);

  const auto check = [&](const char* name, const char* caption, const char* field) {
    auto* box2 = new QCheckBox(Caption(caption), box);
    box2->setObjectName(name);
    grid->addWidget(box2, row++, 0, 1, 2);
    // clicked comes from the user alone; setChecked in ShowComponent does not raise it. The flag
    // is stored before the sample is redrawn.
    connect(box2, &QCheckBox::clicked, this, [this, field](bool on) {
      StoreFlag(field, on);
      RefreshReportSample();
    });
    return box2;
  };
  EnabledDBCBox = check("EnabledDBCBox", "是否列印", "Enabled");
  AutoStretchDBCBox = check("AutoStretchDBCBox", "自動展開", "AutoStretch");
  AutoSizeDBCBox = check("AutoSizeDBCBox", "自動調整大小", "AutoSize");
  TransparentDBCBox = check("TransparentDBCBox", "是否透空", "Transparent");

  grid->addWidget(new QLabel(Caption("顯示方式"), box), row++, 0, 1, 2);
  auto* alignments = new QHBoxLayout;
  const auto radio = [&](const char* name, const char* caption) {
    auto* button = new QRadioButton(Caption(caption), box);
    button->setObjectName(name);
    alignments->addWidget(button);
    connect(button, &QRadioButton::clicked, this, &TUpdateReportSpecFrm::RefreshReportSample);
    return button;
  };
  LeftRBtn = radio("LeftRBtn", "左靠");
  CenterRBtn = radio("CenterRBtn", "靠中");
  RightRBtn = radio("RightRBtn", "右靠");
  grid->addLayout(alignments, row++, 0, 1, 2);

  SamplePanel = new QWidget(box);
  SamplePanel->setObjectName("SamplePanel");
  SamplePanel->setMinimumSize(320, 120);
  // The label is put into no layout, which leaves RefreshReportSample free to move and resize it.
  TitleLabel = new QLabel(SamplePanel);
  TitleLabel->setObjectName("TitleLabel");
  // QLabel has no clicked signal; the filter lets a click on the sample open the font choice.
  TitleLabel->installEventFilter(this);
  grid->addWidget(SamplePanel, row++, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  SetFontSBtn = NavigatorButton(box, "SetFontSBtn", "");
  // Set after NavigatorButton has labelled the button, so this wording is the one shown.
  SetFontSBtn->setText(Caption("字型"));
  connect(SetFontSBtn, &QToolButton::clicked, this, &TUpdateReportSpecFrm::SetFontSBtnClick);
  buttons->addWidget(SetFontSBtn);
  buttons->addStretch();
  ExitBtn = CaptionButton(box, "ExitBtn", "離 開(&X)", false);
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(ExitBtn);
  grid->addLayout(buttons, row, 0, 1, 2);
  return box;
}

void TUpdateReportSpecFrm::OpenReports() {
  try {
    // The grid is detached while the query is closed and reopened, and stays detached if opening
    // fails.
    ReportTitleDBGrid->SetDataSet(nullptr);
    reports_->Close();
    // Many component rows share a report, and Distinct folds them into one line per pair of form
    // name and title.
    reports_->SetSQL("Select Distinct `FormName`, `ReportTitle` from `RepSpec`");
    reports_->Open();
    ReportTitleDBGrid->SetDataSet(reports_.get());
    // Called directly, so the components match the list even when opening raises no scroll event.
    OpenComponents();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

void TUpdateReportSpecFrm::OpenComponents() {
  // Without a current report the filter gets an empty name instead of reading a field from a query
  // that has no row.
  const std::string formName = reports_->Active() && !reports_->IsEmpty()
                                   ? reports_->FieldByName("FormName").AsString()
                                   : std::string();
  try {
    DetailDBGrid->SetDataSet(nullptr);
    components_->Close();
    components_->SetSqlFilter("`FormName` = :FormName", {{"FormName", Variant(formName)}});
    components_->Open();
    DetailDBGrid->SetDataSet(components_.get());
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // Stands outside the try block so that the editors are brought in line with the table even when
  // opening it failed.
  ShowComponent();
}

void TUpdateReportSpecFrm::ShowComponent() {
  // While this is set, StoreText and StoreFlag return at once, so showing a row can neither put it
  // into editing nor change it.
  showing_ = true;
  // With no row to show, the text editors are emptied, the boxes unticked and the left alignment
  // chosen.
  const bool any = components_->Active() && !components_->IsEmpty();
  const auto text = [&](const char* field) {
    return any ? QtFromBig5(components_->FieldByName(field).AsString()) : QString();
  };
  const std::string type = any ? components_->FieldByName("Type").AsString() : std::string();
  TypeStrEdit->setText(
      any ? QtFromBig5(ReportComponentTypeText(type, components_->FieldByName("ComponentName").AsString()))
          : QString());
  DataFieldDBEdit->setText(text("DataField"));
  MaskDBEdit->setText(text("Mask"));
  CaptionDBEdit->setText(text("Caption"));
  LeftDBEdit->setText(text("Left"));
  TopDBEdit->setText(text("Top"));
  WidthDBEdit->setText(text("Width"));
  HeightDBEdit->setText(text("Height"));
  const std::pair<QCheckBox*, const char*> flags[] = {{EnabledDBCBox, "Enabled"},
                                                      {AutoStretchDBCBox, "AutoStretch"},
                                                      {AutoSizeDBCBox, "AutoSize"},
                                                      {TransparentDBCBox, "Transparent"}};
  for (const auto& [box, field] : flags)
    box->setChecked(any && ReportFlagTicked(components_->FieldByName(field).AsString()));
  // For a "TQRLabel" the caption stays editable while data field and mask are greyed.
  const ReportComponentSettings settings = ReportComponentSettingsOf(type);
  DataFieldDBEdit->setEnabled(settings.DataField);
  MaskDBEdit->setEnabled(settings.Mask);
  CaptionDBEdit->setEnabled(settings.Caption);
  AutoStretchDBCBox->setEnabled(settings.AutoStretch);
  // Labels without a buddy, such as the sample itself, are passed over.
  for (QLabel* label : findChildren<QLabel*>())
    if (label->buddy() != nullptr) label->setEnabled(label->buddy()->isEnabled());
  switch (ReportAlignmentOf(any ? components_->FieldByName("Alignment").AsString() : std::string())) {
    case ReportAlignment::Center: CenterRBtn->setChecked(true); break;
    case ReportAlignment::Right: RightRBtn->setChecked(true); break;
    case ReportAlignment::Left: LeftRBtn->setChecked(true); break;
  }
  showing_ = false;
  // The sample takes size, flags and alignment from the widgets, so it is drawn once, after all of
  // them hold the new row.
  RefreshReportSample();
}

// Puts typed text into the current row without posting it; a later PostPending or a report scroll
// stores it.
void TUpdateReportSpecFrm::StoreText(const char* field, const QString& text, bool number) {
  if (showing_ || !components_->Active() || components_->IsEmpty()) return;
  try {
    // Edit is called only from browsing, so later keystrokes join the edit already under way.
    if (components_->State() == DataSetState::Browse) components_->Edit();
    // Text that is no whole number becomes 0: " 12 " stores 12, while "12a" and an emptied box
    // store 0.
    if (number)
      components_->FieldByName(field).SetAsInteger(text.trimmed().toLongLong());
    else
      components_->FieldByName(field).SetAsString(Big5FromQt(text));
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

void TUpdateReportSpecFrm::StoreFlag(const char* field, bool on) {
  if (showing_ || !components_->Active() || components_->IsEmpty()) return;
  try {
    if (components_->State() == DataSetState::Browse) components_->Edit();
    // Writes "T" or "F", the texts that ReportFlagTicked reads back as ticked and not ticked.
    components_->FieldByName(field).SetAsString(ReportFlagText(on));
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

// Draws the sample from two sources: the widgets give flags, alignment and size, and the current
// row gives the font, including values not yet posted. Without a row the label keeps its last
// font.
void TUpdateReportSpecFrm::RefreshReportSample() {
  const bool any = components_->Active() && !components_->IsEmpty();
  TitleLabel->setEnabled(EnabledDBCBox->isChecked());
  TitleLabel->setAutoFillBackground(!TransparentDBCBox->isChecked());
  TitleLabel->setAlignment((CenterRBtn->isChecked()  ? Qt::AlignHCenter
                            : RightRBtn->isChecked() ? Qt::AlignRight
                                                     : Qt::AlignLeft) |
                           Qt::AlignVCenter);
  if (any) {
    const ReportFont font = ReadReportFont(*components_);
    QFont sample(QtFromBig5(font.Name));
    // QFont accepts only point sizes above 0, so a row with size 0 keeps the default size.
    if (font.Size > 0) sample.setPointSize(font.Size);
    sample.setBold(font.Bold);
    sample.setItalic(font.Italic);
    sample.setUnderline(font.Underline);
    sample.setStrikeOut(font.StrikeOut);
    TitleLabel->setFont(sample);
    QPalette palette = TitleLabel->palette();
    palette.setColor(QPalette::WindowText, ReportQColor(font.Color));
    TitleLabel->setPalette(palette);
  }
  // With automatic size the label fits its text; otherwise "200" and "30" give 200 by 30 pixels,
  // and text that is no number counts as 0.
  if (AutoSizeDBCBox->isChecked()) {
    TitleLabel->adjustSize();
  } else {
    TitleLabel->resize(WidthDBEdit->text().toInt(), HeightDBEdit->text().toInt());
  }
  // The place is fixed, so the stored left and top positions do not show in the sample.
  TitleLabel->move(12, 12);
}

void TUpdateReportSpecFrm::SetFontSBtnClick() {
  if (!components_->Active() || components_->IsEmpty()) return;
  // Starting from the row's font keeps the charset, which the choice below does not set.
  ReportFont font = ReadReportFont(*components_);
  // The choice opens with what the sample shows, which RefreshReportSample built from the same
  // row.
  QFont chosen = TitleLabel->font();
  QColor colour = ReportQColor(font.Color);
  if (ChooseFont(chosen, colour)) {
    font.Name = Big5FromQt(chosen.family());
    font.Size = chosen.pointSize();
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    font.Underline = chosen.underline();
    font.StrikeOut = chosen.strikeOut();
    font.Color = ColorNumberOf(colour);
  }
  try {
    WriteReportFont(*components_, font);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // The new font is only pending, so AfterPost has not run and the sample must be redrawn here.
  RefreshReportSample();
}

void TUpdateReportSpecFrm::DeleteBtnClick() {
  if (!reports_->Active() || reports_->IsEmpty()) return;
  // The name is copied first, because reopening the reports below moves off this row.
  const std::string formName = reports_->FieldByName("FormName").AsString();
  // Every component row of the report goes at once, without asking: the
  // report then prints with its own design until rows are recorded again.
  try {
    // The pending edit is dropped rather than posted, as its row is about to be deleted.
    components_->Cancel();
    components_->Close();
    DeleteReportLayout(formName);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // Runs after a failure too, since the component table may already be closed and must be opened
  // again.
  OpenReports();
}

// Returns true when no edit is left pending, including when there was none or the table is closed.
// After a failed post it shows the error and returns false, and callers then stay where they are.
bool TUpdateReportSpecFrm::PostPending() {
  if (!components_->Active() || components_->State() == DataSetState::Browse) return true;
  try {
    components_->Post();
    return true;
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

// Runs one action on the component table and turns a database error into a message. The grid is
// refreshed either way, so it shows the row the table actually ended on.
void TUpdateReportSpecFrm::Navigate(const std::function<void()>& move) {
  if (!components_->Active()) return;
  try {
    move();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  DetailDBGrid->DataChanged();
}

bool TUpdateReportSpecFrm::eventFilter(QObject* watched, QEvent* event) {
  // The release of any mouse button counts, and returning true keeps the event from the label
  // itself.
  if (watched == TitleLabel && event->type() == QEvent::MouseButtonRelease) {
    SetFontSBtnClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// accept and reject both end here, so the exit button and Escape alike post the pending edit
// first; if that fails, the dialog stays open with the edit intact.
void TUpdateReportSpecFrm::done(int result) {
  if (!PostPending()) return;
  QDialog::done(result);
}

}  // namespace vyr
