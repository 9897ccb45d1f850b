// The filter edits of the conversion form's listing: dates typed in any form
// read show in the display form on leaving, the listing is run again only
// when an edit's text changed, and the upper declaration number takes the
// lower one when entered empty.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include <cstdio>

#include "common/dates/DateFormats.h"
#include "edi/flat/FlatEDIFixture.h"
#include "edi/flat/ui/EDIMsgFrm.h"
#include "platform/system/DateTime.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

class ListingFilterEditsTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    OfferAirImportMessage();
    today = DateToDisplayText(Today());
    AddDeclaration("DECL1", "AA1150001");
    AddDeclaration("DECL2", "AA1150002", 1);
  }
  // A declaration of the registry, dated daysAgo before today.
  void AddDeclaration(const std::string& name, const std::string& number, int daysAgo = 0) {
    PutCode("FileMgr", {{"FilePath", Folder() + "files/"},
                        {"FileName", name},
                        {"IEType", "I"},
                        {"AppNo", number},
                        {"AppDate", Digits(Today() - daysAgo, "%04d/%02d/%02d")},
                        {"OPName", "OP"}});
  }
  // The user enters the edit, types text (unless null) and leaves it.
  static void Enter(QLineEdit& edit) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &in);
    QApplication::processEvents();
  }
  static void TypeAndLeave(QLineEdit& edit, const char* text) {
    Enter(edit);
    if (text != nullptr) edit.setText(QString::fromLatin1(text));
    emit edit.editingFinished();
  }
  static std::string Digits(TDateTime date, const char* pattern) {
    const DateParts parts = DecodeDate(date);
    char text[16];
    std::snprintf(text, sizeof text, pattern, parts.Year, parts.Month, parts.Day);
    return text;
  }
  static std::string Text(QLineEdit& edit) { return Big5FromQt(edit.text()); }
  std::string today;
};

TEST_F(ListingFilterEditsTest, DatesShowInTheDisplayFormAndOnlyAChangeListsAgain) {
  TEDIMsgFrm form;
  auto& from = *form.findChild<QLineEdit*>("FromDateEdit");
  auto& to = *form.findChild<QLineEdit*>("ToDateEdit");
  ASSERT_EQ(Text(from), today);
  ASSERT_EQ(form.ListedRows().size(), 1u);
  // A row added behind the form shows only once the listing runs again.
  AddDeclaration("DECL3", "AA1150003");
  TypeAndLeave(from, nullptr);
  TypeAndLeave(from, (" " + today + " ").c_str());
  EXPECT_EQ(form.ListedRows().size(), 1u) << "no change, no new listing";

  TypeAndLeave(from, Digits(Today() - 1, "%04d%02d%02d").c_str());
  EXPECT_EQ(Text(from), DateToDisplayText(Today() - 1));
  EXPECT_EQ(form.ListedRows().size(), 3u);

  // Leaving again without a change keeps the listing.
  AddDeclaration("DECL4", "AA1150004");
  TypeAndLeave(from, nullptr);
  EXPECT_EQ(form.ListedRows().size(), 3u);

  // A text that is no date stays as typed and still lists again.
  TypeAndLeave(to, "12/99/99x");
  EXPECT_EQ(Text(to), "12/99/99x");
  EXPECT_EQ(form.ListedRows().size(), 4u) << "listed again with the text as typed";
}

TEST_F(ListingFilterEditsTest, TheUpperNumberTakesTheLowerOneWhenEnteredEmpty) {
  TEDIMsgFrm form;
  auto& fromDate = *form.findChild<QLineEdit*>("FromDateEdit");
  auto& lower = *form.findChild<QLineEdit*>("AppNoFromEdit");
  auto& upper = *form.findChild<QLineEdit*>("AppNoToEdit");
  TypeAndLeave(fromDate, "");
  ASSERT_EQ(form.ListedRows().size(), 2u);

  // Entered empty with no lower number: stays empty.
  Enter(upper);
  EXPECT_EQ(Text(upper), "");

  TypeAndLeave(lower, "AA1150002");
  Enter(upper);
  EXPECT_EQ(Text(upper), "AA1150002");
  EXPECT_EQ(upper.cursorPosition(), upper.text().size());
  ASSERT_EQ(form.ListedRows().size(), 1u) << "listed at once with the copied bound";
  EXPECT_EQ(form.ListedRows().front().FileName, "DECL2");
  // Leaving it unchanged does not list again; a number held is kept.
  AddDeclaration("DECL5", "AA1150002");
  emit upper.editingFinished();
  EXPECT_EQ(form.ListedRows().size(), 1u);
  TypeAndLeave(upper, "AA1150009");
  Enter(upper);
  EXPECT_EQ(Text(upper), "AA1150009");
  EXPECT_EQ(form.ListedRows().size(), 2u);
}

}  // namespace
}  // namespace vyr
