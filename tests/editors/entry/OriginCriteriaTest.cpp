/*
 * Exercises the origin criteria line of an entry twice over: first the functions that read and
 * write its codes in a vector of lines, then the modal window that edits such a vector in place.
 * Both work on Big5 text, and an edit that is refused or cancelled must leave the lines as they
 * were.
 */
#include "editors/entry/OriginCriteria.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include "editors/entry/ui/OriginCriteriaFrm.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;

class OriginCriteriaTest : public test::ProgramTest {};

TEST_F(OriginCriteriaTest, TheCriteriaLineIsReadAndWrittenAmongTheEntrysLines) {
  const std::string prefix = "原產地認定標準："_b5;
  struct Case {
    Lines Before;
    OriginCodes Ticked;
    Lines After;
  };
  const Case cases[] = {
      // Read 02 and 04, then 01 added: the codes go in box order.
      {{"X", prefix + "02/04。"_b5}, {true, true, false, true, false}, {"X", prefix + "01/02/04。"_b5}},
      // Without a criteria line it goes first and the others stay.
      {{"A", "B"}, {false, false, true, false, false}, {prefix + "03。"_b5, "A", "B"}},
      {{}, {true, false, false, false, false}, {prefix + "01。"_b5}},
      // Nothing ticked: refused, the lines unchanged.
      {{"A"}, {}, {"A"}},
  };
  for (const Case& c : cases) {
    Lines lines = c.Before;
    // The result reports whether the lines changed, so the case with nothing ticked, where Before
    // equals After, expects false.
    EXPECT_EQ(WriteOriginCriteria(lines, c.Ticked), c.Before != c.After);
    EXPECT_EQ(lines, c.After);
  }
  // Only the first criteria line counts; codes outside 1 to 5 are ignored.
  EXPECT_EQ(ReadOriginCriteria({prefix + " 02/09/05。"_b5, prefix + "01。"_b5}),
            (OriginCodes{false, true, false, false, true}));
  // The shorter label is not the criteria label, so its 01 ticks nothing.
  EXPECT_EQ(ReadOriginCriteria({"原產地：01"_b5}), OriginCodes{});
}

TEST_F(OriginCriteriaTest, TheWindowTicksTheStoredCodesAndRefusesNoneTicked) {
  Lines lines{"原產地認定標準：02/04。"_b5};
  bool shownTicked = false;
  // The edit call below blocks in its own modal loop, so the clicks are queued first and run
  // inside that loop.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TX101OriginalFrm*>(QApplication::activeModalWidget());
    if (!form) return;
    // Boxes count from 0 and codes from 1: 02/04 ticks boxes 1 and 3, and box 4 later gives 05.
    shownTicked = form->Box(1)->isChecked() && form->Box(3)->isChecked() && !form->Box(0)->isChecked();
    for (int i = 0; i < 5; ++i) form->Box(i)->setChecked(false);
    form->OKBtnClick();  // refused: stays open
    form->Box(4)->setChecked(true);
    form->OKBtnClick();
  });
  ASSERT_TRUE(EditOriginCriteriaInWindow(lines));
  EXPECT_TRUE(shownTicked);
  // The single message belongs to the refused OK; the second OK adds none.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(lines, Lines{"原產地認定標準：05。"_b5});
  QTimer::singleShot(0, [] {
    if (auto* form = qobject_cast<TX101OriginalFrm*>(QApplication::activeModalWidget())) form->reject();
  });
  EXPECT_FALSE(EditOriginCriteriaInWindow(lines));
  EXPECT_EQ(lines, Lines{"原產地認定標準：05。"_b5});
}

}  // namespace
}  // namespace vyr
