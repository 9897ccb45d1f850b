// The turnover, EDI and policy-content SOAP requests of the insurer Halvar.
#include <string>
#include <vector>

#include "edi/etrade/partners/HalvarElements.h"
#include "edi/etrade/partners/HalvarRequests.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

// Each row holds a tag, a header entry and a format code. Code A has no conversion, so the header
// text goes out as it stands. A code starting with $ sends the text after the $ and reads no
// entry, which is why those rows carry entry 0.
const HalvarElement kTurnOverApplicant[] = {{"applicantAssuredRel", 21550, "A"},
                                            {"applicantAssuredRelDesc", 21652, "A"}};
// birth goes out as eight digits, 5 March 1980 as 19800305. A text that no date pattern reads
// becomes an empty value, which this request writes as an empty birth element instead of leaving
// the tag out.
const HalvarElement kTurnOverAssured[] = {
    {"birth", 21184, "D"},
    {"CName", 21802, "A"},
    {"career", 0, "$A"},
    {"commAddrType", 0, "$1"},
    {"commAddress", 21658, "A"},
    {"EName", 21803, "A"},
    {"ID", 21656, "A"},
    {"registeredCountryCode", 0, "$TW"},
    {"representative", 21660, "A"},
    {"telNO", 21659, "A"},
    {"type", 21651, "A"},
    {"ZIPCode", 21657, "A"},
};
const HalvarElement kTurnOverBills[] = {{"BLNO", 21624, "A"}, {"beneficiary", 19030, "A"}};
const HalvarElement kTurnOverClaim[] = {{"carrierType", 21642, "A"}, {"claimantDesc", 21816, "A"}};
const HalvarElement kTurnOverContractor[] = {
    {"CName", 13120, "A"}, {"commAddrType", 0, "$1"}, {"commAddress", 13122, "A"}, {"ID", 13124, "A"},
    {"telNO", 13126, "A"}, {"type", 0, "$1"},         {"ZIPCode", 13121, "A"},
};
// insuranceDate is the day the request is built, not a header value. An amount above zero goes out
// as the bare number without the text around it; any other amount keeps its header text. The nil
// code empties a MAWB that reads NIL in any letter case, so the word itself is not sent.
const HalvarElement kTurnOverMiddle[] = {
    {"HAWB", 16008, "A"},          {"ILNO", 21546, "A"},          {"insCompany", 0, "$05"},
    {"insuranceCopy", 15687, "A"}, {"insuranceDate", 0, "Date"},  {"insuranceOriginal", 15686, "A"},
    {"insuredAmount", 19036, "N"}, {"invoiceAmount", 10504, "N"}, {"invoiceCurrency", 10012, "A"},
    {"invoiceNo", 11142, "A"},     {"isSign", 21661, "A"},        {"journeyDesc", 21664, "A"},
    {"journeyID", 16056, "A"},     {"LCNO", 11156, "A"},          {"MAWB", 16006, "nil"},
    {"packingType", 21636, "A"},
};
const HalvarElement kTurnOverReceipts[] = {
    {"receiptCopy", 21650, "A"}, {"receiptOriginal", 21648, "A"},  {"remarks", 15693, "B"},
    {"sailingDate", 15697, "D"}, {"secondVesselName", 21637, "A"}, {"specicalPoly", 21626, "A"},
};
// desc can hold several lines. B10 joins them with a mark of three 0x1E characters, which
// HalvarRequestBytes later writes as ▲, so the line breaks survive inside one element. code comes
// from 21638 here, while the EDI table takes 21639.
const HalvarElement kTurnOverSubject[] = {
    {"code", 21638, "A"}, {"condition", 21640, "A"}, {"desc", 21842, "B10"}};
const HalvarElement kTurnOverTail[] = {{"tradeTerms", 15664, "A"}, {"transVesselName", 21208, "A"}};
// Line joins the lines of cagnDesc with a space: the two lines AB and CD are sent as AB CD.
const HalvarElement kTurnOverVoyage[] = {
    {"transportationType", 21634, "A"}, {"vesselName", 16054, "A"},  {"voyageDesc", 21630, "A"},
    {"voyageType", 21632, "A"},         {"cagnDesc", 21645, "Line"},
};

