/*
 * Holds the rules per permit kind as fixed tables and answers lookups by the kind's name. The
 * layouts are built once, at the first lookup, and handed out by reference. The dialog applies a
 * layout to its labels, pages and document columns whenever the shown application or the chosen
 * kind changes. A kind has separate entries for its layout, default agency and code type, so a new
 * kind has to be added to each of them, and to the list of offered kinds if the user is to pick
 * it.
 */
#include "editors/entry/dialogs/permits/PermitKindLayouts.h"

#include <algorithm>

#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

using Names = std::vector<std::string>;

// Takes the first list by value and appends to that copy, so the shared lists it is called with
// stay as they are. Repeats are not removed; the lists are just searched, so a repeat would change
// nothing.
Names Joined(Names first, const Names& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Each row is filled by position in the order of the struct's members: kind, mandatory fields,
// disabled fields, hidden pages, hidden document columns, red document titles, red mark state.
// Several neighbours have the same type, so two swapped lists would still compile.
std::vector<PermitKindLayout> BuildPermitKindLayouts() {
  // The captions are held in Big5 because the dialog converts its own page captions to Big5 before
  // looking them up here. A caption that differs from the dialog's leaves the page visible.
  const std::string declarant = "報驗義務人"_b5, marks = "商品檢驗標識"_b5, wine = "酒類"_b5;
  const Names nx201Disabled = {"PermitID",     "PurposeCode",   "ElectronicReceipt", "ProvedPaper",
                               "ReturnSample", "StatementDesc", "ReturnCAddr",       "DeductionSample",
                               "BankAccount",  "Payment",       "AppointDate",       "AppointPeriod",
                               "ApprovalID",   "OrgStatement",  "AgentEMail",        "AuthorizedCode",
                               "AuthorizedID", "DeclEMail",     "LocalCName",        "LocalAddress",
                               "LocalTelNo",   "PreviousCode",  "PreviousID"};
  // Hiding these five leaves the ID and TypeCode columns, which is why the grid has room for the
  // doubled ID column of these kinds.
  const Names nx201Docs = {"Content", "Format", "FileName", "eType", "AgencyID"};
  // NX301_AX and NX301_DN disable these fields and also hide the page that holds them.
  const Names& declarantFields = PermitDeclarantFields();
  std::vector<PermitKindLayout> layouts = {
      {"NX5105", {"Payment", "AgencyID"}, {"AgentContacter", "DeclEAddress"}, {}, {}, {}, false},
      {"NX201_01",
       {"DeclType", "ContactOffice", "AgencyID", "DeclID", "DeclTypeCode", "DeclCName", "DeclEName",
        "DeclCAddress", "DeclEAddress", "DeclTelNo"},
       nx201Disabled,
       {marks, wine},
       nx201Docs,
       {},
       false},
      {"NX201_07",
       {"DeclType", "ContactOffice", "AgencyID", "DeclID", "DeclTypeCode"},
       Joined(nx201Disabled, {"AgentTelNo", "AgentContacter", "DeclCName", "DeclEName", "DeclCAddress",
                              "DeclEAddress", "DeclTelNo"}),
       {marks, wine},
       nx201Docs,
       {},
       false},
      {"NX301",
       {"ElectronicReceipt", "ContactOffice", "Payment", "AgencyID", "DeclID", "DeclTypeCode", "DeclCName",
        "DeclEName", "DeclCAddress", "DeclTelNo", "DeclEMail"},
       {"PurposeCode", "DeclType",       "ProvedPaper",  "ReturnSample", "ReturnCAddr", "DeductionSample",
        "BankAccount", "OrgStatement",   "AgentName",    "AgentAddress", "AgentTelNo",  "AgentContacter",
        "AgentEMail",  "AuthorizedCode", "AuthorizedID", "DeclEAddress", "LocalCName",  "LocalAddress",
        "LocalTelNo",  "PreviousCode",   "PreviousID"},
       {wine},
       {"Content"},
       {"TypeCode"},
       true},
      {"NX301_AX",
       {"ElectronicReceipt", "ContactOffice", "Payment", "PreviousCode"},
       Joined({"PermitID", "PurposeCode", "DeclType", "ReturnSample", "ReturnCAddr", "DeductionSample",
               "BankAccount", "AgencyID", "ApprovalID", "OrgStatement", "AgentContacter", "AuthorizedCode",
               "AuthorizedID"},
              declarantFields),
       {declarant, marks, wine},
       {"Content"},
       {"TypeCode"},
       false},
      {"NX301_DN",
       {"PurposeCode", "DeclType", "Payment", "AgencyID", "AuthorizedCode", "PreviousCode"},
       Joined({"PermitID", "ElectronicReceipt", "ProvedPaper", "ReturnSample", "DeductionSample",
               "ContactOffice", "ApprovalID", "OrgStatement", "AgentContacter"},
              declarantFields),
       {declarant, marks},
       {},
       {"TypeCode"},
       false},
      {"NX401",
       {"DeclType", "ContactOffice", "Payment", "AgencyID"},
       {"PurposeCode", "ElectronicReceipt", "ReturnSample", "ReturnCAddr", "DeductionSample", "BankAccount",
        "ApprovalID", "AgentContacter", "AuthorizedCode"},
       {declarant, marks, wine},
       {},
       {},
       false},
      {"NX601",
       {"ContactOffice", "Payment", "AgencyID", "LocalCName", "LocalAddress", "LocalTelNo"},
       {"PurposeCode",  "DeclType",     "ElectronicReceipt", "ReturnCAddr",    "BankAccount",
        "ApprovalID",   "OrgStatement", "AgentContacter",    "AuthorizedCode", "AuthorizedID",
        "DeclID",       "DeclTypeCode", "DeclCName",         "DeclEName",      "DeclCAddress",
        "DeclEAddress", "DeclTelNo",    "DeclEMail",         "PreviousCode",   "PreviousID"},
       {marks, wine},
       {"Content"},
       {},
       false},
      {"NX603",
       {"PermitID", "DeclType", "ContactOffice", "Payment", "AgencyID", "DeclID", "DeclTypeCode", "DeclCName",
        "DeclEName", "DeclCAddress", "DeclTelNo"},
       {"PurposeCode",    "ReturnSample", "ReturnCAddr",    "DeductionSample", "BankAccount",
        "ApprovalID",     "OrgStatement", "AgentName",      "AgentAddress",    "AgentTelNo",
        "AgentContacter", "AgentEMail",   "AuthorizedCode", "AuthorizedID",    "DeclEAddress",
        "LocalCName",     "LocalAddress", "LocalTelNo",     "PreviousCode",    "PreviousID"},
       {marks, wine},
       {"Content"},
       {"TypeCode"},
       false},
  };
  return layouts;
}

}  // namespace

