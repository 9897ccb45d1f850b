#include "formats/spreadsheet/XlsxWorkbook.h"

#include <zip.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "platform/system/FileSystem.h"

namespace vyr::spreadsheet {

namespace {

// A part larger than this is no sheet a declaration comes in.
constexpr zip_uint64_t kMaxPartSize = 256u * 1024u * 1024u;
// The rows of a sheet; a row numbered past them belongs to no workbook the
// spreadsheet program writes, and would have the rows between filled in.
constexpr int kSheetRows = 1048576;

// Element names without their namespace prefix: some writers use "x:row".
const char* LocalName(const pugi::xml_node& node) {
  const char* name = node.name();
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

bool IsNamed(const pugi::xml_node& node, const char* local) {
  return std::strcmp(LocalName(node), local) == 0;
}

pugi::xml_node Child(const pugi::xml_node& parent, const char* local) {
  for (pugi::xml_node child : parent.children())
    if (IsNamed(child, local)) return child;
  return {};
}

// The attribute by its local name (relationship ids are "r:id").
pugi::xml_attribute XlsxAttribute(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    const char* name = attribute.name();
    const char* colon = std::strrchr(name, ':');
    if (std::strcmp(colon ? colon + 1 : name, local) == 0) return attribute;
  }
  return {};
}

// Texts of the sheet parts escape characters that XML cannot carry (a
// carriage return among them) as "_xHHHH_", the UTF-16 unit in hexadecimal.
std::string DecodeEscapedText(const char* raw) {
  std::string text = raw;
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 3])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 4])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 5]))) {
      const unsigned unit = static_cast<unsigned>(std::strtoul(text.substr(i + 2, 4).c_str(), nullptr, 16));
      if (unit < 0x80) {
        result += static_cast<char>(unit);
      } else if (unit < 0x800) {
        result += static_cast<char>(0xC0 | (unit >> 6));
        result += static_cast<char>(0x80 | (unit & 0x3F));
      } else {
        result += static_cast<char>(0xE0 | (unit >> 12));
        result += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        result += static_cast<char>(0x80 | (unit & 0x3F));
      }
      i += 6;
    } else {
      result += text[i];
    }
  }
  return result;
}

// The text of a string item: its own <t>, or the <t> of every run; the
// phonetic runs (<rPh>) are no part of the text.
std::string StringItemText(const pugi::xml_node& item) {
  std::string text;
  for (pugi::xml_node child : item.children()) {
    if (IsNamed(child, "t")) {
      text += DecodeEscapedText(child.text().get());
    } else if (IsNamed(child, "r")) {
      if (pugi::xml_node t = Child(child, "t")) text += DecodeEscapedText(t.text().get());
    }
  }
  return text;
}

// A part name relative to the folder of the part that refers to it; an
// absolute target starts at the package root.
std::string ResolvePartName(const std::string& baseFolder, const std::string& target) {
  std::string joined = !target.empty() && target.front() == '/' ? target.substr(1) : baseFolder + target;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += (result.empty() ? "" : "/") + part;
  return result;
}

std::string FolderOfPart(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string RelsPartOf(const std::string& name) {
  return FolderOfPart(name) + "_rels/" + name.substr(FolderOfPart(name).size()) + ".rels";
}

XlsxCellKind BuiltInFormatKind(int id) {
  if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
    return XlsxCellKind::Date;
  if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return XlsxCellKind::Time;
  return XlsxCellKind::Number;
}

// What a custom number format shows: a date when it has year, month or day
// codes, a time when it has only hour, minute or second codes. Quoted
// texts, escapes, fill and padding characters and colour or locale brackets
// do not count; elapsed-time brackets ([h]) do.
XlsxCellKind CustomFormatKind(const std::string& code, bool& percent) {
  bool date = false, time = false, month = false;
  percent = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    if (c == '"') {
      const std::size_t close = code.find('"', i + 1);
      i = close == std::string::npos ? code.size() : close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      const std::string inside = code.substr(i + 1, close == std::string::npos ? 0 : close - i - 1);
      if (!inside.empty() && std::strchr("hHmMsS", inside[0]) != nullptr) time = true;
      i = close == std::string::npos ? code.size() : close;
    } else if (code.compare(i, 7, "General") == 0 || code.compare(i, 7, "general") == 0) {
      i += 6;
    } else if (c == 'y' || c == 'd') {
      date = true;
    } else if (c == 'm') {
      month = true;
    } else if (c == 'h' || c == 's') {
      time = true;
    } else if (c == '%') {
      percent = true;
    }
  }
  if (date || (month && !time)) return XlsxCellKind::Date;
  if (time) return XlsxCellKind::Time;
  return XlsxCellKind::Number;
}

