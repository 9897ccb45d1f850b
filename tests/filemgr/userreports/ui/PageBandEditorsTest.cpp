/*
 * Works the page header, footer and summary editors as live Qt dialogs and checks the settings
 * text they produce. An editor is built from a settings text, its widgets are set or clicked
 * directly, and OK puts the new text into SettingsText, which is read back by key. The label
 * property dialogs are replaced by callbacks, so nothing waits for a user. The Cancel test goes
 * through the blocking EditPageFooter instead and presses its button from a timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "filemgr/userreports/ReportSettingsText.h"
#include "filemgr/userreports/ui/SetPageFooterFrm.h"
#include "filemgr/userreports/ui/SetPageHeaderFrm.h"
#include "filemgr/userreports/ui/SetPageSummaryFrm.h"
#include "platform/text/render/QtText.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;
using namespace std::string_literals;

class PageBandEditorsTest : public test::ProgramTest {
 protected:
  // The label's property dialog answers with the text and place given.
  static void AnswerLabel(BandItemLabel* label, const std::string& text, int top) {
    // Text and place are captured by value because the callback runs later, when Edit() is called.
    // Returning true stands for OK. Font style 1 is set as well, so the tests can look for it in
    // the stored style.
    label->EditProperties = [text, top](ReportElementProperties& values) {
      values.Text = text;
      values.Top = top;
      values.Font.Style = 1;
      return true;
    };
  }
};

TEST_F(PageBandEditorsTest, TheHeaderEditorWritesItsSectionAndFrameOnOkOnly) {
  const std::string settings = "[Formular]\r\nF000=[A]=1\r\n";
  // The one true flag is the bottom line. The test later checks Top only and expects both, so
  // flags that were already set must survive OK.
  TSetPageHeaderFrm editor(settings, BandFrameSettings{false, false, false, true, 1, 80});
  EXPECT_EQ(editor.StartDateTitleLabel->text(), QtFromBig5("起始日期"_b5));
  editor.TotalPageCBox->setChecked(true);
  AnswerLabel(editor.TotalPageFormatLabel, "%cp / %tp", 4);
  editor.TotalPageFormatLabel->Edit();
  editor.HeaderFrame.Top->setChecked(true);
  // Text that is not a number must not stop OK and has to end as a pen width of 1, while the
  // blanks around 90 are dropped.
  editor.HeaderFrame.PenWidth->setText("x");
  editor.HeaderFrame.Height->setText(" 90 ");
  editor.findChild<QPushButton*>("OkBtn")->click();
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  const std::string& text = editor.SettingsText;
  // Finding the old text at position 0 means that it stays unchanged at the front and the new
  // section comes after it.
  EXPECT_EQ(text.rfind(settings, 0), 0u);
  EXPECT_EQ(SettingsValue(text, "TotalPagePrint"), "Yes");
  EXPECT_EQ(SettingsValue(text, "TotalPageFormat"), "%cp / %tp");
  EXPECT_EQ(SettingsValue(text, "TotalPageTop"), "4");
  EXPECT_EQ(SettingsValue(text, "TotalPageFontStyle"), "1");
  // Nothing here touches this title and the given settings lack it, so the value written is the
  // editor's own default.
  EXPECT_EQ(SettingsValue(text, "LoginUserTitle"), "製表人"_b5);
  EXPECT_TRUE(editor.Frame.Top && editor.Frame.Bottom);
  EXPECT_EQ(editor.Frame.PenWidth, 1);
  EXPECT_EQ(editor.Frame.Height, 90);
}

TEST_F(PageBandEditorsTest, CancelLeavesTheSettingsTextByteForByte) {
  // The blank line and the indented line belong to no key. They would be lost if Cancel parsed the
  // text and wrote it again.
  std::string settings = "[PageFooter]\r\nFooterPrint=No\r\n\r\n[X]\r\n  odd line\r\n";
  const std::string before = settings;
  // The timer has to be queued before EditPageFooter, which blocks until the dialog closes. It
  // fires inside the dialog's own event loop.
  QTimer::singleShot(0, [] {
    auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    // Turns FooterPrint=No into a pending Yes, so that Cancel has something to discard.
    editor->findChild<QCheckBox*>("FooterPrintCBox")->setChecked(true);
    editor->findChild<QPushButton*>("CancelBtn")->click();
  });
  EXPECT_FALSE(EditPageFooter(nullptr, settings));
  EXPECT_EQ(settings, before);
}

TEST_F(PageBandEditorsTest, TheFooterEditorWritesItsFlagsAndItems) {
  TSetPageFooterFrm editor("");
  editor.FooterPrintCBox->setChecked(true);
  editor.CountPrintLastPageCBox->setChecked(true);
  AnswerLabel(editor.CountTitleLabel, "筆數："_b5, 3);
  editor.CountTitleLabel->Edit();
  // An emptied height must read back as 1, not 0.
  editor.FooterFrame.Height->setText("");
  editor.OkBtnClick();
  const PageFooterItems read = ReadPageFooterItems(editor.SettingsText);
  EXPECT_TRUE(read.Print);
  EXPECT_TRUE(read.CountPrintLastPage);
  EXPECT_FALSE(read.DatePrint);
  EXPECT_EQ(read.CountTitle.Text, "筆數："_b5);
  EXPECT_EQ(read.Count.Text, "####");
  EXPECT_EQ(read.Frame.Height, 1);
}

TEST_F(PageBandEditorsTest, SumsAreAddedFromTheNumericColumnsEditedDeletedAndMadeAlike) {
  // An entry is a field name, optionally followed by a blank and a caption. Only the name goes
  // into a sum, so the second entry is stored as TaxAmount.
  TSetPageSummaryFrm editor("", {"TotalQTY "s + "總件數"_b5, "TaxAmount "s + "稅費合計"_b5, "E10022"});
  EXPECT_TRUE(editor.SelectPanel->isHidden());
  EXPECT_FALSE(editor.SumFormatLabel->isEnabled());
  // Picking rows 0, 2, 1 shows that sums keep the order of adding, not that of the column list:
  // TotalQTY, E10022, TaxAmount. OK stays hidden while the selection panel is open.
  for (int row : {0, 2, 1}) {
    editor.AddBtn->click();
    EXPECT_FALSE(editor.SelectPanel->isHidden());
    EXPECT_TRUE(editor.OkBtn->isHidden());
    editor.FNameLBox->setCurrentRow(row);
    editor.findChild<QPushButton*>("DoAddBtn")->click();
  }
  EXPECT_TRUE(editor.SelectPanel->isHidden());
  EXPECT_FALSE(editor.OkBtn->isHidden());
  ASSERT_EQ(editor.Sums.size(), 3u);
  EXPECT_EQ(editor.Sums[1].FieldName, "E10022");
  EXPECT_EQ(editor.Sums[2].Item.Left, 60);
  EXPECT_EQ(editor.SumLBox->currentRow(), 2);

  editor.SumLBox->setCurrentRow(0);
  AnswerLabel(editor.SumFormatLabel, "%s#,##0.00", 6);
  editor.EditBtn->click();
  EXPECT_EQ(editor.Sums[0].Item.Text, "%s#,##0.00");
  // Switching Top off copies everything but the place. The third sum takes the first one's text
  // and font style yet keeps its Top of 2 instead of 6.
  editor.ChooseSameProperties = [](const std::string& format, SumCopyChoice& choice) {
    EXPECT_EQ(format, "%s#,##0.00");
    choice.Top = false;
    return true;
  };
  editor.ToSameBtn->click();
  EXPECT_EQ(editor.Sums[2].Item.Text, "%s#,##0.00");
  EXPECT_EQ(editor.Sums[2].Item.FontStyle, 1);
  EXPECT_EQ(editor.Sums[2].Item.Top, 2);

  // Deletes E10022 from the middle. TaxAmount moves up from row 2 to row 1 and becomes the
  // selected row.
  editor.SumLBox->setCurrentRow(1);
  editor.DeleteBtn->click();
  EXPECT_EQ(editor.SumLBox->count(), 2);
  EXPECT_EQ(editor.SumLBox->currentRow(), 1);
  EXPECT_EQ(editor.SumLBox->item(1)->text(), "TaxAmount");
  editor.SummaryPrintCBox->setChecked(true);
  editor.OkBtn->click();
  const std::string& text = editor.SettingsText;
  // Keys are numbered from 01 without gaps after the deletion, so the former third sum is stored
  // under 02.
  EXPECT_EQ(SettingsValue(text, "SummarySumNo"), "2");
  EXPECT_EQ(SettingsValue(text, "SSumFieldName02"), "TaxAmount");
  EXPECT_EQ(SettingsValue(text, "SSumFormat01"), "%s#,##0.00");
  EXPECT_EQ(SettingsValue(text, "SummaryFramePenWidth"), "1");
  EXPECT_EQ(SettingsValue(text, "SummaryFrameHeight"), "20");
}

// A summary holds at most 99 sums, which is as far as the two-digit key numbers, such as 02 in
// SSumFieldName02, can reach.
TEST_F(PageBandEditorsTest, AHundredthSumIsRefused) {
  // The count alone creates the 99 sums, though the text has no keys for any of them.
  std::string settings = "[Summary]\r\nSummarySumNo=99\r\n";
  TSetPageSummaryFrm editor(settings, {"TotalQTY"});
  ASSERT_EQ(editor.Sums.size(), 99u);
  editor.AddBtn->click();
  editor.FNameLBox->setCurrentRow(0);
  editor.findChild<QPushButton*>("DoAddBtn")->click();
  EXPECT_EQ(editor.Sums.size(), 99u);
  ASSERT_EQ(ui->Messages().size(), 1u);
}

}  // namespace
}  // namespace vyr
