// The values of an XML data import: each converted by its value spec and
// stored into a header entry at once or into a body column in memory;
// define blocks, composed values and "::ReadData::" copies.
#include <charconv>
#include <cmath>
#include <system_error>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/XmlText.h"
#include "common/text/CodeTexts.h"
#include "common/text/FormatText.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/xml/XmlTreeImport.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr::xmlimport {

namespace {

// The number with up to 15 significant digits, as a stream of precision 15
// writes it ("%.15g"), without a stream for every value.
std::string PlainXmlNumber(double number) {
  // A whole number below 10^15 has no exponent nor decimals in that form.
  if (number != 0 && std::fabs(number) < 1e15 && number == std::trunc(number))
    return std::to_string(static_cast<long long>(number));
  char text[40];
  const auto [end, error] = std::to_chars(text, text + sizeof text, number, std::chars_format::general, 15);
  return error == std::errc() ? std::string(text, end) : std::string();
}

// The text put into a format pattern as its one text argument: "%s" with
// a width ("%10s", "%-10s" padding with blanks) or a precision ("%.5s"
// cutting), "%%" a percent sign; a format without a place stands alone. A
// pattern that does not fit one text (a "%d", a second place) has its first
// "%s" replaced and the rest left as written.
std::string ApplyXmlTextFormat(const std::string& format, const std::string& text) {
  std::string result;
  if (TryFormatText(format, {text}, result)) return result;
  result = format;
  const std::size_t at = result.find("%s");
  if (at != std::string::npos) result.replace(at, 2, text);
  return result;
}

// A copy target ("E12", "I3.C"): its letter, number and whether it takes
// the raw value. False for a target without a number.
bool ReadXmlCopyTarget(const std::string& copy, char& letter, int& number, bool& raw) {
  const std::size_t dot = copy.find('.');
  const std::string target = copy.substr(0, dot);
  raw = dot != std::string::npos && copy.substr(dot + 1) == "C";
  if (target.size() < 2 || !ReadDtxNumber(target.substr(1), number) || number == 0) return false;
  letter = target[0];
  return true;
}

}  // namespace

std::vector<std::string> SplitXmlEntryLines(const std::string& data) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : data) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string JoinXmlLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r\n" : "") + lines[i];
  return text;
}

void XmlTreeImport::StoreDTXValue(const TDTXFormatRec& spec, const std::string& value) {
  if (!tree_.ReadingEnabled) return;
  if (spec.DataType == "F") {
    // The composed text is stored when the element that began it closes;
    // the target is left as it is until then.
    compositionDepth_ = stack_.size() + 1;
    compositionSpec_ = spec;
    composedText_ = spec.Format;
    return;
  }
  if (spec.Kind == "E") {
    if (!value.empty()) StoreDTXEntryValue(spec, value, true);
  } else if (spec.Kind.size() == 1 && DtxBodyKindIndex(spec.Kind[0]) >= 0) {
    StoreDTXBodyValue(spec, value, true);
  } else if (!spec.Kind.empty()) {
    StoreDefineOrPlaceholder(spec, value);
  }
}

void XmlTreeImport::StoreIntoTarget(const TDTXFormatRec& spec, const std::string& value, bool convert) {
  if (spec.Kind == "E")
    StoreDTXEntryValue(spec, value, convert);
  else if (spec.Kind.size() == 1 && DtxBodyKindIndex(spec.Kind[0]) >= 0)
    StoreDTXBodyValue(spec, value, convert);
}

void XmlTreeImport::StoreDefineOrPlaceholder(const TDTXFormatRec& spec, const std::string& value) {
  TDeclareRec* block = nullptr;
  for (TDeclareRec& define : tree_.Defines)
    if (define.Name == spec.Kind) {
      block = &define;
      break;
    }
  if (spec.DataType == "Define") {
    if (block == nullptr) return;
    for (TDeclareDataRec& item : block->Items) {
      item.Selected = item.Key == value && !block->Reverse;
      if (item.Key == value && block->Reverse) StoreIntoTarget(item.Format, block->StoredValue, true);
    }
  } else if (spec.DataType == "Data") {
    if (block == nullptr) return;
    if (block->Reverse) {
      block->StoredValue = value;
      return;
    }
    for (const TDeclareDataRec& item : block->Items)
      if (item.Selected) {
        StoreIntoTarget(item.Format, value, true);
        return;
      }
  } else if (compositionDepth_ > 0) {
    const std::size_t at = Big5Find(composedText_, spec.Kind);
    if (at == std::string::npos) return;
    std::vector<std::string> list;
    ConvertDTXValue(spec, value, list);
    composedText_.replace(at, spec.Kind.size(), list.empty() ? std::string() : list.front());
  }
}

