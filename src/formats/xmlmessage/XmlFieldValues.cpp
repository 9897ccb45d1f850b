#include "formats/xmlmessage/XmlFieldValues.h"

#include <algorithm>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/declaration/ManufacturerRecords.h"
#include "common/text/NumberTexts.h"
#include "formats/xmlmessage/XmlTypeFormats.h"
#include "formats/xmlmessage/XmlValueChecks.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

std::string MarkOf(XmlBodySource& source) {
  Field* mark = source.Data->FindField(source.MarkColumn);
  return mark ? Trim(mark->AsString()) : std::string();
}

bool IsNumberedMark(const std::string& mark) {
  std::int64_t value = 0;
  return mark == "N" || TryTextToInt(mark, value);
}

// The lines of a column over the rows of the current item group.
bool ReadGroupColumn(XmlBodySource& source, int fieldNo, std::vector<std::string>& lines, int* recNo) {
  lines.clear();
  if (!source.Data || !source.Data->Active() || !source.InGroup || source.Group.empty()) return false;
  const std::string column = "F" + std::to_string(fieldNo);
  Field* field = source.Data->FindField(column);
  if (!field) return false;
  source.Data->GotoBookmark(source.Group);
  if (recNo) *recNo = source.Data->RecNo();
  const bool numbered = IsNumberedMark(MarkOf(source));
  bool first = true;
  while (!source.Data->Eof()) {
    const std::string mark = MarkOf(source);
    if (!first && (numbered ? !mark.empty() : IsNumberedMark(mark))) break;
    lines.push_back(field->AsString());
    first = false;
    source.Data->Next();
  }
  return !lines.empty();
}

// The first line of a field in the current item group or the header.
std::string FirstLineOf(const std::string& body, int fieldNo) {
  DTXXMLRun& run = XmlRun();
  std::vector<std::string> lines;
  if (body == "E") {
    if (run.Entry && run.Entry->Active()) ReadEntryLines(*run.Entry, fieldNo, lines, true);
  } else if (XmlBodySource* source = BodySourceOf(body)) {
    ReadGroupColumn(*source, fieldNo, lines, nullptr);
  }
  return lines.empty() ? std::string() : lines[0];
}

// Constant text: a declared data item, an "::IFItem::" rule or the text.
std::string ConstantValue(const std::string& raw) {
  DTXXMLRun& run = XmlRun();
  for (TDeclareDataRec& item : run.Rules.Declared) {
    if (item.Name != raw) continue;
    if (item.Value == "SeqNo") return std::to_string(++item.Counter);
    return FormatDateText(item.Value, Now());
  }
  bool ruled = false;
  std::string text;
  for (const TIFItemRec& rule : run.Rules.IFItems) {
    if (rule.Name != raw) continue;
    ruled = true;
    text = Trim(FirstLineOf(rule.Body, rule.FieldNo)) == rule.Compare ? rule.Then : rule.Else;
  }
  return ruled ? text : raw;
}

std::string LineAt(const std::vector<std::string>& lines, int index) {
  return index >= 0 && index < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(index)]
                                                              : std::string();
}

std::string FirstNonEmpty(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (!Trim(line).empty()) return line;
  return {};
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& head) {
  return text.size() >= head.size() && Big5UpperCase(text.substr(0, head.size())) == Big5UpperCase(head);
}

}  // namespace

bool PassBodyGroup(XmlBodySource& source) {
  DataSet& data = *source.Data;
  const bool numbered = IsNumberedMark(MarkOf(source));
  data.Next();
  while (!data.Eof()) {
    const std::string mark = MarkOf(source);
    if (numbered ? !mark.empty() : IsNumberedMark(mark)) return true;
    data.Next();
  }
  return false;
}

bool ReadXMLFieldLines(const std::string& body, int fieldNo, const std::string& typeCode, int* recNo) {
  DTXXMLRun& run = XmlRun();
  std::vector<std::string>& lines = run.Lines;
  if (body == "E") {
    lines.clear();
    if (run.Entry && run.Entry->Active()) ReadEntryLines(*run.Entry, fieldNo, lines, true);
    const auto& cache = Global.ETradeFields;
    if (fieldNo == cache.X101120FieldNo) ManufacturerCaptionsToRecords(lines);
    if (fieldNo == cache.X301191FieldNo) X301ManufacturerCaptionsToRecords(lines);
    return true;
  }
  XmlBodySource* source = BodySourceOf(body);
  if (!source || !ReadGroupColumn(*source, fieldNo, lines, recNo)) {
    lines.clear();
    return false;
  }
  const bool keepTrailing = !typeCode.empty() && (typeCode[0] == 'Z' || typeCode[0] == 'z') &&
                            !(typeCode.size() > 1 && typeCode[1] == 'K');
  if (!keepTrailing)
    while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  // A group whose rows are all blank was read: its value is empty, which
  // the types that give a pattern or blanks for an empty text still format.
  return true;
}