const std::vector<std::string>& PermitKinds() {
  // NX301_AX has a layout, an agency and a code type but is not offered here. An application that
  // already carries it still gets its own layout.
  static const Names kinds = {"NX201_01", "NX201_07", "NX301", "NX301_DN",
                              "NX401",    "NX601",    "NX603", "NX5105"};
  return kinds;
}

// Works on the list passed in and reads nothing of the layout itself, so the caller has to pass a
// list of the layout it means.
bool PermitKindLayout::Has(const std::vector<std::string>& list, const std::string& field) const {
  return std::find(list.begin(), list.end(), field) != list.end();
}

const PermitKindLayout& PermitKindLayoutOf(const std::string& kind) {
  // Built at the first call and kept until the program ends, so the returned reference stays valid
  // for callers.
  static const std::vector<PermitKindLayout> layouts = BuildPermitKindLayouts();
  for (const PermitKindLayout& layout : layouts)
    if (layout.Kind == kind) return layout;
  // The fallback is the first row of the table, so NX5105 has to stay first in
  // BuildPermitKindLayouts.
  return layouts.front();
}

const std::vector<std::string>& PermitDeclarantFields() {
  // A static inside the function is ready whenever BuildPermitKindLayouts asks for it, whatever
  // the order in which other statics are set up.
  static const Names fields = {"DeclID",       "DeclTypeCode", "DeclCName", "DeclEName",
                               "DeclCAddress", "DeclEAddress", "DeclTelNo", "DeclEMail",
                               "LocalCName",   "LocalAddress", "LocalTelNo"};
  return fields;
}

std::string PermitDefaultAgency(const std::string& kind) {
  static const std::pair<const char*, const char*> agencies[] = {
      {"NX201_01", "FT"}, {"NX201_07", "FT"}, {"NX301", "CI"}, {"NX301_AX", "AX"},
      {"NX301_DN", "DN"}, {"NX401", "VP"},    {"NX601", "IF"}, {"NX603", "DH"}};
  for (const auto& [name, agency] : agencies)
    if (kind == name) return agency;
  // NX5105 and unknown kinds end here; PermitAgencyAfterKindChoice takes the empty text as "leave
  // the agency alone".
  return {};
}

// Choosing NX601 while the agency is "DH" keeps "DH", but with "VP" present the agency becomes
// "IF". Choosing NX5105 changes nothing, since that kind brings no agency.
std::string PermitAgencyAfterKindChoice(const std::string& kind, const std::string& presentAgency) {
  const std::string agency = PermitDefaultAgency(kind);
  if (agency.empty()) return presentAgency;
  if (agency == "IF" && (presentAgency == "CD" || presentAgency == "DH")) return presentAgency;
  if (agency == "CI" && (presentAgency == "20" || presentAgency == "2Q")) return presentAgency;
  return agency;
}

// The two NX201 kinds share one type, and the NX301 variants have shortened ones, so the kind
// itself cannot be used as the filter. NX5105 and unknown kinds give an empty text.
std::string PermitCodeTypeOfKind(const std::string& kind) {
  if (kind == "NX201_01" || kind == "NX201_07") return "NX201";
  if (kind == "NX301") return "NX301";
  if (kind == "NX301_AX") return "NX3AX";
  if (kind == "NX301_DN") return "NX3DN";
  if (kind == "NX401" || kind == "NX601" || kind == "NX603") return kind;
  return {};
}

std::vector<int> PermitDocColumnWidths(const std::string& kind, const std::vector<int>& design) {
  // The columns in grid order: ID, Content, Format, FileName, eType, TypeCode, AgencyID.
  std::vector<int> widths = design;
  // Column 3 is read and written below, so a shorter list is given back unchanged.
  if (widths.size() < 4) return widths;
  if (kind == "NX201_01" || kind == "NX201_07") {
    widths[0] = 2 * design[0];
  } else if (kind == "NX301" || kind == "NX301_AX" || kind == "NX601" || kind == "NX603") {
    // These kinds hide Content, and its width goes half to ID and half to FileName. With ID 100,
    // Content 80 and FileName 60 they become 140 and 100; an odd Content width loses one pixel in
    // the division.
    widths[0] = design[0] + design[1] / 2;
    widths[3] = design[3] + design[1] / 2;
  }
  return widths;
}

}  // namespace vyr
