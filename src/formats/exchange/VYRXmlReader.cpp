/*
 * Rebuilds data files from the XML exchange form by comparing lines with known tags, not with an
 * XML parser, so section tags must each stand on a line of their own. ReadVYRXMLFile describes the
 * form to ReadExchangeFile, whose callback runs XmlReader over the lines. Run steers the shared
 * ExchangeImport: a file name starts a data file, the entry and body sections fill tables in its
 * SourceFolder, and the closing tag finishes it.
 */
#include "common/datafile/BodyTypes.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/XmlText.h"
#include "formats/exchange/BodyFieldAttributes.h"
#include "formats/exchange/ExchangeImport.h"
#include "formats/exchange/ExchangeText.h"
#include "formats/exchange/VYRXml.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

namespace {

constexpr const char* kCDataStart = "<![CDATA[";

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An element's text: tags removed, entities back to characters.
std::string ElementText(const std::string& line) {
  // Tags have to go before the entities are converted. The other way round, "a&lt;b&gt;c" would
  // first become "a<b>c" and then lose its "<b>".
  std::string text = StripTags(line);
  ConvertXMLEntities(text, 1, 5);
  return text;
}

// Open and Close are compared with whole trimmed lines. Type is the letter that leads to the body
// table and is the first key part in CB22D.
struct BodySection {
  const char* Open;
  const char* Close;
  const char* Type;
};

const BodySection kBodySections[] = {{"<ItemData>", "</ItemData>", "I"},
                                     {"<PackingData>", "</PackingData>", "P"},
                                     {"<StatisticData>", "</StatisticData>", "S"},
                                     {"<eTradeData>", "</eTradeData>", "X"},
                                     {"<BodyData>", "</BodyData>", "T"}};

class XmlReader {
 public:
  XmlReader(const std::vector<std::string>& lines, ExchangeImport& import) : lines_(lines), import_(import) {}

  void Run(std::size_t from) {
    for (std::size_t i = from; i < lines_.size(); ++i) {
      const std::string line = Trim(lines_[i]);
      if (line == "<DBDData>") {
        if (!import_.Building()) import_.Title.clear();
      } else if (line.starts_with("<DBDFilePath>")) {
        // The writer's folder: not followed (see ExchangeImport.h).
      } else if (line.starts_with("<DBDFileName>")) {
        import_.StartDataFile(ElementText(line));
      } else if (line == "</DBDData>") {
        import_.FinishDataFile();
      } else if (line == "<EntryData>" && import_.Building()) {
        // Section returns the index of the closing line, and the loop's own ++i then steps past
        // it.
        i = Section(i, "</EntryData>", [this](std::size_t a, std::size_t b) { ReadEntries(a, b); });
      } else if (import_.Building()) {
        for (const BodySection& section : kBodySections) {
          if (line != section.Open) continue;
          i = Section(i, section.Close,
                      [this, &section](std::size_t a, std::size_t b) { ReadBody(section.Type, a, b); });
          break;
        }
      }
    }
  }

 private:
  // Runs read over the lines between the opening line and the closing tag, both left out: with
  // start 10 and the closing tag at 20, read gets 11 and 20. Without a closing tag the range
  // reaches the end of the lines, and Run ends after it.
  template <typename Read>
  std::size_t Section(std::size_t start, const std::string& closeTag, Read read) {
    std::size_t end = start + 1;
    while (end < lines_.size() && Trim(lines_[end]) != closeTag) ++end;
    // The end is known before reading starts, so after a database error the rest of the section is
    // skipped and Run can go on with the next data file.
    try {
      read(start + 1, end);
    } catch (const DbError&) {
      import_.AbandonDataFile();
    }
    return end;
  }

