/*
 * Interprets a conversion table line by line: keyword lines change settings or open a section,
 * other lines become header or body statements, and ::END:: runs the collected section over the
 * source text. Table lines go from RunConversionTable to ApplyKeyword, and those it does not
 * recognise go to the statement parsers. EndSection then reloads the source and hands its lines to
 * PlaceHeaderFields or PlaceBodyRows. Settings, layout and statement lists are members shared by
 * these steps, so a setting counts from its own line on and has to stand above the ::END:: it is
 * meant for. BeginReadText comes first, because some switches are reset nowhere else here.
 */
#include "exchange/import/pagetext/PageTextReader.h"

#include <algorithm>

#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/text/CommentLines.h"
#include "common/text/QuantityTexts.h"
#include "exchange/import/dtx/DtxChain.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/SourceLoading.h"
#include "exchange/import/dtx/WorkRows.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// These caps are applied without a message: entries past the limit are dropped and the earliest
// ones stay. kReplacePairs counts pairs, so twice as many bracketed texts are kept.
constexpr std::size_t kMarksPerList = 10;
constexpr std::size_t kTokensPerList = 20;
constexpr std::size_t kReplacePairs = 10;

void AddMark(std::vector<std::string>& list, const std::string& mark) {
  if (list.size() < kMarksPerList) list.push_back(mark);
}

// "text<<n,m>>": the text as written before "<<" (its blanks too), lead
// count n and limit m.
PageStartMark ParseStartMark(const std::string& value, const std::string& rawRest, int defaultLead) {
  PageStartMark mark;
  mark.Lead = defaultLead;
  // Both forms of the text are needed: without "<<" the trimmed value is the mark, while with "<<"
  // the mark comes from the untrimmed text, so blanks before it take part in matching.
  const std::size_t open = Big5Find(rawRest, "<<");
  if (open == std::string::npos) {
    mark.Text = value;
    return mark;
  }
  mark.Text = rawRest.substr(0, open);
  const std::size_t close = Big5Find(rawRest, ">>", open);
  // In "AB<<3,7>>" open is 2 and close is 7, so three characters from position 4 give "3,7": text
  // "AB", lead 3, limit 7. Without ">>" everything after "<<" is read. Without a comma the limit
  // keeps the default of PageStartMark.
  const std::string inside =
      rawRest.substr(open + 2, close == std::string::npos ? std::string::npos : close - open - 2);
  const std::size_t comma = inside.find(',');
  mark.Lead = DTXIntegerOr(inside.substr(0, comma), defaultLead);
  if (comma != std::string::npos) mark.Limit = DTXIntegerOr(inside.substr(comma + 1), 0);
  return mark;
}

bool IsDTXWholeNumber(const std::string& text) {
  int ignored = 0;
  return ReadDTXInteger(text, ignored);
}

// Each keyword that only sets a value: the section's marks and ranges, the
// column layout and the switches.
enum class Key {
  Offset,
  PageLength,
  Line,
  Line1,
  Line2,
  PageNo,
  FillEveryItem,
  StartPageMark,
  Columns,
  ColumnDirect,
  ColumnOffset,
  ColumnShift,
  EndPageMark,
  PageMark,
  StartItemMark,
  StartOneItem,
  EndItemMark,
  EndItemMark1,
  BigDescription,
  End,
  EndMark,
  SameCarton,
  StartDashEnd,
  AutoEnd,
  CheckQuotes,
  OriginalNo,
  SubType,
  BlockWrap,
  TempFile,
  StartEntryMark,
  EndEntryMark,
  Entry,
  Item,
  ETrade,
  Body,
  Packing,
  Unit,
  Pass,
  Trim,
  ItemSp1,
  ItemSp2,
  TrimSpace,
  Cut2Space,
  CutQuotes,
  AlignItemTop,
  ItemSeparateBySpaceLine,
  ItemSeparator,
  PassEmptyLine,
  UpperCase,
  Utf8,
  Big5File,
  DelNullByte,
  ReloadFm,
  EmptyData,
  FirstToken,
  SecondToken
};

struct KeywordEntry {
  const char* Text;
  Key Which;
};

