/*
 * Each join walks the print rows item by item, gathers the item's text lines into lists in memory,
 * and only then writes the lists back, one line to a row. Writing back can lengthen an item, so a
 * join steps on by the row count the rewrite returns and not by the count it read. Joins that fill
 * LongDesc first pass through PrepareLongDesc, which creates the column and, for two of them,
 * picks the column to read. AppendFieldLines and AddWrappedLine do the shared work of masking,
 * indenting and wrapping. A join that lacks its columns mostly returns false before touching any
 * row.
 */
#include "print/composer/GoodsNameJoins.h"

#include <algorithm>

#include "common/Global.h"
#include "common/printing/PrintPatterns.h"
#include "common/text/CodeTexts.h"
#include "common/text/TextWrap.h"
#include "platform/db/FieldDefs.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"
#include "print/composer/AddedPrintBlocks.h"

namespace vyr {

namespace {

constexpr const char* kLongDesc = "LongDesc";
constexpr const char* kCarDesc = "CarDesc";
constexpr int kLongDescSize = 80;

bool DeclarationFormType(const std::string& type) { return type == "I" || type == "S"; }

// The mask with its first "%ns" read as "%s".
std::string PlainStringMask(std::string mask) {
  // A "%" with no digits and "s" behind it is passed over and the search goes on, so "100%-%12s"
  // becomes "100%-%s". Only one width is removed, as the loop ends at the first hit.
  for (std::size_t at = mask.find('%'); at != std::string::npos; at = mask.find('%', at + 1)) {
    std::size_t end = at + 1;
    while (end < mask.size() && mask[end] >= '0' && mask[end] <= '9') ++end;
    if (end > at + 1 && end < mask.size() && mask[end] == 's') {
      mask.erase(at + 1, end - at - 1);
      break;
    }
  }
  return mask;
}

// Only the tail is cut. Blank lines between filled ones stay, because they hold the place of a row
// within the item.
void DropEmptyTail(std::vector<std::string>& lines) {
  while (!lines.empty() && TrimRight(lines.back()).empty()) lines.pop_back();
}

// Where a LongDesc pass reads the goods lines from: LongDesc once an earlier
// pass made it, else the goods name. Makes LongDesc, and copies the goods
// name into it on the rows that are no items.
std::string PrepareLongDesc(PrintRows& rows, const std::string& goods) {
  // The source has to be chosen before AddColumn runs, since afterwards LongDesc exists in every
  // case and the goods name would not be picked on a first pass.
  const std::string source = rows.Has(kLongDesc) ? std::string(kLongDesc) : goods;
  rows.AddColumn(kLongDesc, kLongDescSize);
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
    if (!rows.StartsItem(r)) rows.Set(r, kLongDesc, rows.Text(r, goods));
  }
  return source;
}

// Both columns are needed: the engine role's column must be in the data, and CarDesc must already
// exist, because nothing in these joins creates it.
bool WantsCarLines(const PrintRows& rows, const GoodsJoinSettings& s) {
  return rows.Has(s.Columns.Engine) && rows.Has(kCarDesc);
}

// Writes LongDesc and CarDesc of the item: row q takes line q of each list
// that has one; lines beyond the item's rows get new rows after it.
std::size_t RewriteJoinedLines(PrintRows& rows, std::size_t start, std::size_t count,
                               const std::vector<std::string>& lines,
                               const std::vector<std::string>& carLines) {
  // With 2 rows, 4 goods lines and 3 car lines the total is 4: rows 0 and 1 are reused, and rows 2
  // and 3 are inserted. A row past the end of the shorter list keeps what that column held.
  const std::size_t total = std::max({count, lines.size(), carLines.size()});
  for (std::size_t q = 0; q < total; ++q) {
    // The position is worked out anew from begin() on each insert, because inserting into a vector
    // can invalidate earlier iterators.
    if (q >= count) rows.Rows.insert(rows.Rows.begin() + static_cast<long>(start + q), rows.BlankRow());
    if (q < lines.size()) rows.Set(start + q, kLongDesc, lines[q]);
    if (q < carLines.size()) rows.Set(start + q, kCarDesc, carLines[q]);
  }
  // The item's new length. The caller must advance by it, or the walk would land on the rows just
  // inserted.
  return total;
}

// The permit mask's caption is printed on the first moved permit only.
void BlankRepeatedCaption(const GoodsJoinSettings& s, std::string& text, const std::string& previous) {
  const std::string mask = PlainStringMask(s.MaskOf ? s.MaskOf(s.Columns.Permit) : std::string());
  for (std::size_t i = 0; i < text.size() && i < previous.size() && i < mask.size() && mask[i] != '%'; ++i) {
    if (text[i] != previous[i] || text[i] != mask[i]) break;
    text[i] = ' ';
  }
}

// A blank value comes back empty and without its caption, because ApplyFieldMask leaves blanks
// unmasked. Callers rely on this when they test the result for empty.
std::string MaskedTrim(const GoodsJoinSettings& s, const std::string& column, const std::string& value) {
  return Trim(ApplyFieldMask(s, column, value));
}

// The permits beyond the kept lines, moved under the goods name with the
// repeated caption blanked, when the item has more permits than the kept
// lines. The moved rows' permit columns are emptied.
void AppendPermitLinesBySequence(PrintRows& rows, const GoodsJoinSettings& s, std::size_t start,
                                 std::size_t count, std::vector<std::string>& lines) {
  const GoodsJoinColumns& c = s.Columns;
  const std::size_t kept = static_cast<std::size_t>(s.PermitKeptLines);
  std::size_t permits = 0;
  // Counting stops as soon as one permit more than the kept lines is found, since only "more than
  // kept" matters. A row counts when either its permit or its item column is filled.
  for (std::size_t r = start; r < start + count && permits <= kept; ++r) {
    if (!Trim(rows.Text(r, c.Permit)).empty() || !Trim(rows.Text(r, c.PermitItem)).empty()) ++permits;
  }
  if (permits <= kept) return;
  std::string previous;
  // Rows are moved by position, not by permit count: with 1 kept line and permits on three rows,
  // the second and third rows move and the first stays in its column.
  for (std::size_t r = start + kept; r < start + count; ++r) {
    const std::string a = Trim(rows.Text(r, c.Permit));
    const std::string b = Trim(rows.Text(r, c.PermitItem));
    std::string text;
    if (!a.empty() && !b.empty()) {
      const std::string item = MaskedTrim(s, c.PermitItem, b);
      // The item's mask may already supply the hyphen, so one is added only when it is missing.
      // Permit "AB12" with item "2" and no masks gives "AB12-2".
      text = MaskedTrim(s, c.Permit, a) + (item.rfind('-', 0) == 0 ? "" : "-") + item;
    } else if (!a.empty()) {
      text = MaskedTrim(s, c.Permit, a);
    }
    if (!text.empty()) {
      BlankRepeatedCaption(s, text, previous);
      lines.push_back(text);
      previous = text;
    }
    rows.Set(r, c.Permit, "");
    rows.Set(r, c.PermitItem, "");
  }
}

// The permits beyond the kept lines: the first masked, the later ones
// indented under its caption. The moved rows' permit columns are emptied.
void AppendPermitLines(PrintRows& rows, const GoodsJoinSettings& s, std::size_t start, std::size_t count,
                       std::vector<std::string>& lines) {
  const GoodsJoinColumns& c = s.Columns;
  bool first = true;
  std::size_t indent = 0;
  // There is no count of permits beforehand here: whatever stands below the kept rows moves. An
  // item with no more rows than the kept lines is left alone.
  for (std::size_t r = start + static_cast<std::size_t>(s.PermitKeptLines); r < start + count; ++r) {
    const std::string a = Trim(rows.Text(r, c.Permit));
    const std::string b = Trim(rows.Text(r, c.PermitItem));
    std::string item;
    if (!b.empty()) {
      item = MaskedTrim(s, c.PermitItem, b);
      if (item.rfind('-', 0) != 0) item = "-" + item;
    }
    std::string text;
    if (first) {
      first = false;
      text = MaskedTrim(s, c.Permit, a) + (!a.empty() && !b.empty() ? item : std::string());
      // The caption's width is what remains after taking off the permit and the item part. With
      // the mask "NO:%s", permit "AB12" and item "3", the text "NO:AB12-3" has 9 characters and 6
      // are the number's own, so later permits are indented by 3.
      const std::size_t own = a.size() + item.size();
      indent = text.size() > own ? text.size() - own : 0;
    } else if (!a.empty()) {
      text = std::string(indent, ' ') + a + item;
    }
    if (!text.empty()) lines.push_back(text);
    rows.Set(r, c.Permit, "");
    rows.Set(r, c.PermitItem, "");
  }
}

// Brand, country code and name, model and specs, each when its
// switch is on.
void AppendBrandModelSpec(const PrintRows& rows, const GoodsJoinSettings& s, std::size_t start,
                          std::vector<std::string>& lines) {
  const GoodsJoinColumns& c = s.Columns;
  // The array order is the printing order, and it differs from the order of the switches: the
  // country code and name come before the model.
  const std::pair<int, const std::string*> parts[] = {{kAddBrand, &c.Brand},
                                                      {kAddCountry, &c.CountryCode},
                                                      {kAddOrgName, &c.CountryName},
                                                      {kAddModelNo, &c.Model},
                                                      {kAddSpecific, &c.GoodsSpecs}};
  for (const auto& [sw, column] : parts) {
    // Compared with 1 and not just tested for nonzero, because a switch can also hold the grey
    // state, which does not count as on.
    if (s.Added[sw] == 1) AppendFieldLines(rows, s, *column, lines, s.GoodsWidth, start);
  }
}

void AppendGoodsNumbers(const PrintRows& rows, const GoodsJoinSettings& s, std::size_t start,
                        std::vector<std::string>& lines, std::vector<std::string>* carLines) {
  // The units digit picks which number leads: 2 keeps GoodsNo1 first, 3 puts GoodsNo2 first, 4
  // does so for "E" data only, and any other value for "I" data only. The default of -1 gives -1
  // here and so follows the last rule.
  const int order = s.GoodsNoOrder % 10;
  bool swap = false;
  if (order == 3)
    swap = true;
  else if (order == 4)
    swap = s.DataIEType == "E";
  else if (order != 2)
    swap = s.DataIEType == "I";
  const std::string& first = swap ? s.Columns.GoodsNo2 : s.Columns.GoodsNo1;
  const std::string& second = swap ? s.Columns.GoodsNo1 : s.Columns.GoodsNo2;
  // The car list gets the same numbers as the goods list. It is null when the data has no car
  // lines.
  for (std::vector<std::string>* list : {&lines, carLines}) {
    if (!list) continue;
    AppendFieldLines(rows, s, first, *list, s.GoodsWidth, start);
    AppendFieldLines(rows, s, second, *list, s.GoodsWidth, start);
  }
}

// The prior and bonded declaration numbers of the item's rows, one line each.
void AppendDeclarationNumbers(const PrintRows& rows, const GoodsJoinSettings& s, std::size_t start,
                              std::size_t count, std::vector<std::string>& lines) {
  if (!DeclarationFormType(s.FormType)) return;
  const GoodsJoinColumns& c = s.Columns;
  for (std::size_t r = start; r < start + count; ++r) {
    if (s.Added[kAddDeclNo] == 1) {
      const std::string a = MaskedTrim(s, c.PriorDecl, rows.Text(r, c.PriorDecl));
      const std::string b = MaskedTrim(s, c.PriorDeclItem, rows.Text(r, c.PriorDeclItem));
      // For number N and item 3, style 1 gives "O.APP:", N with slashes and "(3)"; style 2 gives
      // the same without the prefix. With the switch off or another style it is plain N followed
      // by "-3".
      const bool app = s.PriorDeclSwitch && s.PriorDeclStyle == 1;
      const bool slashes = s.PriorDeclSwitch && (s.PriorDeclStyle == 1 || s.PriorDeclStyle == 2);
      std::string text;
      if (!a.empty()) {
        text = (app ? "O.APP:" : "") + (slashes ? DeclNoWithSlashes(a) : a);
        if (!b.empty()) text += slashes ? "(" + b + ")" : "-" + b;
      } else {
        // Without a declaration number the item number stands alone, with neither brackets nor
        // hyphen.
        text = b;
      }
      if (!text.empty()) lines.push_back(text);
    }
    if (s.Added[kAddBondedNo] == 1) {
      const std::string a = MaskedTrim(s, "F244", rows.Text(r, "F244"));
      const std::string b = MaskedTrim(s, "F245", rows.Text(r, "F245"));
      // A bonded item number is printed only along with its declaration number, unlike the prior
      // item number above.
      if (!a.empty()) lines.push_back(b.empty() ? a : a + "-" + b);
    }
  }
}

}  // namespace

