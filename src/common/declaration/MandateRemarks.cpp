/*
 * Rebuilds the mandate or condensed-declaration lines within the remark text of a declaration
 * header. ComposeMandateRemarks reads the existing lines, removes or replaces those that begin
 * with its captions, adds new ones and hands back the joined text, leaving the storing to its
 * caller. Numbers come from the caller, from a dot-separated box list or from the Note of a firm
 * in the Company table, and MandatePeriodText supplies the dates. The broker's box links list and
 * firm, so without one no list entry matches.
 */
#include "common/declaration/MandateRemarks.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/dates/DateFormats.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// An empty caption matches nothing; otherwise RemoveLines would empty the whole remark.
bool StartsWith(const std::string& line, const std::string& caption) {
  return !caption.empty() && line.compare(0, caption.size(), caption) == 0;
}

void RemoveLines(std::vector<std::string>& lines, const std::string& caption) {
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return StartsWith(line, caption); }),
              lines.end());
}

// Replaces the first line that begins with the caption, or inserts the line
// at index (appended when there are fewer lines).
void ReplaceOrInsert(std::vector<std::string>& lines, const std::string& caption, const std::string& line,
                     std::size_t index) {
  for (std::string& existing : lines)
    if (StartsWith(existing, caption)) {
      existing = line;
      return;
    }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min(index, lines.size())), line);
}

std::string RocText(TDateTime date) {
  // The ROC year is the Gregorian year less 1911, so 2026 becomes 115.
  const DateParts d = DecodeDate(date);
  return std::to_string(d.Year - 1911) + "年"_b5 + std::to_string(d.Month) + "月"_b5 + std::to_string(d.Day) +
         "日"_b5;
}

std::string RocDotted(TDateTime date) {
  const DateParts d = DecodeDate(date);
  return std::to_string(d.Year - 1911) + "." + ZeroPad2(d.Month) + "." + ZeroPad2(d.Day);
}

// The broker's box: the first line of EY83, else BrokerBox of the first
// firm row; three characters.
std::string BrokerBox(DataSet& entry) {
  std::vector<std::string> lines;
  ReadEntryLines(entry, Global.Roles.EntryField("EY83"), lines, true);
  std::string box = lines.empty() ? std::string() : lines.front();
  if (Trim(box).empty()) {
    try {
      Table company("Company", "");
      company.SetOpenMode(OpenMode::ReadOnly);
      company.Open();
      company.First();
      box = company.Eof() ? std::string() : company.FieldByName("BrokerBox").AsString();
    } catch (const std::exception&) {
      box.clear();
    }
  }
  return std::string(Big5SafeHead(box, 3));
}

// The mandate number of the firm whose BrokerBox begins with the box: the
// text between "[" and "]" of its Note; empty when there is none.
std::string FirmMandateNumber(const std::string& box) {
  // Reached only for a matched list entry, so box is not empty here; an empty one would match each
  // row. A row without "[" before "]" in its Note is passed over, and a table error gives an empty
  // result, on which numberOf falls back to the entry's own number.
  try {
    Table company("Company", "");
    company.SetOpenMode(OpenMode::ReadOnly);
    company.Open();
    if (Global.CompanyHasVanId) {
      company.SetFilter("[VANID] = :iVanId", {{"iVanId", Variant(Global.VANID)}});
      company.SetFiltered(true);
    }
    if (!company.FindField("Note")) return {};
    for (company.First(); !company.Eof(); company.Next()) {
      if (company.FieldByName("BrokerBox").AsString().compare(0, box.size(), box) != 0) continue;
      const std::string note = company.FieldByName("Note").AsString();
      const std::size_t open = note.find('['), close = note.find(']');
      if (open != std::string::npos && close != std::string::npos && open < close)
        return note.substr(open + 1, close - open - 1);
    }
  } catch (const std::exception&) {
  }
  return {};
}

// One entry of the box list that belongs to the broker's box.
struct BoxEntry {
  std::string Number;
  int Years = 0;  // from a trailing ",n"
};

// Takes off a trailing year count first, then tries the forms. For box "123", "[123]AB45,3" gives
// number "AB45" and 3 years, while "123AB" keeps its whole text as the number. On false, match may
// still hold a year count, so use it only after true.
bool MatchBoxEntry(std::string text, const std::string& box, BoxEntry& match) {
  if (box.empty()) return false;
  text = Trim(text);
  match = BoxEntry{};
  const std::size_t comma = text.rfind(',');
  if (comma != std::string::npos) {
    const int years = TextToIntDef(Trim(text.substr(comma + 1)), 0);
    if (years > 0) {
      match.Years = years;
      text = Trim(text.substr(0, comma));
    }
  }
  const std::string bracketed = "[" + box + "]";
  if (text.compare(0, bracketed.size(), bracketed) == 0) {
    match.Number = text.substr(bracketed.size());
    return true;
  }
  // After a leading D the box is looked for from the fourth character on, so "D01123456" matches
  // box "123".
  const std::size_t offset = !text.empty() && text[0] == 'D' ? 3 : 0;
  if (text.size() >= offset + box.size() && text.compare(offset, box.size(), box) == 0) {
    match.Number = text;
    return true;
  }
  return false;
}

