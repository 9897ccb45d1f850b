// Header, footer and fixed entries, and the frame of the body area: its top,
// the continuation line at the foot of a page and the total block.
#include <algorithm>
#include <set>

#include "common/CodeTexts.h"
#include "common/DataFilePaths.h"
#include "common/FileHelpers.h"
#include "common/Global.h"
#include "common/HeaderFields.h"
#include "common/NumberTexts.h"
#include "common/PathParts.h"
#include "common/PictureFiles.h"
#include "common/PrintPatterns.h"
#include "common/PrintUnits.h"
#include "common/Wording.h"
#include "common/WorkTableHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/ComposerGraphics.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kAlignCentre = -2;
constexpr int kAlignRight = -3;
constexpr int kBelowText = -6;
constexpr int kQuarantineEntry = 15434;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines = TextToLines(text);
  if (text.empty()) lines.clear();
  return lines;
}

}  // namespace

int FormComposition::ResolveEntryNo(int entryNo, int refEntryNo) const {
  int result = entryNo;
  std::set<int> seen{entryNo};
  while (refEntryNo != 0) {
    // A chain that comes back to an entry already seen ends there.
    if (!seen.insert(refEntryNo).second) return refEntryNo;
    try {
      Query query(Global.WorkMainPath);
      query.SetSQL("SELECT `EntryNo`, `RefEntryNo` FROM `CB23` WHERE `EntryNo` = :entry");
      query.ParamByName("entry").SetAsInteger(refEntryNo);
      query.Open();
      if (query.IsEmpty()) return refEntryNo;
      result = static_cast<int>(query.FieldByName("EntryNo").AsInteger());
      refEntryNo = static_cast<int>(query.FieldByName("RefEntryNo").AsInteger());
    } catch (const DbError&) {
      return refEntryNo;
    }
  }
  return result;
}

std::string FormComposition::EntryData(int entryNo) const {
  if (!Entries || !Entries->Active()) return {};
  try {
    if (!Entries->Locate("EntryNo", {Variant(static_cast<std::int64_t>(entryNo))})) return "\x01";
    return GetDataFieldText(*Entries);
  } catch (const DbError&) {
    return "\x01";
  }
}

void FormComposition::PlaceEntries(EntryView view) {
  for (const EntryTemplate* entry : Templates.View(view)) PlaceEntry(*entry, entry->VDepend);
}

