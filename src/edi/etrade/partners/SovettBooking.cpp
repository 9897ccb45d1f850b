/*
 * Builds a loading order as XML from the header of the open data file and saves it.
 * WriteSovettBookingXML opens the header, SovettBookingLines adds the elements to one
 * PartnerDocument in output order, and SavePartnerDocument writes the finished lines. The helpers
 * append to that same document, so the place of their call decides where their elements stand.
 * Each Open needs a Close of the same level and tag.
 */
#include "edi/etrade/partners/SovettBooking.h"

#include "edi/etrade/partners/PartnerElements.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A container line's columns (1-based, inclusive); an empty range is an
// element that is always empty.
struct SovettContainerColumn {
  const char* Tag;
  // The width is To - From + 1 characters of the line: 14 to 17 is four.
  std::size_t From, To;
};

// The order of the rows is the order of the elements within a CNTR group.
const SovettContainerColumn kSovettContainerColumns[] = {
    {"CntrNo", 1, 12},   {"Size", 14, 17}, {"SvcType", 19, 19}, {"PKGQTY", 21, 32},
    {"PKGTYPE", 34, 41}, {"KGS", 43, 54},  {"VOLQTY", 56, 67},  {"VOLUNIT", 69, 71},
    {"CNTRKGS", 0, 0},   {"OTKGS", 0, 0},  {"SEALNO", 73, 89},
};

// A place of the order: its UN/LOCODE and its name.
void SovettPlace(PartnerDocument& doc, int level, const char* tag, int codeEntry, int nameEntry) {
  doc.Open(level, tag);
  doc.Element(level + 1, "UNCODE", codeEntry);
  doc.Element(level + 1, "NAME", nameEntry);
  doc.Close(level, tag);
}

// A party written as lines: the name on the first, the address below.
void SovettNamedParty(PartnerDocument& doc, int entry) {
  doc.Element(3, "Name", entry, "1st");
  doc.Element(3, "Address", entry, "2-n");
}

// One CNTR group per line of the container list. The values are escaped
// like every other value: a "&" in a seal number must not break the file.
void SovettContainers(PartnerDocument& doc) {
  // An empty list writes no CNTR group at all.
  for (const std::string& line : doc.Header().Lines(10937)) {
    doc.Open(2, "CNTR");
    for (const SovettContainerColumn& column : kSovettContainerColumns) {
      std::string value;
      // The size check keeps substr from throwing on a short line, and the zero test keeps From -
      // 1 from wrapping round. Size (14 to 17) becomes substr(13, 4): a line of 15 characters
      // gives its last two, one of 13 an empty element.
      if (column.From > 0 && line.size() >= column.From)
        value = Trim(line.substr(column.From - 1, column.To - column.From + 1));
      doc.FixedLine(3, column.Tag, value);
    }
    doc.Close(2, "CNTR");
  }
}

}  // namespace

