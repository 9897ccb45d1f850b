// The CSV target of a database export: every value between double quotes
// (inner quotes doubled), a head line of the field names, Big5 text with
// CR LF line ends, written whole through a temporary file when closed.
#include "exchange/dbexport/ExportTarget.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

std::string QuotedCsvValue(const std::string& text) {
  return "\"" + Big5ReplaceAll(text, "\"", "\"\"") + "\"";
}

std::vector<std::string> SplitCsvFileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

class CsvExportTarget : public ExportTarget {
 public:
  explicit CsvExportTarget(std::string path) : path_(std::move(path)) {}

  bool Open(bool clearFirst) override {
    lines_.clear();
    head_.clear();
    std::string bytes;
    if (!clearFirst && ReadWholeFile(path_, bytes)) lines_ = SplitCsvFileLines(bytes);
    return true;
  }

  // A CSV file has no key: earlier lines stay, as the old files did.
  bool DeleteByKey(const ExportRecord&, int) override { return true; }

  bool Post(const ExportRecord& record, int) override {
    std::string line;
    std::string head;
    for (const ExportRecordField& field : record.Fields()) {
      if (!line.empty()) {
        line += ",";
        head += ",";
      }
      line += QuotedCsvValue(ExportValueText(field));
      head += QuotedCsvValue(field.Name);
    }
    lines_.push_back(std::move(line));
    head_ = std::move(head);
    return true;
  }

  bool Close() override {
    if (head_.empty()) return true;  // nothing posted: the file stays as it was
    if (lines_.empty() || lines_.front() != head_) lines_.insert(lines_.begin(), head_);
    std::string bytes;
    for (const std::string& line : lines_) bytes += line + "\r\n";
    const AtomicWriteResult written = WriteFileAtomically(path_, bytes);
    if (!written.Ok) return Fail(written.Error);
    return true;
  }

 private:
  std::string path_;
  std::vector<std::string> lines_;
  std::string head_;
};

}  // namespace

std::unique_ptr<ExportTarget> MakeCsvExportTarget(const std::string& path) {
  return std::make_unique<CsvExportTarget>(path);
}

}  // namespace vyr
