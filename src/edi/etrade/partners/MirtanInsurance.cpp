/*
 * Builds the XML documents for one insurer from a work folder's header and saves them. The
 * exchange kind picks the root element, the contents of the message header and one of three tables
 * pairing tags with header entries and format codes. The rows go through a PartnerDocument of the
 * Mirtan family, which converts each value and leaves out an element whose value is empty.
 * Arguments are checked before anything is built, and the file is written only once the lines are
 * complete, so a refused request writes nothing.
 */
#include "edi/etrade/partners/MirtanInsurance.h"

#include <stdexcept>

#include "edi/etrade/partners/PartnerElements.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

struct MirtanElement {
  const char* Tag;
  int Entry;
  const char* Code;
};

// A009 is written without dashes, 5 March 2024 as 20240305, and keeps the header text if that
// cannot be read as a date. A055 and A058 both take 10012, so the two amounts after them share one
// currency entry. CARGOCOLUMN sends all lines of its entry, joined by CR LF, in one element.
const MirtanElement kMirtanProposal[] = {
    {"A002", 21801, "A"},        {"A003", 13096, "A"},      {"A0031", 21803, "A"},
    {"A004", 21804, "A"},        {"A005", 19030, "A"},      {"A0051", 21806, "A"},
    {"A006", 16054, "A"},        {"A007", 21808, "A"},      {"A008", 16056, "A"},
    {"A009", 15697, "D"},        {"A010", 21811, "A"},      {"A011", 21812, "A"},
    {"A012", 21813, "A"},        {"A013", 21814, "A"},      {"A014", 21815, "A"},
    {"A015", 21816, "A"},        {"A016", 21817, "A"},      {"A017", 21818, "A"},
    {"A018", 11156, "A"},        {"A032", 21821, "A"},      {"A033", 21822, "A"},
    {"A034", 21823, "A"},        {"A035", 21824, "A"},      {"A036", 21825, "A"},
    {"A037", 21826, "A"},        {"A054", 11142, "A"},      {"A055", 10012, "A"},
    {"A056", 10504, "N"},        {"A057", 19034, "N"},      {"A058", 10012, "A"},
    {"A059", 19036, "N"},        {"A060", 10000, "N"},      {"A065", 0, "$TWD"},
    {"A066", 21839, "N"},        {"A077", 15686, "N"},      {"A078", 0, "$N"},
    {"CARGOCOLUMN", 21842, "B"}, {"AUSGLEICH", 21843, "A"}, {"TRANSCRIPT", 15687, "A"},
    {"B2B_NO", 15680, "A"},      {"UNIT_NO", 21846, "A"},
};

// Entry 21889 is the contact's telephone extension in the broker data and
// the registration country's code in the customer data: one meaning per
// document.
const MirtanElement kMirtanBroker[] = {
    {"UNIT_NAME", 21873, "A"},
    {"UNIT_ZIPCODE", 21874, "A"},
    {"UNIT_ADDRESS", 21875, "A"},
    {"UNIT_CONTACT_NAME", 21876, "A"},
    {"UNIT_CONTACT_PHONE_CODE", 21877, "A"},
    {"UNIT_CONTACT_PHONE", 21878, "A"},
    {"UNIT_CONTACT_EXTN", 21889, "A"},
    {"UNIT_CONTACT_FAX_CODE", 21880, "A"},
    {"UNIT_CONTACT_FAX", 21881, "A"},
};

// The customer's contact address (entry 21872) goes under the contact's
// address tag, beside its post code, not under the broker's fax tag.
const MirtanElement kMirtanCustomer[] = {
    {"MK_Code", 13090, "A"},
    {"CUSTOMER_ENGLISH_NAME", 21850, "A"},
    {"CUSTOMER_CHINESE_NAME", 21851, "A"},
    {"CUSTOMER_TYPE", 21852, "A"},
    {"COMPANY_TAX_ID", 21853, "A"},
    {"CONTACT_NAME", 21854, "A"},
    {"CONTACT_PHONE_CODE", 21855, "A"},
    {"CONTACT_PHONE", 21856, "A"},
    {"CONTACT_EXTN", 21857, "A"},
    {"CONTACT_FAX_CODE", 21858, "A"},
    {"CONTACT_FAX", 21859, "A"},
    {"PAYMENT_CONTACT_NAME", 21860, "A"},
    {"PAYMENT_PHONE_CODE", 21861, "A"},
    {"PAYMENT_PHONE", 21862, "A"},
    {"PAYMENT_EXTN", 21863, "A"},
    {"PAYMENT_FAX_CODE", 21864, "A"},
    {"PAYMENT_FAX", 21865, "A"},
    {"RECEIPT_ZIP_CODE", 21866, "A"},
    {"RECEIPT_ADDRESS", 21867, "A"},
    {"CHARGE_ZIP_CODE", 21868, "A"},
    {"CHARGE_ADDRESS", 21869, "A"},
    {"PAYMENT_COMPANY_NAME", 21870, "A"},
    {"CONTACT_ZIP_CODE", 21871, "A"},
    {"CONTACT_ADDRESS", 21872, "A"},
    {"RISK_INDUSTRY_CODE", 21882, "A"},
    {"RISK_INDUSTRY_MEMO", 21883, "A"},
    {"RISK_OCCU_CODE", 21884, "A"},
    {"RISK_OCCU_MEMO", 21885, "A"},
    {"RISK_JOBTITLE_COD", 21886, "A"},
    {"ENTITY_SETTIME", 21887, "D"},
    {"ENTITY_REG_COUNTRY", 21888, "A"},
    {"ENTITY_REG_CTYCODE", 21889, "A"},
    {"ENTITY_HEAD_COUNTRY", 21890, "A"},
    {"ENTITY_HEAD_CTYCODE", 21891, "A"},
    {"INS_OBJECT_COUNTRY", 21892, "A"},
    {"INS_OBJECT_CTYCODE", 21893, "A"},
    {"IS_AMOUNT_APPR", 21894, "A"},
};