// The texts are in capitals because they are compared with the upper-cased line. ApplyKeyword
// takes the first entry that the line starts with; the closing "::" keeps one keyword from being
// the beginning of another, as with ::LINE:: and ::LINE1::, so the order of entries does not
// matter.
constexpr KeywordEntry kKeywords[] = {
    {"::OFFSET::", Key::Offset},
    {"::PAGELENGTH::", Key::PageLength},
    {"::LINE::", Key::Line},
    {"::LINE1::", Key::Line1},
    {"::LINE2::", Key::Line2},
    {"::PAGENO::", Key::PageNo},
    {"::FILLEVERYITEM::", Key::FillEveryItem},
    {"::STARTPAGEMARK::", Key::StartPageMark},
    {"::COLUMNS::", Key::Columns},
    {"::COLUMNDIRECT::", Key::ColumnDirect},
    {"::COLUMNOFFSET::", Key::ColumnOffset},
    {"::COLUMNSHIFT::", Key::ColumnShift},
    {"::ENDPAGEMARK::", Key::EndPageMark},
    {"::PAGEMARK::", Key::PageMark},
    {"::STARTITEMMARK::", Key::StartItemMark},
    {"::STARTONEITEM::", Key::StartOneItem},
    {"::ENDITEMMARK::", Key::EndItemMark},
    {"::ENDITEMMARK1::", Key::EndItemMark1},
    {"::BIGDESCRIPTION::", Key::BigDescription},
    {"::END::", Key::End},
    {"::ENDMARK::", Key::EndMark},
    {"::SAMECARTON::", Key::SameCarton},
    {"::STARTDASHEND::", Key::StartDashEnd},
    {"::AUTOEND::", Key::AutoEnd},
    {"::CHECK(\")::", Key::CheckQuotes},
    {"::ORIGINALNO::", Key::OriginalNo},
    {"::SUBTYPE::", Key::SubType},
    {"::BLOCKWRAP::", Key::BlockWrap},
    {"::TEMPFILE::", Key::TempFile},
    {"::STARTENTRYMARK::", Key::StartEntryMark},
    {"::ENDENTRYMARK::", Key::EndEntryMark},
    {"::ENTRY::", Key::Entry},
    {"::ITEM::", Key::Item},
    {"::ETRADE::", Key::ETrade},
    {"::BODY::", Key::Body},
    {"::PACKING::", Key::Packing},
    {"::UNIT::", Key::Unit},
    {"::PASS::", Key::Pass},
    {"::TRIM::", Key::Trim},
    {"::ITEMSP1::", Key::ItemSp1},
    {"::ITEMSP2::", Key::ItemSp2},
    {"::TRIMSPACE::", Key::TrimSpace},
    {"::CUT2SPACE::", Key::Cut2Space},
    {"::CUTQUOTES::", Key::CutQuotes},
    {"::ALIGNITEMTOP::", Key::AlignItemTop},
    {"::ITEMSEPARATEBYSPACELINE::", Key::ItemSeparateBySpaceLine},
    {"::ITEMSEPARATOR::", Key::ItemSeparator},
    {"::PASSEMPTYLINE::", Key::PassEmptyLine},
    {"::UPPERCASE::", Key::UpperCase},
    {"::UTF8::", Key::Utf8},
    {"::BIG5FILE::", Key::Big5File},
    {"::DELNULLBYTE::", Key::DelNullByte},
    {"::RELOADFM::", Key::ReloadFm},
    {"::EMPTYDATA::", Key::EmptyData},
    {"::1STTOKEN::", Key::FirstToken},
    {"::2NDTOKEN::", Key::SecondToken},
};

}  // namespace

