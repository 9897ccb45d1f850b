#include "exchange/import/xml/XmlDataImport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/XmlText.h"
#include "common/text/CodeTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/xml/DtxTree.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace xmlimport {
namespace {

const char kXmlBodyKinds[] = {'I', 'P', 'X', 'T'};

std::string PlainXmlNumber(double number) {
  std::ostringstream out;
  out.precision(15);
  out << number;
  return out.str();
}

std::vector<std::string> SplitXmlEntryLines(const std::string& data) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : data) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string JoinXmlLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r\n" : "") + lines[i];
  return text;
}

struct XmlBodyColumn {
  char Kind = 'I';
  int FieldNo = 0;
  std::vector<std::vector<std::string>> Rows;
  std::string DataType;
};

struct XmlFieldDefinition {
  int FieldLength = 0;
  std::string Attribute;
};

class XmlTreeImport {
 public:
  XmlTreeImport(ImportContext& context, DTXTree& tree) : context_(context), tree_(tree) {}
  bool Run(const std::string& dataFile, const std::string& dtxFile, bool showError, std::string& message);

 private:
  bool ReadXMLDataLine(const std::string& line);
  bool FinishDataTag(const std::string& tag, const std::string& text);
  bool MatchXMLDataElement(const std::string& tag, const std::string& text, bool push);
  void StoreDTXValue(const TDTXFormatRec& spec, const std::string& value);
  void ConvertDTXValue(const TDTXFormatRec& spec, std::string value, std::vector<std::string>& list);
  void StoreDTXEntryValue(const TDTXFormatRec& spec, const std::string& value);
  void StoreDTXBodyValue(const TDTXFormatRec& spec, const std::string& value);
  XmlBodyColumn& BodyColumn(char kind, int fieldNo);
  void FlushBodyRows();
  void RunBodyLoop(const std::string& element);
  int OpenNewBodyRow();
  void FormatColumnLines(const XmlBodyColumn& column, std::vector<std::string>& lines);
  std::string StackPath() const;

  ImportContext& context_;
  DTXTree& tree_;
  std::unique_ptr<Table> entry_;
  std::map<char, std::unique_ptr<Table>> bodies_;
  std::map<std::pair<char, int>, XmlFieldDefinition> definitions_;
  std::vector<const TDTXTreeClass*> stack_;
  std::string buffer_;
  std::string pending_;
  bool hasPending_ = false;
  bool inComment_ = false;
  std::string previousStart_;
  int runCount_ = 0;
  std::set<int> writtenEntries_;
  std::map<std::pair<char, int>, std::string> headerCopies_;
  std::vector<XmlBodyColumn> columns_;
};

bool XmlTreeImport::Run(const std::string& dataFile, const std::string& dtxFile, bool showError,
                        std::string& message) {
  if (!tree_.ParseDTXTemplateFile(dtxFile, message)) {
    // Nothing is imported from a table that cannot be read.
    if (showError) ShowMessageBox(message, mtError, mbOK);
    return false;
  }
  auto db = FindDatabase(context_.WorkFolder);
  auto openTable = [&](char letter) -> std::unique_ptr<Table> {
    const std::string name = WorkTableOfLetter(letter);
    if (!db || !db->TableExists(name)) return nullptr;
    auto table = std::make_unique<Table>(name, context_.WorkFolder);
    table->Open();
    if (context_.Import.Get(letter) && context_.Empty.Get(letter)) table->EmptyTable();
    return table;
  };
  entry_ = openTable('E');
  for (char kind : kXmlBodyKinds) bodies_[kind] = openTable(kind);
  if (db && db->TableExists("CB22D")) {
    Table cb22d("CB22D", context_.WorkFolder);
    cb22d.Open();
    for (cb22d.First(); !cb22d.Eof(); cb22d.Next()) {
      const std::string type = Trim(cb22d.FieldByName("Type").AsString());
      if (type.size() != 1 || DtxBodyKindIndex(type[0]) < 0) continue;
      const int fieldNo = static_cast<int>(cb22d.FieldByName("FieldNo").AsInteger());
      const int length = static_cast<int>(cb22d.FieldByName("FieldLength").AsInteger());
      definitions_[{type[0], fieldNo}] = {length, Trim(cb22d.FieldByName("Attribute").AsString())};
    }
  }
  if (entry_)
    for (const TSaveFixStrRec& fix : tree_.FixEntries) {
      std::string text = fix.Text;
      text = Big5ReplaceAll(text, "||", "\r\n");
      SetEntryFieldText(*entry_, fix.FieldNo, text, true);
    }
  context_.ReloadFileManager = context_.ReloadFileManager || tree_.ReloadFileManager;

  std::ifstream in(ToFsPath(dataFile), std::ios::binary);
  if (!in) {
    message = "無法開啟資料檔 : "_b5 + dataFile;
    if (showError) ShowMessageBox(message, mtError, mbOK);
    return false;
  }
  std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (whole.size() >= 3 && whole.compare(0, 3, "\xEF\xBB\xBF") == 0) whole.erase(0, 3);
  // One tag per line, as the walk reads them.
  std::vector<std::string> lines;
  std::string line;
  for (char c : whole) {
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      continue;
    }
    line += c;
    if (c == '>') {
      lines.push_back(line);
      line.clear();
    }
  }
  lines.push_back(line);
  std::string lastPassed;
  for (const std::string& raw : lines) {
    const std::string trimmed = Trim(raw);
    if (trimmed.empty()) continue;
    const std::string big5 = tree_.Encoding == 1 ? Utf8ToBig5(trimmed) : trimmed;
    if (!ReadXMLDataLine(big5)) {
      message = lastPassed + Trim(big5) + "\r\n" + "不符合 "_b5 + dtxFile + " 定義檔所描述格式！"_b5 +
                "\r\n" + "DTX 位置 "_b5 + "\r\n" + StackPath();
      if (showError) ShowMessageBox(message, mtError, mbOK);
      return false;
    }
    lastPassed = Trim(big5);
  }
  return true;
}

