/*
 * Translates agencies and declaration types into message codes, message kinds and reply kinds.
 * Listed agencies are answered from a fixed table; FT depends on the kind of the declaration type,
 * which comes from a lookup set through InstallDeclTypeKindLookup. Until one is installed every
 * type has an empty kind, and the FT branches give their defaults.
 */
#include "common/messages/SingleWindowCodes.h"

#include <utility>

namespace vyr {
namespace {

// Created on first use, so a lookup can be installed even while other static objects are being
// initialized.
DeclTypeKindLookup& InstalledLookup() {
  static DeclTypeKindLookup lookup;
  return lookup;
}

// The codes of one agency group: message code, message kind, reply kind.
struct AgencyCodes {
  const char* MessageCode;
  const char* ETradeKind;
  const char* ReplyKind;
};

// The result points into a static table and stays valid; it is null for an unlisted agency. FT has
// no row, so callers must handle it first.
const AgencyCodes* CodesOfAgency(const std::string& agency) {
  struct Row {
    const char* Agency;
    AgencyCodes Codes;
  };
  static const Row kRows[] = {
      {"20", {"N301", "NX301", "NX301"}},    {"2Q", {"N301", "NX301", "NX301"}},
      {"CI", {"N301", "NX301", "NX301"}},    {"AG", {"N3AX", "NX301_AX", "NX3AX"}},
      {"AX", {"N3AX", "NX301_AX", "NX3AX"}}, {"DN", {"N3DN", "NX301_DN", "NX3DN"}},
      {"VP", {"N401", "NX401", "NX401"}},    {"IF", {"N601", "NX601", "NX601"}},
      {"CD", {"N601", "NX601", "NX601"}},    {"DH", {"N603", "NX603", "NX603"}},
      {"CU", {"5105", "NX5105", "NXEDI"}},
  };
  for (const Row& row : kRows) {
    if (agency == row.Agency) return &row.Codes;
  }
  return nullptr;
}

// The kind of the declaration type, asked only when one is given.
std::string KindOfDeclType(const std::string& declType) {
  return declType.empty() ? std::string() : DeclTypeETradeKind(declType);
}

}  // namespace

std::string ETradeKindToMessageCode(const std::string& kind, const std::string& fallback) {
  static const std::pair<const char*, const char*> kMap[] = {
      {"X101", "X101"},    {"X401", "X401"},  {"NX101", "N101"},    {"NX201_1", "N201"},
      {"NX201_7", "N2A7"}, {"NX301", "N301"}, {"NX301_AX", "N3AX"}, {"NX301_DN", "N3DN"},
      {"NX401", "N401"},   {"NX601", "N601"}, {"NX603", "N603"},    {"NX5105", "5105"},
  };
  for (const auto& [from, to] : kMap) {
    if (kind == from) return to;
  }
  return fallback;
}

void InstallDeclTypeKindLookup(DeclTypeKindLookup lookup) { InstalledLookup() = std::move(lookup); }

std::string DeclTypeETradeKind(const std::string& declType) {
  const DeclTypeKindLookup& lookup = InstalledLookup();
  // Calling an empty std::function would throw, hence the test.
  return lookup ? lookup(declType) : std::string();
}

std::string DocCodeToMessageCode(const std::string& agency, const std::string& declType) {
  // An empty or unknown declaration type also ends at N201.
  if (agency == "FT") return KindOfDeclType(declType) == "NX101" ? "N101" : "N201";
  const AgencyCodes* codes = CodesOfAgency(agency);
  return codes ? codes->MessageCode : "";
}

std::string DocCodeToETradeKind(const std::string& agency, const std::string& declType) {
  if (agency == "FT") return KindOfDeclType(declType) == "NX101" ? "NX101" : "NX201_01";
  const AgencyCodes* codes = CodesOfAgency(agency);
  // An unlisted agency gets the same kind as CU, whereas DocCodeToMessageCode gives it an empty
  // code.
  return codes ? codes->ETradeKind : "NX5105";
}

std::string DocCodeToReplyKind(const std::string& agency, const std::string& declType) {
  if (agency == "FT") {
    const std::string kind = KindOfDeclType(declType);
    // Here the kind itself is the reply kind: a type of kind NX101 gives NX101, and NX201 stands
    // in only when no kind is known.
    return kind.empty() ? "NX201" : kind;
  }
  const AgencyCodes* codes = CodesOfAgency(agency);
  // An unlisted agency comes back unchanged as its own reply kind.
  return codes ? codes->ReplyKind : agency;
}

}  // namespace vyr
