/*
 * Builds the request sent to the insurer from the header entries of a work folder and writes it to
 * a file. The options are loaded from the settings plus a request kind held in this module, and
 * their Mode picks one of three builders. The application builder here is driven by element
 * tables, written in document order. Lines are collected in memory and written only at the end, so
 * an empty namespace setting or an unreadable attachment throws before the request file is
 * touched.
 */
#include "edi/etrade/partners/HalvarRequests.h"

#include <stdexcept>

#include "common/files/XmlText.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/partners/HalvarElements.h"
#include "edi/etrade/partners/PartnerElements.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// One value for the whole program, 0 until set. LoadHalvarRequestOptions copies it, so it has to
// be set before the options are loaded; a later change does not reach options already built.
int gHalvarRequestKind = 0;

// Each row gives the tag, the header entry and the code handed to PartnerDocument::Element. The
// rows are written from first to last, so their order is the order of the elements in the request.
// Rows with entry 0 name no header entry and rely on the code alone.
const HalvarElement kTiappApplicant[] = {
    {"type", 21651, "A"},
    {"id", 13100, "A"},
    {"birth", 21184, "D"},
    {"cname", 13092, "A"},
    {"ename", 13096, "A"},
    {"commAddrType", 0, "$1"},
    {"zipCode", 21871, "A"},
    {"commAddress", 21872, "A"},
    {"telNo", 13104, "A"},
    {"representative", 21180, "A"},
    {"career", 0, "$A"},
    {"regCountryCode", 0, "$TW"},
    {"applicantAssuredRel", 21550, "A"},
    {"applicantAssuredRelDesc", 21652, "A"},
};
// The receipt goes to the applicant in full, or to another party by id and
// name only.
const HalvarElement kTiappReceiptTo[] = {{"type", 21651, "A"}, {"id", 21654, "A"}, {"cname", 21200, "A"}};
// Continues the same receiptTo group right after the rows of kTiappReceiptTo, so it must not
// repeat their tags.
const HalvarElement kTiappReceiptToApplicant[] = {
    {"ename", 13096, "A"},       {"commAddrType", 0, "$1"},      {"zipCode", 21871, "A"},
    {"commAddress", 21872, "A"}, {"representative", 21180, "A"}, {"telNo", 13104, "A"},
};
const HalvarElement kTiappAssured[] = {
    {"type", 21651, "A"},           {"id", 21656, "A"},          {"birth", 21184, "D"},
    {"cname", 21802, "A"},          {"ename", 21803, "A"},       {"commAddrType", 0, "$1"},
    {"zipCode", 21657, "A"},        {"commAddress", 21658, "A"}, {"telNo", 21659, "A"},
    {"representative", 21660, "A"}, {"career", 0, "$A"},         {"regCountryCode", 0, "$TW"},
};
// Written at level 1 between the assured and contractor groups, with no group element of its own.
const HalvarElement kTiappDates[] = {
    {"beneficiary", 19030, "A"}, {"approvedDate", 0, "Date"}, {"insuranceDate", 0, "Date"}};
const HalvarElement kTiappContractor[] = {
    {"type", 0, "$1"},       {"id", 13124, "A"},          {"cname", 13120, "A"}, {"commAddrType", 0, "$1"},
    {"zipCode", 13121, "A"}, {"commAddress", 13122, "A"}, {"telNo", 13126, "A"},
};
const HalvarElement kTiappBills[] = {
    {"blNo", 21624, "A"}, {"mawb", 16006, "nil"}, {"hawb", 16008, "A"}, {"specicalPoly", 21626, "A"}};
const HalvarElement kTiappVoyage[] = {
    {"voyageType", 21632, "A"},
    {"transportationType", 21634, "A"},
    {"transVesselName", 21208, "A"},
    {"packingType", 21636, "A"},
    {"vesselName", 16054, "A"},
    {"journeyId", 16056, "A"},
    {"sailingDate", 15697, "D"},
    {"secondVesselName", 21637, "A"},
    {"invoiceNo", 11142, "A"},
    {"tradeTerms", 15664, "A"},
    {"lcno", 11156, "A"},
    {"ilno", 21546, "A"},
    {"invoiceCurrency", 10012, "A"},
    {"invoiceAmount", 10504, "N"},
    {"addRate", 19034, "N"},
    {"insuredAmount", 19036, "N"},
};
const HalvarElement kTiappSubject[] = {{"code", 21638, "A"}, {"desc", 21842, "B"}, {"condition", 21640, "A"}};
const HalvarElement kTiappClaim[] = {
    {"carrierType", 21642, "A"}, {"claimantArea", 21816, "A"}, {"claimantCurrency", 21831, "A"}};
// HalvarTiappLines tests these same two entries before writing the group; a row added here needs
// its entry added to that test, or a request with only that value would lose it.
const HalvarElement kTiappClauses[] = {{"mainClausesCode", 21663, "A"},
                                       {"otherClausesConditions", 21646, "A"}};
const HalvarElement kTiappCopies[] = {
    {"isSign", 21661, "A"},          {"insuranceOriginal", 15686, "A"}, {"insuranceCopy", 15687, "A"},
    {"receiptOriginal", 21648, "A"}, {"receiptCopy", 21650, "A"},       {"remarks", 15693, "B"},
};

}  // namespace

