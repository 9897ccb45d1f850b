/*
 * Lays drawn preview pages out as rows of fixed-width characters and carries the rows to a printer
 * port, a text file or a Word document; a drawing can also become a page of placed texts and
 * pictures. On the row paths AppendPreviewPageText comes first: it fills three parallel lists, the
 * main rows and two lists of overprints, where one index means one printed row. A form feed closes
 * the last main row of a page; the printer bytes are split there, and the Word export takes it off
 * again.
 */
#include "print/preview/FormPreviewOutput.h"

#include <algorithm>
#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/TextFiles.h"
#include "common/printing/FixedPitchLines.h"
#include "common/printing/PrintUnits.h"
#include "common/printing/RawPrinting.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/office/WordExport.h"
#include "print/printing/PageExport.h"

namespace vyr {

using namespace literals;

namespace {

// Appends byte by byte, so zeros among the values are kept where a C string would end.
std::string PreviewControlBytes(std::initializer_list<int> bytes) {
  std::string text;
  for (int byte : bytes) text += static_cast<char>(byte);
  return text;
}

// row counts from the page's first row. A row above the page is dropped, while one below its end
// lengthens the list with blank rows, so the three lists can differ in length until
// AppendPreviewPageText evens them out.
void OverlayRow(std::vector<std::string>& rows, std::size_t first, long row, int column,
                const std::string& text) {
  if (row < 0 || text.empty()) return;
  const std::size_t at = first + static_cast<std::size_t>(row);
  const std::size_t width = rows.empty() ? 0 : rows[first].size();
  while (rows.size() <= at) rows.emplace_back(width, ' ');
  rows[at] = OverlayTextAtColumn(rows[at], text, column);
}

bool PreviewRowEndsPage(const std::string& row) { return row.find('\f') != std::string::npos; }

}  // namespace

// Adds one page behind the rows already in text. The adjustments count only for the printer font,
// and Text mode leaves out underlines and fillers on the line itself, which would need
// overprinting.
void AppendPreviewPageText(const PreviewDrawing& page, PreviewTextMode mode, PreviewPageText& text,
                           double hAdjustMM, double vAdjustMM) {
  const bool printerFont = mode == PreviewTextMode::PrinterFont;
  const double lineHeight = printerFont ? kPreviewCellMM : kPreviewLineMM;
  const std::size_t first = text.Main.size();
  const long rows = std::lround(page.HeightMM / lineHeight);
  const std::size_t width =
      static_cast<std::size_t>(std::max(std::lround(page.WidthMM / kPreviewCellMM) - 1, 0L));
  for (long r = 0; r < rows; ++r) {
    text.Main.emplace_back(width, ' ');
    text.Over1.emplace_back(width, ' ');
    text.Over2.emplace_back(width, ' ');
  }
  if (!printerFont) hAdjustMM = vAdjustMM = 0;
  for (const PreviewLine& line : page.Lines) {
    const long row = std::lround((line.Y + vAdjustMM) / lineHeight);
    const int column = static_cast<int>(std::lround((line.X + hAdjustMM) / kPreviewCellMM)) + 1;
    OverlayRow(text.Main, first, row, column, line.Text);
    if (mode != PreviewTextMode::Text && !Trim(line.Underline).empty())
      OverlayRow(text.Over1, first, row, column, line.Underline);
    if (!line.Filler.empty()) {
      if (!line.FillerBelow) {
        if (mode != PreviewTextMode::Text) OverlayRow(text.Over1, first, row, column, line.Filler);
      } else {
        // In the printer font this goes to Over2, as Over1 may hold the next row's own underline
        // or filler; the other modes merge it into the main row.
        OverlayRow(mode == PreviewTextMode::PrinterFont ? text.Over2 : text.Main, first, row + 1, column,
                   line.Filler);
      }
    }
  }
  // Evens out lists that OverlayRow lengthened, since later code takes the same index in all three
  // for one row.
  const std::size_t count = std::max({text.Main.size(), text.Over1.size(), text.Over2.size()});
  for (auto* list : {&text.Main, &text.Over1, &text.Over2}) list->resize(count, std::string(width, ' '));
  if (printerFont) {
    for (auto* list : {&text.Main, &text.Over1, &text.Over2}) {
      for (std::size_t r = first; r < list->size(); ++r) (*list)[r] = TrimRight((*list)[r]);
    }
    // Trailing rows go only while all three lists are empty there, so an overprint on the last
    // line is kept. The empty row added afterwards carries the form feed alone.
    while (text.Main.size() > first && text.Main.back().empty() && text.Over1.back().empty() &&
           text.Over2.back().empty()) {
      text.Main.pop_back();
      text.Over1.pop_back();
      text.Over2.pop_back();
    }
    text.Main.emplace_back();
    text.Over1.emplace_back();
    text.Over2.emplace_back();
  }
  // A page too low for a single row still gets one; otherwise the form feed would land on the page
  // before, or there would be no row to take it.
  if (text.Main.size() == first) {
    text.Main.emplace_back();
    text.Over1.emplace_back();
    text.Over2.emplace_back();
  }
  text.Main.back() = TrimRight(text.Main.back()) + "\f";
}

// Page length in 1/360 inch. Heights near 297 mm and 11 inches snap to one value each: 297 and 300
// mm both give 4209, 279.4 mm gives 3960. Other heights are computed, 140 mm as 1984.
int PreviewPageLength(double heightMM) {
  if (heightMM > 288 && heightMM < 306) return 4209;
  if (heightMM > 270.4 && heightMM <= 288) return 3960;
  return static_cast<int>(std::lround(heightMM * 360 / 25.4));
}

// Makes one chunk per page and copy, as long as each page ends in a form feed row: 2 pages in 3
// copies give 6 chunks. The line and row starts are offsets within their own chunk. Setup bytes
// stand only in the first chunk, the closing ones in End.
PrinterFontBytes PreviewPrinterFontBytes(const PreviewPageText& text, const PreviewPrinterFontJob& job) {
  PrinterFontBytes bytes;
  bytes.SleepMs = std::max(job.SleepMs, 0);
  bytes.Chunks.emplace_back();
  bytes.LineStarts.emplace_back();
  bytes.RowStarts.emplace_back();
  // With 0 no page length is sent, neither before the pages nor at the end.
  const int length = !job.ToWait && job.Model != kModelPumei ? PreviewPageLength(job.PageHeightMM) : 0;
  std::string* out = &bytes.Chunks.back();
  if (job.Model == kModelFujitsuDL) {
    // The high byte goes first here, the low byte first for kModelEpson: 4209 is 16 and 113.
    if (length != 0) *out += PreviewControlBytes({27, 101, 102, (length >> 8) & 0xFF, length & 0xFF});
    *out += PreviewControlBytes({27, 51, 15, 27, 77});
  } else if (job.Model == kModelEpson) {
    if (length != 0) *out += PreviewControlBytes({27, 40, 67, 2, 0, length & 0xFF, (length >> 8) & 0xFF});
    *out += PreviewControlBytes({27, 77, 27, 43, 30});
  }
  const int copies = std::max(job.Copies, 1);
  for (int copy = 1; copy <= copies; ++copy) {
    for (std::size_t r = 0; r < text.Main.size(); ++r) {
      const std::string& row = text.Main[r];
      bytes.RowStarts.back().push_back(out->size());
      if (!row.empty()) {
        // The wait before a line goes where the line's bytes begin.
        bytes.LineStarts.back().push_back(out->size());
        // Overprints go out before the main row; the carriage returns make them all land on one
        // line, and the paper moves on only after the main row.
        if (r < text.Over1.size() && !text.Over1[r].empty()) *out += "\r" + text.Over1[r];
        if (r < text.Over2.size() && !text.Over2[r].empty()) *out += "\r" + text.Over2[r];
      }
      *out += "\r" + row;
      // A row with a form feed gets no line feed, which would push the next page down by a line.
      if (job.Model == kModelPumei)
        *out += PreviewControlBytes({27, 85});
      else if (!PreviewRowEndsPage(row))
        *out += "\n";
      // The last row of the last copy opens no new chunk, or the job would end in an empty one.
      const bool lastRow = copy == copies && r + 1 == text.Main.size();
      if (PreviewRowEndsPage(row) && !lastRow) {
        bytes.Chunks.emplace_back();
        bytes.LineStarts.emplace_back();
        bytes.RowStarts.emplace_back();
        // Adding a chunk may move the strings in the vector, so out must be set anew.
        out = &bytes.Chunks.back();
      }
    }
  }
  if (job.Model == kModelFujitsuDL) {
    bytes.End = PreviewControlBytes({27, 65, 10});
    // A length other than 3960 is set back to 3960 (15 * 256 + 120) after the pages, or it would
    // stay in force after the job.
    if (length != 0 && length != 3960) bytes.End += PreviewControlBytes({12, 27, 101, 102, 15, 120});
  } else if (job.Model == kModelEpson) {
    bytes.End = PreviewControlBytes({27, 80, 27, 43, 50});
    if (length != 0 && length != 3960) bytes.End += PreviewControlBytes({12, 27, 40, 67, 2, 0, 120, 15});
  }
  if (bytes.SleepMs == 0) bytes.LineStarts.clear();
  return bytes;
}

// A declined question for paper or an interruption gives Interrupted, but only if
// PrintInPrinterFonts returns true; its false is Failed even after a stop.
PrinterFontOutcome SendPreviewPrinterFontJob(const std::string& port, const PreviewPageText& text,
                                             const PreviewPrinterFontJob& job,
                                             const std::function<bool()>& askPaper,
                                             const std::function<bool()>& interrupted) {
  bool stopped = false;
  // Every page is a chunk of its own and the interruption is looked at
  // before each row; the question for paper only comes with the pause
  // setting.
  auto pause = [&] {
    if (!job.ToWait || !askPaper || askPaper()) return true;
    stopped = true;
    return false;
  };
  auto poll = [&] {
    // Once set, stopped stays set, whatever interrupted answers later.
    if (interrupted && interrupted()) stopped = true;
    return stopped;
  };
  const PrinterFontBytes bytes = PreviewPrinterFontBytes(text, job);
  if (!PrinterPortReady(port)) {
    ShowMessageBox("印表機尚未準備好。"_b5, mtError, mbOK, 0);
    return PrinterFontOutcome::Failed;
  }
  if (!PrintInPrinterFonts(port, bytes, false, pause, poll)) {
    ShowMessageBox("資料送至印表機 "_b5 + port + " 失敗，列印沒有完成 !"_b5, mtError, mbOK, 0);
    return PrinterFontOutcome::Failed;
  }
  return stopped ? PrinterFontOutcome::Interrupted : PrinterFontOutcome::Done;
}

// Only the main rows go into the file. written is set before saving, so the caller has the name
// even when the save fails.
bool WritePreviewText(const std::string& fileName, const PreviewPageText& text, std::string& written) {
  written = TextExportFileName(fileName);
  return SaveStringsWithPrompt(text.Main, written);
}

namespace {

// The exact line spacing (points) of a Word page of so many text rows.
double WordLinePointsForRows(std::size_t rows) {
  // The steps keep the rows near 792 points (11 inches): 66 * 12 and 72 * 11 make 792, 69 * 11.5
  // makes 793.5. Above 72 rows the spacing stays at 10, so from 80 rows on they pass that height.
  return rows <= 66 ? 12 : rows <= 69 ? 11.5 : rows <= 72 ? 11 : 10;
}

}  // namespace

// Every page takes its size, orientation and background from form, while rows and line spacing are
// its own. Over2 is not written, because Word mode puts the lower fillers into the main rows.
bool WritePreviewWord(const std::string& fileName, const std::vector<PreviewPageText>& pages,
                      const PreviewDrawing& form, std::string& written) {
  WordExportOptions options;
  options.Kind = 2;
  options.MarginPoints = {24, 24, 34, 24};
  options.FontName = Global.Settings.Text("ToWordFontName");
  if (options.FontName.empty()) options.FontName = "細明體"_b5;
  options.FontSize =
      Global.Settings.Number("ToWordFontSize") > 0 ? Global.Settings.Number("ToWordFontSize") : 11;
  const int cell = std::max(MMToPixels(kPreviewCellMM), 1);
  std::vector<WordExportPage> parts;
  // Each page's lines are as high as its own rows let them fit.
  double lowest = 12;
  for (std::size_t n = 0; n < pages.size(); ++n) {
    const PreviewPageText& page = pages[n];
    std::size_t rows = page.Main.size();
    // A last row that holds only the form feed is not written.
    if (rows > 0 && Trim(page.Main.back()) == "\f") --rows;
    WordExportPage part;
    part.ExactLinePoints = WordLinePointsForRows(page.Main.size());
    lowest = std::min(lowest, part.ExactLinePoints);
    const double step = part.ExactLinePoints * 96 / 72;
    ShownPage& shown = part.Page;
    shown.Width = MMToPixels(form.WidthMM);
    shown.Height = MMToPixels(form.HeightMM);
    shown.Landscape = form.Landscape;
    for (std::size_t r = 0; r < rows; ++r) {
      PageText row;
      row.Text = page.Main[r];
      // The page break comes from BreakAfter, so the form feed must not stay in the text.
      if (!row.Text.empty() && row.Text.back() == '\f') row.Text.pop_back();
      row.Left = 8;
      // Rounded from r times the step, so the error does not add up: at 11 points the step is
      // 14.67 pixels and row 3 lies at 8 + 44 = 52.
      row.Top = 8 + static_cast<int>(std::lround(static_cast<double>(r) * step));
      if (Trim(row.Text).empty()) row.Text = " ";
      shown.Texts.push_back(row);
      if (r < page.Over1.size() && !Trim(page.Over1[r]).empty()) {
        PageText under = row;
        under.Type = "_";
        under.Text = page.Over1[r];
        shown.Texts.push_back(under);
      }
    }
    if (!form.Background.empty()) {
      shown.HasBackground = true;
      shown.Background = {form.Background, 0, 0, shown.Width, shown.Height};
    }
    part.BreakAfter = n + 1 < pages.size();
    parts.push_back(std::move(part));
  }
  // A row further down than two thirds of the lowest line opens a line.
  const int lineHeight = static_cast<int>(std::lround(lowest * 96 / 72));
  // Measure is not told which page it serves, so one height has to do for all; with 10 points as
  // the lowest it is 13 pixels.
  options.Measure = [cell, lineHeight](const FontSpec&, int& charWidth, int& height) {
    charWidth = cell;
    height = lineHeight;
  };
  bool stopped = false;
  written = WordDocumentFileName(fileName);
  if (!WritePagesToWord(fileName, parts, options, stopped)) {
    ShowMessageBox("[" + written + "]\r\n" + "存檔沒有成功 !"_b5, mtError, mbOK, 0);
    return false;
  }
  return true;
}

// Places the texts by pixels instead of the character grid, with the window adjustments from the
// settings.
ShownPage ShownPageOfDrawing(const PreviewDrawing& page) {
  ShownPage shown;
  shown.HasDescription = true;
  shown.Landscape = page.Landscape;
  shown.Width = MMToPixels(page.WidthMM);
  shown.Height = MMToPixels(page.HeightMM);
  const int adjustX = MMToPixels(Global.Settings.Decimal("WinHAdjust"));
  const int adjustY = MMToPixels(Global.Settings.Decimal("WinVAdjust"));
  for (const PreviewLine& line : page.Lines) {
    // One record serves the line, its underline and its filler in turn, so the order counts: Top
    // moves down for a lower filler only after the other two are stored.
    PageText text;
    text.Text = line.Text;
    text.Left = MMToPixels(line.X) + adjustX;
    text.Top = MMToPixels(line.Y) + adjustY;
    text.Height = MMToPixels(line.LineHeight);
    text.Font = line.Font;
    shown.Texts.push_back(text);
    if (!Trim(line.Underline).empty()) {
      text.Type = "_";
      text.Text = line.Underline;
      shown.Texts.push_back(text);
    }
    if (!line.Filler.empty()) {
      text.Type = "A";
      text.Text = line.Filler;
      if (line.FillerBelow) text.Top += text.Height;
      shown.Texts.push_back(text);
    }
  }
  for (const PreviewPicture& picture : page.Pictures) {
    PagePicture placed;
    placed.FileName = picture.File;
    placed.Left = MMToPixels(picture.X);
    placed.Top = MMToPixels(picture.Y);
    placed.Width = MMToPixels(picture.Width);
    placed.Height = MMToPixels(picture.Height);
    shown.Pictures.push_back(placed);
  }
  if (!page.Background.empty()) {
    shown.HasBackground = true;
    shown.Background = {page.Background, MMToPixels(page.BackgroundX) + adjustX,
                        MMToPixels(page.BackgroundY) + adjustY, MMToPixels(page.BackgroundWidth),
                        MMToPixels(page.BackgroundHeight)};
  }
  return shown;
}

// Kind 2 makes a Word document, any other value a text file. Pages are drawn into separate lists
// because the Word export needs the rows of each; for the text file their main rows are joined,
// still divided by the form feeds.
bool ExportPreviewFormToFile(const std::string& formLine, const std::string& fileName, int kind,
                             std::string& written) {
  FormPreviewPages pages;
  if (!pages.Load(formLine, Global.WorkMainPath, Global.WorkDataPath)) return false;
  std::vector<PreviewPageText> texts;
  // The last page drawn gives the size, orientation and background of the whole Word document.
  PreviewDrawing last;
  for (int page = 1; page <= pages.PageCount(); ++page) {
    last = pages.Draw(page);
    texts.emplace_back();
    AppendPreviewPageText(last, kind == 2 ? PreviewTextMode::Word : PreviewTextMode::Text, texts.back());
  }
  if (kind == 2) return WritePreviewWord(fileName, texts, last, written);
  PreviewPageText all;
  for (const PreviewPageText& text : texts) {
    all.Main.insert(all.Main.end(), text.Main.begin(), text.Main.end());
  }
  return WritePreviewText(fileName, all, written);
}

}  // namespace vyr