// The statement is reset before anything is read, so after a false return it holds defaults and
// not the values of an earlier line.
bool ParsePageHeaderStatement(const std::string& line, bool upperCase, PageHeaderStatement& statement) {
  statement = PageHeaderStatement{};
  if (!ReadDTXInteger(GetDTXListItem(line, 1), statement.Entry)) return false;
  const std::string item2 = GetDTXListItem(line, 2);
  if (item2.empty() || IsDTXWholeNumber(item2)) {
    statement.LineNo = DTXIntegerOr(item2, 0);
  } else {
    std::string mark = Big5ReplaceAll(item2, "\"\"", "\"");
    // Two characters are cut from each end, the bracket and the quote: ("TOTAL") has nine
    // characters and gives the five from position 2, TOTAL. Four characters or fewer leave an
    // empty mark, and then the line number counts. A lone "*" is kept whole as the sign for every
    // line.
    if (mark != "*") mark = mark.size() > 4 ? mark.substr(2, mark.size() - 4) : std::string();
    statement.LineMark = mark;
  }
  // A whole number is the start column. Other text of two or more characters loses its first and
  // last character and becomes the operator chain.
  const std::string item3 = GetDTXListItem(line, 3);
  if (IsDTXWholeNumber(item3))
    ReadDTXInteger(item3, statement.StartColumn);
  else if (item3.size() >= 2)
    statement.Ops = Trim(std::string_view(item3).substr(1, item3.size() - 2));
  statement.Length = DTXIntegerOr(GetDTXListItem(line, 4), 20);
  const std::string item5 = GetDTXListItem(line, 5);
  if (item5.empty())
    statement.Count = 1;
  else if (IsDTXWholeNumber(item5))
    ReadDTXInteger(item5, statement.Count);
  else {
    // The source lines are upper-cased while loading when the switch is on, so the end mark has to
    // be changed the same way to be found in them. Count 0 then lifts the line limit and leaves
    // the end to the mark.
    statement.EndMark = upperCase ? Big5UpperCase(item5) : item5;
    statement.Count = 0;
  }
  statement.Kind = GetDTXListItem(line, 6);
  return true;
}

bool ParsePageBodyStatement(const std::string& line, PageBodyStatement& statement) {
  statement = PageBodyStatement{};
  if (!ReadDTXInteger(GetDTXListItem(line, 1), statement.Field)) return false;
  const std::string item2 = GetDTXListItem(line, 2);
  if (item2.empty() || IsDTXWholeNumber(item2))
    statement.Start = DTXIntegerOr(item2, 0);
  else if (item2.size() >= 2)
    statement.Ops = Trim(std::string_view(item2).substr(1, item2.size() - 2));
  statement.Length = std::max(0, DTXIntegerOr(GetDTXListItem(line, 3), 0));
  // The kind is brought to exactly four characters, so code that looks at a fixed position finds
  // one there: "AB" is padded with two blanks and "ABCDEF" is cut to "ABCD".
  statement.Kind = GetDTXListItem(line, 4).substr(0, 4);
  statement.Kind.resize(4, ' ');
  statement.Constant = GetDTXListItem(line, 5);
  statement.AlignText = GetDTXListItem(line, 6);
  const std::string align = Big5UpperCase(statement.AlignText);
  // The letters are tried in the order R, L, E, not in the order they stand in the text, so R wins
  // when several occur. "12R30" gives position 12 and width 30; a number left out on either side
  // becomes 0.
  for (char letter : {'R', 'L', 'E'}) {
    const std::size_t at = align.find(letter);
    if (at == std::string::npos) continue;
    statement.Align.Letter = letter;
    statement.Align.Position = DTXIntegerOr(align.substr(0, at), 0);
    statement.Align.Width = DTXIntegerOr(align.substr(at + 1), 0);
    break;
  }
  statement.Condition = GetDTXListItem(line, 7);
  statement.Replace = GetDTXListItem(line, 8);
  const std::string anchor = Big5UpperCase(GetDTXListItem(line, 9));
  // "J7" sets anchor 7. Text that does not begin with J leaves the anchor at 0.
  if (anchor.starts_with("J")) statement.Anchor = DTXIntegerOr(anchor.substr(1), 0);
  return true;
}

std::string CutOuterQuotes(const std::string& text) {
  // The length test keeps a single quote character from being taken as both ends of a pair. The
  // two ends must be the same character, so a text opened by a double and closed by a single quote
  // stays as it is.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    return text.substr(1, text.size() - 2);
  return text;
}

