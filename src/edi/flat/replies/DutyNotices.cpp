/*
 * Picks the duty messages out of the lines of a reply file and turns each into a DutyNotice. Every
 * UNH line of a duty kind starts a message, whose segments are matched one by one against a table
 * of tag and qualifier rules that copy fixed-position fields into the notice. Most rules stand
 * alone, but tax amounts depend on the TAX segment before them, so DutyParse carries that state
 * and segments must be applied in file order. Where several segments fill the same field, the last
 * one in the message wins. Values stay texts here; conversion is left to the code that stores
 * them.
 */
#include "edi/flat/replies/DutyNotices.h"

#include <array>
#include <string_view>

#include "edi/flat/replies/SegmentFields.h"

namespace vyr {

namespace {

// The notice being gathered and what its MOA 161 segments refer to.
struct DutyParse {
  DutyNotice Notice;
  bool AfterTotalTax = false;  // the last TAX segment had qualifier "4"
  // The tax line an MOA 161 amount belongs to: none before the first TAX
  // line, and none after a TAX line that was dropped for the limit, so that
  // its amount does not land on the line before it.
  DutyTaxLine* AmountLine = nullptr;
};

using DutyRuleFn = void (*)(DutyParse& parse, std::string_view line);

// One row of the duty message's segment table: the tag, the qualifiers (for
// GIS the code lists) it answers, none meaning any, and what it reads.
struct DutySegmentRule {
  // Unused places in Keys are null. The filled ones must come first, because a null first key
  // makes the rule answer every segment of its tag.
  const char* Tag;
  std::array<const char*, 3> Keys;
  DutyRuleFn Apply;
};

std::string DutyField(std::string_view line, int position, int length) {
  return SegmentField(line, position, length);
}

// This form of BGM can carry the payment deadline and the declaration number as well as the bill
// number. Each is taken only when its own qualifier stands in front, so a BGM without them leaves
// the fields to later DTM 166 and RFF ABT segments.
void ReadDutyBgm(DutyParse& p, std::string_view line) {
  p.Notice.DutyNo = DutyField(line, 9, 14);
  if (DutyField(line, 44, 3) == "166" && DutyField(line, 59, 3) == "101")
    p.Notice.EndDate = DutyField(line, 47, 6);
  if (DutyField(line, 65, 3) == "ABT") p.Notice.AppNo = DutyField(line, 68, 14);
}

// Shared by the two NAD forms of the taxpayer, which agree on the identification fields and differ
// in where the name stands and how long it may be.
void ReadTaxpayer(DutyParse& p, std::string_view line, int namePosition, int nameLength) {
  p.Notice.DutyBan = DutyField(line, 9, 14);
  p.Notice.DutyIdentifyNo = DutyField(line, 26, 3);
  p.Notice.DutyPayName = DutyField(line, namePosition, nameLength);
}

// Sets up where the next MOA 161 amount goes. Qualifier 3 opens a tax line with an empty amount,
// and qualifier 4 directs the amount to the total. In the sequence TAX 3, MOA 161, TAX 4, MOA 161
// the first amount goes to the line and the second to TaxTot.
void ReadTax(DutyParse& p, std::string_view line) {
  const std::string qualifier = SegmentQualifier(line);
  p.AfterTotalTax = qualifier == "4";
  if (qualifier != "3") return;
  if (p.Notice.TaxLines.size() < kMaxDutyTaxLines) {
    p.Notice.TaxLines.push_back({DutyField(line, 9, 3), {}});
    // The pointer is taken after the push, so it refers to the element in its final place.
    p.AmountLine = &p.Notice.TaxLines.back();
  } else {
    p.AmountLine = nullptr;
  }
}

// The total is tested first because AmountLine still points to the last tax line after a TAX 4. An
// amount with neither target is dropped.
void ReadTaxAmount(DutyParse& p, std::string_view line) {
  const std::string amount = DutyField(line, 9, 10);
  if (p.AfterTotalTax)
    p.Notice.TaxTot = amount;
  else if (p.AmountLine)
    p.AmountLine->Amount = amount;
}

// One segment can hold two amounts, each with its own qualifier in front; either may be absent
// without affecting the other.
void ReadDutyMoa5(DutyParse& p, std::string_view line) {
  if (DutyField(line, 30, 3) == "9") p.Notice.TaxTot = DutyField(line, 33, 10);
  if (DutyField(line, 54, 3) == "63") p.Notice.FOBPrice = DutyField(line, 57, 12);
}

// No two rows answer the same tag and key, so the order of the rows does not matter. A segment
// without a row here is ignored.
const DutySegmentRule kDutyRules[] = {
    {"BGM", {"965"}, ReadDutyBgm},
    {"NAD", {"CB"}, [](DutyParse& p, std::string_view line) { p.Notice.BrokerBox = DutyField(line, 9, 4); }},
    {"NAD", {"PR"}, [](DutyParse& p, std::string_view line) { ReadTaxpayer(p, line, 207, 70); }},
    {"NAD", {"FT"}, [](DutyParse& p, std::string_view line) { ReadTaxpayer(p, line, 32, 35); }},
    {"DTM", {"166"}, [](DutyParse& p, std::string_view line) { p.Notice.EndDate = DutyField(line, 9, 6); }},
    {"DTM",
     {"151"},
     [](DutyParse& p, std::string_view line) { p.Notice.ImportDate = DutyField(line, 9, 6); }},
    {"DTM",
     {"141"},
     [](DutyParse& p, std::string_view line) { p.Notice.ExportDate = DutyField(line, 9, 6); }},
    {"GIS",
     {"105"},
     [](DutyParse& p, std::string_view line) {
       // For GIS the rule's key is the code list, so the value itself is read from the qualifier.
       // Other values leave IE as it was.
       const std::string qualifier = SegmentQualifier(line);
       if (qualifier == "22") p.Notice.IE = "E";
       if (qualifier == "23") p.Notice.IE = "I";
     }},
    {"GIS",
     {"920"},
     [](DutyParse& p, std::string_view line) {
       const std::string qualifier = SegmentQualifier(line);
       // Only the second character is kept: "13" gives "3", the form the certificate compares with
       // its reason boxes. A shorter qualifier gives an empty reason.
       p.Notice.IssueReason = qualifier.size() > 1 ? qualifier.substr(1, 1) : std::string();
     }},
    {"GIS",
     {"109"},
     [](DutyParse& p, std::string_view line) { p.Notice.ExamineCode = SegmentQualifier(line); }},
    {"PAC",
     {},
     [](DutyParse& p, std::string_view line) {
       p.Notice.Qty = DutyField(line, 6, 8);
       p.Notice.QtyUnit = DutyField(line, 23, 7);
     }},
    {"TAX", {}, ReadTax},
    {"MOA", {"5"}, ReadDutyMoa5},
    {"MOA",
     {"86", "128"},
     [](DutyParse& p, std::string_view line) { p.Notice.TaxTot = DutyField(line, 9, 10); }},
    {"MOA", {"56"}, [](DutyParse& p, std::string_view line) { p.Notice.TaxBasis = DutyField(line, 9, 12); }},
    {"MOA", {"63"}, [](DutyParse& p, std::string_view line) { p.Notice.FOBPrice = DutyField(line, 9, 12); }},
    {"MOA", {"161"}, ReadTaxAmount},
    {"RFF", {"ABT"}, [](DutyParse& p, std::string_view line) { p.Notice.AppNo = DutyField(line, 9, 14); }},
    {"RFF",
     {"BM", "MWB"},
     [](DutyParse& p, std::string_view line) { p.Notice.MAWB = DutyField(line, 9, 16); }},
    {"RFF", {"HWB"}, [](DutyParse& p, std::string_view line) { p.Notice.HAWB = DutyField(line, 9, 16); }},
    {"RFF", {"DT"}, [](DutyParse& p, std::string_view line) { p.Notice.DutyNo = DutyField(line, 9, 14); }},
    {"RFF", {"VM"}, [](DutyParse& p, std::string_view line) { p.Notice.FlightNo = DutyField(line, 9, 6); }},
    {"RFF", {"AF"}, [](DutyParse& p, std::string_view line) { p.Notice.FlightNo = DutyField(line, 9, 10); }},
    {"RFF", {"ABD"}, [](DutyParse& p, std::string_view line) { p.Notice.CCCCode = DutyField(line, 9, 11); }},
    {"RFF",
     {"PY"},
     [](DutyParse& p, std::string_view line) { p.Notice.CustomAccount = DutyField(line, 9, 14); }},
    {"FTX", {"AAA"}, [](DutyParse& p, std::string_view line) { p.Notice.CCCCode = DutyField(line, 21, 11); }},
};

// Keys are compared whole, so "5" does not answer a segment with key "56".
bool DutyRuleAnswers(const DutySegmentRule& rule, const std::string& tag, const std::string& key) {
  if (tag != rule.Tag) return false;
  if (!rule.Keys[0]) return true;
  for (const char* wanted : rule.Keys)
    if (wanted && key == wanted) return true;
  return false;
}

void ApplyDutySegment(DutyParse& parse, const std::string& line) {
  const std::string tag = SegmentTag(line);
  // GIS segments are told apart by the code list at position 9, since their qualifier position
  // holds the value to be read.
  const std::string key = tag == "GIS" ? SegmentField(line, 9, 3) : SegmentQualifier(line);
  // A BGM of another qualifier names the tax bill elsewhere.
  if (tag == "BGM" && key != "965") {
    parse.Notice.DutyNo = DutyField(line, 50, 14);
    return;
  }
  for (const DutySegmentRule& rule : kDutyRules)
    if (DutyRuleAnswers(rule, tag, key)) rule.Apply(parse, line);
}

}  // namespace

// A substring search, so the number may have another character before or after it in the message
// type field.
bool IsDutyMessageKind(const std::string& kind) {
  return kind.find("5110") != std::string::npos || kind.find("5111") != std::string::npos;
}

// The line at first is the UNH itself, so reading starts after it and stops before the index
// MessageEnd gives. A fresh DutyParse for each message keeps tax state from running over into the
// next.
DutyNotice ParseDutyNoticeMessage(const std::vector<std::string>& lines, std::size_t first) {
  DutyParse parse;
  // ReadTax never goes beyond this limit, so the list is not reallocated while AmountLine points
  // into it.
  parse.Notice.TaxLines.reserve(kMaxDutyTaxLines);
  const std::size_t end = MessageEnd(lines, first);
  for (std::size_t i = first + 1; i < end; ++i) ApplyDutySegment(parse, lines[i]);
  return parse.Notice;
}

// Notices come back in file order. One without a declaration number is returned too;
// StoreDutyNotice turns it away.
std::vector<DutyNotice> ParseDutyNoticeMessages(const std::vector<std::string>& lines) {
  std::vector<DutyNotice> notices;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (SegmentTag(lines[i]) == "UNH" && IsDutyMessageKind(SegmentField(lines[i], 34, 5)))
      notices.push_back(ParseDutyNoticeMessage(lines, i));
  return notices;
}

}  // namespace vyr