GoodsJoinColumns GoodsJoinColumns::FromRoles() {
  const auto& iv = Global.Roles.IV;
  // The values fill the members by position, in the order GoodsJoinColumns declares them. All are
  // strings, so reordering the members without this list would compile and mix up the columns.
  return {iv[3],  iv[30], iv[31], iv[91], iv[92], iv[93], iv[59],
          iv[60], iv[76], iv[77], iv[78], iv[79], iv[88]};
}

std::string ApplyFieldMask(const GoodsJoinSettings& settings, const std::string& column,
                           const std::string& value) {
  // Blank values skip the mask so that a caption is never printed with nothing behind it.
  if (Trim(value).empty() || !settings.MaskOf) return value;
  const std::string mask = settings.MaskOf(column);
  if (mask.empty()) return value;
  std::string result;
  // The field width is taken out of the mask because callers measure the caption as the masked
  // length minus the value's length, and padding would be counted as caption.
  FormatFieldByPattern(value, PlainStringMask(mask), result);
  return result;
}

void AddWrappedLine(std::vector<std::string>& lines, const std::string& text, int indent, int width) {
  indent = std::clamp(indent, 0, static_cast<int>(text.size()));
  // A width of 0 means no wrapping. A caption that fills the whole width leaves no room for the
  // value, so that text also goes out as one line.
  if (width <= 0 || width - indent <= 0) {
    lines.push_back(text);
    return;
  }
  const std::string caption = text.substr(0, indent);
  std::vector<std::string> pieces;
  // Only the part after the caption is wrapped, in the width left beside it: width 20 with a
  // caption of 6 wraps at 14, and each further piece is put behind 6 spaces.
  WrapTextBig5(text.substr(indent), width - indent, pieces, true, true, false);
  if (pieces.empty()) {
    lines.push_back(caption);
    return;
  }
  for (std::size_t i = 0; i < pieces.size(); ++i)
    lines.push_back((i == 0 ? caption : std::string(caption.size(), ' ')) + pieces[i]);
}

