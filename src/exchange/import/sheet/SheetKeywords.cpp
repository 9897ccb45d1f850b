// The interpreter of a sheet conversion table: its keywords, sections and
// rule lines, running the header and body imports at the section ends.
#include <string_view>

#include "common/MessageBox.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/sheet/SheetReader.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The "a-b" of ::LINE:: (counted from 1): a alone gives a single line.
void ReadLineRange(const std::string& rest, int& first, int& last) {
  // "5" gives 5 and 5, "5-9" gives 5 and 9. The fallbacks stand in for a side that cannot be read:
  // 1 for the start and 100000 for an open end.
  const std::string text = Trim(rest);
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) {
    const int line = DTXIntegerOr(text, 1);
    first = last = line;
    return;
  }
  first = DTXIntegerOr(text.substr(0, dash), 1);
  last = DTXIntegerOr(text.substr(dash + 1), 100000);
}

// A mark text with "$0C" standing for the form feed.
std::string MarkText(const std::string& text) {
  std::string mark = text;
  // Three bytes shrink to one, so the search goes on one position further.
  for (std::size_t at = Big5Find(mark, "$0C"); at != std::string::npos; at = Big5Find(mark, "$0C", at + 1))
    mark.replace(at, 3, "\f");
  return mark;
}

// A table whose expression cannot be read is refused before anything of it
// is imported.
bool CheckSheetTableLines(const std::vector<std::string>& tableLines, std::string& error) {
  // Follows the sections in the same way as InterpretConversionTable, but runs nothing. Rules
  // outside a section and lines that are no rule are passed over, since the interpreter ignores
  // them too. On failure the error names the offending line.
  bool inSection = false;
  for (const std::string& raw : tableLines) {
    const std::string line = Trim(raw + "  ");
    if (MatchDTXKeyword(line, "ENTRY") || MatchDTXKeyword(line, "ITEM") || MatchDTXKeyword(line, "PACKING") ||
        MatchDTXKeyword(line, "ETRADE") || MatchDTXKeyword(line, "BODY"))
      inSection = true;
    if (MatchDTXKeyword(line, "UNIT")) inSection = false;
    SheetRule rule;
    if (!inSection || line.starts_with("::") || !ParseSheetRule(line, true, rule)) continue;
    std::vector<MixPart> parts;
    std::string part;
    if (rule.Column == -1 && !ParseMixExpression(rule.Expression, parts, part)) {
      error = "轉換表的運算式無法解讀 : "_b5 + line;
      return false;
    }
  }
  return true;
}

}  // namespace

// One reader runs the whole chain of tables, so a setting that is not reset here, such as
// TrimSpace, GbToBig5 or FillEveryItem, keeps its value from the table before. A new setting that
// must not carry over has to be added to this list.
void SheetReader::ResetPerTable() {
  settings_.PassEmptyLine = false;
  settings_.AlignItemTop = false;
  settings_.UpperCase = false;
  settings_.AutoEnd = true;
  settings_.ItemSeparator = 0;
  settings_.EndMarkBlankLines = -1;
  settings_.BMarkFirst = settings_.BMarkLast = -1;
  settings_.BlockWrapField = settings_.BlockWrapMode = 0;
  settings_.BlockWrapPrefixes.clear();
  settings_.CopyPriorFields.clear();
  // The exclusions (::EXCLUDEFIELD::, ::EXCLUDEVALUE::, ::EXCLUDETOKEN::)
  // stay in force for the later tables of the chain; a new import starts
  // without them.
  extraction_ = CsvExtraction{};
  section_ = 0;
  rules_.clear();
}

// Sets the defaults of a body section, so the marks, the line range and the reference switches
// take effect only when their keywords follow the section keyword.
void SheetReader::StartBodySection(char letter) {
  section_ = letter;
  settings_.StartPageMark.clear();
  settings_.EndPageMark.clear();
  settings_.StartItemMark.clear();
  settings_.EndItemMark.clear();
  settings_.EndItemMark1.clear();
  settings_.StartHeadMark.clear();
  settings_.EndHeadMark.clear();
  settings_.StartItemSkip = 0;
  settings_.ReferenceModeGulf = settings_.ReferenceModePackages = false;
  reference_ = SheetReference{};
  repeatFilterValue_.clear();
  // Until a ::LINE:: follows, the section covers the source from its first line on.
  firstLine_ = 0;
  lastLine_ = 99999;
  // Rules still waiting from before the keyword stay in the list, but lose their conditions and
  // joins.
  for (SheetRule& rule : rules_) {
    rule.Condition.clear();
    rule.SkipIndex = -1;
    rule.JoinTarget = -1;
    rule.JoinKind = 0;
    rule.JoinPending = false;
  }
}