  // The value of an "<OriginData>" line at i: the element's text, or the
  // CDATA sections from there on (i moves to their last line), their lines
  // joined by separator. False when the line holds neither.
  bool OriginValue(std::size_t& i, std::size_t end, const std::string& separator, std::string& value) {
    // The line is taken untrimmed, because blanks inside a CDATA section belong to the value.
    const std::string& raw = lines_[i];
    const std::size_t cdata = raw.find(kCDataStart);
    if (cdata == std::string::npos) {
      if (!Holds(raw, "</OriginData>")) return false;
      value = ElementText(raw);
      return true;
    }
    // A "]]>" that a new section follows at once is a "]]>" of the value
    // split over two sections.
    value.clear();
    std::string segment = raw.substr(cdata + 9);
    for (;;) {
      // In Big5 the second byte of a character can equal "]", hence Big5Find and not a plain byte
      // search.
      std::size_t close = Big5Find(segment, "]]>");
      while (close != std::string::npos && segment.compare(close + 3, 9, kCDataStart) == 0) {
        segment.erase(close, 12);
        // The search goes on from the join, or the rejoined "]]>" would be taken for the end. In
        // "a]]]]><![CDATA[>b" the mark is found at 3; erasing 12 bytes (3 for "]]>", 9 for the new
        // start) leaves "a]]>b", and from 3 on nothing more is found.
        close = Big5Find(segment, "]]>", close);
      }
      if (close != std::string::npos) {
        value += segment.substr(0, close);
        return true;
      }
      value += segment;
      // A value whose end is missing stops at the section's last line and is kept as read so far.
      if (i + 1 >= end) return true;
      segment = lines_[++i];
      value += separator;
    }
  }

  void ReadEntries(std::size_t from, std::size_t to) {
    Table entry("Entry", import_.SourceFolder());
    entry.Open();
    int entryNo = -1;
    std::string mask;
    for (std::size_t i = from; i < to; ++i) {
      const std::string line = Trim(lines_[i]);
      if (line.starts_with("<E")) {
        const std::size_t close = line.find('>');
        const std::string number = line.substr(2, close == std::string::npos ? std::string::npos : close - 2);
        // "<E12>" gives 12. Fewer than ten digits always fit an int, so stoi cannot overflow;
        // another tag that starts with "<E" gives -1, and its values are passed over.
        entryNo = !number.empty() && number.size() < 10 &&
                          number.find_first_not_of("0123456789") == std::string::npos
                      ? std::stoi(number)
                      : -1;
        mask.clear();
      } else if (Holds(line, "<TabCode>") && Holds(line, "</TabCode>")) {
        mask = ElementText(line);
      } else if (Holds(line, "<OriginData>")) {
        std::string value;
        if (!OriginValue(i, to, "\r\n", value)) {
          entryNo = -1;
          continue;
        }
        // Tested only after OriginValue has moved i over the value's lines. Otherwise a line of an
        // unwanted value that starts with "<E" would be read as a tag.
        if (entryNo <= 0) continue;
        // The mask goes back in front as the entry's first line, so its TabCode has to come before
        // the OriginData it belongs to.
        if (!mask.empty()) value = mask + "\r\n" + value;
        WriteEntryField(entry, entryNo, value);
      }
    }
  }

  // The field definitions the file brings for the type; the names, widths
  // and check modes stay those of the master form.
  std::size_t ReadFieldDescriptions(const std::string& type, std::size_t from, std::size_t to) {
    // The result is the line where ReadBody goes on: the one that ended the definitions, the first
    // "<DetailData>" if that comes sooner, or from when neither tag is there. "<DetailData>"
    // itself is left for ReadBody, which opens a block on it.
    std::size_t i = from;
    while (i < to && Trim(lines_[i]) != "<FieldDescription>") {
      if (Trim(lines_[i]) == "<DetailData>") return i;
      ++i;
    }
    if (i >= to) return from;
    Table cb22d("CB22D", import_.SourceFolder());
    cb22d.Open();
    bool editing = false;
    const auto post = [&] {
      if (editing) cb22d.Post();
      editing = false;
    };
    static const char* const texts[] = {"UnitPosition", "DefaultUnit", "Attribute", "SumMode"};
    static const char* const numbers[] = {"UnitLength", "Decimal"};
    static const char* const flags[] = {"Hide",     "SubTotal",        "SumLine",
                                        "UseDOZ",   "SuspendFormular", "EnterCopy",
                                        "ExitCopy", "AutoEditMode",    "KeepBackUnit"};
    for (++i; i < to; ++i) {
      const std::string line = Trim(lines_[i]);
      if (line == "</FieldDescription>" || line == "<DetailData>") break;
      if (Holds(line, "<FieldNo>")) {
        // Posts the record before, since its columns came on the lines after its own number. It
        // also clears editing, so after a bad or unknown number the columns that follow are
        // ignored and do not land in the previous record.
        post();
        const std::string number = ElementText(line);
        if (number.empty() || number.size() > 9 ||
            number.find_first_not_of("0123456789") != std::string::npos)
          continue;
        if (!cb22d.FindKey({Variant(type), Variant(static_cast<std::int64_t>(std::stoi(number)))})) continue;
        cb22d.Edit();
        editing = true;
        // UnitLength, DefaultUnit and the flags are reset first, so one the file leaves out ends
        // as 0, empty or false. UnitPosition, Attribute, SumMode and Decimal keep what the record
        // holds unless the file brings them.
        cb22d.FieldByName("UnitLength").SetAsInteger(0);
        cb22d.FieldByName("DefaultUnit").SetAsString("");
        for (const char* flag : flags)
          if (Field* field = cb22d.FindField(flag)) field->SetAsBoolean(false);
        continue;
      }
      if (!editing) continue;
      for (const char* column : texts)
        if (Holds(line, std::string("<") + column + ">"))
          cb22d.FieldByName(column).SetAsString(ElementText(line));
      for (const char* column : numbers)
        if (Holds(line, std::string("<") + column + ">")) {
          const std::string number = Trim(ElementText(line));
          const bool valid = !number.empty() && number.size() < 6 &&
                             number.find_first_not_of("-0123456789") == std::string::npos && number != "-";
          cb22d.FieldByName(column).SetAsInteger(valid ? std::stoi(number) : 0);
        }
      // A flag the table has no column for is skipped through FindField's null. Only the exact
      // text "True" sets one.
      for (const char* flag : flags)
        if (Holds(line, std::string("<") + flag + ">"))
          if (Field* field = cb22d.FindField(flag)) field->SetAsBoolean(ElementText(line) == "True");
    }
    post();
    return i;
  }