std::vector<std::string> SovettBookingLines(const PartnerHeader& header, const std::string& fileName) {
  PartnerDocument doc(PartnerFamily::Sovett, header, fileName);
  doc.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  doc.Open(0, "piiBooking_2018");
  doc.FixedLine(1, "AILSVer", "1.0");
  doc.Element(1, "MessageID", 15701);
  // Entry 0 reads no header entry, so the format code alone supplies the value.
  doc.Element(1, "XMLDATE", 0, "GD");
  doc.Element(1, "XMLTIME", 0, "GT");
  doc.Element(1, "ControlFlag", 15681);

  doc.Open(1, "Sender");
  doc.Element(2, "ID", 13124);
  doc.FixedLine(2, "IDType", "1");
  doc.Element(2, "Name", 13120);
  doc.Element(2, "Tel", 13126);
  doc.Element(2, "PIC", 15200);
  doc.Element(2, "Email", 11524);
  doc.Close(1, "Sender");

  doc.Open(1, "Receiver");
  doc.Element(2, "ID", 99216);
  doc.FixedLine(2, "IDType", "1");
  doc.FixedLine(2, "Name", "Sovett國際股份有限公司"_b5);
  doc.FixedLine(2, "Tel", "");
  doc.Element(2, "PIC", 11220);
  doc.Element(2, "EXT", 11216);
  doc.Element(2, "Email", 11214);
  doc.Close(1, "Receiver");

  // Takes the same entries as Sender and adds Address and Fax; a changed entry number belongs in
  // both groups.
  doc.Open(1, "Broker");
  doc.Element(2, "ID", 13124);
  doc.FixedLine(2, "IDType", "1");
  doc.Element(2, "Name", 13120);
  doc.Element(2, "Address", 13122);
  doc.Element(2, "Tel", 13126);
  doc.Element(2, "Fax", 13128);
  doc.Element(2, "PIC", 15200);
  doc.Element(2, "Email", 11524);
  doc.Close(1, "Broker");

  doc.Open(1, "SO");
  doc.Element(2, "Vessel", 16054);
  doc.Element(2, "CustomCallSign", 16060);
  doc.Element(2, "Voyage", 16056);
  doc.Open(2, "Carrier");
  doc.Element(3, "ID", 11556);
  doc.FixedLine(3, "IDType", "2");
  doc.Element(3, "Name", 11558);
  doc.Close(2, "Carrier");
  doc.Element(2, "SONO", 11138);
  doc.FixedLine(2, "MBL", "");
  doc.FixedLine(2, "HBL", "");
  doc.Element(2, "Onboard", 10944, "D");
  doc.Element(2, "ClosingDate", 16020, "D");
  doc.Element(2, "ETD", 10871, "D");
  SovettPlace(doc, 2, "PLR", 11506, 11114);
  SovettPlace(doc, 2, "POL", 11512, 11560);
  SovettPlace(doc, 2, "POD", 16052, 11562);
  SovettPlace(doc, 2, "PLD", 11510, 11112);
  SovettPlace(doc, 2, "Destination", 11508, 11122);

  doc.Open(2, "Shipper");
  doc.Element(3, "ID", 13100);
  doc.FixedLine(3, "IDType", "1");
  SovettNamedParty(doc, 11102);
  doc.Element(3, "Tel", 13104);
  doc.Element(3, "Fax", 13106);
  doc.Close(2, "Shipper");
  doc.Open(2, "Consignee");
  doc.FixedLine(3, "ID", "");
  doc.FixedLine(3, "IDType", "3");
  SovettNamedParty(doc, 11104);
  doc.Close(2, "Consignee");
  doc.Open(2, "Notify");
  SovettNamedParty(doc, 11106);
  doc.Close(2, "Notify");
  doc.Open(2, "AlsoNtfy");
  SovettNamedParty(doc, 11110);
  doc.Close(2, "AlsoNtfy");

  doc.Element(2, "Marks", 11126, "ALL");
  doc.Element(2, "Descriptions", 11128, "All");
  SovettContainers(doc);
  doc.Element(2, "CY20", 10882);
  doc.Element(2, "CY40", 10884);
  doc.Element(2, "CYHQ", 10883);
  doc.FixedLine(2, "CYOT", "0");
  doc.Element(2, "TotalKGS", 11548, "N");
  doc.Element(2, "TotalCBM", 11550, "N");
  // Quantity and unit both come from entry 11546 and are told apart only by the format code.
  doc.Element(2, "TotalQTY", 11546, "N");
  doc.Element(2, "PkgUnit", 11546, "U");
  doc.Element(2, "FREIGHT_PPCC", 11526);
  doc.Element(2, "ServiceType", 11563);
  doc.FixedLine(2, "InvoiceNo", "");
  doc.Element(2, "Remark", 11134, "All");
  doc.Open(2, "PDF");
  doc.Element(3, "FileName", 0, "PDF");
  doc.FixedLine(3, "FileDscp", "Shipping Order");
  doc.Close(2, "PDF");
  doc.Close(1, "SO");
  doc.Close(0, "piiBooking_2018");
  // Returned as a copy, since the lines belong to doc, which ends here.
  return doc.Lines();
}

bool WriteSovettBookingXML(const std::string& workFolder, const std::string& fileName) {
  // The temporary header lives until the end of this statement, which covers the reference
  // PartnerDocument keeps to it. The lines are complete before the save begins, so a header that
  // cannot be opened throws with the target file untouched.
  SavePartnerDocument(SovettBookingLines(WorkFolderHeader(workFolder), fileName), fileName);
  return true;
}

}  // namespace vyr