void AppendFieldLines(const PrintRows& rows, const GoodsJoinSettings& settings, const std::string& column,
                      std::vector<std::string>& lines, int width, std::size_t start) {
  // The test for an empty name keeps a column without a name from being taken for a goods number
  // whose role is empty too.
  const bool goodsNumber = !column.empty() && (SameName(column, settings.Columns.GoodsNo1) ||
                                               SameName(column, settings.Columns.GoodsNo2));
  const std::size_t count = rows.ItemRowCount(start);
  std::size_t indent = 0;
  for (std::size_t r = start; r < start + count; ++r) {
    const std::string value = TrimRight(rows.Text(r, column));
    std::string text;
    if (r == start) {
      text = ApplyFieldMask(settings, column, value);
      // Taken from the first row only and used for the rest. With the mask "MODEL:%s" and the
      // value "X1" the indent is 6, so the next row's "X2" lines up under "X1". A blank first row
      // leaves it at 0.
      indent = text.size() > value.size() ? text.size() - value.size() : 0;
    } else if (!value.empty()) {
      text = std::string(indent, ' ') + value;
    }
    // A blank row still adds an empty line, which keeps the spacing between filled rows. A goods
    // number of "." adds no line at all.
    if (text.empty()) {
      lines.emplace_back();
    } else if (!(goodsNumber && Big5UpperCase(Trim(text)) == ".")) {
      AddWrappedLine(lines, text, static_cast<int>(indent), width);
    }
  }
  // This works on the whole list, so blank lines left at its end by an earlier column go too, and
  // the next column follows directly on the last filled line.
  DropEmptyTail(lines);
}

