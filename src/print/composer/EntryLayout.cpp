// Header, footer and fixed entries, and the frame of the body area: its top,
// the continuation line at the foot of a page and the total block.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/db/WorkTableHelpers.h"
#include "common/declaration/CombinedFieldMap.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/PictureFiles.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/printing/PrintPatterns.h"
#include "common/printing/PrintUnits.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/Wording.h"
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

// AdjustCodeToHPos returns a position when its result is zero or more. These negative results
// instead choose how the text is placed.
constexpr int kAlignCentre = -2;
constexpr int kAlignRight = -3;
constexpr int kBelowText = -6;
constexpr int kQuarantineEntry = 15434;

// An empty text gives no lines at all, whatever TextToLines makes of it, so callers can test for
// lines.empty().
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines = TextToLines(text);
  if (text.empty()) lines.clear();
  return lines;
}

// The note holds the localized opening marker and, after it, the closing one.
bool HasMarker(const std::string& note, const std::string& open, const std::string& close) {
  // The search for the closing mark starts after the opening one, so a closing mark that only
  // stands earlier in the note does not count.
  const std::string marker = LocalizeWording(open);
  const auto at = Big5Find(note, marker);
  return at != std::string::npos && Big5Find(note, close, at + marker.size()) != std::string::npos;
}

// Roles that are not set must not match an entry without a number, hence the test for zero first.
// The indexes have to stay below the array's 39 places.
bool IsOneOfRoles(int entryNo, const std::array<int, 39>& roles, std::initializer_list<int> indexes) {
  if (entryNo <= 0) return false;
  for (const int index : indexes) {
    if (roles[index] == entryNo) return true;
  }
  return false;
}

// Text before and after the number is dropped. The result stays zero unless SplitNumberText
// delivers a number.
double AmountIn(const std::string& text) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(text, prefix, number, suffix);
  return number;
}

// A container line: its first 20 characters, then the rest without its first
// word.
std::string CompactContainerLine(const std::string& line) {
  // The rest is cut at the size the head really has, since the head of a short line is less than
  // 20 bytes.
  const std::string head(Big5SafeHead(line, 20));
  std::string rest = Trim(line.substr(head.size()));
  const auto blank = rest.find(' ');
  // A rest of "AB 123" becomes "123", and a rest of one word disappears altogether.
  rest = blank == std::string::npos ? std::string() : Trim(rest.substr(blank + 1));
  return head + rest;
}

// The name of a bonded warehouse by its code, from the code table VYR43.
std::string WarehouseName(const std::string& code) {
  if (code.empty()) return {};
  // An unknown code and a failed query both give an empty name, which the caller then leaves out
  // of its line.
  try {
    Query query;
    query.SetSQL("SELECT `CName` FROM `VYR43` WHERE `Code` = :code");
    query.ParamByName("code").SetAsString(code);
    query.Open();
    return query.IsEmpty() ? std::string() : Trim(query.FieldByName("CName").AsString());
  } catch (const DbError&) {
    return {};
  }
}

}  // namespace

// Turns runs of blanks into single slashes, so "A  B C" becomes "A/B/C". The lines are joined into
// one text first and split again at the end, which keeps their breaks.
void JoinEntryWordsWithSlash(int entryNo, std::vector<std::string>& lines) {
  std::string text = LinesToText(lines);
  // Drops the line break that ends the joined text, so that no empty line arises when it is split
  // again.
  if (!text.empty()) text.erase(text.size() - 2);
  // This entry uses just one line, the second if there is one. When it has 12 characters besides
  // blanks, two blanks of its first run of three are kept by swapping them for "$$" until the
  // slashes are in: "AB   1234567890" becomes "AB/  1234567890".
  if (entryNo > 0 && entryNo == Global.Roles.EY[39]) {
    text = lines.size() > 1 ? lines[1] : (lines.empty() ? std::string() : lines[0]);
    const auto run = text.find("   ");
    if (RemoveAllOf(text, " ").size() == 12 && run != std::string::npos) text.replace(run + 1, 2, "$$");
  }
  // Each pass removes one blank of a pair, until only single blanks are left to become slashes.
  for (auto pair = text.find("  "); pair != std::string::npos; pair = text.find("  ")) text.erase(pair, 1);
  std::replace(text.begin(), text.end(), ' ', '/');
  const auto kept = text.find("$$");
  if (kept != std::string::npos) text.replace(kept, 2, "  ");
  lines = TextToLines(text);
}

