#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "common/Global.h"
#include "common/printing/PrintUnits.h"
#include "platform/text/TextCodec.h"
#include "print/printing/PrinterFontPrinting.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (int byte : bytes) text += static_cast<char>(byte);
  return text;
}

// An A4 page with two texts on one line (columns 1 and 40) and an underline
// below the first.
ShownPage TwoTextPage() {
  ShownPage page;
  page.Width = 794;
  page.Height = 1123;
  const int cell = MMToPixels(25.4 / 12);
  PageText first;
  first.Text = "INVOICE";
  first.Left = 4;
  first.Top = 4;
  PageText second = first;
  second.Text = "12.50";
  second.Left = 4 + 39 * cell;
  PageText under = first;
  under.Type = "_";
  under.Text = "_______";
  page.Texts = {first, second, under};
  return page;
}

class PrinterFontPrintingTest : public test::ProgramTest {};

TEST_F(PrinterFontPrintingTest, TextsLandOnTheGridInTheirLayers) {
  const PrinterFontPage lines = BuildPageTextLines(TwoTextPage(), 0, 0, false, false);
  ASSERT_EQ(lines.Plain.size(), 2u);
  EXPECT_EQ(lines.Plain[0], "INVOICE" + std::string(32, ' ') + "12.50");
  EXPECT_EQ(lines.Plain[1], "\f");
  EXPECT_EQ(lines.Under[0], "_______");
  EXPECT_EQ(lines.Marks[0], "");

  // A text less than a line above the page stays on line 0; a whole line
  // above, it is dropped.
  std::vector<std::string> list;
  PlaceTextInLines(list, 794, 4, "A", 0);
  PlaceTextInLines(list, 794, 4, "B", 4 - MMToPixels(25.4 / 12));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].substr(0, 2), "A ");
}

TEST_F(PrinterFontPrintingTest, PageLengthsOfTheModels) {
  for (const auto& [height, units] :
       std::vector<std::pair<int, int>>{{1123, 4209}, {1056, 3959}, {945, 3543}})
    EXPECT_EQ(PageLengthUnits(height), units) << height;
}

TEST_F(PrinterFontPrintingTest, TheThreeModelsGetTheirOwnBytes) {
  const std::vector<PrinterFontPage> pages{BuildPageTextLines(TwoTextPage(), 0, 0, false, false)};
  const std::string line = "\r_______\rINVOICE" + std::string(32, ' ') + "12.50";
  PrinterFontJob job;
  job.PageHeightPx = 1123;
  // 普美: no set-up, lines end with ESC U, no end sequence.
  PrinterFontBytes pumei = PrinterFontChunks(pages, job, false);
  ASSERT_EQ(pumei.Chunks.size(), 1u);
  EXPECT_EQ(pumei.Chunks[0], line + Bytes({0x1B, 0x55}) + "\r\f");
  EXPECT_TRUE(pumei.End.empty());
  // DL: page length 4209 (0x1071) first, 3960 back at the end.
  job.Model = kModelFujitsuDL;
  PrinterFontBytes dl = PrinterFontChunks(pages, job, false);
  EXPECT_EQ(dl.Chunks[0],
            Bytes({0x1B, 0x65, 0x66, 0x10, 0x71, 0x1B, 0x33, 0x0F, 0x1B, 0x4D}) + line + "\n\r\f");
  EXPECT_EQ(dl.End, Bytes({0x1B, 0x41, 0x0A, 0x1B, 0x65, 0x66, 0x0F, 0x78}));
  // EPSON on a 250 mm page: 3543 (0x0DD7), low byte first; the byte above
  // 0x80 survives the drop-Chinese option, which works on texts only.
  job.Model = kModelEpson;
  job.PageHeightPx = 945;
  job.DropChinese = true;
  ShownPage chinese = TwoTextPage();
  chinese.Texts[0].Text = "發票AB"_b5;
  const PrinterFontBytes epson =
      PrinterFontChunks({BuildPageTextLines(chinese, 0, 0, false, false)}, job, false);
  EXPECT_EQ(epson.Chunks[0].substr(0, 12),
            Bytes({0x1B, 0x28, 0x43, 0x02, 0x00, 0xD7, 0x0D, 0x1B, 0x4D, 0x1B, 0x2B, 0x1E}));
  EXPECT_NE(epson.Chunks[0].find("\rAB"), std::string::npos);
  EXPECT_EQ(epson.End, Bytes({0x1B, 0x50, 0x1B, 0x2B, 0x32, 0x0A, 0x1B, 0x28, 0x43, 0x02, 0x00, 0x78, 0x0F}));
}

TEST_F(PrinterFontPrintingTest, PausesFormFeedsAndTheLastPage) {
  const PrinterFontPage page = BuildPageTextLines(TwoTextPage(), 0, 0, false, false);
  PrinterFontJob job;
  job.Copies = 2;
  job.NoneNewPageWhenEOF = true;
  // Two copies of three pages pause five times.
  const PrinterFontBytes waits = PrinterFontChunks({page, page, page}, job, true);
  ASSERT_EQ(waits.Chunks.size(), 6u);
  // Only the very last sheet goes without its form feed.
  EXPECT_NE(waits.Chunks[4].find('\f'), std::string::npos);
  EXPECT_EQ(waits.Chunks[5].find('\f'), std::string::npos);
}