std::string XmlTreeImport::StackPath() const {
  const std::size_t count = stack_.size();
  const std::size_t last = count >= 1 ? count - 1 : 0;  // the second-last entry is at last - 1
  const std::size_t first = last >= 5 ? last - 5 : 0;
  std::string path;
  for (std::size_t i = first; i < last; ++i) {
    if (!path.empty()) path += "->";
    path += stack_[i] ? stack_[i]->Name() : "";
  }
  return path;
}

bool XmlTreeImport::ReadXMLDataLine(const std::string& rawLine) {
  std::string line;
  for (char c : rawLine)
    if (c != '\t') line += c;
  line = Trim(line);
  if (inComment_) {
    const std::size_t close = Big5Find(line, "-->");
    if (close == std::string::npos) return true;
    line = Trim(line.substr(close + 3));
    inComment_ = false;
  }
  if (!buffer_.empty()) buffer_ += "||";
  buffer_ += line;
  for (;;) {
    const std::size_t cdata = Big5Find(buffer_, "<![CDATA[");
    if (cdata != std::string::npos) {
      const std::size_t end = Big5Find(buffer_, "]]>", cdata + 9);
      if (end == std::string::npos) return true;
      std::string inside = buffer_.substr(cdata + 9, end - cdata - 9);
      ConvertXMLEntities(inside, 2, 5);
      buffer_.replace(cdata, end + 3 - cdata, inside);
      continue;
    }
    const std::size_t open = Big5Find(buffer_, "<");
    if (open == std::string::npos) return true;
    if (buffer_.compare(open, 4, "<!--") == 0) {
      const std::size_t close = Big5Find(buffer_, "-->", open + 4);
      if (close == std::string::npos) {
        buffer_.erase(open);
        inComment_ = true;
        return true;
      }
      buffer_.erase(open, close + 3 - open);
      continue;
    }
    const bool declaration = buffer_.compare(open, 2, "<?") == 0;
    const std::size_t close = Big5Find(buffer_, declaration ? "?>" : ">", open + 1);
    if (close == std::string::npos) return true;
    if (declaration) {
      const std::string upper = Big5UpperCase(buffer_.substr(open, close - open));
      if (upper.find("ENCODING=\"UTF-8\"") != std::string::npos)
        tree_.Encoding = 1;
      else if (upper.find("ENCODING=\"UTF-16\"") != std::string::npos)
        tree_.Encoding = 2;
      else if (upper.find("ENCODING=\"BIG5\"") != std::string::npos)
        tree_.Encoding = 0;
      buffer_.erase(open, close + 2 - open);
      continue;
    }
    if (buffer_.compare(open, 9, "<!DOCTYPE") == 0) {
      buffer_.erase(open, close + 1 - open);
      continue;
    }
    if (hasPending_) {
      std::string text = buffer_.substr(0, open);
      // The line breaks before a tag are not part of the text.
      while (text.size() >= 2 && text.compare(text.size() - 2, 2, "||") == 0 &&
             IsBig5CharBoundary(text, text.size() - 2))
        text.resize(text.size() - 2);
      text = Trim(text);
      ConvertXMLEntities(text, 1, 5);
      if (!FinishDataTag(pending_, text)) return false;
    }
    pending_ = Trim(buffer_.substr(open + 1, close - open - 1));
    hasPending_ = true;
    buffer_.erase(0, close + 1);
  }
}