// In this family HVANo puts HV before the number, so 123 becomes HV123. An empty number stays
// empty and gets no bare prefix.
const HalvarElement kEdiHead[] = {
    {"formatidM", 15683, "A"},       {"functionCode", 15681, "A"}, {"appNo", 15680, "HVANo"},
    {"transactionCode", 15690, "A"}, {"email", 15694, "A"},        {"busSource", 0, "$MK"},
};
const HalvarElement kEdiApplicant[] = {
    {"type", 21651, "A"},
    {"ID", 13100, "A"},
    {"CName", 13092, "A"},
    {"Ename", 13096, "A"},
    {"commAddrType", 0, "$1"},
    {"ZIPCode", 21871, "A"},
    {"commAddress", 21872, "A"},
    {"telNO", 13104, "A"},
    {"representative", 21180, "A"},
    {"career", 0, "$A"},
    {"registeredCountryCode", 0, "$TW"},
};
const HalvarElement kEdiRelation[] = {{"applicantAssuredRel", 21550, "A"},
                                      {"applicantAssuredRelDesc", 21652, "A"}};
// Only ID (21654) and CName (21200) belong to this group alone. Its other header values come from
// the entries the applicant group uses, so a changed entry shows in both groups.
const HalvarElement kEdiReceiptTo[] = {
    {"type", 21651, "A"},        {"ID", 21654, "A"},        {"CName", 21200, "A"},
    {"Ename", 13096, "A"},       {"commAddrType", 0, "$1"}, {"ZIPCode", 21871, "A"},
    {"commAddress", 21872, "A"}, {"telNO", 13104, "A"},     {"representative", 21180, "A"},
};
const HalvarElement kEdiAssured[] = {
    {"type", 21651, "A"},
    {"ID", 21656, "A"},
    {"CName", 21802, "A"},
    {"EName", 21803, "A"},
    {"commAddrType", 0, "$1"},
    {"ZIPCode", 21657, "A"},
    {"commAddress", 21658, "A"},
    {"telNO", 21659, "A"},
    {"representative", 21660, "A"},
    {"career", 0, "$A"},
    {"registeredCountryCode", 0, "$TW"},
};
const HalvarElement kEdiDates[] = {
    {"beneficiary", 19030, "A"}, {"approvedDate", 21622, "D"}, {"insuranceDate", 0, "Date"}};
// Name, post code, address and telephone come from the same entries as the turnover request's
// contractor, but the ID is 15660 here and 13124 there.
const HalvarElement kEdiAgent[] = {
    {"type", 0, "$1"},       {"ID", 15660, "A"},
    {"CName", 13120, "A"},   {"commAddrType", 0, "$1"},
    {"ZIPCode", 13121, "A"}, {"commAddress", 13122, "A"},
    {"telNO", 13126, "A"},   {"representative", 21185, "A"},
    {"career", 0, "$A"},     {"registeredCountryCode", 0, "$TW"},
};
const HalvarElement kEdiBills[] = {{"BLNO", 21624, "A"}, {"MAWB", 16006, "nil"}, {"HAWB", 16008, "nil"}};
// addRate uses N and not the % code, so a rate of 10 is sent as 10 and is not divided to 0.1.
const HalvarElement kEdiVoyage[] = {
    {"voyageDesc", 21630, "A"},
    {"transportationType", 21634, "A"},
    {"packingType", 21636, "A"},
    {"vesselName", 16054, "A"},
    {"journeyID", 16056, "A"},
    {"sailingDate", 15697, "D"},
    {"secondVesselName", 21637, "A"},
    {"journeyDesc", 21664, "A"},
    {"invoiceNo", 11142, "A"},
    {"LCNOCheck", 11157, "A"},
    {"LCNO", 11156, "A"},
    {"ILNO", 21546, "A"},
    {"invoiceCurrency", 10012, "A"},
    {"invoiceAmount", 10504, "N"},
    {"addRate", 19034, "N"},
    {"insuredAmount", 19036, "N"},
};
const HalvarElement kEdiSubject[] = {{"code", 21639, "A"}, {"desc", 21842, "A"}, {"condition", 21640, "A"}};
const HalvarElement kEdiClaim[] = {
    {"carrierType", 21642, "A"}, {"claimantArea", 21816, "A"}, {"claimantCurrency", 21831, "A"}};