std::string ApplyReplacePairs(const std::string& value, const std::string& rules) {
  std::vector<std::string> texts;
  for (std::size_t pos = 0;;) {
    // The second byte of a Big5 character can have the value of "[" or "]", hence the Big5 search
    // in place of a plain one. Text between the brackets' pairs is ignored, and a bracket that is
    // not closed ends the list.
    const std::size_t open = Big5Find(rules, "[", pos);
    if (open == std::string::npos) break;
    const std::size_t close = Big5Find(rules, "]", open + 1);
    if (close == std::string::npos) break;
    texts.push_back(rules.substr(open + 1, close - open - 1));
    pos = close + 1;
  }
  if (texts.size() > 2 * kReplacePairs) texts.resize(2 * kReplacePairs);
  std::string result = value;
  // Pairs work on the result of the pairs before them: "[A][B][B][C]" turns "A" into "B" and then
  // into "C". An empty from-text is skipped here, and a last text without a partner is left out by
  // the loop bound.
  for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
    if (!texts[i].empty()) result = Big5ReplaceAll(result, texts[i], texts[i + 1]);
  // The outcome is compared, not whether a text was found, so pairs that cancel each other out
  // also lead on to the second reading.
  if (result != value) return result;
  // Nothing found as written: the pairs are read again as replace rules, so
  // that "||" lists, "a*b" spans and the decimal-sign swap work here too.
  for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
    result = ApplyDTXReplace(result, texts[i], texts[i + 1]);
  return result;
}

bool CheckPageConditions(const std::string& condition, const std::string& line,
                         const std::function<std::string(int)>& cell) {
  // The parts are joined by "and": the first one that fails ends the check, and an empty condition
  // holds.
  std::string rest = condition;
  while (!rest.empty()) {
    const std::size_t semi = Big5Find(rest, ";");
    const std::string raw = rest.substr(0, semi);
    rest = semi == std::string::npos ? std::string() : rest.substr(semi + 1);
    // Blanks outside double quotes do not count.
    std::string part;
    bool quoted = false;
    // The loop moves by whole characters, so both bytes of a double-byte character are copied
    // together.
    for (std::size_t i = 0; i < raw.size(); i += Big5CharSize(raw, i)) {
      if (raw[i] == '"') quoted = !quoted;
      if (raw[i] != ' ' || quoted) part.append(raw, i, Big5CharSize(raw, i));
    }
    // Empty parts, as after a closing ";", are passed over and count neither for nor against the
    // row.
    if (part.empty()) continue;
    bool negate = false;
    // A leading N turns the part round: "5" asks for text in field 5, and "N5" asks for that field
    // to be blank.
    if (part[0] == 'N' || part[0] == 'n') {
      negate = true;
      part.erase(0, 1);
    }
    // A part of unknown form keeps false here, so it fails the row unless N stands before it.
    bool holds = false;
    int field = 0;
    if (ReadDTXInteger(part, field)) {
      holds = !Trim(cell(field)).empty();
    } else if (part.size() >= 2 && part.front() == '(' && part.back() == ')') {
      // In (10.5.="ABC") the first dot ends the start column 10, the second ends the length 5, and
      // the rest is the operator with its text. Dots after the second belong to the operator text,
      // so a wanted "1.50" needs no special writing.
      const std::string inside = part.substr(1, part.size() - 2);
      const std::size_t dot1 = inside.find('.');
      const std::size_t dot2 = dot1 == std::string::npos ? dot1 : inside.find('.', dot1 + 1);
      const int from = DTXIntegerOr(inside.substr(0, dot1), 0);
      const int length =
          dot1 == std::string::npos
              ? 0
              : DTXIntegerOr(inside.substr(dot1 + 1, dot2 == std::string::npos ? dot2 : dot2 - dot1 - 1), 0);
      // The slice is trimmed before it is tested, so padding inside a printed column does not
      // upset the "=" and "!" comparisons.
      const std::string text = Trim(SliceColumns(line, from, length));
      if (dot2 == std::string::npos) {
        holds = !text.empty();
      } else {
        const std::string op = inside.substr(dot2 + 1);
        // N alone asks for a number other than zero. N followed by text goes to the switch below
        // and means that the text is not contained, so this test has to come first.
        if (op == "N" || op == "n") {
          std::string prefix, suffix;
          double number = 0;
          SplitNumberText(text, prefix, number, suffix);
          holds = number != 0;
        } else if (!op.empty()) {
          std::string wanted = op.substr(1);
          if (wanted.size() >= 2 && wanted.front() == '"' && wanted.back() == '"')
            wanted = wanted.substr(1, wanted.size() - 2);
          const bool found = Big5Find(text, wanted) != std::string::npos;
          // Y wants the text contained, N wants it absent, "=" wants the whole slice equal and "!"
          // wants it different. Another letter gives false.
          switch (op[0]) {
            case 'Y':
            case 'y': holds = found; break;
            case 'N':
            case 'n': holds = !found; break;
            case '=': holds = text == wanted; break;
            case '!': holds = text != wanted; break;
            default: holds = false;
          }
        }
      }
    }
    // The part fails when its result equals the negation: false without N, or true with N.
    if (holds == negate) return false;
  }
  return true;
}

