/*
 * Lets the user edit the page header of a report, whose data comes from two places: the printed
 * items from the settings text, and the band's frame from a separate BandFrameSettings. The
 * constructor loads both into controls, and OkBtnClick collects them into SettingsText and Frame.
 * EditPageHeader runs the dialog and copies both results to the caller after OK, or neither when
 * it is cancelled.
 */
#include "filemgr/userreports/ui/SetPageHeaderFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"

namespace vyr {

// Both arguments are copied into members, so nothing of the caller's changes while the dialog is
// open.
TSetPageHeaderFrm::TSetPageHeaderFrm(const std::string& settings, const BandFrameSettings& frame,
                                     QWidget* parent)
    : QDialog(parent), SettingsText(settings), Frame(frame) {
  setObjectName("SetPageHeaderFrm");
  setWindowTitle(Caption("設定表頭區參數"));
  const PageHeaderItems items = ReadPageHeaderItems(settings);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(Caption("資料"), this), 0, 1);
  grid->addWidget(new QLabel(Caption("抬頭"), this), 0, 2);
  int row = 1;
  // Builds one grid row: the check box, the value label and the title label. The two label
  // pointers are passed by reference, so the call itself sets the members that OkBtnClick reads
  // later, and the box is returned for its own member. The row counter is captured by reference
  // and moves on with each call, so the order of the calls is the order on screen.
  const auto addRow = [&](const char* boxName, const char* caption, bool on, BandItemLabel*& value,
                          const char* valueName, const BandItem& valueItem, BandItemLabel*& title,
                          const char* titleName, const BandItem& titleItem) {
    auto* box = new QCheckBox(Caption(caption), this);
    box->setObjectName(boxName);
    box->setChecked(on);
    value = new BandItemLabel(valueName, this);
    value->SetItem(valueItem);
    title = new BandItemLabel(titleName, this);
    title->SetItem(titleItem);
    grid->addWidget(box, row, 0);
    grid->addWidget(value, row, 1);
    grid->addWidget(title, row, 2);
    ++row;
    return box;
  };
  StartDatePrintCBox = addRow("StartDatePrintCBox", "印起始日期", items.StartDatePrint, StartDateFormatLabel,
                              "StartDateFormatLabel", items.StartDate, StartDateTitleLabel,
                              "StartDateTitleLabel", items.StartDateTitle);
  EndDatePrintCBox =
      addRow("EndDatePrintCBox", "印迄止日期", items.EndDatePrint, EndDateFormatLabel, "EndDateFormatLabel",
             items.EndDate, EndDateTitleLabel, "EndDateTitleLabel", items.EndDateTitle);
  LoginUserCBox =
      addRow("LoginUserCBox", "印製表人", items.LoginUserPrint, LoginUserNameLabel, "LoginUserNameLabel",
             items.LoginUser, LoginUserTitleLabel, "LoginUserTitleLabel", items.LoginUserTitle);
  TotalPageCBox =
      addRow("TotalPageCBox", "印總頁數", items.TotalPagePrint, TotalPageFormatLabel, "TotalPageFormatLabel",
             items.TotalPage, TotalPageTitleLabel, "TotalPageTitleLabel", items.TotalPageTitle);
  layout->addLayout(grid);
  // With these marks a format such as %cp/%tp stands for 2/5 on the second of five pages.
  layout->addWidget(new QLabel(Caption("總頁數可用 %cp (本頁) 及 %tp (總頁數)。"), this));
  // Filled from the frame argument, unlike the footer dialog, which finds its frame among the
  // items parsed from the text.
  layout->addWidget(MakeBandFrameControls(this, "HeaderFrame", frame, HeaderFrame));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OkBtn", "確 定 (&O)");
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// The items are built up from defaults, so each field has to be taken from its control here; one
// left out would overwrite the stored setting with its default.
void TSetPageHeaderFrm::OkBtnClick() {
  PageHeaderItems items;
  items.StartDatePrint = StartDatePrintCBox->isChecked();
  items.StartDate = StartDateFormatLabel->Item;
  items.StartDateTitle = StartDateTitleLabel->Item;
  items.EndDatePrint = EndDatePrintCBox->isChecked();
  items.EndDate = EndDateFormatLabel->Item;
  items.EndDateTitle = EndDateTitleLabel->Item;
  items.LoginUserPrint = LoginUserCBox->isChecked();
  items.LoginUser = LoginUserNameLabel->Item;
  items.LoginUserTitle = LoginUserTitleLabel->Item;
  items.TotalPagePrint = TotalPageCBox->isChecked();
  items.TotalPage = TotalPageFormatLabel->Item;
  items.TotalPageTitle = TotalPageTitleLabel->Item;
  SettingsText = WritePageHeaderItems(SettingsText, items);
  // The frame is not part of the items written above and is returned separately.
  Frame = HeaderFrame.Read();
  accept();
}

// Text and frame are replaced together or not at all, so the caller never has to store half of an
// edit.
bool EditPageHeader(QWidget* parent, std::string& settings, BandFrameSettings& frame) {
  TSetPageHeaderFrm editor(settings, frame, parent);
  if (editor.exec() != QDialog::Accepted) return false;
  settings = editor.SettingsText;
  frame = editor.Frame;
  return true;
}

}  // namespace vyr