// Works as a state machine over the table lines: keywords change settings_ and section_, other
// lines are collected in rules_, and ::END:: runs the import with what has been gathered so far. A
// keyword placed after ::END:: therefore has no effect on the block just run, and body rules
// without a closing ::END:: are not imported. False is returned only for a table refused by the
// check at the start.
bool SheetReader::InterpretConversionTable(const std::string& csvFile,
                                           const std::vector<std::string>& tableLines, std::string& error) {
  error.clear();
  if (!CheckSheetTableLines(tableLines, error)) return false;
  // The flag lives in the context and is cleared here, so the next table of a chain adds to the
  // header entries instead of emptying them again.
  if (context_.Empty.Get('E')) {
    PointWorkTable("Entry");
    work_->EmptyTable();
    context_.Empty.Set('E', false);
  }
  ResetPerTable();
  static const std::string kGulfReference = "::ULVAR海灣::"_b5;
  for (const std::string& raw : tableLines) {
    const std::string line = Trim(raw + "  ");
    if (!line.starts_with("::")) {
      // A rule line before the first section keyword, or after ::UNIT::, belongs to no section and
      // is dropped.
      if (section_ == 0) continue;
      SheetRule rule;
      if (!ParseSheetRule(line, settings_.ReferenceModeGulf, rule)) continue;
      rules_.push_back(rule);
      continue;
    }
    auto is = [&line](std::string_view name) { return MatchDTXKeyword(line, name); };
    const std::string upper = Big5UpperCase(line);
    // The 4 covers the two colons on each side of the name: for "::LINE::5-9" eight characters are
    // cut and "5-9" remains.
    auto rest = [&line](std::string_view name) { return line.substr(name.size() + 4); };
    auto yesNo = [&line](std::string_view name, bool& value) {
      ReadDTXYesNo(line, "::" + std::string(name) + "::", value);
    };
    if (is("LINE")) {
      if (section_ == 'E' && !rules_.empty()) {
        RunEntryBlock(csvFile);
        rules_.clear();
        settings_.EndMarkBlankLines = -1;
      }
      int first = 1, last = 1;
      ReadLineRange(rest("LINE"), first, last);
      // The table counts lines from 1, the import from 0.
      firstLine_ = first - 1;
      lastLine_ = last - 1;
    } else if (is("BMARK")) {
      const std::string range = Trim(rest("BMARK"));
      const std::size_t dash = range.find('-');
      // A range with a dash is kept apart in its own two settings and leaves firstLine_ and
      // lastLine_ alone; -1 stands for a side that cannot be read.
      if (dash != std::string::npos) {
        settings_.BMarkFirst = DTXIntegerOr(range.substr(0, dash), -1);
        settings_.BMarkLast = DTXIntegerOr(range.substr(dash + 1), -1);
      } else {
        firstLine_ = lastLine_ = DTXIntegerOr(range, -1);
      }
    } else if (is("ENTRY")) {
      // The line range is not reset here, unlike in a body section. The head marks and EmptyData
      // are, so their keywords have to come after this one.
      section_ = 'E';
      settings_.StartHeadMark.clear();
      settings_.EndHeadMark.clear();
      settings_.EmptyData = false;
    } else if (is("ITEM") || is("PACKING") || is("ETRADE") || is("BODY")) {
      StartBodySection(is("ITEM") ? 'I' : is("PACKING") ? 'P' : is("ETRADE") ? 'X' : 'T');
    } else if (is("UNIT")) {
      section_ = 0;
    } else if (is("END")) {
      // The C1 columns must be applied before the body runs, because the call is given the rules
      // and the line range that the run then uses.
      if (section_ == 'I' && settings_.DataMode == "C1")
        ApplyC1Columns(c1Layout_, rules_, firstLine_, lastLine_);
      if (section_ == 'E') RunEntryBlock(csvFile);
      if (section_ == 'I' || section_ == 'P' || section_ == 'X' || section_ == 'T')
        RunBodyBlock(section_, csvFile);
      // section_ is left as it is, so rules that follow ::END:: are collected for the same kind of
      // section until another keyword changes it.
      rules_.clear();
      settings_.EndMark.clear();
      settings_.EndMarkBlankLines = -1;
      reference_ = SheetReference{};
      settings_.ReferenceModeGulf = false;
    } else if (is("ITEMSP1")) {
      // The field name follows the keyword directly: a blank before it is
      // kept (and names no field), the blanks after it are not.
      settings_.ItemStart1 = Big5UpperCase(rest("ITEMSP1"));
    } else if (is("ITEMSP2")) {
      settings_.ItemStart2 = Big5UpperCase(rest("ITEMSP2"));
    } else if (is("TEMPFILE")) {
      settings_.TempFile = Trim(rest("TEMPFILE"));
    } else if (is("SHEET")) {
      settings_.Sheet = Trim(rest("SHEET"));
    } else if (is("READBYVYR")) {
      yesNo("READBYVYR", settings_.ReadByOwnReaders);
    } else if (is("STARTHEADMARK")) {
      settings_.StartHeadMark = Trim(rest("STARTHEADMARK"));
    } else if (is("ENDHEADMARK")) {
      settings_.EndHeadMark = MarkText(Trim(rest("ENDHEADMARK")));
    } else if (is("STARTPAGEMARK")) {
      settings_.StartPageMark = Trim(rest("STARTPAGEMARK"));
    } else if (is("ENDPAGEMARK") || is("PAGEMARK")) {
      settings_.EndPageMark = MarkText(Trim(rest(is("PAGEMARK") ? "PAGEMARK" : "ENDPAGEMARK")));
    } else if (is("STARTITEMMARK")) {
      std::string mark = Trim(rest("STARTITEMMARK"));
      // "ITEM<<2>>" gives the mark "ITEM" and a skip of 2. Without a closing ">>" the whole text
      // is the mark. If the number cannot be read the brackets are still cut off, and the skip
      // keeps its value.
      const std::size_t open = Big5Find(mark, "<<");
      const std::size_t close = open == std::string::npos ? open : Big5Find(mark, ">>", open);
      if (close != std::string::npos) {
        int skip = 0;
        if (ReadDTXInteger(mark.substr(open + 2, close - open - 2), skip)) settings_.StartItemSkip = skip;
        mark = Trim(mark.substr(0, open));
      }
      settings_.StartItemMark = mark;
    } else if (is("ENDITEMMARK")) {
      settings_.EndItemMark = Trim(rest("ENDITEMMARK"));
    } else if (is("ENDITEMMARK1")) {
      settings_.EndItemMark1 = Trim(rest("ENDITEMMARK1"));
    } else if (is("ENDMARK")) {
      const std::string text = Trim(rest("ENDMARK"));
      const std::string upper = Big5UpperCase(text);
      int count = 0;
      // "3SPACELINE" ends a block at three blank lines in a row and clears the text mark. Anything
      // else, including the word without a readable number before it, is taken as a text to search
      // for.
      const std::size_t word = upper.find("SPACELINE");
      if (word != std::string::npos && ReadDTXInteger(text.substr(0, word), count) && count >= 0) {
        settings_.EndMarkBlankLines = count;
        settings_.EndMark.clear();
      } else {
        settings_.EndMark = text;
      }
    } else if (is("LEADIDINCLUDESPACE")) {
      yesNo("LEADIDINCLUDESPACE", settings_.LeadIdIncludeSpace);
    } else if (is("GBTOBIG5")) {
      yesNo("GBTOBIG5", settings_.GbToBig5);
    } else if (is("UPPERCASE")) {
      yesNo("UPPERCASE", settings_.UpperCase);
    } else if (is("PASS")) {
      yesNo("PASS", settings_.Pass);
    } else if (is("TRIM")) {
      yesNo("TRIM", settings_.Trim);
    } else if (is("PASSCHINESEDATA")) {
      yesNo("PASSCHINESEDATA", settings_.PassChineseData);
    } else if (is("TRIMSPACE")) {
      yesNo("TRIMSPACE", settings_.TrimSpace);
    } else if (is("PASSEMPTYLINE")) {
      yesNo("PASSEMPTYLINE", settings_.PassEmptyLine);
    } else if (is("EMPTYDATA")) {
      yesNo("EMPTYDATA", settings_.EmptyData);
    } else if (is("SAMECARTON")) {
      yesNo("SAMECARTON", settings_.SameCarton);
    } else if (is("STARTDASHEND")) {
      yesNo("STARTDASHEND", settings_.StartDashEnd);
    } else if (is("SETTOITEMNO")) {
      yesNo("SETTOITEMNO", settings_.SetToItemNo);
    } else if (is("AUTOEND")) {
      yesNo("AUTOEND", settings_.AutoEnd);
    } else if (is("ALIGNITEMTOP")) {
      yesNo("ALIGNITEMTOP", settings_.AlignItemTop);
    } else if (is("ITEMSEPARATOR")) {
      // A negative number becomes 0, which leaves the exclusion of items in RunBodyPostPasses
      // switched off.
      settings_.ItemSeparator = std::max(0, DTXIntegerOr(rest("ITEMSEPARATOR"), 0));
    } else if (is("COPYPRIORFIELD")) {
      int field = 0;
      // Each such line adds one more field to the list.
      if (ReadDTXInteger(rest("COPYPRIORFIELD"), field) && field > 0)
        settings_.CopyPriorFields.push_back(field);
    } else if (upper.starts_with(kGulfReference)) {
      bool on = settings_.ReferenceModeGulf;
      // The reference file is asked for as soon as the keyword is read, and only inside a body
      // section. Switching the mode off drops a reference that was loaded before.
      if (ReadDTXYesNo(line, kGulfReference, on) && section_ != 0 && section_ != 'E') {
        settings_.ReferenceModeGulf = on;
        reference_ = on ? AskSheetReferenceFile() : SheetReference{};
      }
    } else if (is("ULVARPAKG")) {
      yesNo("ULVARPAKG", settings_.ReferenceModePackages);
    } else if (is("RELOADFM")) {
      // This switch is kept in the context, not in settings_, so it outlives the reader.
      yesNo("RELOADFM", context_.ReloadFileManager);
    } else if (is("ADDSPACELINE")) {
      yesNo("ADDSPACELINE", settings_.AddSpaceLine);
    } else if (is("EXCLUDEFIELD")) {
      int field = 0;
      // Naming the field also turns on the comparison by value, so ::EXCLUDEVALUE:: is not needed
      // for that. The rows are deleted only if ::ITEMSEPARATOR:: is set as well.
      if (ReadDTXInteger(rest("EXCLUDEFIELD"), field)) {
        settings_.ExcludeField = field;
        settings_.ExcludeByValue = true;
      }
    } else if (is("EXCLUDEVALUE")) {
      // std::stod throws on text without a number and on one out of range; the value and the
      // switch then stay as they were.
      try {
        settings_.ExcludeValue = std::stod(Trim(rest("EXCLUDEVALUE")));
        settings_.ExcludeByValue = true;
      } catch (const std::exception&) {
      }
    } else if (is("EXCLUDETOKEN")) {
      settings_.ExcludeToken = Trim(rest("EXCLUDETOKEN"));
      settings_.ExcludeByToken = true;
    } else if (is("EXTRACTINO")) {
      extraction_.Mark = Trim(rest("EXTRACTINO"));
    } else if (is("ADDITIONFIXSTR")) {
      extraction_.Prefix = Trim(rest("ADDITIONFIXSTR"));
    } else if (is("FILLEVERYITEM")) {
      const std::string pair = Trim(rest("FILLEVERYITEM"));
      const std::size_t comma = pair.find(',');
      int entry = 0, field = 0;
      // "12,5" copies entry 12 into field 5 of the items. Both numbers must be readable or the
      // line is ignored; several lines add up.
      if (comma != std::string::npos && ReadDTXInteger(pair.substr(0, comma), entry) &&
          ReadDTXInteger(pair.substr(comma + 1), field))
        settings_.FillEveryItem.emplace_back(entry, field);
    } else if (is("DATAMODE")) {
      settings_.DataMode = Trim(rest("DATAMODE"));
    } else if (is("BLOCKWRAP")) {
      std::string value;
      bool quoted = false;
      // Blanks are dropped outside quotes only, and the quotes themselves stay in the text for the
      // later reading of the prefix list.
      for (char c : rest("BLOCKWRAP")) {
        if (c == '"') quoted = !quoted;
        if (c != ' ' || quoted) value += c;
      }
      const std::size_t comma = value.find(',');
      const int field = DTXIntegerOr(value.substr(0, comma), 0);
      if (field > 0) {
        settings_.BlockWrapField = field;
        const std::string x = comma == std::string::npos ? std::string() : value.substr(comma + 1);
        // "3" alone gives mode 1 for field 3, "3,1" gives mode 2 and "3,1&n" mode 3. Any other
        // text after the comma is a list of prefixes and gives mode 99.
        settings_.BlockWrapMode = x.empty() ? 1 : x == "1" ? 2 : (x == "1&n" || x == "1&N") ? 3 : 99;
        settings_.BlockWrapPrefixes = settings_.BlockWrapMode == 99 ? x : std::string();
      }
    }
  }
  // Also covers a table whose last section has no ::END::, so that its reference does not reach
  // the next table.
  reference_ = SheetReference{};
  settings_.ReferenceModeGulf = false;
  return true;
}

}  // namespace vyr