const HalvarElement kEdiClauses[] = {{"isWarStrikesCode", 21643, "A"},
                                     {"otherClausesConditions", 21646, "B"}};
// insuranceOriginal comes from 21667 here, the entry the policy request sends as origOption; the
// turnover table reads 15686 under the same tag.
const HalvarElement kEdiCopies[] = {
    {"isSign", 21661, "A"},          {"insuranceOriginal", 21667, "A"}, {"insuranceCopy", 15687, "A"},
    {"receiptOriginal", 21648, "A"}, {"receiptCopy", 21650, "A"},       {"insuranceSide", 21641, "A"},
    {"remarks", 15693, "B"},
};

}  // namespace

// The order of the calls is the order of the elements, which runs roughly alphabetically by tag.
// That is why the plain elements are cut into several tables: the groups and places have to go
// between them.
std::vector<std::string> HalvarTurnOverLines(const PartnerHeader& header,
                                             const std::vector<std::string>& files, int requestKind,
                                             const std::string& apiNamespace) {
  // Only kind 0 uses the insure operation. An amendment and a cancellation share the endst
  // operation and are told apart by functionCode further down.
  const std::string operation =
      requestKind == 0 ? "api:insureForMcaTurnOverApply" : "api:endstForMcaTurnOverApply";
  PartnerDocument doc(PartnerFamily::HalvarTurnOver, header);
  SoapEnvelopeHead(doc, apiNamespace, operation);
  doc.Element(1, "addRate", 19034, "N");
  // An amendment takes its number from 21623, every other kind, a cancellation included, from
  // 15680. HVANo puts SD in front in this family, so 123 becomes SD123.
  doc.Element(1, "appNo", requestKind == 1 ? 21623 : 15680, "HVANo");
  HalvarGroup(doc, "applicant", kTurnOverApplicant);
  doc.Element(1, "approvedDate", 21622, "D");
  HalvarGroup(doc, "assured", kTurnOverAssured);
  HalvarAttachments(doc, files, true, true);
  HalvarElements(doc, 1, kTurnOverBills);
  doc.Raw(doc.Indent(1) + "<busSource>SD</busSource>");
  // This family writes an empty value as an empty element, so both entries are tested first.
  // Without the tests a proposal with no clauses would still send the group with two empty
  // elements in it. With only 21663 filled, the group holds mainClausesCode alone.
  const bool mainClause = !header.Value(21663).empty(), otherClauses = !header.Value(21646).empty();
  if (mainClause || otherClauses) {
    doc.Open(1, "cargoClauses");
    if (mainClause) doc.Element(2, "mainClausesCode", 21663);
    if (otherClauses) doc.Element(2, "otherClausesConditions", 21646, "B");
    doc.Close(1, "cargoClauses");
  }
  HalvarElements(doc, 1, kTurnOverClaim);
  HalvarGroup(doc, "contractor", kTurnOverContractor);
  HalvarPlace(doc, "destination", 21672, 0);
  HalvarPlace(doc, "finalDestination", 21673, 0);
  doc.Element(1, "formatidM", 21662);
  // A cancellation is sent as function 9 whatever the proposal says.
  if (requestKind == 5)
    doc.Fixed(1, "functionCode", "9");
  else
    doc.Element(1, "functionCode", 15681);
  HalvarElements(doc, 1, kTurnOverMiddle);
  HalvarPlace(doc, "placeOfLoading", 21671, 0);
  HalvarElements(doc, 1, kTurnOverReceipts);
  HalvarGroup(doc, "subjectMatterInsured", kTurnOverSubject);
  HalvarElements(doc, 1, kTurnOverTail);
  HalvarPlace(doc, "transhipment", 21674, 0);
  HalvarElements(doc, 1, kTurnOverVoyage);
  SoapEnvelopeTail(doc, operation);
  return doc.Lines();
}