bool XmlTreeImport::FinishDataTag(const std::string& tag, const std::string& text) {
  if (tag.empty()) return true;
  if (tag[0] == '/') {
    const std::string name = Trim(tag.substr(1));
    if (stack_.empty() || stack_.back() == nullptr ||
        Big5UpperCase(name) != Big5UpperCase(stack_.back()->Name()))
      return false;
    if (std::find(tree_.BodyElements.begin(), tree_.BodyElements.end(), name) != tree_.BodyElements.end()) {
      for (TBodyLoopRec& loop : tree_.Loops) loop.CarryRow = -1;
      FlushBodyRows();
      columns_.clear();
    }
    stack_.pop_back();
    return true;
  }
  if (tag.back() == '/') return MatchXMLDataElement(Trim(tag.substr(0, tag.size() - 1)), "", false);
  return MatchXMLDataElement(tag, text, true);
}

bool XmlTreeImport::MatchXMLDataElement(const std::string& rawTag, const std::string& text, bool push) {
  std::string tag = rawTag;
  tag = Big5ReplaceAll(tag, "||", " ");
  std::vector<std::pair<std::string, std::string>> attributes;
  const std::string written = SplitDtxTag(tag, attributes);
  const std::string name = Big5UpperCase(written);
  runCount_ = name == previousStart_ ? runCount_ + 1 : 1;
  previousStart_ = name;
  const TDTXTreeClass* found = nullptr;
  if (stack_.empty()) {
    if (name == Big5UpperCase(tree_.Root().Name())) found = &tree_.Root();
  } else if (stack_.back() != nullptr) {
    RunBodyLoop(written);
    for (const auto& child : stack_.back()->Children) {
      if (Big5UpperCase(child->Name()) != name) continue;
      if (child->Items[0].Format.DataType != "L" || child->Occurrence == runCount_) {
        found = child.get();
        break;
      }
    }
    if (found != nullptr) {
      StoreDTXValue(found->Items[0].Format, text);
      for (std::size_t k = 0; k < attributes.size() && k + 1 < found->Items.size(); ++k)
        StoreDTXValue(found->Items[k + 1].Format, attributes[k].second);
    }
  }
  if (push || found == nullptr) stack_.push_back(found);
  return found != nullptr;
}

int XmlTreeImport::OpenNewBodyRow() {
  std::size_t longest = 0;
  for (const XmlBodyColumn& column : columns_) longest = std::max(longest, column.Rows.size());
  for (XmlBodyColumn& column : columns_) column.Rows.resize(longest + 1);
  return static_cast<int>(longest);
}

void XmlTreeImport::RunBodyLoop(const std::string& element) {
  for (TBodyLoopRec& loop : tree_.Loops) {
    if (loop.Element != element) continue;
    if (loop.CarryRow < 0) {
      loop.CarryRow = 0;
      return;
    }
    const int row = OpenNewBodyRow();
    for (const std::string& carried : loop.Columns) {
      const auto digit = [](char c) { return c >= '0' && c <= '9'; };
      if (carried.size() < 2 || carried.size() > 6 || !std::all_of(carried.begin() + 1, carried.end(), digit))
        continue;
      const int number = std::stoi(carried.substr(1));
      for (XmlBodyColumn& column : columns_)
        if (column.Kind == carried[0] && column.FieldNo == number &&
            static_cast<std::size_t>(loop.CarryRow) < column.Rows.size())
          column.Rows.back() = column.Rows[loop.CarryRow];
    }
    loop.CarryRow = row;
    return;
  }
}

void XmlTreeImport::StoreDTXValue(const TDTXFormatRec& spec, const std::string& value) {
  if (spec.Kind == "E") {
    if (!value.empty()) StoreDTXEntryValue(spec, value);
  } else if (spec.Kind.size() == 1 && DtxBodyKindIndex(spec.Kind[0]) >= 0) {
    StoreDTXBodyValue(spec, value);
  }
}

