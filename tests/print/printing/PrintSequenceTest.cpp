#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/TextCodec.h"
#include "print/printing/PrintSequence.h"

namespace vyr {
namespace {

using namespace literals;

// Records the sheets as "page" (a form number in front when not 0), "back"
// and "blank", the jobs as "[" and "]", pauses as "?"; answers the pauses
// from a list (OK when the list is used up) and interrupts after a count of
// sheets.
class RecordingPrinter : public PagePrinter {
 public:
  void RenderPage(int form, int page, PageOffsets offsets) override {
    rendered_ = (form ? std::to_string(form) + "." : "") + std::to_string(page);
    Offsets.push_back(offsets);
  }
  void RenderBackSide() override { rendered_ = "back"; }
  void Print(PrintStep step) override {
    switch (step) {
      case PrintStep::StartJob:
        Log += "[" + rendered_;
        ++Sheets;
        break;
      case PrintStep::NewPage:
        Log += " " + rendered_;
        ++Sheets;
        break;
      case PrintStep::EndJob: Log += "]"; break;
      case PrintStep::BlankSheet: Log += " blank"; break;
    }
  }
  bool PauseForPaper(int, int) override {
    Log += "?";
    if (Answers.empty()) return true;
    const bool answer = Answers.front();
    Answers.erase(Answers.begin());
    return answer;
  }
  bool Interrupted() override { return InterruptAfter > 0 && Sheets >= InterruptAfter; }
  void ClearInterrupt() override { ++Cleared; }
  void FormPrinted(int form) override { Printed.push_back(form); }

  std::string Log;
  std::vector<bool> Answers;
  std::vector<PageOffsets> Offsets;
  std::vector<int> Printed;
  int Sheets = 0, InterruptAfter = 0, Cleared = 0;