void XmlTreeImport::FinishComposition() {
  if (tree_.ReadingEnabled) StoreIntoTarget(compositionSpec_, composedText_, false);
  compositionDepth_ = 0;
  compositionSpec_ = {};
  composedText_.clear();
}

void XmlTreeImport::ConvertDTXValue(const TDTXFormatRec& spec, std::string value,
                                    std::vector<std::string>& list) {
  if (!spec.Exclude.empty()) value = Trim(DeleteAllOccurrences(value, spec.Exclude));
  // The types are single letters: one byte to compare instead of a text.
  const char type = spec.DataType.size() == 1 ? spec.DataType[0] : '\0';
  if (type != 'W') ReplaceInXmlText(value, "||", " ");
  if (spec.Upper) value = Big5UpperCase(value);
  auto put = [&](const std::string& text, bool add) {
    if (!add) list.clear();
    list.push_back(text);
  };
  if (type == 'D' || type == 'T') {
    const TDateTime date = ParseDateTimeByPattern(value, tree_.DatePattern, tree_.TimePattern);
    if (date == 0) return;
    std::string text = FormatROCDate(spec.Format, date);
    if (type == 'D') {
      const std::size_t mark = Big5Find(text, "^|");
      if (mark != std::string::npos) {
        put(text.substr(0, mark), spec.Append);
        list.push_back(text.substr(mark + 2));
        return;
      }
    }
    put(text, spec.Append);
  } else if (type == 'C') {
    put(FormatCCCCode(value), spec.Append);
  } else if (type == 'A' || type == 'L') {
    list.push_back(spec.Format.empty() ? std::move(value) : ApplyXmlTextFormat(spec.Format, value));
  } else if (type == 'P') {
    if (!spec.Append) list.clear();
    const std::size_t from = spec.Length > 0 ? static_cast<std::size_t>(spec.Length - 1) : 0;
    list.push_back(from >= value.size()  ? std::string()
                   : spec.PartLength < 1 ? value.substr(from)
                                         : value.substr(from, spec.PartLength));
  } else if (type == 'W') {
    if (!spec.Append) list.clear();
    std::string text = spec.Format.empty() ? std::move(value) : ApplyXmlTextFormat(spec.Format, value);
    ReplaceInXmlText(text, "||", "\n");
    const int width = spec.Length > 0 ? spec.Length : 1000;
    // A text of one line is wrapped as it stands.
    if (text.find_first_of("\r\n") == std::string::npos) {
      if (!text.empty()) WrapTextBig5(text, width, list, true, true, false);
    } else {
      for (const std::string& piece : SplitXmlEntryLines(text))
        WrapTextBig5(piece, width, list, true, true, false);
    }
  } else if (type == 'N' || type == 'n') {
    std::string prefix, suffix;
    double number = 0;
    SplitNumberText(value, prefix, number, suffix);
    std::string text = type == 'n' && number == 0 ? std::string() : PlainXmlNumber(number);
    if (!spec.Format.empty() && !text.empty()) text = ApplyXmlTextFormat(spec.Format, text);
    if (list.empty() || spec.Append) {
      list.push_back(std::move(text));
      return;
    }
    std::string oldPrefix, oldSuffix;
    double oldNumber = 0;
    SplitNumberText(list[0], oldPrefix, oldNumber, oldSuffix);
    if (oldPrefix == "#" || oldPrefix == "@") oldPrefix.clear();
    if ((spec.ReplaceNumber && !text.empty()) || oldNumber == 0)
      put(oldSuffix.empty() ? text + oldPrefix : oldPrefix + text + oldSuffix, false);
  } else if (type == 'U' || type == 'u') {
    std::string prefix, suffix;
    double number = 0;
    SplitNumberText(value, prefix, number, suffix);
    const std::string unit = type == 'U' ? prefix : (number == 0 ? prefix : suffix);
    if (list.empty() || spec.Append) {
      put(unit, false);
      return;
    }
    std::string oldPrefix, oldSuffix;
    double oldNumber = 0;
    SplitNumberText(list[0], oldPrefix, oldNumber, oldSuffix);
    put(type == 'U' ? unit + PlainXmlNumber(oldNumber) : PlainXmlNumber(oldNumber) + unit, false);
  } else if (type == 'R') {
    if (list.empty()) list.push_back(value);
  }
}

