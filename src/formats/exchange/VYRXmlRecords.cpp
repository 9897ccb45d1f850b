/*
 * Breaks the text of some header entries into XML elements, by byte columns or by the label a line
 * starts with. LoadEntryRecordContext finds out which entry numbers hold which records and how
 * containers are written; AddEntryRecords compares an entry's number with these and with three
 * fixed ones, then appends the matching section to the caller's lines. Most values pass through
 * RecordColumn and then AddXmlElement, which leaves out empty ones, so a blank column gives no
 * element.
 */
#include "formats/exchange/VYRXmlRecords.h"

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/messages/XNoMapFields.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "formats/exchange/VYRXml.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

using namespace literals;

namespace {

constexpr int kAdditionalDocumentEntry = 15528;
constexpr int kExaminationLabelEntry = 15554;
constexpr int kShippingIdentificationEntry = 15556;

// A field of a fixed-column line: bytes from..to (from 1), trimmed.
std::string RecordColumn(const std::string& line, int from, int to, bool trim = true) {
  // Both ends belong to the column, hence the + 1: 14 to 17 is four bytes. A Chinese character
  // takes two bytes in Big5, so columns are not counted in characters.
  const std::string text = CopyBytes(line, from, to - from + 1);
  return trim ? Trim(text) : text;
}

void Open(std::vector<std::string>& lines, int indent, const std::string& name) {
  lines.push_back(XmlIndent(indent) + "<" + name + ">");
}
void Close(std::vector<std::string>& lines, int indent, const std::string& name) {
  lines.push_back(XmlIndent(indent) + "</" + name + ">");
}

bool FirstLineIsYes(const std::string& folder, int entryNo) {
  // A code without an entry in the form counts as no. So does an empty entry, or a first line
  // other than a capital "Y".
  if (entryNo <= 0) return false;
  std::vector<std::string> lines;
  ReadEntryLinesIn(folder, entryNo, lines, true);
  return !lines.empty() && Trim(lines.front()) == "Y";
}

// From and To count bytes from 1, both included, as RecordColumn takes them.
struct Detail {
  const char* Name;
  int From, To;
};

void AddColumns(std::vector<std::string>& lines, const std::string& line,
                const std::vector<Detail>& details) {
  for (const Detail& detail : details)
    AddXmlElement(lines, 14, detail.Name, RecordColumn(line, detail.From, detail.To));
}

void AddContainers(std::vector<std::string>& lines, const std::vector<std::string>& values,
                   const EntryRecordContext& context) {
  Open(lines, 10, "ContainerData");
  for (const std::string& line : values) {
    // A line needs at least 11 bytes to count as a container, so empty and very short lines give
    // no element.
    if (line.size() <= 10) continue;
    Open(lines, 12, "ContainerDetail");
    AddXmlElement(lines, 14, "ContainerNo", RecordColumn(line, 1, 12));
    // The same four bytes either way; the context only decides the element's name.
    AddXmlElement(lines, 14, context.ContainerStyles ? "Style" : "Code", RecordColumn(line, 14, 17));
    AddXmlElement(lines, 14, "By", RecordColumn(line, 19, 19));
    if (context.ContainerQuantity) {
      // The quantity has no fixed end: it runs from byte 20 to the first blank after its text. "
      // 20CTN X" is cut to "20CTN", which SplitNumberText parts into number and unit.
      std::string quantity = TrimLeft(CopyToEnd(line, 20));
      const std::size_t blank = quantity.find(' ');
      if (blank != std::string::npos) quantity.resize(blank);
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(quantity, prefix, number, unit);
      // Without a positive number the unit is left out too.
      if (number > 0) {
        AddXmlElement(lines, 14, "QTY", FloatToPlainText(number));
        AddXmlElement(lines, 14, "QTYUnit", unit);
      }
    }
    Close(lines, 12, "ContainerDetail");
  }
  Close(lines, 10, "ContainerData");
}

// Does the work of AddContainers for layouts in which each value has a fixed column, so a layout
// is just a list of names and ranges. The section is written even if each line is too short.
void AddContainerTable(std::vector<std::string>& lines, const std::vector<std::string>& values,
                       const std::vector<Detail>& details) {
  Open(lines, 10, "ContainerData");
  for (const std::string& line : values) {
    if (line.size() <= 10) continue;
    Open(lines, 12, "ContainerDetail");
    AddColumns(lines, line, details);
    Close(lines, 12, "ContainerDetail");
  }
  Close(lines, 10, "ContainerData");
}

// Takes one to nine digits and nothing else: "007" passes, "-1" and "1.5" do not.
bool WholeNumber(const std::string& text) {
  return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

void AddDeclarePages(std::vector<std::string>& lines, const std::vector<std::string>& values) {
  // Needs at least one line, which AddEntryRecords makes sure of before the call.
  const std::string first = Trim(values.front());
  const std::size_t blank = first.find(' ');
  if (blank == std::string::npos) return;
  const std::string pages = first.substr(0, blank);
  const std::string copies = Trim(first.substr(blank + 1));
  // Both numbers are written or neither. "3 2" gives 3 pages and 2 copies; "3" alone has no blank,
  // and "3 2 x" leaves "2 x" as the copies, so both write nothing.
  if (!WholeNumber(pages) || !WholeNumber(copies)) return;
  AddXmlElement(lines, 10, "DeclarePage", pages);
  AddXmlElement(lines, 10, "DeclareCopies", copies);
}

// Lines "label：value" grouped into Manufacturer elements; a group opens at
// its first label and closes after its last (or at the end of the entry).
struct Label {
  const char* Text;
  const char* Element;
};

void AddManufacturers(std::vector<std::string>& lines, const std::vector<std::string>& values,
                      const char* section, const std::vector<Label>& labels) {
  static const std::string colon = "："_b5;
  // The labels stand in the source as UTF-8 while the entry's lines are Big5, so they are
  // converted before comparing. The list must not be empty, and its first and last labels mark the
  // borders of a group.
  const std::string first = Utf8ToBig5(labels.front().Text);
  const std::string last = Utf8ToBig5(labels.back().Text);
  Open(lines, 10, section);
  bool open = false;
  for (const std::string& line : values) {
    // rfind with position 0 matches only at the start of the line, so a label further on does not
    // count.
    if (line.rfind(first, 0) == 0) {
      // A group that never reached its last label is closed here, so Manufacturer elements do not
      // nest.
      if (open) Close(lines, 12, "Manufacturer");
      Open(lines, 12, "Manufacturer");
      open = true;
    }
    // A line without the full-width colon has an empty value and therefore adds no element.
    const std::size_t at = Big5Find(line, colon);
    const std::string value = at == std::string::npos ? std::string() : line.substr(at + colon.size());
    for (const Label& label : labels)
      if (line.rfind(Utf8ToBig5(label.Text), 0) == 0) AddXmlElement(lines, 14, label.Element, value);
    if (open && line.rfind(last, 0) == 0) {
      Close(lines, 12, "Manufacturer");
      open = false;
    }
  }
  if (open) Close(lines, 12, "Manufacturer");
  Close(lines, 10, section);
}

std::string ManufacturedDate(const std::string& text) {
  TDateTime date = 0;
  // A text that is no date gives an empty string, and so no ManufacturedDate element.
  if (text.empty() || !ParseDateText(text, date)) return {};
  return FormatDateTimeGeneral("yyyy/mm/dd", date);
}

}  // namespace

EntryRecordContext LoadEntryRecordContext(const std::string& folder) {
  EntryRecordContext context;
  context.ContainerEntry = Global.Roles.EntryField("EZ41");
  context.ContainerGTEntry = Global.Roles.EntryField("EZ98");
  context.ContainerFullEntry = Global.Roles.EntryField("EZ99");
  context.DeclarePageEntry = Global.Roles.EntryField("EY70");
  context.ContainerStyles = FirstLineIsYes(folder, Global.Roles.EntryField("EZ73"));
  context.ContainerQuantity = FirstLineIsYes(folder, Global.Roles.EntryField("EZ26"));
  // Has to run before the two trade field numbers are read from Global.ETradeFields.
  LoadETradeFieldNumbers();
  context.ManufacturerEntry = Global.ETradeFields.X101120FieldNo;
  context.X301ManufacturerEntry = Global.ETradeFields.X301191FieldNo;
  return context;
}

void AddEntryRecords(std::vector<std::string>& lines, int entryNo, const std::vector<std::string>& values,
                     const EntryRecordContext& context) {
  // Also keeps an entry number of -1 from matching context fields still at their default of -1.
  // The tests below are separate, so a number that serves two kinds of record gets both sections.
  if (values.empty() || entryNo <= 0) return;
  if (entryNo == context.ContainerEntry) AddContainers(lines, values, context);
  // The list sets the order of the elements, not the columns: QTYUnit from bytes 64 to 66 is
  // written before Weight from 32 to 43.
  if (entryNo == context.ContainerGTEntry)
    AddContainerTable(lines, values,
                      {{"ContainerNo", 1, 12},
                       {"StyleGT", 14, 17},
                       {"QTY", 19, 30},
                       {"QTYUnit", 64, 66},
                       {"Weight", 32, 43},
                       {"Volume", 45, 56},
                       {"Temp", 58, 62}});
  // One byte lies between neighbouring columns (13, 18, 23 and so on), so moving one column's end
  // means moving all that follow.
  if (entryNo == context.ContainerFullEntry)
    AddContainerTable(lines, values,
                      {{"ContainerNo", 1, 12},
                       {"Code", 14, 17},
                       {"Style", 19, 22},
                       {"StyleGT", 24, 27},
                       {"By", 29, 29},
                       {"QTY", 31, 42},
                       {"QTYUnit", 44, 46},
                       {"Weight", 48, 59},
                       {"WeightUnit", 61, 63},
                       {"Volume", 65, 76},
                       {"VolumeUnit", 78, 80},
                       {"CASealNo", 82, 97},
                       {"CUSealNo", 99, 114},
                       {"Temp", 116, 120}});
  if (entryNo == context.DeclarePageEntry) AddDeclarePages(lines, values);
  if (entryNo == kAdditionalDocumentEntry) {
    Open(lines, 10, "X301AdditionalDocument");
    // There is no least length here: even an empty line gives an AdditionalDocument element, with
    // nothing in it.
    for (const std::string& line : values) {
      Open(lines, 12, "AdditionalDocument");
      AddColumns(lines, line, {{"Type", 1, 1}, {"Description", 3, 22}});
      Close(lines, 12, "AdditionalDocument");
    }
    Close(lines, 10, "X301AdditionalDocument");
  }
  if (entryNo == kExaminationLabelEntry) {
    Open(lines, 10, "X301ExaminationLabelInformation");
    for (const std::string& line : values) {
      Open(lines, 12, "ExaminationLabelInformation");
      // Left untrimmed, so a blank status is passed on as " " and does not count as empty.
      AddXmlElement(lines, 14, "RegisteredStatus", RecordColumn(line, 1, 1, false));
      Open(lines, 14, "Label");
      // Written out here because AddColumns indents by 14, while these values sit one level
      // deeper, inside Label.
      for (const Detail& detail : std::vector<Detail>{
               {"Year", 3, 5}, {"Number", 7, 9}, {"StartNumber", 11, 18}, {"EndNumber", 20, 27}})
        AddXmlElement(lines, 16, detail.Name, RecordColumn(line, detail.From, detail.To));
      Close(lines, 14, "Label");
      Close(lines, 12, "ExaminationLabelInformation");
    }
    Close(lines, 10, "X301ExaminationLabelInformation");
  }
  if (entryNo == kShippingIdentificationEntry) {
    Open(lines, 10, "X301ShippingIdentification");
    for (const std::string& line : values) {
      Open(lines, 12, "ShippingIdentification");
      // The date fills bytes 1 to 9 and the lot number starts right at byte 10, with no byte
      // between them.
      AddXmlElement(lines, 14, "ManufacturedDate", ManufacturedDate(RecordColumn(line, 1, 9)));
      AddXmlElement(lines, 14, "ManufacturedLotNo", RecordColumn(line, 10, 29));
      Close(lines, 12, "ShippingIdentification");
    }
    Close(lines, 10, "X301ShippingIdentification");
  }
  // The first label opens a manufacturer and the last one closes it, so a new label belongs
  // between these two.
  if (entryNo == context.ManufacturerEntry)
    AddManufacturers(lines, values, "X101Manufacturer",
                     {{"中文名稱", "ChineseName"},
                      {"英文名稱", "EnglishName"},
                      {"中文地址", "ChineseAddress"},
                      {"英文地址", "EnglishAddress"},
                      {"統一編號", "BANCode"},
                      {"電話號碼", "TelNo"},
                      {"傳真號碼", "FaxNo"},
                      {"電子郵箱", "E-Mail"},
                      {"主要廠商", "MainIndicator"}});
  if (entryNo == context.X301ManufacturerEntry)
    AddManufacturers(lines, values, "X301Manufacturer",
                     {{"製造商名稱", "Name"}, {"製造商代號", "Code"}, {"製造商地址", "Address"}});
}

}  // namespace vyr::exchange