  void ReadBody(const std::string& type, std::size_t from, std::size_t to) {
    const std::string tableName = BodyTypeTableName(type);
    Table body(tableName, import_.SourceFolder());
    if (tableName.empty() || !body.Exists()) return;
    // Comes before Load, so the attributes are loaded from a folder that already holds the file's
    // definitions.
    std::size_t i = ReadFieldDescriptions(type, from, to);
    BodyFieldAttributes attributes;
    attributes.Load(type, import_.SourceFolder());
    // The rows of the file replace those in the table; nothing is merged.
    body.EmptyTable();
    body.Open();
    // Number of the block's first row, counted from 1. Zero means outside "<DetailData>", where
    // fields and values are passed over.
    int blockStart = 0;
    std::string fieldName;
    std::string headingMark;  // F1 last written into a block's first row
    for (; i < to; ++i) {
      const std::string line = Trim(lines_[i]);
      if (line == "<DetailData>") {
        blockStart = StartItemBlock(body);
        fieldName.clear();
      } else if (line == "</DetailData>") {
        PostPendingRow(body);
        blockStart = 0;
      } else if (blockStart > 0 && line.starts_with("<F")) {
        const std::size_t close = line.find('>');
        fieldName = close == std::string::npos ? std::string() : line.substr(1, close - 1);
      } else if (blockStart > 0 && Holds(line, "<OriginData>")) {
        std::string value;
        if (!OriginValue(i, to, kRowSeparator, value)) {
          fieldName.clear();
          continue;
        }
        const int index = ExchangedFieldIndex(attributes, body, fieldName);
        if (index < 0) continue;
        // The heading mark goes along with each value, so F1 has to come before the fields of its
        // block that depend on it. It is read back from the first row, at index blockStart - 1,
        // because value can hold the text of several rows.
        SpreadBodyValue(body, blockStart, fieldName, index, value, attributes, headingMark == "B" ? "B" : "");
        if (fieldName == "F1")
          headingMark = Trim(body.FieldTextAt(blockStart - 1, body.FieldByName(fieldName).Index()));
      }
    }
    // Covers a last block that lacks its "</DetailData>".
    PostPendingRow(body);
  }

  // Both members are references. The reader is built and used up inside the ReadBlocks callback,
  // while its arguments are still alive.
  const std::vector<std::string>& lines_;
  ExchangeImport& import_;
};

}  // namespace

bool ReadVYRXMLFile(const std::string& file, const std::string& target, bool registerFiles, bool showSummary,
                    const std::string& dataFolder) {
  ExchangeFileForm form;
  form.Name = "VYRXML";
  form.IsHead = [](const std::string& line) { return Trim(line) == "<VYRDBDFiles>"; };
  form.Utf8 = true;
  form.MemoWhenMany = false;
  form.ReadBlocks = [](const std::vector<std::string>& lines, std::size_t from, ExchangeImport& import) {
    XmlReader(lines, import).Run(from);
  };
  return ReadExchangeFile(file, target, registerFiles, showSummary, dataFolder, form);
}

}  // namespace vyr::exchange