void XmlTreeImport::ConvertDTXValue(const TDTXFormatRec& spec, std::string value,
                                    std::vector<std::string>& list) {
  if (!spec.Exclude.empty()) value = DeleteAllOccurrences(value, spec.Exclude);
  if (spec.DataType != "W") value = Big5ReplaceAll(value, "||", " ");
  if (spec.Upper) value = Big5UpperCase(value);
  const std::string& type = spec.DataType;
  auto put = [&](const std::string& text, bool add) {
    if (!add) list.clear();
    list.push_back(text);
  };
  if (type == "D" || type == "T") {
    const TDateTime date = ParseDateTimeByPattern(value, tree_.DatePattern, tree_.TimePattern);
    if (date == 0) return;
    std::string text = FormatROCDate(spec.Format, date);
    if (type == "D") {
      const std::size_t mark = Big5Find(text, "^|");
      if (mark != std::string::npos) {
        put(text.substr(0, mark), spec.Append);
        list.push_back(text.substr(mark + 2));
        return;
      }
    }
    put(text, spec.Append);
  } else if (type == "C") {
    put(FormatCCCCode(value), spec.Append);
  } else if (type == "A" || type == "L") {
    if (!spec.Format.empty()) {
      std::string text = spec.Format;
      const std::size_t at = text.find("%s");
      if (at != std::string::npos) text.replace(at, 2, value);
      value = text;
    }
    list.push_back(value);
  } else if (type == "P") {
    if (!spec.Append) list.clear();
    const std::size_t from = spec.Length > 0 ? static_cast<std::size_t>(spec.Length - 1) : 0;
    list.push_back(from >= value.size()  ? std::string()
                   : spec.PartLength < 1 ? value.substr(from)
                                         : value.substr(from, spec.PartLength));
  } else if (type == "W") {
    if (!spec.Append) list.clear();
    std::string text = value;
    text = Big5ReplaceAll(text, "||", "\n");
    for (const std::string& piece : SplitXmlEntryLines(text))
      WrapTextBig5(piece, spec.Length > 0 ? spec.Length : 1000, list, true, true, false);
  } else if (type == "N" || type == "n") {
    std::string prefix, suffix;
    double number = 0;
    SplitNumberText(value, prefix, number, suffix);
    std::string text = type == "n" && number == 0 ? std::string() : PlainXmlNumber(number);
    if (!spec.Format.empty() && !text.empty()) {
      std::string formatted = spec.Format;
      const std::size_t at = formatted.find("%s");
      if (at != std::string::npos) formatted.replace(at, 2, text);
      text = formatted;
    }
    if (list.empty() || spec.Append) {
      list.push_back(text);
      return;
    }
    std::string oldPrefix, oldSuffix;
    double oldNumber = 0;
    SplitNumberText(list[0], oldPrefix, oldNumber, oldSuffix);
    if (oldPrefix == "#" || oldPrefix == "@") oldPrefix.clear();
    if ((spec.ReplaceNumber && !text.empty()) || oldNumber == 0)
      put(oldSuffix.empty() ? text + oldPrefix : oldPrefix + text + oldSuffix, false);
  } else if (type == "U" || type == "u") {
    std::string prefix, suffix;
    double number = 0;
    SplitNumberText(value, prefix, number, suffix);
    const std::string unit = type == "U" ? prefix : (number == 0 ? prefix : suffix);
    if (list.empty() || spec.Append) {
      put(unit, false);
      return;
    }
    std::string oldPrefix, oldSuffix;
    double oldNumber = 0;
    SplitNumberText(list[0], oldPrefix, oldNumber, oldSuffix);
    put(type == "U" ? unit + PlainXmlNumber(oldNumber) : PlainXmlNumber(oldNumber) + unit, false);
  } else if (type == "R") {
    if (list.empty()) list.push_back(value);
  }
}

void XmlTreeImport::StoreDTXEntryValue(const TDTXFormatRec& spec, const std::string& value) {
  if (!entry_ || spec.FieldNo <= 0) return;
  std::vector<std::string> list;
  if (entry_->Locate("EntryNo", {spec.FieldNo})) list = SplitXmlEntryLines(ImportCellText(*entry_, "Data"));
  if (writtenEntries_.insert(spec.FieldNo).second && !spec.Append) list.clear();
  ConvertDTXValue(spec, value, list);
  SetEntryFieldLines(*entry_, spec.FieldNo, list, true);
  for (const std::string& copy : spec.CopyTo) {
    const std::size_t dot = copy.find('.');
    const std::string target = copy.substr(0, dot);
    const bool raw = dot != std::string::npos && copy.substr(dot + 1) == "C";
    int number = 0;
    try {
      number = target.size() >= 2 ? std::stoi(target.substr(1)) : 0;
    } catch (...) {
      number = 0;
    }
    if (number == 0) continue;
    const std::string text = raw ? value : JoinXmlLines(list);
    if (target[0] == 'E')
      SetEntryFieldText(*entry_, number, text, true);
    else if (DtxBodyKindIndex(target[0]) >= 0)
      headerCopies_[{target[0], number}] = text;
  }
}