TEST_F(PrinterFontPrintingTest, BytesGoOnlyToConfiguredPortsAFileAndASerialLine) {
  const PrinterFontBytes bytes =
      PrinterFontChunks({BuildPageTextLines(TwoTextPage(), 0, 0, false, false)},
                        PrinterFontJob{kModelFujitsuDL, 1, false, false, false, 1123}, true);
  const std::string expected = bytes.Chunks[0] + bytes.End;
  // No port configured: refused, nothing opened.
  EXPECT_FALSE(PrintInPrinterFonts("LPT2:", bytes, false, {}, {}));
  EXPECT_FALSE(PrintInPrinterFonts("LPT2:", bytes, true, {}, {}));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "印表機尚未準備好。");

  const std::string file = WriteFile("lpt1.out", "");
  Global.RawPorts["LPT1"].Path = file;
  ASSERT_TRUE(PrintInPrinterFonts("LPT1:", bytes, false, {}, {}));
  std::ifstream written(Big5ToUtf8(file), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), expected);

  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  Global.RawPorts["COM1"].Path = name;
  ASSERT_TRUE(PrintInPrinterFonts("COM1:", bytes, false, {}, {}));
  std::string received;
  char buffer[4096];
  fcntl(master, F_SETFL, O_NONBLOCK);
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;)
    received.append(buffer, static_cast<std::size_t>(got));
  close(slave);
  close(master);
  EXPECT_EQ(received, expected);
  Global.RawPorts.clear();
}

// The interrupt button is looked at before every printed line: a press
// stops the page there (here before its form feed), and the end sequence
// still goes out.
TEST_F(PrinterFontPrintingTest, AnInterruptionStopsAtTheNextLine) {
  const PrinterFontBytes bytes =
      PrinterFontChunks({BuildPageTextLines(TwoTextPage(), 0, 0, false, false)},
                        PrinterFontJob{kModelFujitsuDL, 1, false, false, false, 1123}, false);
  ASSERT_EQ(bytes.Chunks.size(), 1u);
  ASSERT_EQ(bytes.RowStarts[0].size(), 2u);
  const std::string file = WriteFile("lpt1.out", "");
  Global.RawPorts["LPT1"].Path = file;
  int asked = 0;
  ASSERT_TRUE(PrintInPrinterFonts("LPT1:", bytes, false, {}, [&asked] { return ++asked == 2; }));
  Global.RawPorts.clear();
  std::ifstream written(Big5ToUtf8(file), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
            bytes.Chunks[0].substr(0, bytes.RowStarts[0][1]) + bytes.End);
  EXPECT_EQ(asked, 2);
}

// With a wait between lines each text line goes out only after its wait on
// the program's clock; the bytes are those sent without waits.
TEST_F(PrinterFontPrintingTest, TextLinesGoOutAfterTheirWait) {
  const PrinterFontPage page = BuildPageTextLines(TwoTextPage(), 0, 0, false, false);
  PrinterFontJob job{kModelFujitsuDL, 1, false, false, false, 1123};
  const std::string unhurried = PrinterFontChunks({page}, job, false).Chunks[0];
  job.SleepMs = 100;
  const PrinterFontBytes bytes = PrinterFontChunks({page}, job, false);
  ASSERT_EQ(bytes.Chunks, std::vector<std::string>{unhurried});
  const std::string file = WriteFile("lpt1.out", "");
  Global.RawPorts["LPT1"].Path = file;
  auto written = [&file] {
    std::ifstream in(Big5ToUtf8(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };

  // What the printer had been sent when each wait began.
  class WatchingClock : public test::ManualClock {
   public:
    WatchingClock(std::function<std::string()> sent) : ManualClock(test::kTestNow), sent_(std::move(sent)) {}
    void Wait(std::chrono::milliseconds duration) override {
      Before.push_back(sent_());
      Durations.push_back(duration.count());
      ManualClock::Wait(duration);
    }
    std::vector<std::string> Before;
    std::vector<long> Durations;

   private:
    std::function<std::string()> sent_;
  };
  auto watching = std::make_shared<WatchingClock>(written);
  InstallClock(watching);
  const bool sent = PrintInPrinterFonts("LPT1:", bytes, false, {}, {});
  InstallClock(clock);
  ASSERT_TRUE(sent);
  EXPECT_EQ(written(), unhurried + bytes.End);

  std::vector<std::string> expected;
  std::size_t from = 0;
  for (const std::string& line : page.Plain) {
    if (line.empty()) continue;
    from = unhurried.find("\r" + line, from);
    ASSERT_NE(from, std::string::npos) << line;
    expected.push_back(unhurried.substr(0, from));
    ++from;
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(watching->Before, expected);
  EXPECT_EQ(watching->Durations, std::vector<long>(expected.size(), 100));
  Global.RawPorts.clear();
}

}  // namespace
}  // namespace vyr
