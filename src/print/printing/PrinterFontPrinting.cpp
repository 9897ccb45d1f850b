/*
 * Carries a composed page to a raw printer port in three stages. BuildPageTextLines lays the
 * page's texts on a character grid through PlaceTextInLines, one list of lines for each overstruck
 * layer. PrinterFontChunks joins those layers row by row into the model's byte stream and records
 * the offsets where rows and text lines begin. PrintInPrinterFonts sends that stream, using the
 * offsets to wait or stop between rows, and finishes with the end sequence. The offsets count from
 * the start of their own chunk, so chunks and offset lists must stay in step.
 */
#include "print/printing/PrinterFontPrinting.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/printing/FixedPitchLines.h"
#include "common/printing/PrintUnits.h"
#include "common/printing/RawPrinting.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/printing/PrintingHooks.h"

namespace vyr {

using namespace literals;

template <>
HookSet<PrintingHooks>& HooksOf<PrintingHooks>() {
  // A function-local static is built on the first call, so hooks can be installed even while other
  // statics are being initialised.
  static HookSet<PrintingHooks> hooks;
  return hooks;
}

namespace {

// 12 characters an inch and 12 lines an inch.
constexpr double kGridMM = 25.4 / 12;

std::string ControlBytes(std::initializer_list<int> bytes) {
  std::string text;
  // Appended byte by byte because the model 2 set-up holds a zero byte, at which a C string would
  // end.
  for (int byte : bytes) text += static_cast<char>(byte);
  return text;
}

}  // namespace

void PlaceTextInLines(std::vector<std::string>& lines, int pageWidthPx, int x, const std::string& text,
                      int y) {
  const int cell = std::max(MMToPixels(kGridMM), 1);
  const int line = (y - 4) / cell;
  // Truncation toward zero: a text less than a line above the page still
  // lands on its first line.
  if (line < 0) return;
  const int column = std::max((x - 4) / cell, 0);
  // Rows skipped on the way down stay empty strings; only the target row is filled with blanks.
  while (static_cast<int>(lines.size()) <= line) {
    if (static_cast<int>(lines.size()) == line)
      lines.emplace_back(static_cast<std::size_t>(std::max(pageWidthPx / cell, 0)), ' ');
    else
      lines.emplace_back();
  }
  lines[line] = OverlayTextAtColumn(lines[line], text, column + 1);
}

PrinterFontPage BuildPageTextLines(const ShownPage& page, double hAdjustMM, double vAdjustMM,
                                   bool selectedOnly, bool shiftToFirst, bool formFeed) {
  PrinterFontPage lines;
  int shift = 0;
  // The first selected text in list order sets the shift, not the topmost one.
  if (shiftToFirst) {
    for (const PageText& text : page.Texts) {
      if (text.Visible && text.Selected) {
        shift = text.Top;
        break;
      }
    }
  }
  const int dx = MMToPixels(hAdjustMM), dy = MMToPixels(vAdjustMM) - shift;
  for (const PageText& text : page.Texts) {
    if (!text.Visible || (selectedOnly && !text.Selected)) continue;
    // Texts of any other type have no layer and are passed over.
    std::vector<std::string>* list = text.Type == "A"   ? &lines.Plain
                                     : text.Type == "_" ? &lines.Under
                                     : text.Type == "v" ? &lines.Marks
                                                        : nullptr;
    if (list) PlaceTextInLines(*list, page.Width, text.Left + dx, text.Text, text.Top + dy);
  }
  // Trimming turns a row of blanks into an empty one, which PrinterFontChunks sends without text.
  // Equal lengths make one index mean the same row in all three layers, and the form feed added
  // afterwards is the last row of each.
  const std::size_t count = std::max({lines.Plain.size(), lines.Under.size(), lines.Marks.size()});
  for (std::vector<std::string>* list : {&lines.Plain, &lines.Under, &lines.Marks}) {
    for (std::string& line : *list) line = TrimRight(line);
    list->resize(count);
  }
  if (formFeed) {
    lines.Plain.emplace_back("\f");
    lines.Under.emplace_back();
    lines.Marks.emplace_back();
  }
  return lines;
}

int PageLengthUnits(int pageHeightPx) {
  const double height = PixelsToMM(pageHeightPx);
  double length = height;
  // Heights near a standard sheet snap to it, so small deviations do not shift later pages.
  // Between 288 and 288.4 both tests hold and the first wins. 297 mm gives 297 * 360 / 25.4 = 4209
  // after truncation.
  if (height > 288 && height < 306)
    length = 297;
  else if (height > 270.4 && height < 288.4)
    length = 279.4;
  return static_cast<int>(std::trunc(length * 360 / 25.4));
}

PrinterFontBytes PrinterFontChunks(const std::vector<PrinterFontPage>& pages, const PrinterFontJob& job,
                                   bool toWait) {
  PrinterFontBytes bytes;
  bytes.SleepMs = std::max(job.SleepMs, 0);
  std::vector<std::string>& chunks = bytes.Chunks;
  chunks.emplace_back();
  bytes.LineStarts.emplace_back();
  bytes.RowStarts.emplace_back();
  std::string* out = &chunks.back();
  auto text = [&job](const std::string& line) {
    return job.DropChinese || job.ChineseAsBlanks ? StripDoubleByteChars(line, job.DropChinese) : line;
  };
  // Zero means that no page length is sent, neither here nor in the end sequence.
  const int length = job.Model == kModelPumei ? 0 : PageLengthUnits(job.PageHeightPx);
  if (job.Model == kModelFujitsuDL) {
    // The length goes out high byte first here but low byte first for model 2: 4209 is 16 * 256 +
    // 113, so 16, 113 here and 113, 16 there.
    if (length != 0) *out += ControlBytes({0x1B, 0x65, 0x66, (length / 256) & 0xFF, length % 256});
    *out += ControlBytes({0x1B, 0x33, 0x0F, 0x1B, 0x4D});
  } else if (job.Model == kModelEpson) {
    if (length != 0)
      *out += ControlBytes({0x1B, 0x28, 0x43, 0x02, 0x00, length % 256, (length / 256) & 0xFF});
    *out += ControlBytes({0x1B, 0x4D, 0x1B, 0x2B, 0x1E});
  }
  const std::string lineEnd = job.Model == kModelPumei ? ControlBytes({0x1B, 0x55}) : std::string("\n");
  const int copies = std::max(job.Copies, 1);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const PrinterFontPage& page = pages[p];
    // Copies of a page follow one another before the next page begins.
    for (int copy = 1; copy <= copies; ++copy) {
      const bool lastSheet = p + 1 == pages.size() && copy == copies;
      for (std::size_t i = 0; i < page.Plain.size(); ++i) {
        // Taken before the underlines, while LineStarts is taken after them, just before the plain
        // text; an interruption thus stops ahead of the whole row.
        bytes.RowStarts.back().push_back(out->size());
        // The carriage return goes back to the start of the row without feeding paper, so the
        // layers print over each other.
        if (i < page.Under.size() && !page.Under[i].empty()) *out += "\r" + text(page.Under[i]);
        if (i < page.Marks.size() && !page.Marks[i].empty()) *out += "\r" + text(page.Marks[i]);
        const std::string& line = page.Plain[i];
        const bool formFeed = line == "\f";
        if (!line.empty() && !(formFeed && lastSheet && job.NoneNewPageWhenEOF)) {
          if (bytes.SleepMs > 0) bytes.LineStarts.back().push_back(out->size());
          *out += "\r" + text(line);
        }
        if (!formFeed) {
          *out += lineEnd;
        } else if (toWait && !lastSheet) {
          // Two pages in two copies make four chunks. The new chunk may move the vector's storage,
          // so out must be set again.
          chunks.emplace_back();
          bytes.LineStarts.emplace_back();
          bytes.RowStarts.emplace_back();
          out = &chunks.back();
        }
      }
    }
  }
  // The end sequence puts the printer's own 11-inch page length back.
  if (job.Model == kModelFujitsuDL) {
    bytes.End = ControlBytes({0x1B, 0x41, 0x0A});
    // 0F 78 hex is 15 * 256 + 120 = 3960, which is 11 inches of 360 units; model 2 again takes the
    // bytes reversed.
    if (length != 0 && length != 3960) bytes.End += ControlBytes({0x1B, 0x65, 0x66, 0x0F, 0x78});
  } else if (job.Model == kModelEpson) {
    bytes.End = ControlBytes({0x1B, 0x50, 0x1B, 0x2B, 0x32, 0x0A});
    if (length != 0 && length != 3960) bytes.End += ControlBytes({0x1B, 0x28, 0x43, 0x02, 0x00, 0x78, 0x0F});
  }
  return bytes;
}