// Column index from 0 of a cell reference ("AB12" gives 27); -1 without letters.
int ColumnOfReference(const char* reference) {
  int column = 0;
  bool any = false;
  for (const char* p = reference; *p != '\0' && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
    column = column * 26 + (std::toupper(static_cast<unsigned char>(*p)) - 'A' + 1);
    any = true;
    if (column > 16384) return -1;
  }
  return any ? column - 1 : -1;
}

}  // namespace

struct XlsxWorkbook::Archive {
  zip_t* Zip = nullptr;
  ~Archive() {
    if (Zip != nullptr) zip_discard(Zip);
  }
};

XlsxWorkbook::XlsxWorkbook() = default;
XlsxWorkbook::~XlsxWorkbook() = default;

bool XlsxWorkbook::ReadPart(const std::string& name, std::string& bytes) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive_->Zip, name.c_str(), ZIP_FL_NOCASE, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
      stat.size > kMaxPartSize)
    return false;
  zip_file_t* file = zip_fopen(archive_->Zip, name.c_str(), ZIP_FL_NOCASE);
  if (file == nullptr) return false;
  bytes.assign(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
  zip_fclose(file);
  return read == static_cast<zip_int64_t>(stat.size);
}

std::string XlsxWorkbook::RelatedPart(const std::string& part, const std::string& id) {
  std::string bytes;
  pugi::xml_document document;
  if (!ReadPart(RelsPartOf(part), bytes) || !document.load_buffer(bytes.data(), bytes.size())) return {};
  for (pugi::xml_node rel : Child(document, "Relationships").children()) {
    if (XlsxAttribute(rel, "Id").value() != id) continue;
    if (std::string(XlsxAttribute(rel, "TargetMode").value()) == "External") return {};
    return ResolvePartName(FolderOfPart(part), XlsxAttribute(rel, "Target").value());
  }
  return {};
}

bool XlsxWorkbook::Open(const std::string& path) {
  archive_ = std::make_unique<Archive>();
  int error = 0;
  archive_->Zip = zip_open(ToFsPath(path).c_str(), ZIP_RDONLY, &error);
  if (archive_->Zip == nullptr) return false;

  std::string bytes;
  std::string workbookPart = "xl/workbook.xml";
  pugi::xml_document document;
  if (ReadPart("_rels/.rels", bytes) && document.load_buffer(bytes.data(), bytes.size())) {
    for (pugi::xml_node rel : Child(document, "Relationships").children()) {
      const std::string type = XlsxAttribute(rel, "Type").value();
      if (type.size() >= 15 && type.compare(type.size() - 15, 15, "/officeDocument") == 0)
        workbookPart = ResolvePartName("", XlsxAttribute(rel, "Target").value());
    }
  }
  const std::string workbookFolder = FolderOfPart(workbookPart);
  std::map<std::string, std::string> targets;
  std::string sharedStringsPart = workbookFolder + "sharedStrings.xml";
  std::string stylesPart = workbookFolder + "styles.xml";
  if (ReadPart(RelsPartOf(workbookPart), bytes) && document.load_buffer(bytes.data(), bytes.size())) {
    for (pugi::xml_node rel : Child(document, "Relationships").children()) {
      const std::string type = XlsxAttribute(rel, "Type").value();
      const std::string target = ResolvePartName(workbookFolder, XlsxAttribute(rel, "Target").value());
      targets[XlsxAttribute(rel, "Id").value()] = target;
      if (type.size() >= 14 && type.compare(type.size() - 14, 14, "/sharedStrings") == 0)
        sharedStringsPart = target;
      if (type.size() >= 7 && type.compare(type.size() - 7, 7, "/styles") == 0) stylesPart = target;
    }
  }
  if (!ReadPart(workbookPart, bytes) || !document.load_buffer(bytes.data(), bytes.size())) return false;
  workbookPart_ = workbookPart;
  stylesPart_ = stylesPart;
  for (pugi::xml_node sheet : Child(Child(document, "workbook"), "sheets").children()) {
    if (!IsNamed(sheet, "sheet")) continue;
    const auto target = targets.find(XlsxAttribute(sheet, "id").value());
    names_.push_back(sheet.attribute("name").value());
    sheetParts_.push_back(target != targets.end() ? target->second : std::string());
  }

  if (ReadPart(sharedStringsPart, bytes) && document.load_buffer(bytes.data(), bytes.size())) {
    for (pugi::xml_node item : Child(document, "sst").children())
      if (IsNamed(item, "si")) sharedStrings_.push_back(StringItemText(item));
  }
  if (ReadPart(stylesPart, bytes) && document.load_buffer(bytes.data(), bytes.size())) {
    const pugi::xml_node styles = Child(document, "styleSheet");
    std::map<int, std::pair<XlsxCellKind, bool>> customFormats;
    for (pugi::xml_node format : Child(styles, "numFmts").children()) {
      bool percent = false;
      const XlsxCellKind kind = CustomFormatKind(format.attribute("formatCode").value(), percent);
      customFormats[format.attribute("numFmtId").as_int()] = {kind, percent};
    }
    for (pugi::xml_node xf : Child(styles, "cellXfs").children()) {
      if (!IsNamed(xf, "xf")) continue;
      const int id = xf.attribute("numFmtId").as_int();
      const auto custom = customFormats.find(id);
      if (custom != customFormats.end()) {
        styleKinds_.push_back(custom->second.first);
        stylePercent_.push_back(custom->second.second);
      } else {
        styleKinds_.push_back(BuiltInFormatKind(id));
        stylePercent_.push_back(id == 9 || id == 10);
      }
    }
  }
  return true;
}