// RunConversionTable does not call this, so these switches carry over from one table of a chain to
// the next, unlike those in ResetRunOptions. The switch defaults come from a fresh
// PageTextOptions, so a changed initialiser there takes effect here too.
void PageTextReader::ResetReaderOptions() {
  PageTextOptions fresh;
  options_.SameCarton = fresh.SameCarton;
  options_.StartDashEnd = fresh.StartDashEnd;
  options_.Pass = fresh.Pass;
  options_.TrimPass = fresh.TrimPass;
  options_.TrimSpace = fresh.TrimSpace;
  options_.Cut2Space = fresh.Cut2Space;
  options_.CutQuotes = fresh.CutQuotes;
  options_.DelNullByte = fresh.DelNullByte;
  options_.ItemSp1.clear();
  options_.ItemSp2.clear();
  options_.ItemSeparator = 0;
  layout_.Columns = 0;
  layout_.ColumnDirect = "LC";
  layout_.ColumnLayout.clear();
}

// Called again for each table, so nothing set here leaks into the next one. The defaults are
// written out and have to be kept in step with the initialisers of PageTextOptions.
void PageTextReader::ResetRunOptions() {
  options_.AlignItemTop = false;
  options_.ItemSeparateBySpaceLine = -1;
  options_.PassEmptyLine = false;
  options_.UpperCase = false;
  options_.Utf8 = false;
  options_.AutoEnd = true;
  options_.CheckQuotes = false;
  options_.OriginalNo = false;
  options_.StartOneItem.clear();
  options_.BlockWrap.clear();
  options_.Big5File.clear();
  options_.FillEveryItem.clear();
  layout_.Offset = 0;
  layout_.EffectiveOffset = 0;
  layout_.PageLength = 0;
  // StartSection leaves these marks alone, so an ::ENDMARK:: line may stand above the line that
  // opens its section. Start and end item marks placed there would be cleared.
  layout_.EndOfDataMarks.clear();
}

bool PageTextReader::BeginReadText() {
  ResetReaderOptions();
  ResetRunOptions();
  // The record of filled entries is dropped just when the Entry table is due to be emptied. A run
  // that adds to existing data keeps it.
  if (context_.Empty.Get('E')) context_.FilledEntries.clear();
  return true;
}

// Opening a section discards the statements gathered before it, so a section without its own
// ::END:: is not carried out. The letter '\0' means that no section is open, and statement lines
// are then ignored.
void PageTextReader::StartSection(char section) {
  section_ = section;
  layout_.PageMarks.clear();
  layout_.StartPageMarks.clear();
  layout_.StartMarks.clear();
  layout_.EndMarks.clear();
  layout_.BigDescriptionMarks.clear();
  layout_.Line = layout_.Line1 = layout_.Line2 = PageLineRange{};
  layout_.PageNo = 1;
  header_.clear();
  body_.clear();
  options_.EmptyData = false;
}

