#include "common/printing/BatchPrintListsDevices.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class BatchDeviceLineTest : public test::ProgramTest {
 protected:
  const std::vector<std::string> printers{"Office", "HP.Laser", "PDF"};
  std::string Rewrite(const std::string& line) {
    return WriteBatchDeviceLine(ParseBatchDeviceLine(line, printers), printers);
  }
};

TEST_F(BatchDeviceLineTest, ArgumentsKeepOnlyThePlacesTheyNeed) {
  const std::pair<DevicePages, std::string> cases[] = {
      {{"1", "3", ""}, "1;3"},  {{"", "", "2"}, ";;2"},   {{"", "N", ""}, ";N"},      {{"2", "", ""}, "2"},
      {{"2", "", "x"}, "2;;x"}, {{"", "5", "x"}, ";5;x"}, {{"1", "3", "2"}, "1;3;2"}, {{}, ""},
  };
  for (const auto& [pages, args] : cases)
    EXPECT_EQ(BuildDeviceArgs(pages), args) << pages.From << "|" << pages.To << "|" << pages.Extra;
}

TEST_F(BatchDeviceLineTest, RewrittenLinesTakeTheFixedDeviceOrder) {
  const std::pair<std::string, std::string> cases[] = {
      // Devices in any order come back printers first, then 普美, DL, EPSON,
      // Word, Excel, text, PDF, JPEG, TIFF; a printer named with a dot stays
      // quoted with its arguments; page places kept.
      {"INV..TIF(\"/o/a.b.TIF\").PDF(\"*\";;2).EPSON(LPT2;1;N).\"HP.Laser(1;3)\".Office(;;2).WORD(\"*\")",
       "INV..Office(;;2).\"HP.Laser(1;3)\".EPSON(LPT2;1;N).WORD(\"*\").PDF(\"*\";;2).TIF(\"/o/a.b.TIF\")"},
      // A sub-form keeps its part; Excel keeps its whole argument; a
      // printer-font printer on no known port goes to LPT1.
      {"LIB.S1.EXCEL(\"/o/x.XLS{2}\").DL(COM1;2)", "LIB.S1.DL(LPT1;2).EXCEL(\"/o/x.XLS{2}\")"},
      // Printers found whatever their case, named as installed; printers
      // not installed dropped; lower-case device words are printer names.
      {"A..office.Gone(1;2).pdf.word(\"*\")", "A..Office.PDF"},
      {"普美 printer"_b5, "普美 printer."_b5},
      {"A..普美(LPT3;;;extra)"_b5, "A..普美(LPT3;;;extra)"_b5},
      {"A.", "A."},
      {"A", "A."},  // a line cleared of its devices keeps the empty sub-form part
  };
  for (const auto& [line, rewritten] : cases) EXPECT_EQ(Rewrite(line), rewritten) << line;
}

TEST_F(BatchDeviceLineTest, ChoicesReadFromALine) {
  const BatchDeviceChoice choice =
      ParseBatchDeviceLine("INV..\"HP.Laser(1;3)\".PDF(\"/o/inv.pdf\";2;N;z).EPSON(LPT2)", printers);
  EXPECT_EQ(choice.FormReference, "INV");
  ASSERT_EQ(choice.Printers.size(), 3u);
  EXPECT_FALSE(choice.Printers[0].Ticked);
  EXPECT_TRUE(choice.Printers[1].Ticked);
  EXPECT_EQ(choice.Printers[1].Pages.From + "|" + choice.Printers[1].Pages.To, "1|3");
  const auto& pdf = choice.Files[kPdfOutput];
  EXPECT_TRUE(pdf.Ticked);
  EXPECT_EQ(pdf.File, "/o/inv.pdf");
  EXPECT_EQ(pdf.Pages.From + "|" + pdf.Pages.To + "|" + pdf.Pages.Extra, "2|N|z");
  EXPECT_EQ(choice.FontPrinters[kEpsonPrinter].Port, 2);
}

TEST_F(BatchDeviceLineTest, PageFieldsAndDialogFileNames) {
  for (const char* good : {"", "1", "12", "N", "n"}) EXPECT_TRUE(ValidPageText(good)) << good;
  for (const char* bad : {"0", "-1", "1.5", "x", "NN", "99999999999"})
    EXPECT_FALSE(ValidPageText(bad)) << bad;

  struct Case {
    int kind;
    const char* chosen;
    int variant;
    const char* target;
  };
  const Case cases[] = {
      {kWordOutput, "/o/inv.txt", 1, "/o/inv.DOC"},      {kWordOutput, "/o/inv", 3, "/o/inv.DOC{3}"},
      {kExcelOutput, "/o/x.y.xlsx", 2, "/o/x.y.XLS{2}"}, {kTextOutput, "/o/a.log", 1, "/o/a.log"},
      {kPdfOutput, "/o.d/a", 1, "/o.d/a.PDF"},           {kJpgOutput, "/o/*.JPG", 1, "/o/*"},
      {kWordOutput, "/o/ab*cd", 2, "/o/ab*{2}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileTargetFromDialog(c.kind, c.chosen, c.variant), c.target) << c.chosen;
}

}  // namespace
}  // namespace vyr