XmlBodyColumn& XmlTreeImport::BodyColumn(char kind, int fieldNo) {
  for (XmlBodyColumn& column : columns_)
    if (column.Kind == kind && column.FieldNo == fieldNo) return column;
  XmlBodyColumn column{kind, fieldNo, {{}}, ""};
  const auto copy = headerCopies_.find({kind, fieldNo});
  if (copy != headerCopies_.end()) column.Rows[0] = SplitXmlEntryLines(copy->second);
  columns_.push_back(std::move(column));
  return columns_.back();
}

void XmlTreeImport::StoreDTXBodyValue(const TDTXFormatRec& spec, const std::string& value) {
  const char kind = spec.Kind[0];
  std::vector<std::string> row;
  {
    XmlBodyColumn& column = BodyColumn(kind, spec.FieldNo);
    column.DataType = spec.DataType;
    ConvertDTXValue(spec, value, column.Rows.back());
    row = column.Rows.back();
  }
  for (const std::string& copy : spec.CopyTo) {
    const std::size_t dot = copy.find('.');
    const std::string target = copy.substr(0, dot);
    if (target.size() < 2 || DtxBodyKindIndex(target[0]) < 0) continue;
    int number = 0;
    try {
      number = std::stoi(target.substr(1));
    } catch (...) {
      continue;
    }
    const bool raw = dot != std::string::npos && copy.substr(dot + 1) == "C";
    BodyColumn(target[0], number).Rows.back() = raw ? std::vector<std::string>{value} : row;
  }
}

void XmlTreeImport::FormatColumnLines(const XmlBodyColumn& column, std::vector<std::string>& lines) {
  const auto found = definitions_.find({column.Kind, column.FieldNo});
  if (found == definitions_.end()) return;
  const XmlFieldDefinition& definition = found->second;
  for (std::string& line : lines) {
    const int width = definition.FieldLength;
    const int length = static_cast<int>(line.size());
    if ((definition.Attribute == "T" || definition.Attribute == "A") && length < width)
      line = std::string(width - length, ' ') + line;
    else if (definition.Attribute == "C" && length < width)
      line = std::string((width - length) / 2, ' ') + line;
  }
}

void XmlTreeImport::FlushBodyRows() {
  for (const auto& [key, text] : headerCopies_) BodyColumn(key.first, key.second);
  for (std::size_t pass = 0;; ++pass) {
    bool anyRow = false;
    // The records this pass appends, per kind: field number to line.
    std::map<char, std::vector<std::map<int, std::string>>> records;
    for (XmlBodyColumn& column : columns_) {
      if (column.FieldNo == 0 || pass >= column.Rows.size()) continue;
      anyRow = true;
      std::vector<std::string> lines = column.Rows[pass];
      FormatColumnLines(column, lines);
      auto& kindRecords = records[column.Kind];
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (kindRecords.size() <= i) kindRecords.emplace_back();
        kindRecords[i][column.FieldNo] = lines[i];
      }
    }
    if (!anyRow) return;
    for (auto& [kind, kindRecords] : records) {
      Table* table = bodies_[kind].get();
      if (table == nullptr || kindRecords.empty()) continue;
      for (const TSaveFixStrRec& fix : tree_.FixBody[DtxBodyKindIndex(kind)])
        kindRecords[0].emplace(fix.FieldNo, fix.Text);
      for (const auto& record : kindRecords) {
        table->Append();
        for (const auto& [fieldNo, text] : record) SetImportCell(*table, "F" + std::to_string(fieldNo), text);
        try {
          table->Post();
        } catch (...) {
          table->Cancel();
        }
      }
    }
  }
}

}  // namespace
}  // namespace xmlimport

bool LoadDTXTree(ImportContext& context, const std::string& dataFile, const std::string& dtxFile,
                 bool showError, std::string& message) {
  xmlimport::DTXTree tree;
  xmlimport::XmlTreeImport import(context, tree);
  return import.Run(dataFile, dtxFile, showError, message);
}

void InstallXmlTreeReader() {
  InstallHook(&ImportReaderHooks::ReadXmlTree, [](ImportContext& context, const std::string& source,
                                                  const std::string& dtxFile, bool showMessages) {
    std::string message;
    return LoadDTXTree(context, source, dtxFile, showMessages, message);
  });
}

}  // namespace vyr