// Decides whether PlaceEntry prints the text of InvoiceTotalShown in place of the entry's own. All
// conditions must hold: export data, the entry of role EY[48], a form name with one of two marks,
// "Y" in entry 10906, one of four trade terms, and an amount above zero in at least one of two
// entries.
bool FormComposition::UsesExportInvoiceTotal(int entryNo) const {
  const RoleFieldNumbers& roles = Global.Roles;
  if (Global.DataIEType != "E" || entryNo <= 0 || entryNo != roles.EY[48]) return false;
  const std::string& form = Templates.Params.FormName;
  if (Big5Find(form, "5203") == std::string::npos &&
      Big5Find(form, LocalizeWording("濃縮"_b5)) == std::string::npos)
    return false;
  if (Big5UpperCase(Trim(HeaderLine(10906))) != "Y") return false;
  const std::string term = Big5UpperCase(Trim(HeaderLine(roles.EY[24])));
  if (term != "FOB" && term != "CFR" && term != "C&I" && term != "FAS") return false;
  return AmountIn(HeaderText(roles.EY[2])) > 0 || AmountIn(HeaderText(roles.EY[3])) > 0;
}

// Entries outside both role groups pass unchanged. Within them an amount of zero or less prints
// nothing, and a positive one is marked only for the deposit group; how it is marked depends on
// the field number set in FI59.
std::string FormComposition::MarkDepositTaxValue(int entryNo, std::string text) const {
  const auto& ed = Global.Roles.ED;
  const bool tax = IsOneOfRoles(entryNo, ed, {14, 15, 16, 24, 27, 30, 32, 34, 36});
  const bool deposit = IsOneOfRoles(entryNo, ed, {11, 12, 13, 23, 26, 29, 31, 33, 35});
  if (!tax && !deposit) return text;
  if (AmountIn(text) <= 0) return {};
  if (!deposit) return text;
  const int p = GetFieldDefNo("FI59").FieldNo;
  // Line breaks are taken out so that the closing bracket stands on the same line as the amount.
  if (p == 1) return "(" + RemoveAllOf(RemoveAllOf(text, "\r"), "\n") + ")";
  if (p >= 20 && p <= 29) {
    // The field number sets the width between the mark and the amount: 25 with an amount of 8
    // characters gives 25 - 8 - 12 = 5 blanks. A negative result counts as none.
    const int blanks = p - static_cast<int>(text.size()) - 12;
    return LocalizeWording("押"_b5) + std::string(blanks > 0 ? blanks : 0, ' ') + text;
  }
  return text;
}

