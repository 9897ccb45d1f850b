/*
 * Lets the user edit the page footer part of a report's settings text. The constructor parses the
 * text into PageFooterItems and spreads them over check boxes, item labels and frame controls;
 * OkBtnClick gathers them again and writes them into the text. EditPageFooter wraps this in a
 * modal call and hands the new text back only after OK, so a cancelled dialog leaves the caller's
 * settings as they were.
 */
#include "filemgr/userreports/ui/SetPageFooterFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"

namespace vyr {

// SettingsText starts as the full text received, since OkBtnClick needs it as the base to write
// the footer into.
TSetPageFooterFrm::TSetPageFooterFrm(const std::string& settings, QWidget* parent)
    : QDialog(parent), SettingsText(settings) {
  setObjectName("SetPageFooterFrm");
  setWindowTitle(Caption("設定表尾區參數"));
  const PageFooterItems items = ReadPageFooterItems(settings);
  const auto checkBox = [this](const char* name, const char* caption, bool on) {
    auto* box = new QCheckBox(Caption(caption), this);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
  };
  // The label carries its BandItem with it. Whatever the item holds when OK is pressed is read
  // back from the label's Item member.
  const auto label = [this](const char* name, const BandItem& item) {
    auto* label = new BandItemLabel(name, this);
    label->SetItem(item);
    return label;
  };
  auto* layout = new QVBoxLayout(this);
  FooterPrintCBox = checkBox("FooterPrintCBox", "列印表尾區", items.Print);
  layout->addWidget(FooterPrintCBox);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(Caption("資料"), this), 0, 1);
  grid->addWidget(new QLabel(Caption("抬頭"), this), 0, 2);
  DatePrintCBox = checkBox("DatePrintCBox", "印日期", items.DatePrint);
  DateFormatLabel = label("DateFormatLabel", items.Date);
  DateTitleLabel = label("DateTitleLabel", items.DateTitle);
  PagePrintCBox = checkBox("PagePrintCBox", "印頁數", items.PagePrint);
  PageFormatLabel = label("PageFormatLabel", items.Page);
  PageTitleLabel = label("PageTitleLabel", items.PageTitle);
  CountPrintCBox = checkBox("CountPrintCBox", "印筆數", items.CountPrint);
  CountFormatLabel = label("CountFormatLabel", items.Count);
  CountTitleLabel = label("CountTitleLabel", items.CountTitle);
  const std::tuple<QCheckBox*, BandItemLabel*, BandItemLabel*> rows[] = {
      {DatePrintCBox, DateFormatLabel, DateTitleLabel},
      {PagePrintCBox, PageFormatLabel, PageTitleLabel},
      {CountPrintCBox, CountFormatLabel, CountTitleLabel}};
  // Row 0 holds the column headings, so the date, page and count rows take 1 to 3.
  int row = 1;
  for (const auto& [box, value, title] : rows) {
    grid->addWidget(box, row, 0);
    grid->addWidget(value, row, 1);
    grid->addWidget(title, row, 2);
    ++row;
  }
  layout->addLayout(grid);
  CountPrintLastPageCBox = checkBox("CountPrintLastPageCBox", "筆數只印在最後一頁", items.CountPrintLastPage);
  layout->addWidget(CountPrintLastPageCBox);
  SummaryCBox =
      checkBox("SummaryCBox", "表尾區緊接資料之後只印一次 (加總區印筆數時不用)", items.FooterFrameSummary);
  layout->addWidget(SummaryCBox);
  // FooterFrame is tied to the controls built here, and OkBtnClick reads the frame back through
  // it.
  layout->addWidget(MakeBandFrameControls(this, "FooterFrame", items.Frame, FooterFrame));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OkBtn", "確 定 (&O)");
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Called last, when all the controls exist.
  PrepareForm(this);
}

// The items start from their defaults and not from what the constructor read, so each field must
// be assigned here. A field added to PageFooterItems but forgotten in this method would be written
// with its default and lose the stored value.
void TSetPageFooterFrm::OkBtnClick() {
  PageFooterItems items;
  items.Print = FooterPrintCBox->isChecked();
  items.DatePrint = DatePrintCBox->isChecked();
  items.Date = DateFormatLabel->Item;
  items.DateTitle = DateTitleLabel->Item;
  items.PagePrint = PagePrintCBox->isChecked();
  items.Page = PageFormatLabel->Item;
  items.PageTitle = PageTitleLabel->Item;
  items.CountPrint = CountPrintCBox->isChecked();
  items.CountPrintLastPage = CountPrintLastPageCBox->isChecked();
  items.FooterFrameSummary = SummaryCBox->isChecked();
  items.Count = CountFormatLabel->Item;
  items.CountTitle = CountTitleLabel->Item;
  items.Frame = FooterFrame.Read();
  // The old text goes in along with the items, and the result replaces it before accept, so it is
  // ready when exec returns.
  SettingsText = WritePageFooterItems(SettingsText, items);
  accept();
}

// The editor lives only for this call, so its text is copied out before it goes. False means
// settings is unchanged.
bool EditPageFooter(QWidget* parent, std::string& settings) {
  TSetPageFooterFrm editor(settings, parent);
  if (editor.exec() != QDialog::Accepted) return false;
  settings = editor.SettingsText;
  return true;
}

}  // namespace vyr