bool JoinAviationMaterialNames(PrintRows& rows, const GoodsJoinSettings& settings) {
  const std::string& goods = settings.Columns.Goods;
  if (!rows.Has("F141") || !rows.Has("F142") || !rows.Has("F143") || !rows.Has(goods)) return false;
  if (rows.SizeOf("F141") + rows.SizeOf("F142") + rows.SizeOf("F143") == 0) return false;
  // The wrap width is the goods column's own size, not GoodsWidth, because the lines are written
  // back into that column.
  const int width = rows.SizeOf(goods);
  bool changed = false;
  for (std::size_t r = 0; r < rows.Rows.size();) {
    if (!rows.StartsItem(r)) {
      ++r;
      continue;
    }
    std::vector<std::string> lines;
    const std::size_t count = CollectItemFieldLines(rows, goods, r, lines);
    std::vector<std::string> parts;
    for (int f = 141; f <= 147; ++f) {
      std::vector<std::string> fieldLines;
      CollectItemFieldLines(rows, "F" + std::to_string(f), r, fieldLines);
      std::string joined;
      for (const std::string& line : fieldLines) joined += (joined.empty() ? "" : " ") + TrimRight(line);
      // A field without lines becomes a single space, so it keeps its place between the bars of
      // the list.
      if (fieldLines.empty()) joined = " ";
      parts.push_back(joined);
      // When F141 to F143 are all blank the loop ends with 3 parts instead of 7, and the check
      // below then leaves the item as it is.
      if (f == 143 && Trim(parts[0] + parts[1] + parts[2]).empty()) break;
    }
    if (parts.size() < 7) {
      r += count;
      continue;
    }
    // Seven fields A to G come out as " [A|B|C|D|E|F|G]".
    std::string list = " [";
    for (std::size_t i = 0; i < parts.size(); ++i) list += (i ? "|" : "") + parts[i];
    list += "]";
    WrapTextBig5(list, width, lines, true, true, false);
    r += RewriteItemLines(rows, goods, r, count, lines);
    changed = true;
  }
  return changed;
}