HalvarRequestOptions LoadHalvarRequestOptions() {
  const ETradeSettings settings = LoadETradeSettings();
  HalvarRequestOptions options;
  options.Mode = settings.HVMRMode;
  options.RequestKind = CurrentHalvarRequestKind();
  options.TargetNamespace = settings.HVMRTargetNamespace;
  options.ApiNamespace = settings.HVMRApiNamespace;
  return options;
}

// Only "1", "5" and "P" are recognised, and "P" becomes 2. Any other text gives 0, the text "2"
// included.
int HalvarRequestKindOf(const std::string& changeKind) {
  if (changeKind == "1") return 1;
  if (changeKind == "5") return 5;
  if (changeKind == "P") return 2;
  return 0;
}

int CurrentHalvarRequestKind() { return gHalvarRequestKind; }
void SetCurrentHalvarRequestKind(int kind) { gHalvarRequestKind = kind; }

// The sequence of calls fixes the sequence of elements in the document, so moving a call moves its
// part of the request.
std::vector<std::string> HalvarTiappLines(const PartnerHeader& header, const std::vector<std::string>& files,
                                          const std::string& targetNamespace) {
  PartnerDocument doc(PartnerFamily::HalvarApplication, header);
  doc.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  doc.Raw("<tiapp version=\"1.0\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" +
          EscapeXmlText(HalvarSetting(targetNamespace, "HVMRTargetNamespace")) + "\">");
  doc.Element(1, "functionCode", 15681);
  doc.Element(1, "appNo", 15680, "HVANo");
  doc.Element(1, "insCompany", 21669);
  HalvarGroup(doc, "applicant", kTiappApplicant);
  doc.Open(1, "receiptTo");
  HalvarElements(doc, 2, kTiappReceiptTo);
  // Equal ids mean that the receipt goes to the applicant, so the applicant's own entries complete
  // the group; two empty ids count as equal too. With different ids the group ends after the name.
  if (header.Value(21654) == header.Value(13100)) HalvarElements(doc, 2, kTiappReceiptToApplicant);
  doc.Close(1, "receiptTo");
  HalvarGroup(doc, "assured", kTiappAssured);
  HalvarElements(doc, 1, kTiappDates);
  HalvarGroup(doc, "contractor", kTiappContractor);
  HalvarElements(doc, 1, kTiappBills);
  HalvarPlace(doc, "placeOfLoading", 11512, 11560);
  HalvarPlace(doc, "transhipment", 21628, 15672);
  HalvarPlace(doc, "destination", 11510, 11112);
  HalvarPlace(doc, "finalDestination", 11508, 11122);
  HalvarElements(doc, 1, kTiappVoyage);
  HalvarGroup(doc, "subjectMatterInsured", kTiappSubject);
  HalvarElements(doc, 1, kTiappClaim);
  // HalvarGroup opens and closes its tag whatever the values are, so this test is what keeps a
  // group without clauses out of the request.
  if (!header.Value(21663).empty() || !header.Value(21646).empty())
    HalvarGroup(doc, "cargoClauses", kTiappClauses);
  HalvarElements(doc, 1, kTiappCopies);
  // Only the file names are listed in this request; without content, the order flag has no effect
  // and the files are not read.
  HalvarAttachments(doc, files, false, false);
  doc.Raw("</tiapp>");
  return doc.Lines();
}

std::string HalvarRequestBytes(const std::vector<std::string>& lines) {
  // The replacement works on the finished bytes, after PartnerDocumentBytes, so the three bytes
  // put in do not pass through that step.
  return Big5ReplaceAll(PartnerDocumentBytes(lines), "\x1E\x1E\x1E", "\xE2\x96\xB2");
}

bool WriteHalvarRequestXML(const std::string& workFolder, const std::vector<std::string>& files,
                           const HalvarRequestOptions& options) {
  const WorkFolderHeader header(workFolder);
  std::vector<std::string> lines;
  switch (options.Mode) {
    // Mode 0 is the only one to use the target namespace, and it ignores the request kind; modes 1
    // and 2 take the kind and the API namespace.
    case 0: lines = HalvarTiappLines(header, files, options.TargetNamespace); break;
    case 1: lines = HalvarTurnOverLines(header, files, options.RequestKind, options.ApiNamespace); break;
    case 2: lines = HalvarEdiLines(header, files, options.RequestKind, options.ApiNamespace); break;
    // Any other mode throws before a file is written, and the message names the value found.
    default:
      throw std::runtime_error("HVMRMode 的設定值 "_b5 + std::to_string(options.Mode) +
                               " 不正確，只能是 0、1 或 2 !"_b5);
  }
  // The first entry of files is the target and the rest are attachments, so the list must not be
  // empty: at(0) throws std::out_of_range.
  const AtomicWriteResult written = WriteFileAtomically(files.at(0), HalvarRequestBytes(lines));
  if (!written.Ok) throw std::runtime_error("無法寫入 ["_b5 + files.at(0) + "] 檔案 : "_b5 + written.Error);
  // Failures leave as exceptions, so false is never returned and a caller has to catch.
  return true;
}

bool WriteHalvarPolicyRequestSOAP(const std::string& workFolder, const std::string& file,
                                  const HalvarRequestOptions& options) {
  // Takes the same Mode and API namespace as the main request, but neither a request kind nor
  // attachments.
  SavePartnerDocument(HalvarPolicyLines(WorkFolderHeader(workFolder), options.Mode, options.ApiNamespace),
                      file);
  return true;
}

}  // namespace vyr