// The country codes stand only for a country abroad ("2") of the entry
// before them.
int MirtanCountryEntryOf(int codeEntry) {
  // Maps the entry of a country code to the entry that says whether the country is abroad; 0 means
  // no such condition. A new pair in the customer table needs a case here, or its code is sent
  // whatever the country entry holds.
  switch (codeEntry) {
    case 21889: return 21888;
    case 21891: return 21890;
    case 21893: return 21892;
    default: return 0;
  }
}

// Taking the array by reference keeps its length, so an added row is written with no count to
// adjust. customer must be false for the broker table: there 21889 is a telephone extension, and
// true would drop it whenever 21888 is not "2".
template <std::size_t N>
void MirtanElements(PartnerDocument& doc, int level, const MirtanElement (&elements)[N], bool customer) {
  for (const MirtanElement& element : elements) {
    const int country = customer ? MirtanCountryEntryOf(element.Entry) : 0;
    // An empty country entry also counts as not abroad. With 21888 holding "1", a filled 21889 is
    // skipped; with "2" it is written.
    if (country > 0 && doc.Header().Value(country) != "2") continue;
    doc.Element(level, element.Tag, element.Entry, element.Code);
  }
}

}  // namespace

std::vector<std::string> MirtanInsuranceLines(const PartnerHeader& header, int exchangeKind,
                                              const std::string& receiverID) {
  // The kind must be checked here because the last branch below takes anything that is not 0 or 1
  // as the customer data.
  if (exchangeKind < 0 || exchangeKind > 2)
    throw std::runtime_error("Mirtan 的資料種類 "_b5 + std::to_string(exchangeKind) + " 不正確 !"_b5);
  // The proposal passes with an empty receiver, since its message header names none.
  if (exchangeKind != 0 && receiverID.empty())
    throw std::runtime_error("尚未設定 Mirtan 的收件者代碼 (KOVAReceiverID) !"_b5);
  PartnerDocument doc(PartnerFamily::Mirtan, header);
  doc.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  const char* root = exchangeKind == 0 ? "KOVA_Insurance" : "KOVA_BasicData";
  doc.Open(0, root);
  doc.Open(1, "MessageHeader");
  // The proposal has no MsgID; it carries the same entry 15680 as B2B_NO in its body.
  if (exchangeKind != 0) {
    doc.Element(2, "MsgID", 15680);
    doc.Element(2, "SenderID", 13124);
    doc.FixedLine(2, "ReceiverID", receiverID);
  }
  // Both values come from the clock. This family writes the current date with dashes, as
  // 2024-03-05, unlike the dates taken from entries.
  doc.Element(2, "MessageDate", 0, "Date");
  doc.Element(2, "MessageTime", 0, "Time");
  doc.Close(1, "MessageHeader");
  if (exchangeKind == 0) {
    MirtanElements(doc, 1, kMirtanProposal, false);
  } else if (exchangeKind == 1) {
    doc.Open(1, "CustomsBroker");
    MirtanElements(doc, 2, kMirtanBroker, false);
    doc.Close(1, "CustomsBroker");
  } else {
    doc.Open(1, "Customer");
    MirtanElements(doc, 2, kMirtanCustomer, true);
    doc.Close(1, "Customer");
  }
  doc.Close(0, root);
  return doc.Lines();
}

bool WriteMirtanInsuranceXML(const std::string& workFolder, int exchangeKind, const std::string& receiverID,
                             const std::string& fileName) {
  // A failure at any stage leaves as an exception, so false is never returned.
  SavePartnerDocument(MirtanInsuranceLines(WorkFolderHeader(workFolder), exchangeKind, receiverID), fileName);
  return true;
}

}  // namespace vyr
