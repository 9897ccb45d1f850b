/*
 * Reads the VYRText form line by line and fills the working set that ExchangeImport prepares. Run
 * reacts to the keyword lines: the file-name line starts a data file, the entry and body sections
 * write into its tables, and the end line saves it. Sections are read only while
 * import_.Building() is true, so a file-name line must come before them. A database error inside a
 * section abandons the block, and reading goes on with the next one.
 */
#include "common/datafile/BodyTypes.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Big5Text.h"
#include "formats/exchange/BodyFieldAttributes.h"
#include "formats/exchange/ExchangeImport.h"
#include "formats/exchange/VYRText.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

namespace {

// "<entry no>:data": the entry number (0 when the line is none) and the data.
int ParseEntryLine(const std::string& line, std::string& data) {
  // "<16004>:AB||CD" gives 16004 and the data "AB", CR LF, "CD". On a result of 0 data is left
  // untouched.
  const std::size_t open = line.find('<');
  if (open == std::string::npos) return 0;
  const std::size_t close = Big5Find(line, ">:", open + 1);
  if (close == std::string::npos) return 0;
  const std::string number = Trim(line.substr(open + 1, close - open - 1));
  // Nine digits at most keep the number within the range of int, so std::stoi cannot throw.
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  data = RowsToLines(line.substr(close + 2));
  return std::stoi(number);
}

class TextReader {
 public:
  TextReader(const std::vector<std::string>& lines, ExchangeImport& import)
      : lines_(lines), import_(import) {}

  void Run(std::size_t from) {
    for (std::size_t i = from; i < lines_.size(); ++i) {
      const std::string& line = lines_[i];
      // The upper-case, right-trimmed copy serves only to recognise keywords; titles and names are
      // cut from the line itself and keep their letter case.
      const std::string upper = Big5UpperCase(TrimRight(line));
      if (upper == "::STARTDBD::") {
        // Keeps the title of an earlier block from showing in this block's save dialog.
        if (!import_.Building()) import_.Title.clear();
      } else if (upper.starts_with("TITLESTR::")) {
        import_.Title = line.substr(10);
      } else if (upper.starts_with("DBDFILEPATH:")) {
        // The writer's folder: not followed (see ExchangeImport.h).
      } else if (upper.starts_with("DBDFILENAME:")) {
        import_.StartDataFile(line.substr(12));
      } else if (upper == "::ENDDBD::") {
        import_.FinishDataFile();
      } else if (upper == "::STARTENTRY::" && import_.Building()) {
        // Section returns the index of the end line, and the loop's own step then moves past it.
        i = Section(i, "::ENDENTRY::", [this](std::size_t a, std::size_t b) { ReadEntries(a, b); });
      } else if (upper.starts_with("::STARTBODY::") && import_.Building()) {
        const std::string type = Trim(line.substr(13));
        i = Section(i, "::ENDBODY::", [this, &type](std::size_t a, std::size_t b) { ReadBody(type, a, b); });
      }
    }
  }

 private:
  // Runs read on the lines after start up to the end line; a database error
  // abandons the block. Returns the index of the end line.
  template <typename Read>
  std::size_t Section(std::size_t start, const std::string& endKeyword, Read read) {
    // Without an end line the section runs to the end of the file. The end of the block is then
    // never met, and the frame abandons it.
    std::size_t end = start + 1;
    while (end < lines_.size() && Big5UpperCase(lines_[end].substr(0, endKeyword.size())) != endKeyword)
      ++end;
    try {
      read(start + 1, end);
    } catch (const DbError&) {
      // Building() is false from here on, so the other sections of this block are skipped and its
      // end line saves nothing.
      import_.AbandonDataFile();
    }
    return end;
  }

  void ReadEntries(std::size_t from, std::size_t to) {
    Table entry("Entry", import_.SourceFolder());
    entry.Open();
    for (std::size_t i = from; i < to; ++i) {
      std::string data;
      const int entryNo = ParseEntryLine(lines_[i], data);
      // Lines that are no entry give 0 and are passed over, so one malformed line does not stop
      // the section.
      if (entryNo > 0) WriteEntryField(entry, entryNo, data);
    }
  }

  void ReadBody(const std::string& type, std::size_t from, std::size_t to) {
    const std::string tableName = BodyTypeTableName(type);
    if (tableName.empty()) return;
    BodyFieldAttributes attributes;
    attributes.Load(type, import_.SourceFolder());
    Table body(tableName, import_.SourceFolder());
    if (!body.Exists()) return;
    // The table may hold rows of an existing data file that the block updates; they are replaced
    // by the rows of the section, not added to.
    body.EmptyTable();
    body.Open();
    // The first row of the current item block, or 0 outside an item, where field lines are
    // ignored.
    int blockStart = 0;
    for (std::size_t i = from; i < to; ++i) {
      const std::string& line = lines_[i];
      const std::string upper = Big5UpperCase(line.substr(0, 13));
      if (upper == "::STARTITEM::") {
        blockStart = StartItemBlock(body);
      } else if (upper.substr(0, 11) == "::ENDITEM::") {
        // Posts the row still being edited before the item is left; later field lines then need a
        // new start line.
        PostPendingRow(body);
        blockStart = 0;
      } else if (blockStart > 0) {
        const std::size_t open = line.find('[');
        // For "[F1]:3" the name is "F1" and the value "3"; a line without both brackets and the
        // colon is skipped.
        const std::size_t close = open == std::string::npos ? open : line.find("]:", open + 1);
        if (close == std::string::npos) continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        const int index = ExchangedFieldIndex(attributes, body, name);
        // One line can hold the values of several rows of the item, so the first row goes along
        // with the value. A negative index means that the field is not taken over.
        if (index >= 0) SpreadBodyValue(body, blockStart, name, index, line.substr(close + 2), attributes);
      }
    }
    // Covers a last item without its end line, whose row would otherwise stay unposted.
    PostPendingRow(body);
  }

  const std::vector<std::string>& lines_;
  ExchangeImport& import_;
};

}  // namespace

bool ReadVYRTextFile(const std::string& file, const std::string& target, bool registerFiles, bool showSummary,
                     const std::string& dataFolder) {
  ExchangeFileForm form;
  form.Name = "VYRText";
  // Letter case does not matter, but the line must otherwise match in full, as nothing is trimmed
  // here.
  form.IsHead = [](const std::string& line) { return Big5UpperCase(line) == "::TYPE::VYRTEXT"; };
  form.Utf8 = false;
  form.MemoWhenMany = true;
  form.ReadBlocks = [](const std::vector<std::string>& lines, std::size_t from, ExchangeImport& import) {
    TextReader(lines, import).Run(from);
  };
  return ReadExchangeFile(file, target, registerFiles, showSummary, dataFolder, form);
}

}  // namespace vyr::exchange
