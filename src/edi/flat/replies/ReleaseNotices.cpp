/*
 * Gathers release notices from the fixed-position segment lines of a reply file.
 * ParseReleaseMessages starts a notice at each "UNH" line of a release kind, and
 * ParseReleaseMessage hands the lines up to the message's end to ApplyReleaseSegment, which runs
 * the matching rows of kReleaseRules. Rules know nothing of each other and share only the notice,
 * so for most fields a later segment replaces an earlier one, while conditions, remarks and
 * containers are gathered in message order. Nothing is stored here.
 */
#include "edi/flat/replies/ReleaseNotices.h"

#include <array>
#include <string_view>

#include "common/text/TextOperations.h"
#include "edi/flat/replies/SegmentFields.h"

namespace vyr {

namespace {

using ReleaseRuleFn = void (*)(ReleaseNotice& notice, std::string_view line);

// One row of the release message's segment table: the tag, the qualifiers
// (for GIS the code lists) it answers, none meaning any, and what it reads.
struct ReleaseSegmentRule {
  const char* Tag;
  // Unused places are null. An empty list leaves the first place null, which RuleAnswers takes as
  // any qualifier.
  std::array<const char*, 3> Keys;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  ReleaseRuleFn Apply;
};

std::string RelField(std::string_view line, int position, int length) {
  return SegmentField(line, position, length);
}

// A free text with every run of two blanks deleted, left to right.
std::string WithoutDoubleBlanks(std::string text) {
  // An even run of blanks vanishes and an odd one leaves a single blank: "A  B" becomes "AB" and
  // "A   B" becomes "A B".
  DeleteAllOf(text, "  ");
  return text;
}

// One line can carry both the release date and the declaration number, each behind its own
// qualifier. The format code decides how many characters the date has; with any other code the
// length stays 0 and the date is left alone. A later DTM or RFF segment may still replace either
// value.
void ReadBgm(ReleaseNotice& n, std::string_view line) {
  if (RelField(line, 44, 3) == "204") {
    const std::string format = RelField(line, 59, 3);
    const int length = format == "101" ? 6 : format == "201" ? 10 : format == "202" ? 12 : 0;
    if (length > 0) n.ReleaseDate = ParseReplyDate(line, 47, length, format);
  }
  if (RelField(line, 65, 3) == "ABT") n.AppNo = RelField(line, 68, 14);
}

// The letter at position 74 chooses which of the three package counts the line fills; with another
// letter the line is ignored.
void ReadPackages(ReleaseNotice& n, std::string_view line) {
  const std::string kind = RelField(line, 74, 1);
  ReleasePackages* packages = kind == "D"   ? &n.Declared
                              : kind == "R" ? &n.Released
                              : kind == "N" ? &n.NotReleased
                                            : nullptr;
  if (!packages) return;
  packages->Unit = RelField(line, 23, 3);
  packages->Quantity = SegmentNumber(RelField(line, 6, 8));
}

// Both 24 and 27 mean "T"; a qualifier not listed leaves the type as it was.
void ReadIETypeCode(ReleaseNotice& n, std::string_view line) {
  const std::string qualifier = SegmentQualifier(line);
  if (qualifier == "22") n.IEType = "E";
  if (qualifier == "23") n.IEType = "I";
  if (qualifier == "24" || qualifier == "27") n.IEType = "T";
}

// Codes 4, B and 7 in this order give the status "4" and the further conditions "B7". The status
// has room for the first code only; the rest travel in brackets behind the remark, see
// ReleaseTextOf.
void ReadReleaseCondition(ReleaseNotice& n, const std::string& qualifier) {
  if (n.ReleaseStatus.empty())
    n.ReleaseStatus = qualifier;
  else
    n.FurtherConditions += qualifier;
}

// Each indicator is kept as its own code, so an empty field means that it was not sent.
void ReadIndicator(ReleaseNotice& n, const std::string& qualifier) {
  if (qualifier == "STN") n.STN = qualifier;
  if (qualifier == "CPN") n.CPN = qualifier;
  if (qualifier == "EMN") n.EMN = qualifier;
  if (qualifier == "URD") n.URD = qualifier;
}

// GIS rows are chosen by their code list (positions 9-11) and read the
// qualifier; every other row is chosen by its qualifier.
const ReleaseSegmentRule kReleaseRules[] = {
    {"BGM", {"932"}, ReadBgm},
    {"DTM",
     {"204"},
     [](ReleaseNotice& n, std::string_view line) {
       // A date this reader cannot read does not wipe one it has.
       if (const TDateTime date = ParseReplyDate(line, 9, 10, RelField(line, 44, 3)); date > 0)
         n.ReleaseDate = date;
     }},
    {"NAD", {"CB"}, [](ReleaseNotice& n, std::string_view line) { n.BrokerID = RelField(line, 9, 4); }},
    {"NAD", {"GR"}, [](ReleaseNotice& n, std::string_view line) { n.Releaser = RelField(line, 9, 7); }},
    {"NAD",
     {"IM", "EX"},
     [](ReleaseNotice& n, std::string_view line) {
       // Importer and exporter fill the same fields, as IEType already tells the direction.
       n.IEMan = RelField(line, 9, 14);
       n.IEManCode = RelField(line, 26, 3);
       n.IEManName = RelField(line, 207, 70);
     }},
    {"NAD", {"CA"}, [](ReleaseNotice& n, std::string_view line) { n.Carrier = RelField(line, 9, 7); }},
    {"LOC", {"8"}, [](ReleaseNotice& n, std::string_view line) { n.ObjPos = RelField(line, 9, 8); }},
    {"LOC", {"18"}, [](ReleaseNotice& n, std::string_view line) { n.LocPos = RelField(line, 9, 8); }},
    {"GIS", {"105"}, ReadIETypeCode},
    {"GIS",
     {"902", "149"},
     [](ReleaseNotice& n, std::string_view line) { n.AppType = SegmentQualifier(line); }},
    {"GIS", {"944"}, [](ReleaseNotice& n, std::string_view line) { n.ReleaseType = SegmentQualifier(line); }},
    {"GIS", {"120"}, [](ReleaseNotice& n, std::string_view line) { n.AppWay = SegmentQualifier(line); }},
    {"GIS",
     {"925"},
     [](ReleaseNotice& n, std::string_view line) { ReadReleaseCondition(n, SegmentQualifier(line)); }},
    {"GIS",
     {"118"},
     [](ReleaseNotice& n, std::string_view line) { n.ReleaseMStatus = SegmentQualifier(line); }},
    {"GIS",
     {"109"},
     [](ReleaseNotice& n, std::string_view line) { ReadIndicator(n, SegmentQualifier(line)); }},
    {"FTX",
     {"AAH"},
     [](ReleaseNotice& n, std::string_view line) { n.ReleaseRemark = RelField(line, 21, 35); }},
    {"FTX",
     {"PAC"},
     [](ReleaseNotice& n, std::string_view line) {
       // Appended without a separator, so a text cut over several FTX and PCI segments joins up
       // again in the order of the lines.
       n.Remarks += WithoutDoubleBlanks(RelField(line, 21, 350));
     }},
    {"PCI",
     {},
     [](ReleaseNotice& n, std::string_view line) {
       n.Remarks += WithoutDoubleBlanks(RelField(line, 9, 350));
     }},
    {"EQD",
     {},
     [](ReleaseNotice& n, std::string_view line) {
       // Entries beyond the limit are dropped. Condition markers arrive in the same list and use
       // up places too; StoreReleaseContainers later tells them from containers.
       if (n.Containers.size() < kMaxReleaseContainers)
         n.Containers.push_back({RelField(line, 9, 12), RelField(line, 79, 3)});
     }},
    {"PAC", {}, ReadPackages},
    {"RFF",
     {"MWB", "BM", "CN"},
     [](ReleaseNotice& n, std::string_view line) { n.AWBNo = RelField(line, 9, 16); }},
    {"RFF", {"HWB"}, [](ReleaseNotice& n, std::string_view line) { n.AWBRefNo = RelField(line, 9, 16); }},
    {"RFF", {"AF", "CRN"}, [](ReleaseNotice& n, std::string_view line) { n.Flight = RelField(line, 9, 12); }},
    {"RFF", {"ABT"}, [](ReleaseNotice& n, std::string_view line) { n.AppNo = RelField(line, 9, 14); }},
    {"RFF", {"RF"}, [](ReleaseNotice& n, std::string_view line) { n.ExportNo = RelField(line, 9, 14); }},
    {"RFF", {"VM"}, [](ReleaseNotice& n, std::string_view line) { n.VCode = RelField(line, 9, 7); }},
    {"RFF", {"ABD"}, [](ReleaseNotice& n, std::string_view line) { n.CCCode = RelField(line, 9, 11); }},
    {"RFF", {"EP"}, [](ReleaseNotice& n, std::string_view line) { n.EPDocNo = RelField(line, 9, 14); }},
    {"RFF", {"DM"}, [](ReleaseNotice& n, std::string_view line) { n.TaxAppNo = RelField(line, 9, 14); }},
    {"MEA",
     {"WT"},
     [](ReleaseNotice& n, std::string_view line) {
       // A weight of 0 does not replace one read before.
       const double weight = SegmentNumber(RelField(line, 21, 18));
       if (weight > 0) n.GrossWeight = weight;
     }},
};

bool RuleAnswers(const ReleaseSegmentRule& rule, const std::string& tag, const std::string& key) {
  if (tag != rule.Tag) return false;
  if (!rule.Keys[0]) return true;
  // The null check must come first, since comparing a std::string with a null pointer is
  // undefined.
  for (const char* wanted : rule.Keys)
    if (wanted && key == wanted) return true;
  return false;
}

void ApplyReleaseSegment(ReleaseNotice& notice, const std::string& line) {
  const std::string tag = SegmentTag(line);
  // For GIS the qualifier is the value itself, so the code list at position 9 has to choose the
  // rule.
  const std::string key = tag == "GIS" ? SegmentField(line, 9, 3) : SegmentQualifier(line);
  // The loop does not stop at the first match: a second rule for the same tag and key would run
  // after the first, in table order.
  for (const ReleaseSegmentRule& rule : kReleaseRules)
    if (RuleAnswers(rule, tag, key)) rule.Apply(notice, line);
}

}  // namespace

// The code may stand anywhere in the field, so a kind with a letter before or after it, such as
// "N5204", counts as well.
bool IsReleaseMessageKind(const std::string& kind) {
  for (const char* code : {"5116", "5204", "5302"})
    if (kind.find(code) != std::string::npos) return true;
  return false;
}

// The index must be that of an existing line, as it is not checked. The "UNH" line gives only the
// reference and the kind; the segments start on the line after it.
ReleaseNotice ParseReleaseMessage(const std::vector<std::string>& lines, std::size_t first) {
  ReleaseNotice notice;
  notice.RCVRefNo = SegmentField(lines[first], 6, 14);
  notice.EDIType = SegmentField(lines[first], 34, 5);
  const std::size_t end = MessageEnd(lines, first);
  for (std::size_t i = first + 1; i < end; ++i) ApplyReleaseSegment(notice, lines[i]);
  return notice;
}

// The search goes on line by line, through the message just read too; only a "UNH" line can open
// another notice.
std::vector<ReleaseNotice> ParseReleaseMessages(const std::vector<std::string>& lines) {
  std::vector<ReleaseNotice> notices;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (SegmentTag(lines[i]) == "UNH" && IsReleaseMessageKind(SegmentField(lines[i], 34, 5)))
      notices.push_back(ParseReleaseMessage(lines, i));
  return notices;
}

// Remark "OK" with further conditions "B4" gives "OK[B4]", which SplitReleaseText takes apart for
// printing. Without further conditions there are no brackets at all.
std::string ReleaseTextOf(const ReleaseNotice& notice) {
  if (notice.FurtherConditions.empty()) return notice.ReleaseRemark;
  return notice.ReleaseRemark + "[" + notice.FurtherConditions + "]";
}

}  // namespace vyr