bool JoinPermitBrandModelSpec(PrintRows& rows, const GoodsJoinSettings& settings) {
  const std::string& goods = settings.Columns.Goods;
  // Without a goods name there is nothing to join, but LongDesc is still created, and the result
  // is true because the data has changed.
  if (!rows.Has(goods)) {
    rows.AddColumn(kLongDesc, kLongDescSize);
    return true;
  }
  // The returned source is not used: this join builds its lines from the goods name even when
  // LongDesc already exists.
  PrepareLongDesc(rows, goods);
  const bool movePermits = settings.Added[kCombineD] == 1 && DeclarationFormType(settings.FormType);
  for (std::size_t r = 0; r < rows.Rows.size();) {
    if (!rows.StartsItem(r)) {
      ++r;
      continue;
    }
    std::vector<std::string> lines;
    const std::size_t count = CollectItemFieldLines(rows, goods, r, lines);
    // The permits go in before the brand parts so that they print directly under the goods name.
    if (movePermits) AppendPermitLinesBySequence(rows, settings, r, count, lines);
    AppendBrandModelSpec(rows, settings, r, lines);
    r += RewriteItemLines(rows, kLongDesc, r, count, lines);
  }
  return true;
}

// Neither the form type nor any switch is checked here, so the caller decides whether permits
// move. The result is true whenever the goods column exists, even if no permit was moved.
bool JoinPermitNumbers(PrintRows& rows, const GoodsJoinSettings& settings) {
  const std::string& goods = settings.Columns.Goods;
  if (!rows.Has(goods)) return false;
  for (std::size_t r = 0; r < rows.Rows.size();) {
    if (!rows.StartsItem(r)) {
      ++r;
      continue;
    }
    std::vector<std::string> lines;
    const std::size_t count = CollectItemFieldLines(rows, goods, r, lines);
    AppendPermitLines(rows, settings, r, count, lines);
    r += RewriteItemLines(rows, goods, r, count, lines);
  }
  return true;
}