namespace {

// The rules of a value read from its field: an empty text takes the
// "::IFIValue::" rules of its option, a filled one the translation of its
// look-up table; then the prefix and suffix.
void ApplyValueRules(const TDTXFormatRec& format, char type, DTXXMLRun& run, std::string& text) {
  if (text.empty() && format.Option != "C") {
    for (const TIFIValueRec& rule : run.Rules.IFIValues) {
      if (rule.Name != format.Option) continue;
      text = Trim(FirstLineOf(format.Body, rule.FieldNo)).empty() ? rule.Empty : rule.Filled;
    }
  } else if (!text.empty() && !format.LookupTable.empty()) {
    bool found = false;
    std::string failure;
    text = TranslateByLookup(text, format, run, found, failure);
    if (!found) {
      FileXmlMessage(run.LookupFailures, failure);
      run.ErrorFound = true;
    }
  }
  // An empty value takes them too: a reference may stand for a fixed code or
  // unit around a value the message leaves blank. A counted reference ("C")
  // keeps its text empty; its values are written apart.
  if (format.Option == "C") return;
  if (type != '?' && !StartsWithIgnoringCase(text, format.Prefix)) text = format.Prefix + text;
  text += format.Suffix;
}

}  // namespace

XmlValueResult FormatXMLValue(const std::string& raw, const TDTXFormatRec& format, int repeatIndex,
                              int lineIndex) {
  DTXXMLRun& run = XmlRun();
  XmlValueResult result;
  for (const TCheckEntryRec& rule : run.Rules.CheckEntries) {
    if (rule.Name == format.Option && rule.Hit) {
      result.Omitted = true;
      return result;
    }
  }
  if (format.IsConstant()) {
    result.Text = ConstantValue(raw);
    return result;
  }
  for (TCheckValueRec& rule : run.Rules.CheckValues)
    if (rule.Name == format.Option && rule.FieldNo < 10000)
      rule.Current = FirstLineOf(rule.Body, rule.FieldNo);

  int recNo = 0;
  const char type = format.Type();
  XmlFormatResult formatted;
  const bool read = ReadXMLFieldLines(format.Body, format.FieldNo, format.TypeCode, &recNo);
  if (!read) {
    // A field that cannot be read here is written as it stands, without the
    // rules, look-up, prefix and suffix of a value.
    if (type == 'a') formatted.Text = " ";
    if (type == 'n') formatted.Text = "0";
  } else {
    std::vector<std::string> lines = run.Lines;
    const bool headerInLoop = format.Body == "E" && lineIndex >= 0;
    // Inside a loop over a header entry, that entry gives the loop's line.
    const bool loopField = headerInLoop && format.FieldNo == run.LoopEntryNo;
    if (loopField)
      lines = lineIndex < static_cast<int>(lines.size()) ? std::vector<std::string>{LineAt(lines, lineIndex)}
                                                         : std::vector<std::string>{};
    for (const TCheckValueRec& rule : run.Rules.CheckValues) {
      if (rule.Name == format.Option && rule.Current == rule.Compare) {
        lines = {rule.Replacement};
        break;
      }
    }
    if (format.UpperCase)
      for (std::string& line : lines) line = Big5UpperCase(line);

    XmlFormatInput input;
    input.Lines = lines;
    const int loopLine = loopField ? 0 : lineIndex;
    input.NumberLine = headerInLoop ? LineAt(lines, loopLine) : FirstNonEmpty(lines);
    input.ContainerLine = LineAt(lines, lineIndex >= 0 ? loopLine : 0);
    input.RepeatIndex = repeatIndex;
    input.ShowChecks = run.ShowChecks;
    input.PlainNumbers = run.PlainNumbers;
    input.DatePattern = run.DatePattern;
    input.TimePattern = run.TimePattern;
    formatted = FormatByType(format, input);
    result.RepeatCount = formatted.RepeatCount;
    if (format.Option == "C") {
      if (type == 'P') {
        run.Collected.insert(run.Collected.end(), formatted.Collected.begin(), formatted.Collected.end());
      } else if (!Trim(formatted.Text).empty()) {
        run.Collected.push_back(formatted.Text);
      }
      formatted.Text.clear();
    }
  }

  std::string& text = formatted.Text;
  if (read) ApplyValueRules(format, type, run, text);
  if (format.Option == "C") {
    CheckCollectedValues(format, run);
    result.Text = text;
    return result;
  }
  result.Omitted = CheckXMLValue(text, recNo, format, formatted.Notes, run);
  result.Text = text;
  return result;
}

}  // namespace vyr