 private:
  std::string rendered_;
};

DialogPrint ThreePages(int copies, bool collate) {
  DialogPrint print;
  print.PageCount = 3;
  print.LastPage = 3;
  print.Copies = copies;
  print.Collate = collate;
  return print;
}

TEST(PrintSequenceTest, CopiesAreCollatedOrNotInOneJob) {
  RecordingPrinter collated, uncollated;
  EXPECT_TRUE(PrintDialogRange(ThreePages(2, true), collated));
  EXPECT_EQ(collated.Log, "[1 2 3 1 2 3]");
  EXPECT_TRUE(PrintDialogRange(ThreePages(2, false), uncollated));
  EXPECT_EQ(uncollated.Log, "[1 1 2 2 3 3]");
  EXPECT_EQ(collated.Printed, std::vector<int>{0});
}

TEST(PrintSequenceTest, PausesMakeEverySheetAJobAndCancelEndsThePrint) {
  DialogPrint print = ThreePages(2, true);
  print.Pause = true;
  RecordingPrinter printer;
  EXPECT_TRUE(PrintDialogRange(print, printer));
  EXPECT_EQ(printer.Log, "[1]?[2]?[3]?[1]?[2]?[3]");

  RecordingPrinter cancelled;
  cancelled.Answers = {true, false};
  EXPECT_FALSE(PrintDialogRange(print, cancelled));
  EXPECT_EQ(cancelled.Log, "[1]?[2]?");
  EXPECT_TRUE(cancelled.Printed.empty());

  // A fax printer takes no pauses: one job with the fax offsets.
  print.Fax = true;
  RecordingPrinter fax;
  EXPECT_TRUE(PrintDialogRange(print, fax));
  EXPECT_EQ(fax.Log, "[1 2 3 1 2 3]");
  EXPECT_EQ(fax.Offsets.front(), PageOffsets::Fax);
}

TEST(PrintSequenceTest, TheBackSidePictureFollowsPageOneAndBlankBacksTheOthers) {
  DialogPrint print = ThreePages(1, true);
  print.BackSide = true;
  RecordingPrinter extra;
  EXPECT_TRUE(PrintDialogRange(print, extra));
  EXPECT_EQ(extra.Log, "[1 back 2 3]");
  print.BlankBacks = true;
  RecordingPrinter blanks;
  EXPECT_TRUE(PrintDialogRange(print, blanks));
  EXPECT_EQ(blanks.Log, "[1 back 2 blank 3 blank]");
  // Not with pauses nor uncollated.
  print.Collate = false;
  RecordingPrinter uncollated;
  EXPECT_TRUE(PrintDialogRange(print, uncollated));
  EXPECT_EQ(uncollated.Log, "[1 2 3]");
}

TEST(PrintSequenceTest, AnInterruptionEndsThatOutputOnlyAndIsClearedAsTheNextStarts) {
  RecordingPrinter printer;
  printer.InterruptAfter = 2;
  EXPECT_FALSE(PrintDialogRange(ThreePages(1, true), printer));
  EXPECT_EQ(printer.Log, "[1 2]");
  EXPECT_EQ(printer.Cleared, 1);
  // The next output clears the flag first.
  printer.InterruptAfter = 0;
  printer.Log.clear();
  EXPECT_TRUE(PrintDialogRange(ThreePages(1, true), printer));
  EXPECT_EQ(printer.Log, "[1 2 3]");
  EXPECT_EQ(printer.Cleared, 2);
}

TEST(PrintSequenceTest, FormsPrintOneJobEachOrOneSheetAJobWithPauses) {
  RecordingPrinter plain;
  EXPECT_TRUE(PrintForms({2, 2, 2}, false, false, plain));
  EXPECT_EQ(plain.Log, "[1 2][1.1 1.2][2.1 2.2]");
  EXPECT_EQ(plain.Printed, (std::vector<int>{0, 1, 2}));

  // Three forms of two pages: six one-page jobs and five pauses; Cancel at
  // the third pause prints nothing more.
  RecordingPrinter paused;
  EXPECT_TRUE(PrintForms({2, 2, 2}, true, false, paused));
  EXPECT_EQ(paused.Log, "[1]?[2]?[1.1]?[1.2]?[2.1]?[2.2]");
  RecordingPrinter cancelled;
  cancelled.Answers = {true, true, false};
  EXPECT_FALSE(PrintForms({2, 2, 2}, true, false, cancelled));
  EXPECT_EQ(cancelled.Log, "[1]?[2]?[1.1]?");
  EXPECT_EQ(cancelled.Printed, std::vector<int>{0});

  // A fax printer: everything as one job, no pauses.
  RecordingPrinter fax;
  EXPECT_TRUE(PrintForms({2, 2, 2}, true, true, fax));
  EXPECT_EQ(fax.Log, "[1 2 1.1 1.2 2.1 2.2]");
}

TEST(PrintSequenceTest, DialogEditsAreClamped) {
  // Form of four pages, the last page 3: a first page of 5 gives 3, a last
  // page of 7 gives 4.
  EXPECT_EQ(ClampFirstPage("5", 3), 3);
  EXPECT_EQ(ClampFirstPage("x", 3), 1);
  EXPECT_EQ(ClampFirstPage("-2", 3), 1);
  EXPECT_EQ(ClampLastPage("7", 1, 4), 4);
  EXPECT_EQ(ClampLastPage("", 1, 4), 4);
  EXPECT_EQ(ClampLastPage("1", 3, 4), 3);
  for (const auto& [text, expected] : std::vector<std::pair<std::string, int>>{
           {"0", 1}, {"150", 99}, {" 12 ", 12}, {"abc", 1}, {"99999999999999999999", 1}})
    EXPECT_EQ(ClampCopies(text), expected) << text;
}

TEST(PrintSequenceTest, FaxPrintersAreKnownByTheirNames) {
  for (const auto& [name, fax] : std::vector<std::pair<std::string, bool>>{
           {"Office Fax", true}, {"HPFAX2", true}, {"傳真機"_b5, true}, {"Laser", false}, {"F A X", false}})
    EXPECT_EQ(IsFaxPrinterName(name), fax) << name;
}

TEST(PrintSequenceTest, APageIsScaledToThePrinterAndMovedByWholeDots) {
  PrinterMetrics metrics{600, 600, 0, 0};
  PrinterRect a4 = PagePrinterRect(794, 1123, metrics, 0, 0);
  EXPECT_EQ(a4.Width, 4962);
  EXPECT_EQ(a4.Height, 7018);
  EXPECT_EQ(PagePrinterRect(794, 1123, metrics, 5, 0).Left, 118);
  EXPECT_EQ(PagePrinterRect(794, 1123, metrics, -5, 0).Left, -118);
  // The printable area's offset moves it back, but for the vertical one
  // when printing at the printer's positions.
  metrics.OffsetX = 50;
  metrics.OffsetY = 70;
  const PrinterRect offset = PagePrinterRect(794, 1123, metrics, 0, 5);
  EXPECT_EQ(offset.Left, -50);
  EXPECT_EQ(offset.Top, 118 - 70);
  EXPECT_EQ(PagePrinterRect(794, 1123, metrics, 0, 5, true).Top, 118);
}

}  // namespace
}  // namespace vyr