std::vector<std::string> HalvarEdiLines(const PartnerHeader& header, const std::vector<std::string>& files,
                                        int requestKind, const std::string& apiNamespace) {
  // Only a cancellation changes the operation. An amendment still goes out as insureEdiMk, and
  // what it is shows in functionCode, which kEdiHead takes from entry 15681.
  const std::string operation = requestKind == 5 ? "api:endstEdiMk" : "api:insureEdiMk";
  PartnerDocument doc(PartnerFamily::HalvarEdi, header);
  SoapEnvelopeHead(doc, apiNamespace, operation);
  HalvarElements(doc, 1, kEdiHead);
  HalvarGroup(doc, "applicant", kEdiApplicant);
  HalvarElements(doc, 1, kEdiRelation);
  HalvarGroup(doc, "receiptTo", kEdiReceiptTo);
  HalvarGroup(doc, "assured", kEdiAssured);
  HalvarElements(doc, 1, kEdiDates);
  HalvarGroup(doc, "rmaH", kEdiAgent);
  HalvarElements(doc, 1, kEdiBills);
  HalvarPlace(doc, "placeOfLoading", 11512, 0);
  HalvarPlace(doc, "destination", 11510, 0);
  HalvarElements(doc, 1, kEdiVoyage);
  HalvarGroup(doc, "subjectMatterInsured", kEdiSubject);
  HalvarElements(doc, 1, kEdiClaim);
  HalvarGroup(doc, "cargoClauses", kEdiClauses);
  HalvarElements(doc, 1, kEdiCopies);
  HalvarAttachments(doc, files, true, false);
  SoapEnvelopeTail(doc, operation);
  return doc.Lines();
}

// Mode 2 asks for an EDI policy; any other mode is treated as turnover. Unlike the two application
// requests, this family leaves empty values out, so an empty reIssue gives no element at all. It
// also knows no date codes: a D used here would send the header text unconverted.
std::vector<std::string> HalvarPolicyLines(const PartnerHeader& header, int mode,
                                           const std::string& apiNamespace) {
  const std::string operation = "api:getContentByPolicyNo";
  const bool edi = mode == 2;
  PartnerDocument doc(PartnerFamily::HalvarPolicy, header);
  SoapEnvelopeHead(doc, apiNamespace, operation);
  doc.Element(1, "busSource", 0, edi ? "$MK" : "$SD");
  // For turnover the type is the fixed text POL and entry 0 goes with it, because a $ code reads
  // no header value.
  doc.Element(1, "docType", edi ? 21625 : 0, edi ? "A" : "$POL");
  doc.Element(1, "dupeCopies", 21666, "N");
  if (edi) doc.Element(1, "insuranceSide", 21641);
  doc.Element(1, "origCopies", 21665, "N");
  doc.Element(1, "origOption", 21667);
  doc.Element(1, "policyNo", 15683);
  doc.Element(1, "reIssue", 21668);
  // The receipt's copies are asked for only with an EDI policy. N keeps a count of 0 as the text
  // 0, so a stated zero is still sent, while an empty entry is left out.
  if (edi) {
    doc.Element(1, "recDupeCopies", 21650, "N");
    doc.Element(1, "recOrigCopies", 21648, "N");
    doc.Element(1, "recOrigOption", 21655);
  }
  // A proposal marked as a test tells the insurer so.
  if (Big5UpperCase(header.Value(21652)) == "TEST") doc.Raw(doc.Indent(1) + "<!-- forTest -->");
  SoapEnvelopeTail(doc, operation);
  return doc.Lines();
}

}  // namespace vyr