void XmlTreeImport::StoreReadDataTags(int entryNo, const std::string& value) {
  for (const TReadDataTag& tag : tree_.ReadDataTags) {
    if (tag.SourceEntry != entryNo) continue;
    for (const std::string& line : SplitXmlEntryLines(Big5ReplaceAll(value, "||", "\n"))) {
      const std::size_t at = tag.Separator.empty() ? 0 : Big5Find(line, tag.Separator);
      if (at == std::string::npos) continue;
      std::string part = Trim(line.substr(at + tag.Separator.size()));
      if (tag.Length > 0) part = std::string(Big5SafeHead(part, static_cast<std::size_t>(tag.Length)));
      if (!tag.InPattern.empty() && !tag.OutPattern.empty())
        part = FormatDateByPattern(tag.OutPattern, ParseDateTimeByPattern(part, tag.InPattern, ""));
      SetEntryFieldText(*entry_, tag.TargetEntry, part, true);
    }
  }
}

void XmlTreeImport::StoreDTXEntryValue(const TDTXFormatRec& spec, const std::string& value, bool convert) {
  if (!entry_ || spec.FieldNo <= 0) return;
  StoreReadDataTags(spec.FieldNo, value);
  std::vector<std::string> list;
  if (entry_->Locate("EntryNo", {spec.FieldNo})) list = SplitXmlEntryLines(ImportCellText(*entry_, "Data"));
  if (writtenEntries_.insert(spec.FieldNo).second && !spec.Append) list.clear();
  if (convert)
    ConvertDTXValue(spec, value, list);
  else
    list.push_back(value);
  SetEntryFieldLines(*entry_, spec.FieldNo, list, true);
  for (const std::string& copy : spec.CopyTo) {
    char letter = 0;
    int number = 0;
    bool raw = false;
    if (!ReadXmlCopyTarget(copy, letter, number, raw)) continue;
    const std::string text = raw ? value : JoinXmlLines(list);
    if (letter == 'E')
      SetEntryFieldText(*entry_, number, text, true);
    else if (DtxBodyKindIndex(letter) >= 0)
      headerCopies_[{letter, number}] = text;
  }
}

void XmlTreeImport::StoreDTXBodyValue(const TDTXFormatRec& spec, const std::string& value, bool convert) {
  const char kind = spec.Kind[0];
  std::vector<std::string> row;
  {
    XmlBodyColumn& column = BodyColumn(kind, spec.FieldNo);
    if (!convert) {
      column.Rows.back().push_back(value);
      return;
    }
    column.DataType = spec.DataType;
    if (spec.AppendSlot > 0) {
      // Only this value's lines go into the slot: the row keeps its own
      // lines, which stand before every slot's.
      ConvertDTXValue(spec, value, row);
      const std::size_t slot = static_cast<std::size_t>(spec.AppendSlot);
      if (column.Slots.size() < slot) column.Slots.resize(slot);
      column.Slots[slot - 1].insert(column.Slots[slot - 1].end(), row.begin(), row.end());
    } else {
      ConvertDTXValue(spec, value, column.Rows.back());
      if (!spec.CopyTo.empty()) row = column.Rows.back();
    }
  }
  for (const std::string& copy : spec.CopyTo) {
    char letter = 0;
    int number = 0;
    bool raw = false;
    if (!ReadXmlCopyTarget(copy, letter, number, raw) || DtxBodyKindIndex(letter) < 0) continue;
    BodyColumn(letter, number).Rows.back() = raw ? std::vector<std::string>{value} : row;
  }
}

}  // namespace vyr::xmlimport