bool PrintInPrinterFonts(const std::string& port, const PrinterFontBytes& bytes, bool checkReady,
                         const std::function<bool()>& pause, const std::function<bool()>& interrupted) {
  if (checkReady && !PrinterPortReady(port)) {
    ShowMessageBox("印表機尚未準備好。"_b5, mtError, mbOK, 0);
    return false;
  }
  const auto& connection = HooksOf<PrintingHooks>().Installed().ShowConnectionWindow;
  if (connection) connection(true);
  // RawPorts is searched without the final colon: "LPT1:" is looked up as "LPT1".
  const auto target = Global.RawPorts.find(port.ends_with(':') ? port.substr(0, port.size() - 1) : port);
  const bool spooled =
      target != Global.RawPorts.end() && target->second.Target == RawPortTarget::Kind::CupsQueue;
  enum class ChunkEnd { Sent, Failed, Stopped };
  auto sendChunk = [&](std::size_t i) {
    const std::string& chunk = bytes.Chunks[i];
    const std::vector<std::size_t> none;
    const std::vector<std::size_t>& waits =
        bytes.SleepMs > 0 && i < bytes.LineStarts.size() ? bytes.LineStarts[i] : none;
    // Empty without an interrupted callback, so the call in the loop below never meets an empty
    // function.
    const std::vector<std::size_t>& rows =
        interrupted && i < bytes.RowStarts.size() ? bytes.RowStarts[i] : none;
    if (spooled || (waits.empty() && rows.empty()))
      return chunk.empty() || WriteTextToPort(port, chunk) ? ChunkEnd::Sent : ChunkEnd::Failed;
    // Rows 0, 4, 5 and waits 0, 5 merge into cuts 0, 4, 5. Both source lists ascend, as they were
    // taken from a growing string, which the binary searches rely on.
    std::vector<std::size_t> cuts = waits;
    cuts.insert(cuts.end(), rows.begin(), rows.end());
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::size_t begin = 0;
    for (const std::size_t cut : cuts) {
      // What precedes the cut goes out first, so a stop falls between rows; a cut at 0 has nothing
      // to send.
      if (cut > begin) {
        if (!WriteTextToPort(port, chunk.substr(begin, cut - begin))) return ChunkEnd::Failed;
        begin = cut;
      }
      // The interrupt window is looked at before each row, the wait comes
      // before a line that prints.
      if (std::binary_search(rows.begin(), rows.end(), cut) && interrupted()) return ChunkEnd::Stopped;
      if (std::binary_search(waits.begin(), waits.end(), cut))
        CurrentClock().Wait(std::chrono::milliseconds(bytes.SleepMs));
    }
    return begin >= chunk.size() || WriteTextToPort(port, chunk.substr(begin)) ? ChunkEnd::Sent
                                                                               : ChunkEnd::Failed;
  };
  for (std::size_t i = 0; i < bytes.Chunks.size(); ++i) {
    if (i > 0 && pause && !pause()) break;
    const ChunkEnd sent = sendChunk(i);
    // Closed after the first chunk whether or not it was sent. This relies on there being a chunk,
    // and PrinterFontChunks makes at least one.
    if (i == 0 && connection) connection(false);
    if (sent == ChunkEnd::Failed) return false;
    if (sent == ChunkEnd::Stopped || (interrupted && interrupted())) break;
  }
  // Also after an interruption the printer gets its page length back.
  return bytes.End.empty() || WriteTextToPort(port, bytes.End);
}

}  // namespace vyr