bool JoinGoodsNameAdditions(PrintRows& rows, const GoodsJoinSettings& settings) {
  const std::string& goods = settings.Columns.Goods;
  if (!rows.Has(kLongDesc) && !rows.Has(goods)) return false;
  const std::string source = PrepareLongDesc(rows, goods);
  const bool cars = WantsCarLines(rows, settings);
  const bool goodsNumbers = settings.Added[kAddGoodsNo] == 1;
  // The tens digit places the goods numbers: 13 gives place 1, after the name, with order 3. The
  // default of -1 divides to 0, before the name. Any place other than 0 or 1 prints none.
  const int place = settings.GoodsNoOrder / 10;
  for (std::size_t r = 0; r < rows.Rows.size();) {
    if (!rows.StartsItem(r)) {
      ++r;
      continue;
    }
    std::vector<std::string> lines, carLines;
    std::vector<std::string>* carList = cars ? &carLines : nullptr;
    if (goodsNumbers && place == 0) AppendGoodsNumbers(rows, settings, r, lines, carList);
    AppendFieldLines(rows, settings, source, lines, settings.GoodsWidth, r);
    if (cars) AppendFieldLines(rows, settings, kCarDesc, carLines, settings.GoodsWidth, r);
    if (goodsNumbers && place == 1) AppendGoodsNumbers(rows, settings, r, lines, carList);
    const std::size_t count = rows.ItemRowCount(r);
    for (std::vector<std::string>* list : {&lines, carList}) {
      if (!list) continue;
      // JoinPermitBrandModelSpec adds the same parts to LongDesc, which this join may be reading
      // from, so they are left out here when the by-sequence switch is on.
      if (settings.Added[kAddBySEQ] != 1) AppendBrandModelSpec(rows, settings, r, *list);
      AppendDeclarationNumbers(rows, settings, r, count, *list);
    }
    r += RewriteJoinedLines(rows, r, count, lines, carLines);
  }
  return true;
}

bool JoinManufacturer(PrintRows& rows, const GoodsJoinSettings& settings) {
  const std::string& goods = settings.Columns.Goods;
  if (!rows.Has(kLongDesc) && !rows.Has(goods)) return false;
  const std::string source = PrepareLongDesc(rows, goods);
  const bool cars = WantsCarLines(rows, settings);
  for (std::size_t r = 0; r < rows.Rows.size();) {
    if (!rows.StartsItem(r)) {
      ++r;
      continue;
    }
    std::vector<std::string> lines, carLines;
    AppendFieldLines(rows, settings, source, lines, settings.GoodsWidth, r);
    if (cars) AppendFieldLines(rows, settings, kCarDesc, carLines, settings.GoodsWidth, r);
    // The manufacturer columns go below the text already gathered, and into the car lines as well
    // when there are any.
    for (const char* column : {"F225", "F228"}) {
      AppendFieldLines(rows, settings, column, lines, settings.GoodsWidth, r);
      if (cars) AppendFieldLines(rows, settings, column, carLines, settings.GoodsWidth, r);
    }
    const std::size_t count = rows.ItemRowCount(r);
    // An item with nothing to print is stepped over without a rewrite.
    if (lines.empty() && carLines.empty()) {
      r += count;
      continue;
    }
    r += RewriteJoinedLines(rows, r, count, lines, carLines);
  }
  return true;
}

}  // namespace vyr