bool PageTextReader::RunReadText(const std::string& sourceFile, const std::string& dtxFile) {
  if (!LocalFileExists(dtxFile)) return false;
  RunImportChain(context_, sourceFile, dtxFile, [this](const std::string& source, const std::string& dtx) {
    std::vector<std::string> lines;
    LoadSourceLines(dtx, lines, false, false, false, SourceKind::Plain);
    StripCommentLines(lines);
    // These settings are gathered in a pass of their own, because PrepareSubTypeText needs them to
    // make the text that the table is then run on. They are cleared for each pair of the chain, so
    // one table's sub-type does not reach the next.
    options_.SubType.clear();
    options_.TempFile.clear();
    options_.FirstTokens.clear();
    options_.SecondTokens.clear();
    for (const std::string& raw : lines) {
      const std::string line = Trim(raw);
      const std::string upper = Big5UpperCase(line);
      // The number handed over is one more than the keyword's length, the first position behind it
      // when counting from one: ::SUBTYPE:: has 11 characters, hence 12, and the others have 12,
      // hence 13.
      if (upper.starts_with("::SUBTYPE::"))
        options_.SubType = Trim(DTXValueFrom(line, 12));
      else if (upper.starts_with("::TEMPFILE::"))
        options_.TempFile = Trim(DTXValueFrom(line, 13));
      else if (upper.starts_with("::1STTOKEN::") || upper.starts_with("::2NDTOKEN::")) {
        // The character after the opening "::" is the digit that tells the two token keywords
        // apart.
        auto& list = upper[2] == '1' ? options_.FirstTokens : options_.SecondTokens;
        const std::string value = Trim(DTXValueFrom(line, 13));
        if (!value.empty() && list.size() < kTokensPerList) list.push_back(value);
      }
    }
    std::string tempFile;
    const std::string text = PrepareSubTypeText(source, tempFile);
    RunConversionTable(text, lines);
    // The temporary text is read again at each ::END::, so it can be deleted only after the whole
    // table has run. It is kept when the table names a ::TEMPFILE::.
    if (!tempFile.empty() && options_.TempFile.empty()) ForceDeleteFile(tempFile);
  });
  return true;
}

// There is no first pass over the table here, so its sub-type, temporary file and token lines are
// recognised by ApplyKeyword but change nothing.
bool PageTextReader::ReadTextFileByDTX(const std::string& sourceFile, const std::string& dtxFile) {
  if (!LocalFileExists(dtxFile)) return false;
  std::vector<std::string> lines;
  LoadSourceLines(dtxFile, lines, false, false, false, SourceKind::Plain);
  StripCommentLines(lines);
  RunConversionTable(sourceFile, lines);
  return true;
}

void PageTextReader::RunConversionTable(const std::string& textFile,
                                        const std::vector<std::string>& dtxLines) {
  // The Entry table is emptied once: the flag is cleared even when opening fails, so later tables
  // of the chain add to the entries already placed. A database error here does not stop the
  // import.
  if (context_.Empty.Get('E')) {
    try {
      Table entry("Entry", context_.WorkFolder);
      entry.Open();
      entry.EmptyTable();
    } catch (const DbError&) {
    }
    context_.Empty.Set('E', false);
  }
  ResetRunOptions();
  StartSection('\0');
  // The unit map is taken from the complete list of lines before the loop, which is why lines
  // inside a 'U' section are not parsed as statements below.
  LoadDTXUnitMap(context_, dtxLines);
  for (const std::string& raw : dtxLines) {
    const std::string line = Trim(raw);
    if (ApplyKeyword(line, textFile)) continue;
    if (section_ == 'E') {
      PageHeaderStatement statement;
      // A line that does not begin with a whole number is dropped without a message. The end mark
      // follows the upper-case switch as it stands at this line, so ::UPPERCASE:: belongs above
      // the statements.
      if (ParsePageHeaderStatement(line, options_.UpperCase, statement)) header_.push_back(statement);
    } else if (section_ != '\0' && section_ != 'U') {
      PageBodyStatement statement;
      if (ParsePageBodyStatement(line, statement)) body_.push_back(statement);
    }
  }
}