std::vector<std::string> SplitBoxList(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Running up to and including the size yields a last empty part: "a.b." gives "a", "b" and "",
  // and MatchBoxEntry rejects the empty one.
  while (start <= list.size()) {
    std::size_t end = list.find('.', start);
    if (end == std::string::npos) end = list.size();
    parts.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The master form's FI42: active, and its number with 200 and 300 counted
// as 100 and others modulo 100.
struct MandateSwitch {
  bool Active = false;
  int Number = 0;
  // With 0 or 100 the switch governs where the number comes from, and the period is one year.
  // Another number is the length in years: field number 203 leaves 3.
  bool NumberingRule() const { return Active && (Number == 0 || Number == 100); }
  int Years() const { return Active && !NumberingRule() ? Number : 1; }
};

MandateSwitch ReadMandateSwitch() {
  const FieldDefNo fi42 = GetFieldDefNo("FI42");
  MandateSwitch sw;
  sw.Active = fi42.DoIt && IsFormulaActive(fi42.DoIt, "FI42");
  sw.Number = fi42.FieldNo == 200 || fi42.FieldNo == 300 ? 100 : fi42.FieldNo % 100;
  return sw;
}

}  // namespace

std::string MandatePeriodText(TDateTime start, TDateTime end, int years, bool textForm) {
  // One missing date discards both. For 3 years, with 2026 as the current year, the period runs
  // from 115.01.01 to 117.12.31; a count below 1 is taken as 1.
  if (start <= 0 || end <= 0) {
    const int year = DecodeDate(Today()).Year;
    start = EncodeDate(year, 1, 1);
    end = EncodeDate(year + std::max(years, 1) - 1, 12, 31);
  }
  return textForm ? RocText(start) + "至"_b5 + RocText(end) : RocDotted(start) + "~" + RocDotted(end);
}

bool ComposeMandateRemarks(DataSet& entry, bool mandate, const std::string& number, TDateTime start,
                           TDateTime end, const std::string& boxList, std::string& remarks) {
  if (!entry.Active()) return false;
  const std::string box = BrokerBox(entry);
  std::vector<std::string> lines;
  ReadEntryLines(entry, Global.Roles.EntryField("EY90"), lines, true);
  const std::string given = Trim(number);

  if (!mandate) {
    const std::string caption = LocalizeWording("濃縮申報書編號："_b5);
    // An existing line is replaced where it stands; a new one becomes the second line, or the
    // first when there are no others.
    if (!given.empty())
      ReplaceOrInsert(lines, caption, caption + given, 1);
    else
      RemoveLines(lines, caption);
  } else if (!Global.DonotAppoint) {
    const std::string caption = Global.PowerOfAttorneyLabel.empty() ? LocalizeWording("長期委任書編號："_b5)
                                                                    : Global.PowerOfAttorneyLabel;
    const std::string periodCaption = LocalizeWording("委任起訖日期："_b5);
    const MandateSwitch fi42 = ReadMandateSwitch();
    std::string list = boxList;
    // The suffix says two things: one line per entry, and by the case of its letter the date form.
    // Both are read before it is cut off, as it would otherwise stay on the last entry.
    const bool everyEntry = list.size() >= 3 && (list.compare(list.size() - 3, 3, "*2V") == 0 ||
                                                 list.compare(list.size() - 3, 3, "*2v") == 0);
    const bool listTextForm = everyEntry && list.back() == 'V';
    if (everyEntry) list.resize(list.size() - 3);
    // An entry's own year count makes the period that long.
    auto yearsOf = [&](const BoxEntry& e) { return e.Years > 0 ? e.Years : fi42.Years(); };
    // An entry with its own year count keeps its own number; without one, the numbering rule
    // prefers the firm's.
    auto numberOf = [&](const BoxEntry& e) {
      if (e.Years > 0 || !fi42.NumberingRule()) return e.Number;
      const std::string firm = FirmMandateNumber(box);
      return firm.empty() ? e.Number : firm;
    };
    // Old lines go first, so composing again does not pile them up. With no number and no matching
    // entry, nothing takes their place.
    RemoveLines(lines, caption);
    RemoveLines(lines, periodCaption);
    if (everyEntry) {
      // One line per entry of the box, each with its own number: the firm's
      // numbering rule would give every line the same one.
      bool first = true;
      for (const std::string& part : SplitBoxList(list)) {
        BoxEntry e;
        if (!MatchBoxEntry(part, box, e)) continue;
        const std::string line =
            caption + e.Number + " " + MandatePeriodText(start, end, yearsOf(e), listTextForm);
        // The first line goes above the other remarks, further ones below them.
        if (first)
          lines.insert(lines.begin(), line);
        else
          lines.push_back(line);
        first = false;
      }
      if (!given.empty() && given != "V" && given != "v")
        lines.push_back(caption + given + " " + MandatePeriodText(start, end, fi42.Years(), true));
    } else {
      const bool fromList = given == "V" || given == "v";
      BoxEntry e;
      bool found = false;
      if (fromList || given.empty()) {
        for (const std::string& part : SplitBoxList(list))
          if ((found = MatchBoxEntry(part, box, e))) break;
      }
      if (fromList) {
        // V asks for the text form, v for the dotted one. Without a match there is no number, so
        // the line holds just the period under its own caption.
        const bool textForm = given == "V";
        const int years = found ? yearsOf(e) : fi42.Years();
        lines.insert(lines.begin(),
                     found ? caption + numberOf(e) + " " + MandatePeriodText(start, end, years, textForm)
                           : periodCaption + MandatePeriodText(start, end, years, textForm));
      } else if (!given.empty()) {
        std::string line = caption + given;
        // Tested here because MandatePeriodText would otherwise put in a period starting this year
        // when a date is missing.
        if (start > 0 && end > 0) line += " " + MandatePeriodText(start, end, fi42.Years(), true);
        lines.insert(lines.begin(), line);
      } else if (found) {
        lines.insert(lines.begin(), caption + numberOf(e));
      }
    }
  }

  remarks.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) remarks += (i ? "\r\n" : "") + lines[i];
  return true;
}

}  // namespace vyr