void FormComposition::PlaceEntry(const EntryTemplate& entry, bool depends) {
  const FormParameters& p = Templates.Params;
  double y = 0, a = 0;
  if (depends) {
    a = AdjustCodeToHPos(entry.Adjust, Writers.TextCursor);
    if (Writers.TextCursor < LastFixedEntryPos) Writers.TextCursor = LastFixedEntryPos;
    LastFixedEntryPos = 0;
    y = a >= 0 ? a : (a == kBelowText ? Writers.TextCursor + entry.VPos : Writers.TextCursor);
  } else {
    LastFixedEntryPos = entry.VPos;
    a = AdjustCodeToHPos(entry.Adjust, entry.VPos);
    y = a >= 0 ? a : entry.VPos;
  }
  const double x = entry.HPos;
  const int e = ResolveEntryNo(entry.EntryNo, entry.RefEntryNo);
  Pages.CombineMark = "E" + std::to_string(e) + std::to_string(entry.Seq);
  const RoleFieldNumbers& roles = Global.Roles;

  if (entry.Type == "B") {
    std::string file;
    if (e != 0 && Entries && Entries->Active()) {
      file = Trim(ReadEntryFieldLine(*Entries, e, 0));
      if (!file.empty() && FolderOfPath(file).empty()) file = AddPathBackslash(Global.UserImagePath) + file;
      if (!file.empty() && !LocalFileExists(file)) file.clear();
    }
    if (file.empty()) file = entry.ImageFile;
    try {
      Writers.PlaceImageItem(file, entry.ImageHeight, entry.ImageWidth, y + p.VOffset, x + p.HOffset,
                             Composer.PreviewJob);
    } catch (const std::exception&) {
    }
    return;
  }
  if (entry.Type == "D") {
    std::string text =
        e != 0 && Entries && Entries->Active() ? ReadEntryFieldLine(*Entries, e, 0) : std::string();
    if (e == roles.EY[39]) text = DeclNoFromEntryValue(text);
    if (text.empty()) return;
    const std::string file = Pages.NextBarcodeFile();
    Pages.CombineMark = "Graphic";
    const std::string kind = Big5UpperCase(entry.ImageFile);
    const auto comma = kind.find(',');
    const std::string option = comma == std::string::npos ? std::string() : Trim(kind.substr(comma + 1));
    const bool showText = comma == std::string::npos || option.empty() || option == "YES";
    int height = 0, width = 0;
    if (Composer.graphics_.MakeBarcode(text, kind, file, false, entry.ImageHeight, entry.ImageWidth, showText,
                                       height, width))
      Pages.InsertImageRow(MMToPixels(x + p.HOffset), MMToPixels(y + p.VOffset), file, height, width);
    return;
  }

  std::vector<std::string> lines;
  if (entry.Type == "K") {
    std::string note = entry.Note;
    LoadCB25Block(note, lines);
    Pages.CombineMark += "K";
  } else if (entry.Type == "F") {
    const bool noteText = Big5Find(entry.EntryName, LocalizeWording("[列印字串]"_b5)) != std::string::npos;
    lines = LinesOf(noteText ? entry.Note : entry.EntryName);
  } else if (e > 0 && e == roles.EY[51]) {
    lines = {std::to_string(Composer.currentPage_)};
  } else if (e > 0 && e == roles.EY[52]) {
    lines = {std::to_string(Composer.pageCount_)};
  } else if (e > 0 && e == roles.EY[53]) {
    lines = {"Page " + std::to_string(Composer.currentPage_) + " of " + std::to_string(Composer.pageCount_)};
  } else {
    std::string t = EntryData(e);
    if (t != "\x01") {
      t = TrimRight(t);
      if (e == kQuarantineEntry) {
        std::vector<std::string> kept = LinesOf(t);
        for (std::string& line : kept) {
          if (line.rfind("Q/", 0) == 0) line.erase(0, 2);
        }
        t = LinesToText(kept);
      }
      t = StripMarkedLines(t);
      const std::string marker = LocalizeWording("加印["_b5);
      const auto open = Big5Find(entry.Note, marker);
      const auto close = open == std::string::npos ? open : Big5Find(entry.Note, "]", open + marker.size());
      if (close != std::string::npos && !t.empty())
        t = entry.Note.substr(open + marker.size(), close - open - marker.size()) + t;
      lines = LinesOf(t);
      if (Big5Find(Big5UpperCase(entry.Note), "<DECLNO>") != std::string::npos && Entries &&
          Entries->Active())
        lines = {DeclNoFromEntryValue(ReadEntryFieldLine(*Entries, e, 0))};
    }
  }
  if (!lines.empty()) {
    const std::string first = Trim(lines.front());
    if (!first.empty() && first.find_first_not_of("^_ ") == std::string::npos) lines.erase(lines.begin());
  }
  if (!entry.Mask.empty()) {
    std::string mask = entry.Mask;
    if (mask.find("%%") != std::string::npos || mask.find("?Z") != std::string::npos ||
        mask.find("?S") != std::string::npos) {
      mask = Big5ReplaceAll(mask, "%%", "%");
      if (lines.empty()) lines.emplace_back();
    }
    for (std::string& line : lines) {
      std::string formatted;
      FormatFieldByPattern(line, mask, formatted);
      line = formatted;
    }
  }

  MarkupState state;
  Writers.SetCanvasFont(entry.FontName, false, entry.FontColor, entry.FontStyle, entry.FontSize);
  std::vector<std::string> wrapped;
  Writers.WrapEntryLines(lines, wrapped, true, entry.WordWrap, entry.Combine, entry.PrintHeight,
                         entry.PrintWidth);
  const double step = entry.LineHeight > 0 ? entry.LineHeight : Writers.LineHeightMM;
  if (entry.PrintWidth > 0 && (a == kAlignCentre || a == kAlignRight)) {
    for (const std::string& line : wrapped) {
      const double w = Writers.TextWidthMM(a == kAlignCentre ? Trim(line) : TrimRight(line));
      const double left = a == kAlignCentre ? x + (entry.PrintWidth - w) / 2 : x + entry.PrintWidth - w;
      Writers.WriteTextLines({line}, 0, 0, left, y, step, entry.Underline, entry.Character, state);
      y += step;
    }
  } else {
    Writers.WriteTextLines(wrapped, 0, 0, x, y, step, entry.Underline, entry.Character, state);
  }
}

void FormComposition::SetBodyTop() {
  const FormParameters& p = Templates.Params;
  const auto body = Templates.View(EntryView::Body);
  if (!body.empty()) {
    const EntryTemplate& entry = *body.front();
    BodyTop = entry.VPos;
    Writers.BodyFont.Name = entry.FontName;
    Writers.BodyFont.Size = entry.FontSize;
    Writers.BodyFont.Color = entry.FontColor;
    ApplyFontStyleBits(entry.FontStyle, Writers.BodyFont);
    const double a = AdjustCodeToHPos(entry.Adjust, entry.VPos);
    if (a >= 0) BodyTop = a;
    if (BodyTop > p.FormHeight) BodyTop = 0;
    Writers.SetCanvasFont(entry.FontName, true, entry.FontColor, entry.FontStyle, entry.FontSize);
  }
  BodyHeight = p.BodyHeight;
  const double limit = p.FormHeight - BodyTop - 5;
  if (BodyHeight <= 0 || BodyHeight > limit) {
    BodyHeight = limit;
    if (LayoutReservesContinuationLine(p.BodyPrintMode) && p.Continued) BodyHeight -= kDefaultLineHeightMM;
  }
}