// Shortens container lines, but only when entry EZ[26] says Y and EZ[64] says N; otherwise the
// text comes back as it was. Entry EZ[41] has all its lines compacted, while another entry takes
// over the compacted lines of EZ[41] that match its own.
std::string FormComposition::BuildContainerText(int entryNo, const std::string& text) {
  Composer.Status(" 處理貨櫃號碼資料中 ........ "_b5);
  const RoleFieldNumbers& roles = Global.Roles;
  if (Big5UpperCase(Trim(HeaderLine(roles.EZ[26]))) != "Y" ||
      Big5UpperCase(Trim(HeaderLine(roles.EZ[64]))) != "N")
    return text;
  std::vector<std::string> lines = TextToLines(text);
  if (entryNo == roles.EZ[41]) {
    for (std::string& line : lines) line = CompactContainerLine(line);
  } else {
    std::vector<std::string> known;
    for (const std::string& line : TextToLines(HeaderText(roles.EZ[63]))) {
      // Lines of 11 characters or fewer are ignored here and in the loop below, so they are
      // neither looked up nor replaced.
      if (Trim(line).size() > 11) known.push_back(Trim(line));
    }
    std::vector<std::string> compacted = TextToLines(HeaderText(roles.EZ[41]));
    for (std::string& line : compacted) line = CompactContainerLine(line);
    for (std::string& line : lines) {
      const std::string trimmed = Trim(line);
      // A line that also stands in entry EZ[63] in full keeps its long form.
      if (trimmed.size() <= 11 || std::find(known.begin(), known.end(), trimmed) != known.end()) continue;
      for (std::string& candidate : compacted) {
        // The first 12 characters decide the match. A candidate is emptied once used, so two lines
        // with the same beginning take two different candidates in turn.
        if (!candidate.empty() && candidate.compare(0, 12, trimmed, 0, 12) == 0) {
          line = candidate;
          candidate.clear();
          break;
        }
      }
    }
  }
  // Joining the lines may end the text with a line break; it is cut off if the given text had
  // none.
  std::string result = LinesToText(lines);
  if (result.size() >= 2 && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") != 0)
    result.erase(result.size() - 2);
  return result;
}

void FormComposition::AddOtherDeclarationItems(std::vector<std::string>& lines) {
  Composer.Status(" 處理報單的其他申報事項資料中 ........ "_b5);
  const RoleFieldNumbers& roles = Global.Roles;
  const FormParameters& p = Templates.Params;
  const bool goodsForm = p.FormType == "I" || p.FormType == "S";
  const bool importFile = Global.DataIEType == "I";
  const auto addItemLine = [&lines](const std::string& caption, const std::string& first,
                                    const std::string& second, const std::string& name) {
    // Joins whichever parts exist, so a missing first or second number leaves no stray separator.
    // A name alone prints nothing, because a line needs at least one number.
    std::string text = first;
    if (!second.empty()) text += (text.empty() ? "" : "、"_b5) + second;
    if (text.empty()) return;
    if (!name.empty()) text += "、"_b5 + name;
    // Each line goes in at the very front, so the printed order is the reverse of the calls below:
    // incoming warehouse, outgoing warehouse, factory.
    lines.insert(lines.begin(), LocalizeWording(caption) + LocalizeWording(text));
  };
  const int combineB = p.Added[kCombineB];
  if (combineB != 0 && goodsForm) {
    const std::string out = Trim(HeaderLine(roles.EY[59])), in = Trim(HeaderLine(roles.EY[57]));
    // Only the value 2 looks up the warehouse names; any other nonzero value prints the codes
    // alone.
    const std::string outName = combineB == 2 ? WarehouseName(out) : std::string();
    const std::string inName = combineB == 2 ? WarehouseName(in) : std::string();
    addItemLine(importFile ? "原出口保稅工廠資料："_b5 : "製造之保稅工廠資料："_b5,
                Trim(HeaderLine(roles.EZ[83])), Trim(HeaderLine(roles.EZ[82])), {});
    addItemLine("出倉保稅倉庫："_b5, out, Trim(HeaderLine(roles.EY[58])), outName);
    addItemLine("進倉保稅倉庫："_b5, in, Trim(HeaderLine(roles.EY[56])), inName);
  }
  if (p.Added[kCombineC] != 0 && goodsForm) {
    std::vector<std::string> numbers = TextToLines(HeaderText(roles.EY[54]));
    while (!numbers.empty() && numbers.back().empty()) numbers.pop_back();
    // The caption stands before the first number only. The following ones are indented by as many
    // blanks as it has bytes, so that the numbers line up.
    const std::string caption = LocalizeWording(importFile ? "原出口報單號碼："_b5 : "原進口報單號碼："_b5);
    for (std::size_t i = 0; i < numbers.size(); ++i)
      lines.push_back((i == 0 ? caption : std::string(caption.size(), ' ')) + numbers[i]);
  }
  const std::string reason = HeaderText(16112);
  if (Big5UpperCase(Trim(HeaderLine(roles.EY[27]))) == "G2" && !Trim(reason).empty())
    lines.push_back(LocalizeWording("內銷補稅原因："_b5) + reason);
}

// Follows RefEntryNo from entry to entry in CB23 until one has no further reference. Entry 5 that
// refers to 8, with 8 referring to nothing, gives 8. If a row is missing or the query fails, the
// number last looked for is returned, and a reference of zero gives back the entry itself.
int ResolveEntryReference(int entryNo, int refEntryNo) {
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

int FormComposition::ResolveEntryNo(int entryNo, int refEntryNo) const {
  return ResolveEntryReference(entryNo, refEntryNo);
}

// Returns "\x01" when the entry does not exist or reading fails, so that PlaceEntry can tell this
// from an entry whose text is empty. Without an open entry table the result is simply empty.
std::string FormComposition::EntryData(int entryNo) const {
  if (!Entries || !Entries->Active()) return {};
  try {
    if (!Entries->Locate("EntryNo", {Variant(static_cast<std::int64_t>(entryNo))})) return "\x01";
    return GetDataFieldText(*Entries);
  } catch (const DbError&) {
    return "\x01";
  }
}

// For callers that need no such distinction: the missing-entry sign becomes an empty text, and so
// does an entry number of zero or less.
std::string FormComposition::HeaderText(int entryNo) const {
  const std::string text = entryNo > 0 ? EntryData(entryNo) : std::string();
  return text == "\x01" ? std::string() : text;
}

std::string FormComposition::HeaderLine(int entryNo) const {
  if (entryNo <= 0 || !Entries || !Entries->Active()) return {};
  try {
    return ReadEntryFieldLine(*Entries, entryNo, 0);
  } catch (const DbError&) {
    return {};
  }
}

// The order of the view matters, because an entry with VDepend is placed by the TextCursor that
// the entries before it have left behind.
void FormComposition::PlaceEntries(EntryView view) {
  for (const EntryTemplate* entry : Templates.View(view)) PlaceEntry(*entry, entry->VDepend);
}

// Works out the place, then the content by entry type: B is a picture, D a barcode, and the others
// end as lines of text. Pictures and barcodes return early; text goes on through mask, wrapping
// and alignment before it is written.
void FormComposition::PlaceEntry(const EntryTemplate& entry, bool depends) {
  const FormParameters& p = Templates.Params;
  double y = 0, a = 0;
  if (depends) {
    a = AdjustCodeToHPos(entry.Adjust, Writers.TextCursor);
    // A dependent entry must not start above the last fixed one, even if that printed nothing and
    // left the cursor higher up. The kept position is then cleared, so it counts for the first
    // dependent entry only.
    if (Writers.TextCursor < LastFixedEntryPos) Writers.TextCursor = LastFixedEntryPos;
    LastFixedEntryPos = 0;
    // With the cursor at 50 and a VPos of 3, the below-text code gives 53; other negative codes
    // give 50, and VPos is not used.
    y = a >= 0 ? a : (a == kBelowText ? Writers.TextCursor + entry.VPos : Writers.TextCursor);
  } else {
    LastFixedEntryPos = entry.VPos;
    a = AdjustCodeToHPos(entry.Adjust, entry.VPos);
    y = a >= 0 ? a : entry.VPos;
  }
  const double x = entry.HPos;
  // The resolved number is used for the data and the role tests, while place, font and mask still
  // come from the entry itself.
  const int e = ResolveEntryNo(entry.EntryNo, entry.RefEntryNo);
  Pages.CombineMark = "E" + std::to_string(e) + std::to_string(entry.Seq);
  const RoleFieldNumbers& roles = Global.Roles;

  if (entry.Type == "B") {
    std::string file;
    if (e != 0 && Entries && Entries->Active()) {
      file = Trim(ReadEntryFieldLine(*Entries, e, 0));
      // A bare file name is looked for in the user's picture folder. If the file does not exist,
      // the template's own picture takes its place.
      if (!file.empty() && FolderOfPath(file).empty()) file = AddPathBackslash(Global.UserImagePath) + file;
      if (!file.empty() && !LocalFileExists(file)) file.clear();
    }
    if (file.empty()) file = entry.ImageFile;
    // A picture that cannot be placed is left out, and the rest of the page is still composed.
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
    // The picture name of a barcode entry holds the kind and, after a comma, whether the text is
    // shown. No comma, nothing after it, or YES shows the text; any other word, such as NO, hides
    // it.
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
    // The mark in the entry name means that the note is printed; without it the name itself is the
    // text.
    const bool noteText = Big5Find(entry.EntryName, LocalizeWording("[列印字串]"_b5)) != std::string::npos;
    lines = LinesOf(noteText ? entry.Note : entry.EntryName);
  } else if (e > 0 && e == roles.EY[51]) {
    lines = {std::to_string(Composer.currentPage_)};
  } else if (e > 0 && e == roles.EY[52]) {
    lines = {std::to_string(Composer.pageCount_)};
  } else if (e > 0 && e == roles.EY[53]) {
    lines = {"Page " + std::to_string(Composer.currentPage_) + " of " + std::to_string(Composer.pageCount_)};
  } else if (VehicleCopy >= 0 && e > 0 && e == roles.EZ[81]) {
    lines = LinesOf(InsertNumberIntoHeaderText(VehicleCopy + 1));
  } else {
    std::string t = EntryData(e);
    // A missing entry leaves the lines empty and skips all the additions below, though a mask that
    // prints empty values can still produce a line.
    if (t != "\x01") {
      if (UsesExportInvoiceTotal(e)) t = HeaderText(DeclarationValueFields().InvoiceTotalShown);
      t = MarkDepositTaxValue(e, TrimRight(t));
      if (e == kQuarantineEntry) {
        std::vector<std::string> kept = LinesOf(t);
        for (std::string& line : kept) {
          if (line.rfind("Q/", 0) == 0) line.erase(0, 2);
        }
        t = LinesToText(kept);
      }
      t = StripMarkedLines(t);
      if (e > 0 && (e == roles.EZ[41] || e == roles.EZ[67])) t = BuildContainerText(e, t);
      const std::string marker = LocalizeWording("加印["_b5);
      const auto open = Big5Find(entry.Note, marker);
      // The text between the brackets is put before a value that is not empty: with "No." inside
      // them, 5 prints as No.5.
      const auto close = open == std::string::npos ? open : Big5Find(entry.Note, "]", open + marker.size());
      if (close != std::string::npos && !t.empty())
        t = entry.Note.substr(open + marker.size(), close - open - marker.size()) + t;
      lines = LinesOf(t);
      if (!t.empty() && Big5Find(entry.Note, "<+/>") != std::string::npos) JoinEntryWordsWithSlash(e, lines);
      // The declaration number replaces whatever lines were made so far, the slashed ones
      // included; the additions below still apply to it.
      if (Big5Find(Big5UpperCase(entry.Note), "<DECLNO>") != std::string::npos && Entries &&
          Entries->Active())
        lines = {DeclNoFromEntryValue(ReadEntryFieldLine(*Entries, e, 0))};
      if (e > 0 && e == roles.EY[90]) AddOtherDeclarationItems(lines);
      if (HasMarker(entry.Note, "加印{"_b5, "}")) AddEntryPrintBlock(lines, entry.Note);
      if (HasMarker(entry.Note, "加印<"_b5, ">")) AddEntryPrintItems(lines, entry.Note);
    }
  }
  if (!lines.empty()) {
    // A first line of nothing but "^", "_" and blanks is dropped, but a wholly blank one stays.
    const std::string first = Trim(lines.front());
    if (!first.empty() && first.find_first_not_of("^_ ") == std::string::npos) lines.erase(lines.begin());
  }
  if (!entry.Mask.empty()) {
    std::string mask = entry.Mask;
    // These mask marks ask for output even without data, so an empty line is added for the mask to
    // work on. The doubled percent sign becomes a single one before formatting.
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

// Sets the frame that the body layouts work in: first the top and the body font, then the height,
// and last the place of the marks, which is checked against both.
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
    // A top beyond the form's height would leave no room, so the body starts at zero.
    if (BodyTop > p.FormHeight) BodyTop = 0;
    Writers.SetCanvasFont(entry.FontName, true, entry.FontColor, entry.FontStyle, entry.FontSize);
  } else {
    // Without a body entry the body starts level with the marks.
    BodyTop = ShipMark.Top;
  }
  BodyHeight = p.BodyHeight;
  // Keeps 5 free at the foot: a form height of 297 with the body top at 100 leaves at most 192. A
  // height that is missing or larger is cut to this.
  const double limit = p.FormHeight - BodyTop - 5;
  if (BodyHeight <= 0 || BodyHeight > limit) {
    BodyHeight = limit;
    // Room for the continuation line is taken off only when the height was cut back here; a height
    // given by the form that fits is used as it is.
    if (LayoutReservesContinuationLine(p.BodyPrintMode) && p.Continued) BodyHeight -= kDefaultLineHeightMM;
  }
  // The marks start at the place of the form the page is made on (a next
  // form's row on its pages); a form without marks leaves them where they
  // were. Marks that would start at or below the body's last line start at
  // the body top instead.
  const auto markRows = Templates.View(EntryView::ShipMark);
  if (!ShipMark.Lines.empty() && !markRows.empty()) {
    const EntryTemplate& marks = *markRows.front();
    ShipMark.Left = marks.HPos;
    ShipMark.Top = marks.VPos;
    const double a = AdjustCodeToHPos(marks.Adjust, marks.VPos);
    if (a >= 0) ShipMark.Top = a;
    if (BodyTop + BodyHeight - Writers.LineHeightMM <= ShipMark.Top) ShipMark.Top = BodyTop;
  }
}

// Prints the line that tells the body goes on, for layouts that reserve room for it. On the last
// page it prints only if its text holds the mark "(!)", which is itself removed before printing.
void FormComposition::PlaceContinuationLine(bool lastPage) {
  const FormParameters& p = Templates.Params;
  if (!p.Continued || !LayoutReservesContinuationLine(p.BodyPrintMode)) return;
  std::string text = " Page No : " + std::to_string(Composer.currentPage_) + "  << to be continued >> ";
  int x = 0;
  const EntryTemplate* own = nullptr;
  // An entry with the number in role EZ[14] gives the line its font, place and text; otherwise the
  // composer's default text is used, or the built-in one if that is empty.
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
  // A position of zero means centred on the page, whether no entry was found or its HPos is zero.
  if (x == 0) x = MMToPixels(p.HOffset) + (p.PageWidthPx - Pages.TextWidthPx(text)) / 2;
  // One mark is replaced by the page number, the first "#n" or, if there is none, the first "#N";
  // further marks stay as text.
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
  // The line stands at the foot of the body, or one step below the last printed row if the body
  // has run further down.
  const double y = std::max(BodyTop + BodyHeight + p.VOffset, BodyCursor + step + p.VOffset);
  if (!lastPage || bang != std::string::npos) {
    Pages.CombineMark = "Continue";
    Pages.InsertTextRow("A", kModeText, text, MMToPixels(y), x);
  }
}

// A rule is a value of exactly as many "-" or "v" as the field is long; with length 6, five dashes
// are ordinary text. With a total note its mode decides: 0 drops both kinds, 1 only the "v" rules,
// 2 only the dashes, 3 neither. Without a note, "v" rules are dropped when PrintV is off and
// dashes stay.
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

// Prints the total note and, if it has a fixed place, the remaining print rows below it. A note
// that depends on the body starts at the current cursor, prints only its own lines and leaves the
// rows to the caller. Without a note the block is only marked as begun.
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
  // The mode is kept because IsSuppressedRuleLine reads it for the rows that follow, together with
  // HasTotalNote.
  TotalNoteMode = LoadCB25Block(text, lines);
  // A fixed note moves the cursor to its own place, wherever the body ended.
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
  // Reads on from the current row to the end of the data, so afterwards no row is left for a body
  // layout.
  for (; !rows.Eof(); rows.Next()) {
    for (const BodyFieldParam& field : Templates.Fields) {
      const std::string value = Data.BodyField(field.FieldNo);
      Writers.SetCanvasFont(field.FontName, true, field.FontColor, field.FontStyle, field.FontSize);
      // Empty values and dropped rules print nothing, but their row still moves the cursor down by
      // one line.
      if (value.empty() || IsSuppressedRuleLine(field.FieldNo, value)) continue;
      Formatter.WritePrintItem(BodyPrintItem(field, value, lineStep, field.HPos, "T"), BodyCursor);
    }
    BodyCursor += lineStep;
  }
}

}  // namespace vyr
