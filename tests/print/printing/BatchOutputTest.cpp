/*
 * Checks how an output device token such as "PDF(D/F;2;3)" turns into an export or a print. The
 * tests follow a token's way: it is parsed into kind, target, pages and copies, file devices get
 * their names and extensions, and a whole device list runs against a recorder in place of real
 * outputs. File lookup, pattern expansion and workbook naming are passed in as lambdas, so the
 * names tested need not exist on disk. Chinese text is compared in Big5, so literals are converted
 * first.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "platform/text/TextCodec.h"
#include "print/printing/BatchOutput.h"

namespace vyr {
namespace {

using namespace literals;

TEST(BatchOutputTest, DeviceTokensReadTheirKindTargetAndRange) {
  struct Case {
    std::string token;
    OutputDevice::Type type;
    int kind, first, last, copies;
    std::string target;
  };
  // A marker in braces moves the kind on from that of the bare keyword: WORD alone gives 2 and
  // with {3} gives 4, EXCEL alone gives 6 and with {2} gives 7. Neither the marker nor quotes
  // round a path stay in the target. In the JPG row X is no number, so the 2 after it is ignored
  // and the range stays 1 to 3.
  const Case cases[] = {
      // A Word target cut at its marker; the range given.
      {"WORD(*{3};2;4)", OutputDevice::Type::File, 4, 2, 4, 1, "*"},
      {"WORD(D/A.DOC)", OutputDevice::Type::File, 2, 1, 3, 1, "D/A.DOC"},
      {"EXCEL(D/B{2})", OutputDevice::Type::File, 7, 1, 3, 1, "D/B"},
      {"EXCEL(D/B)", OutputDevice::Type::File, 6, 1, 3, 1, "D/B"},
      // Empty parentheses leave the target to the save dialog.
      {"PDF()", OutputDevice::Type::File, 8, 1, 3, 1, ""},
      {"TEXT(\"D/T X.TXT\";2)", OutputDevice::Type::File, 1, 2, 3, 1, "D/T X.TXT"},
      {"JPG(D/*;X;2)", OutputDevice::Type::File, 9, 1, 3, 1, "D/*"},
      {"TIF(D/P)", OutputDevice::Type::File, 10, 1, 3, 1, "D/P"},
      // Keywords in any case; a file name keeps its own.
      {"pdf(/home/a/out.pdf)", OutputDevice::Type::File, 8, 1, 3, 1, "/home/a/out.pdf"},
      // A printer: a last page counts only after a numbered first page.
      {"HP LASER(2;9;2)", OutputDevice::Type::NamedPrinter, 1, 2, 9, 2, ""},
      {"HP LASER(;2;3)", OutputDevice::Type::NamedPrinter, 1, 1, 3, 3, ""},
      {"HP LASER(1;2;X;5)", OutputDevice::Type::NamedPrinter, 1, 1, 2, 1, ""},
      {"HP LASER", OutputDevice::Type::NamedPrinter, 1, 1, 3, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    // The 3 is the last page for tokens that name none. It is no upper limit: the first WORD row
    // keeps its last page 4.
    const OutputDevice device = ReadOutputDevice(c.token, 3);
    EXPECT_EQ(device.DeviceType, c.type);
    // In the printer rows the kind 1 and the empty target are only fillers, so they are not
    // compared.
    if (c.type == OutputDevice::Type::File) {
      EXPECT_EQ(device.Kind, c.kind);
      EXPECT_EQ(device.Target, c.target);
    }
    EXPECT_EQ(device.FirstPage, c.first);
    EXPECT_EQ(device.LastPage, c.last);
    EXPECT_EQ(device.Copies, c.copies);
  }
  // With printer fonts the first value is the port, so the pages start one place later than for a
  // named printer: here both are 1. The port comes back with a colon added, and the name before
  // the parentheses decides the model.
  const OutputDevice printerFonts = ReadOutputDevice("普美(LPT2;1;1)"_b5, 3);
  EXPECT_EQ(printerFonts.DeviceType, OutputDevice::Type::PrinterFont);
  EXPECT_EQ(printerFonts.Port, "LPT2:");
  EXPECT_EQ(printerFonts.Model, 0);
  EXPECT_EQ(printerFonts.LastPage, 1);
  EXPECT_EQ(ReadOutputDevice("EPSON(COM1)", 3).Model, 2);
  EXPECT_EQ(ReadOutputDevice("dl(LPT1)", 3).Model, 1);
  EXPECT_EQ(ReadOutputDevice("hp laser(1)", 3).PrinterName, "HP LASER");
}

TEST(BatchOutputTest, FileNamesOfFileDevices) {
  // The two taken names are chosen to block number 001 for .DOC in the program folder and for .JPG
  // in /out/, and nothing else.
  std::set<std::string> existing{"/prog/C01001.DOC", "/out/C01001-1.JPG"};
  const auto exists = [&existing](const std::string& name) { return existing.count(name) > 0; };
  const auto expand = [](const std::string& pattern) { return "/x/" + pattern; };
  // A lone "*": the program folder, the customer code and the first free number.
  EXPECT_EQ(MakeBatchOutputFileName("*", ".DOC", "C01", "/prog/", exists, expand), "/prog/C01002.DOC");
  // Picture names carry a page suffix, so the search for a free number has to test "C01001-1.JPG",
  // not "C01001.JPG". That one is taken, which gives 002.
  EXPECT_EQ(MakeBatchOutputFileName("/out/*", ".JPG", "C01", "/prog/", exists, expand), "/out/C01002-1.JPG");
  // A number is taken per extension: the JPG numbered 001 does not stop a PDF from using 001.
  EXPECT_EQ(MakeBatchOutputFileName("/out/*", ".PDF", "C01", "/prog/", exists, expand), "/out/C01001.PDF");
  // A folder alone is named as with "*" there, never as a bare extension.
  EXPECT_EQ(MakeBatchOutputFileName("/out/", ".PDF", "C01", "/prog/", exists, expand), "/out/C01001.PDF");
  // From the hundredth on the number is written plainly.
  for (int n = 1; n < 100; ++n)
    existing.insert("/out/C01" + std::string(n < 10 ? "00" : "0") + std::to_string(n) + ".TXT");
  EXPECT_EQ(MakeBatchOutputFileName("/out/*", ".TXT", "C01", "/prog/", exists, expand), "/out/C01100.TXT");
  // A pattern is expanded; an extension is added only when it has none.
  EXPECT_EQ(MakeBatchOutputFileName("F", ".PDF", "C01", "/prog/", exists, expand), "/x/F.PDF");
  EXPECT_EQ(MakeBatchOutputFileName("F.LST", ".PDF", "C01", "/prog/", exists, expand), "/x/F.LST");
}

TEST(BatchOutputTest, ExcelTargetsShareOneWorkbookPerTarget) {
  ExcelTargetMemory memory;
  int made = 0;
  // Each call gives a new name, so a repeated name proves that the memory answered without calling
  // this.
  const auto make = [&made] { return "BOOK" + std::to_string(++made); };
  EXPECT_EQ(memory.FileFor("D/A", make), "BOOK1");
  EXPECT_EQ(memory.FileFor("D/A", make), "BOOK1");
  EXPECT_EQ(memory.FileFor("D/B", make), "BOOK2");
  memory.Clear();
  // D/B was BOOK2 before the clearing; BOOK3 shows that its old workbook was forgotten.
  EXPECT_EQ(memory.FileFor("D/B", make), "BOOK3");
}

TEST(BatchOutputTest, KindsExtensionsAndTheInterruptCaption) {
  // Kinds 0 and 11 lie just outside the range the device tokens use, 1 to 10, and fall back to
  // TXT.
  for (const auto& [kind, extension] : std::vector<std::pair<int, std::string>>{{0, "TXT"},
                                                                                {1, "TXT"},
                                                                                {3, "DOCX"},
                                                                                {7, "XLSX"},
                                                                                {8, "PDF"},
                                                                                {9, "JPG"},
                                                                                {10, "TIF"},
                                                                                {11, "TXT"}})
    EXPECT_EQ(OutputKindExtension(kind), extension) << kind;
  // The default extension replaces another; a typed older one of the kind stays.
  for (const auto& [name, kind, expected] :
       std::vector<std::tuple<std::string, int, std::string>>{{"/d/A.PDF", 6, "/d/A.XLSX"},
                                                              {"/d/A", 2, "/d/A.DOCX"},
                                                              {"/d/X.DOC", 3, "/d/X.DOC"},
                                                              {"/d/X.xls", 7, "/d/X.xls"},
                                                              {"/d/X.DOC", 8, "/d/X.PDF"},
                                                              {"/d.v/X", 1, "/d.v/X.TXT"}})
    EXPECT_EQ(WithOutputKindExtension(name, kind), expected) << name;
  const std::string filter = OutputKindFilter();
  std::string label = Utf8ToBig5("文字檔 (*.TXT)");
  // The padding counts Big5 bytes: the label has 14, so 23 blanks follow. Padding the UTF-8 text,
  // where each Chinese character takes three bytes, would give a different width. The 6 added
  // below is the length of "|*.TXT".
  label.resize(37, ' ');
  EXPECT_EQ(filter.substr(0, 37 + 6), label + "|*.TXT");
  EXPECT_NE(filter.find("|*.XLSX;*.XLS|"), std::string::npos);
  EXPECT_NE(filter.find("|*.DOCX;*.DOC|"), std::string::npos);
  const std::string tail = Utf8ToBig5(" 列印中，要中斷請按此扭！");
  EXPECT_EQ(PrinterInterruptCaption("HP LASER"), "HP" + tail);
  EXPECT_EQ(PrinterInterruptCaption("PRINTER"), "PRINTER" + tail);
  // Only a blank within the first 28 characters cuts.
  EXPECT_EQ(PrinterInterruptCaption(std::string(30, 'A') + " B"), std::string(28, 'A') + tail);
}

// Records what a device list asks for, interrupting after a chosen call.
class RecordingOutputs : public DeviceOutputs {
 public:
  void ExportPages(int kind, const std::string& target, int from, int to) override {
    calls.push_back("file " + std::to_string(kind) + " " + target + " " + std::to_string(from) + "-" +
                    std::to_string(to));
  }
  void PrintInPrinterFonts(const std::string& port, int from, int to, int model) override {
    calls.push_back("fonts " + port + " " + std::to_string(from) + "-" + std::to_string(to) + " " +
                    std::to_string(model));
  }
  void PrintToNamedPrinter(const std::string& token) override { calls.push_back("printer " + token); }
  // True only while the count is exactly interruptAt, so the list has to ask after each device
  // before it starts the next. The default -1 never equals a count.
  bool Interrupted() override { return static_cast<int>(calls.size()) == interruptAt; }
  std::vector<std::string> calls;
  int interruptAt = -1;
};

TEST(BatchOutputTest, DeviceListsRunInOrderUntilInterrupted) {
  RecordingOutputs none;
  // The result tells whether the run was interrupted. An empty list still prints once, to the
  // given printer with its name in capitals.
  EXPECT_FALSE(RunDeviceList({}, 3, "Office Laser", none));
  EXPECT_EQ(none.calls, std::vector<std::string>{"printer OFFICE LASER"});

  const std::vector<std::string> devices{"PDF(D/F;2;3)", "普美(LPT2;1;1)"_b5, "HP(1;1)"};
  RecordingOutputs all;
  EXPECT_FALSE(RunDeviceList(devices, 3, "X", all));
  // Exports and printer fonts receive the parsed values, while a named printer receives its whole
  // token, range included.
  EXPECT_EQ(all.calls, (std::vector<std::string>{"file 8 D/F 2-3", "fonts LPT2: 1-1 0", "printer HP(1;1)"}));

  RecordingOutputs stopped;
  stopped.interruptAt = 2;
  EXPECT_TRUE(RunDeviceList(devices, 3, "X", stopped));
  EXPECT_EQ(stopped.calls.size(), 2u);
}

}  // namespace
}  // namespace vyr