bool PageTextReader::ApplyKeyword(const std::string& line, const std::string& textFile) {
  const std::string upper = Big5UpperCase(line);
  const KeywordEntry* found = nullptr;
  for (const KeywordEntry& entry : kKeywords) {
    // ::BIG5FILE:: is compared with the line in its own case, so it has to be written in capitals;
    // the other keywords may be in either case.
    const bool match =
        entry.Which == Key::Big5File ? line.starts_with(entry.Text) : upper.starts_with(entry.Text);
    if (match) {
      found = &entry;
      break;
    }
  }
  if (found == nullptr) return false;
  const std::size_t keyLength = std::string_view(found->Text).size();
  // Three forms of the value are used: rawRest keeps the blanks after the keyword, value is
  // trimmed, and mark is also upper-cased when the source lines will be.
  const std::string rawRest = line.substr(keyLength);
  const std::string value = Trim(rawRest);
  const std::string mark = options_.UpperCase ? Big5UpperCase(value) : value;
  auto yesNo = [&](bool& option) { ReadDTXYesNo(upper, found->Text, option); };
  switch (found->Which) {
    case Key::Offset: ReadDTXInteger(value, layout_.Offset); break;
    case Key::PageLength: ReadDTXInteger(value, layout_.PageLength); break;
    case Key::Line: layout_.Line = ParsePageLineRange(value); break;
    case Key::Line1: layout_.Line1 = ParsePageLineRange(value); break;
    case Key::Line2: layout_.Line2 = ParsePageLineRange(value); break;
    case Key::PageNo: layout_.PageNo = DTXIntegerOr(value, -1); break;
    case Key::FillEveryItem: {
      const std::size_t comma = value.find(',');
      if (comma != std::string::npos)
        options_.FillEveryItem.emplace_back(DTXIntegerOr(value.substr(0, comma), 0),
                                            DTXIntegerOr(value.substr(comma + 1), 0));
      break;
    }
    case Key::StartPageMark: AddMark(layout_.StartPageMarks, mark); break;
    case Key::Columns: layout_.Columns = DTXIntegerOr(value, 0); break;
    case Key::ColumnDirect: layout_.ColumnDirect = Big5UpperCase(value); break;
    case Key::ColumnOffset:
    case Key::ColumnShift: {
      const int column = DTXIntegerOr(GetDTXListItem(value, 1), 0);
      // Columns count from 1 and the list grows as needed: column 3 on an empty list makes three
      // entries and fills index 2. The bound stops a mistyped number from growing the list without
      // limit. The reference below is taken after the resize, which may move the entries.
      if (column < 1 || column > 100) break;
      if (layout_.ColumnLayout.size() < static_cast<std::size_t>(column))
        layout_.ColumnLayout.resize(static_cast<std::size_t>(column));
      PageColumn& target = layout_.ColumnLayout[static_cast<std::size_t>(column - 1)];
      // An offset replaces the one set before, while shifts add up in the order of their lines. A
      // direction other than L counts as R.
      if (found->Which == Key::ColumnOffset) {
        target.Offset = DTXIntegerOr(GetDTXListItem(value, 2), 1);
      } else {
        PageColumnShift shift;
        shift.Position = DTXIntegerOr(GetDTXListItem(value, 2), 0);
        shift.Direction = Big5UpperCase(GetDTXListItem(value, 3)) == "L" ? 'L' : 'R';
        shift.Count = DTXIntegerOr(GetDTXListItem(value, 4), 0);
        target.Shifts.push_back(shift);
      }
      break;
    }
    case Key::EndPageMark:
    case Key::PageMark: AddMark(layout_.PageMarks, mark); break;
    case Key::StartItemMark:
    case Key::StartEntryMark:
      // The two keywords share one list and differ in the lead count used when none is written: 1
      // for ::STARTENTRYMARK:: and 0 for ::STARTITEMMARK::.
      if (layout_.StartMarks.size() < kMarksPerList) {
        PageStartMark start = ParseStartMark(mark, options_.UpperCase ? Big5UpperCase(rawRest) : rawRest,
                                             found->Which == Key::StartEntryMark ? 1 : 0);
        layout_.StartMarks.push_back(start);
      }
      break;
    case Key::StartOneItem: options_.StartOneItem = mark; break;
    case Key::EndItemMark:
    case Key::EndItemMark1:
    case Key::EndEntryMark: AddMark(layout_.EndMarks, mark); break;
    case Key::BigDescription: AddMark(layout_.BigDescriptionMarks, mark); break;
    case Key::End: EndSection(textFile); break;
    case Key::EndMark: AddMark(layout_.EndOfDataMarks, mark); break;
    case Key::SameCarton: yesNo(options_.SameCarton); break;
    case Key::StartDashEnd: yesNo(options_.StartDashEnd); break;
    case Key::AutoEnd: yesNo(options_.AutoEnd); break;
    case Key::CheckQuotes: yesNo(options_.CheckQuotes); break;
    case Key::OriginalNo: yesNo(options_.OriginalNo); break;
    // RunReadText has already read these. They are matched here so that their lines are not tried
    // as statements.
    case Key::SubType:
    case Key::TempFile:
    case Key::FirstToken:
    case Key::SecondToken: break;
    case Key::BlockWrap: options_.BlockWrap = value; break;
    case Key::Entry: StartSection('E'); break;
    case Key::Item: StartSection('I'); break;
    case Key::ETrade: StartSection('X'); break;
    case Key::Body: StartSection('T'); break;
    case Key::Packing: StartSection('P'); break;
    // The section letter is set directly, so marks and statements gathered so far stay until the
    // next ::END::, which runs no pass for 'U' and clears them.
    case Key::Unit: section_ = 'U'; break;
    case Key::Pass: yesNo(options_.Pass); break;
    case Key::Trim: yesNo(options_.TrimPass); break;
    // Upper-cased whatever the switch says, and taken untrimmed, so a blank after the keyword is
    // part of the separator text.
    case Key::ItemSp1: options_.ItemSp1 = Big5UpperCase(rawRest); break;
    case Key::ItemSp2: options_.ItemSp2 = Big5UpperCase(rawRest); break;
    case Key::TrimSpace: yesNo(options_.TrimSpace); break;
    case Key::Cut2Space: yesNo(options_.Cut2Space); break;
    case Key::CutQuotes: yesNo(options_.CutQuotes); break;
    case Key::AlignItemTop: yesNo(options_.AlignItemTop); break;
    case Key::ItemSeparateBySpaceLine: ReadDTXInteger(value, options_.ItemSeparateBySpaceLine); break;
    case Key::ItemSeparator: options_.ItemSeparator = DTXIntegerOr(value, 0); break;
    case Key::PassEmptyLine: yesNo(options_.PassEmptyLine); break;
    case Key::UpperCase: yesNo(options_.UpperCase); break;
    case Key::Utf8: yesNo(options_.Utf8); break;
    case Key::Big5File: options_.Big5File = rawRest; break;
    case Key::DelNullByte: yesNo(options_.DelNullByte); break;
    case Key::ReloadFm: yesNo(context_.ReloadFileManager); break;
    // StartSection turns this off, so the line has to stand inside the section it is meant for.
    case Key::EmptyData: yesNo(options_.EmptyData); break;
  }
  return true;
}