bool XlsxWorkbook::ReadSheet(int index, std::vector<XlsxRow>& rows) {
  rows.clear();
  if (index < 0 || index >= static_cast<int>(sheetParts_.size())) return false;
  std::string bytes;
  pugi::xml_document document;
  if (!ReadPart(sheetParts_[index], bytes) || !document.load_buffer(bytes.data(), bytes.size())) return false;
  int nextRow = 0;
  for (pugi::xml_node rowNode : Child(Child(document, "worksheet"), "sheetData").children()) {
    if (!IsNamed(rowNode, "row")) continue;
    XlsxRow row;
    const int numbered = rowNode.attribute("r").as_int(0);
    row.Index = numbered > 0 ? numbered - 1 : nextRow;
    if (row.Index >= kSheetRows) return false;
    nextRow = row.Index + 1;
    int nextColumn = 0;
    for (pugi::xml_node cellNode : rowNode.children()) {
      if (!IsNamed(cellNode, "c")) continue;
      int column = ColumnOfReference(cellNode.attribute("r").value());
      if (column < 0) column = nextColumn;
      nextColumn = column + 1;
      XlsxCell cell;
      const std::string type = cellNode.attribute("t").value();
      const pugi::xml_node value = Child(cellNode, "v");
      if (type == "s") {
        const long long item = std::atoll(value.text().get());
        if (value && item >= 0 && item < static_cast<long long>(sharedStrings_.size())) {
          cell.Kind = XlsxCellKind::Text;
          cell.Text = sharedStrings_[static_cast<std::size_t>(item)];
        }
      } else if (type == "inlineStr") {
        cell.Kind = XlsxCellKind::Text;
        cell.Text = StringItemText(Child(cellNode, "is"));
      } else if (type == "str") {
        cell.Kind = XlsxCellKind::Text;
        cell.Text = DecodeEscapedText(value.text().get());
      } else if ((type.empty() || type == "n") && value) {
        const std::size_t style = cellNode.attribute("s").as_uint(0);
        cell.Number = value.text().as_double();
        cell.Kind = style < styleKinds_.size() ? styleKinds_[style] : XlsxCellKind::Number;
        cell.Percent = style < stylePercent_.size() && stylePercent_[style];
      }
      if (static_cast<int>(row.Cells.size()) <= column)
        row.Cells.resize(static_cast<std::size_t>(column) + 1);
      row.Cells[static_cast<std::size_t>(column)] = cell;
    }
    rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace vyr::spreadsheet