void FormComposition::PlaceContinuationLine(bool lastPage) {
  const FormParameters& p = Templates.Params;
  if (!p.Continued || !LayoutReservesContinuationLine(p.BodyPrintMode)) return;
  std::string text = " Page No : " + std::to_string(Composer.currentPage_) + "  << to be continued >> ";
  int x = 0;
  const EntryTemplate* own = nullptr;
  for (const EntryTemplate* entry : Templates.View(EntryView::TotalMark)) {
    if (Global.Roles.EZ[14] > 0 && entry->EntryNo == Global.Roles.EZ[14]) {
      own = entry;
      break;
    }
  }
  if (own) {
    Writers.SetCanvasFont(own->FontName, false, own->FontColor, own->FontStyle, own->FontSize);
    x = MMToPixels(own->HPos);
    std::string note = own->Note;
    std::vector<std::string> lines;
    LoadCB25Block(note, lines);
    if (!lines.empty()) text = lines.front();
  } else {
    if (!Composer.defaultContinuation_.empty()) text = Composer.defaultContinuation_;
    Writers.SetCanvasFont("", true, 0, 0, 0);
  }
  if (x == 0) x = MMToPixels(p.HOffset) + (p.PageWidthPx - Pages.TextWidthPx(text)) / 2;
  for (const char* mark : {"#n", "#N"}) {
    const auto at = Big5Find(text, mark);
    if (at != std::string::npos) {
      text.replace(at, 2, std::to_string(Composer.currentPage_));
      break;
    }
  }
  const auto bang = Big5Find(text, "(!)");
  if (bang != std::string::npos) text.erase(bang, 3);
  const double step = p.LineHeight > 0 ? p.LineHeight : kDefaultLineHeightMM;
  const double y = std::max(BodyTop + BodyHeight + p.VOffset, BodyCursor + step + p.VOffset);
  if (!lastPage || bang != std::string::npos) {
    Pages.CombineMark = "Continue";
    Pages.InsertTextRow("A", kModeText, text, MMToPixels(y), x);
  }
}

bool FormComposition::IsSuppressedRuleLine(int fieldNo, const std::string& value) const {
  const FieldDefinition* def = Templates.FieldDefinitionOf(fieldNo);
  if (!def || def->FieldLength <= 0) return false;
  const std::string dashes(def->FieldLength, '-'), vees(def->FieldLength, 'v');
  if (HasTotalNote) {
    if (TotalNoteMode == 3) return false;
    if (value == dashes) return TotalNoteMode == 0 || TotalNoteMode == 2;
    if (value == vees) return TotalNoteMode == 0 || TotalNoteMode == 1;
    return false;
  }
  return value == vees && !Templates.Params.PrintV;
}

void FormComposition::PlaceTotalMarkBlock(double step) {
  TotalBlockBegun = true;
  const EntryTemplate* note = nullptr;
  for (const EntryTemplate* entry : Templates.View(EntryView::TotalMark)) {
    if (Global.Roles.EZ[15] > 0 && entry->EntryNo == Global.Roles.EZ[15]) {
      note = entry;
      break;
    }
  }
  if (!note) return;
  HasTotalNote = true;
  std::string text = TrimRight(note->Note);
  std::vector<std::string> lines;
  TotalNoteMode = LoadCB25Block(text, lines);
  if (!note->VDepend) BodyCursor = note->VPos;
  const double lineStep = Templates.Params.LineHeight > 0 ? Templates.Params.LineHeight : step;
  if (!lines.empty()) {
    Writers.SetCanvasFont(note->FontName, true, note->FontColor, note->FontStyle, note->FontSize);
    for (const std::string& line : lines) {
      PrintItem item;
      item.Underline = note->Underline;
      item.FontName = note->FontName;
      item.FontSize = note->FontSize;
      item.Mask = note->Mask;
      item.Value = line;
      item.LineStep = lineStep;
      item.X = note->HPos;
      item.Y = BodyCursor;
      item.RowMark = "T";
      Formatter.WritePrintItem(item, BodyCursor);
      BodyCursor += lineStep;
    }
  }
  if (note->VDepend) return;
  // The rest of the print data is the total block; each of its rows takes
  // one line, whatever number of its fields print.
  Table& rows = Data.Rows();
  for (; !rows.Eof(); rows.Next()) {
    for (const BodyFieldParam& field : Templates.Fields) {
      const std::string value = Data.BodyField(field.FieldNo);
      Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
      if (value.empty() || IsSuppressedRuleLine(field.FieldNo, value)) continue;
      PrintItem item;
      item.FieldNo = field.FieldNo;
      item.Seq = field.Seq;
      item.Underline = field.Underline;
      item.FontSize = field.FontSize;
      item.FontName = field.FontName;
      item.Note = field.Note;
      item.Mask = field.Mask;
      item.Adjust = field.Adjust;
      item.Attribute = field.Attribute;
      item.Value = value;
      item.WidthUnit = field.WidthUnit;
      item.PrintDec = field.PrintDec;
      item.PrintWidth = field.PrintWidth;
      item.LineStep = lineStep;
      item.X = field.HPos;
      item.RowMark = "T";
      Formatter.WritePrintItem(item, BodyCursor);
    }
    BodyCursor += lineStep;
  }
}

}  // namespace vyr