void PageTextReader::EndSection(const std::string& textFile) {
  if (section_ == 'E') {
    if (context_.Import.Get('E')) PlaceHeaderFields(LoadPassSource(textFile));
  } else if (section_ == 'I' || section_ == 'P' || section_ == 'X' || section_ == 'T') {
    // With the import flag off the section is skipped, yet its statements and marks are still
    // cleared below.
    if (context_.Import.Get(section_)) {
      if (context_.Empty.Get(section_)) {
        try {
          Table table(WorkTableOfLetter(section_), context_.WorkFolder);
          table.Open();
          table.EmptyTable();
        } catch (const DbError&) {
        }
      }
      // Clearing the flag lets a second section of the same letter add rows to those of the first
      // instead of wiping them.
      context_.Empty.Set(section_, false);
      PlaceBodyRows(LoadPassSource(textFile), section_);
    }
  }
  header_.clear();
  body_.clear();
  layout_.EndOfDataMarks.clear();
  layout_.StartMarks.clear();
  layout_.EndMarks.clear();
}

// Each pass loads its own copy of the lines, so changes made while placing one section do not show
// in the next.
std::vector<std::string> PageTextReader::LoadPassSource(const std::string& textFile) {
  // The null bytes are replaced in the file itself, so this has to come before the lines are read
  // from it.
  if (options_.DelNullByte) ReplaceNullBytesInFile(textFile);
  std::vector<std::string> lines;
  bool fromUtf8 = false;
  LoadSourceLines(textFile, lines, options_.UpperCase, false, options_.CheckQuotes, SourceKind::Rtf,
                  &fromUtf8);
  // The loader reports whether it has already converted from UTF-8; a second conversion would
  // garble the text.
  if (options_.Utf8 && !fromUtf8) ConvertUTF8Lines(true, lines, BesideSource(options_.Big5File, textFile));
  // The saved lines are those the pass will see, after upper-casing and conversion. The TOLMAR
  // sub-type is left out of this saving.
  if (!options_.TempFile.empty() && Big5UpperCase(options_.SubType) != "TOLMAR")
    SaveStringsWithPrompt(lines, BesideSource(options_.TempFile, textFile));
  return lines;
}

}  // namespace vyr
