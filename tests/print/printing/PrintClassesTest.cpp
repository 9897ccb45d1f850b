/*
 * Checks printing with a printer class, which gives the first page and the remaining pages each a
 * printer and paper source of their own. Classes are loaded from and saved to an INI file, checked
 * for a first page printer, and run against a recorder whose log shows where sides change and jobs
 * begin and end. The tray names offered for a queue are tested apart, first on listing text and
 * then through a small shell script run as a program.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ini/IniFile.h"
#include "platform/text/TextCodec.h"
#include "print/printing/PrintClasses.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Records the set-ups as "{printer/source}" and the sheets by page, the
// jobs as "[" and "]".
class ClassPrinter : public PagePrinter {
 public:
  // Print is told only the step, so the page has to be kept here; rendering must come before the
  // step that prints it.
  void RenderPage(int, int page, PageOffsets) override { page_ = page; }
  void RenderBackSide() override {}
  void Print(PrintStep step) override {
    // Starting a job also prints its first sheet, so the page is logged here and NewPage stands
    // for the second sheet on.
    if (step == PrintStep::StartJob) Log += "[" + std::to_string(page_);
    if (step == PrintStep::NewPage) Log += " " + std::to_string(page_);
    if (step == PrintStep::EndJob) Log += "]";
  }
  bool PauseForPaper(int, int) override {
    Log += "?";
    return true;
  }
  void UseSide(const std::string& printer, const std::string& source, const std::string&, bool, int,
               int) override {
    Log += "{" + printer + "/" + source + "}";
  }
  void FormPrinted(int) override { ++Printed; }
  std::string Log;
  int Printed = 0;

 private:
  int page_ = 0;
};

class PrintClassesTest : public test::ProgramTest {
 protected:
  // Side A is fixed; an empty printerB makes a class that prints everything from side A.
  PrintClass TwoSides(const std::string& printerB, const std::string& sourceB) {
    PrintClass c;
    c.A.Printer = "Laser";
    c.A.PaperSource = "Tray 1";
    c.B.Printer = printerB;
    c.B.PaperSource = sourceB;
    return c;
  }
  DialogPrint Range(int first, int last, int copies, bool collate = true) {
    DialogPrint print;
    print.PageCount = 3;
    print.FirstPage = first;
    print.LastPage = last;
    print.Copies = copies;
    print.Collate = collate;
    return print;
  }
};

TEST_F(PrintClassesTest, ClassesGoThroughTheSettingsFile) {
  const std::string path =
      WriteFile("VYR.INI",
                "[Printer]\r\nClassName1=Invoices\r\nPrinter1A=Laser\r\nWinWait1A=yes\r\n"
                "HAdjValue1A=x\r\nVAdjValue1A=-3\r\nOrientation1B=No\r\n");
  IniFile ini(path);
  PrintClasses classes = LoadPrintClasses(ini);
  EXPECT_EQ(classes[0].Name, "Invoices");
  EXPECT_EQ(classes[0].A.Printer, "Laser");
  EXPECT_FALSE(classes[0].A.Pause);  // only "Yes" pauses
  EXPECT_EQ(classes[0].A.HAdjustMM, 0);
  EXPECT_EQ(classes[0].A.VAdjustMM, -3);
  EXPECT_TRUE(classes[0].A.Portrait);  // no orientation: portrait
  EXPECT_FALSE(classes[0].B.Portrait);
  // Changes a class the file had no entries for, so saving must add keys as well as rewrite
  // existing ones.
  classes[6].Name = "Fax";
  classes[6].B.Pause = true;
  classes[6].B.PaperSize = "A4";
  SavePrintClasses(ini, classes);
  ASSERT_TRUE(ini.Save().Ok);
  // A fresh IniFile reads what was written to disk, not the values held by the first one.
  const PrintClasses read = LoadPrintClasses(IniFile(path));
  EXPECT_EQ(read[6].Name, "Fax");
  EXPECT_TRUE(read[6].B.Pause);
  EXPECT_EQ(read[6].B.PaperSize, "A4");
  EXPECT_EQ(read[0].A.VAdjustMM, -3);
  // The file had "yes", which loads as no pause, so saving writes "No" over it.
  EXPECT_EQ(IniFile(path).ReadValue("Printer", "WinWait1A"), "No");
}

TEST_F(PrintClassesTest, FirstPagesComeFromSideAAndTheRestFromSideB) {
  // Only side A: everything from it.
  ClassPrinter single;
  ASSERT_TRUE(PrintWithPrinterClass(TwoSides("", ""), Range(1, 3, 1), single));
  EXPECT_EQ(single.Log, "{Laser/Tray 1}[1 2 3]");
  // Same printer, another tray, three collated copies.
  ClassPrinter trays;
  // A tray change needs a new job. To keep each copy together on one printer the sides alternate
  // per copy: three copies of two jobs make six.
  ASSERT_TRUE(PrintWithPrinterClass(TwoSides("Laser", "Tray 2"), Range(1, 3, 3), trays));
  EXPECT_EQ(trays.Log,
            "{Laser/Tray 1}[1]{Laser/Tray 2}[2 3]{Laser/Tray 1}[1]{Laser/Tray 2}[2 3]{Laser/Tray "
            "1}[1]{Laser/Tray 2}[2 3]");
  // The form is reported once for the whole print, not per job or copy.
  EXPECT_EQ(trays.Printed, 1);
  // Another printer: page 1 three times, then the rest collated.
  ClassPrinter printers;
  // With two printers the copies cannot be interleaved into one pile, so each side is chosen once
  // and prints all its copies in one job.
  ASSERT_TRUE(PrintWithPrinterClass(TwoSides("Inkjet", ""), Range(1, 3, 3), printers));
  EXPECT_EQ(printers.Log, "{Laser/Tray 1}[1 1 1]{Inkjet/}[2 3 2 3 2 3]");
  // From page 3 side A is not used.
  ClassPrinter later;
  ASSERT_TRUE(PrintWithPrinterClass(TwoSides("Inkjet", ""), Range(3, 3, 1), later));
  EXPECT_EQ(later.Log, "{Inkjet/}[3]");
}

TEST_F(PrintClassesTest, AClassNeedsAFirstPagePrinter) {
  EXPECT_TRUE(CheckPrintClass(TwoSides("", "")));
  EXPECT_FALSE(CheckPrintClass(PrintClass{}));
  // Exactly one message: the class that passed showed none, though its side B is empty.
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"首頁印表機沒有選擇 !"});
}

// lpoptions' listing of a queue with a tray option, as a laser printer's
// description gives it.
constexpr const char* kLaserListing =
    "PageSize/Media Size: Letter *A4 A5 Legal\n"
    "Duplex/2-Sided Printing: *None DuplexNoTumble DuplexTumble\n"
    "InputSlot/Media Source: *Auto Tray1 Tray2 Manual\n"
    "Resolution/Resolution: *600dpi 1200dpi\n";

TEST_F(PrintClassesTest, TheTraysOfAQueueComeFromItsOptionListing) {
  using Trays = std::vector<std::string>;
  // The asterisk marking the default choice is removed, and the order of the listing is kept.
  EXPECT_EQ(ParseQueueTrays(kLaserListing), (Trays{"Auto", "Tray1", "Tray2", "Manual"}));
  EXPECT_EQ(ParseQueueTrays("MediaSource: Upper *Lower\n"), (Trays{"Upper", "Lower"}));
  // An option that only mentions the word, and a queue without trays.
  EXPECT_TRUE(ParseQueueTrays("InputSlotMode/Mode: *On Off\nPageSize: *A4\n").empty());
  EXPECT_TRUE(ParseQueueTrays("").empty());

  // Through a real program: a stand-in for lpoptions in a folder with a
  // blank in its name, answering only for its own queue.
  std::filesystem::create_directories(FolderPath() / "print tools");
  // The script answers only if the queue name arrives as one argument despite its blank. The
  // listing is used as printf's format inside single quotes, so it must not contain a percent
  // sign, backslash or single quote.
  const std::string program =
      WriteFile("print tools/lpoptions", std::string("#!/bin/sh\n"
                                                     "[ \"$1\" = -p ] && [ \"$2\" = \"Office Laser\" ] && "
                                                     "[ \"$3\" = -l ] || exit 1\n"
                                                     "printf '") +
                                             kLaserListing + "'\n");
  // Paths are Big5 within the program, but the system call needs UTF-8. Without the execute
  // permission the script could not be started.
  ASSERT_EQ(::chmod(Big5ToUtf8(program).c_str(), 0755), 0);
  EXPECT_EQ(QueueTrays(program, "Office Laser"), (Trays{"Auto", "Tray1", "Tray2", "Manual"}));
  // A program that ends with an error and one that does not exist both give an empty list.
  EXPECT_TRUE(QueueTrays(program, "Other").empty());
  EXPECT_TRUE(QueueTrays(Folder() + "missing/lpoptions", "Office Laser").empty());
}

}  // namespace
}  // namespace vyr
