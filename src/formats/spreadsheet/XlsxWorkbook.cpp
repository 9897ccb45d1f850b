/*
 * Opens an .XLSX package through libzip and gives its sheets as rows of typed cells. Open follows
 * the relationships from the package root to the workbook and keeps the sheet parts, the shared
 * strings and a kind for each cell style; ReadSheet draws on all three, so Open comes first. Small
 * parts are loaded as pugixml trees, while sheets and shared strings are pulled token by token
 * against a path of open elements. Limits on part size, text, rows and cells bound the memory, and
 * the row and cell counts run on from one sheet to the next. error_ gets a message for a passed
 * limit or a malformed sheet; a part that is merely absent adds none.
 */
#include "formats/spreadsheet/XlsxWorkbook.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <pugixml.hpp>

#include "formats/spreadsheet/XmlPullReader.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr::spreadsheet {

using namespace literals;

namespace {

// Elements nested deeper than this are no part of a sheet: the reading
// stops there.
constexpr std::size_t kMaxDepth = 64;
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
  // An empty node has no children and no attributes in pugixml, so calls can be chained without a
  // check, as Open does for the sheets of the workbook.
  return {};
}

// The attribute by its local name (relationship ids are "r:id").
pugi::xml_attribute XlsxAttribute(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    const char* name = attribute.name();
    const char* colon = std::strrchr(name, ':');
    if (std::strcmp(colon ? colon + 1 : name, local) == 0) return attribute;
  }
  // The empty attribute reads as "" through value(), so a missing Type or Target is handled like
  // an empty one.
  return {};
}

// Texts of the sheet parts escape characters that XML cannot carry (a
// carriage return among them) as "_xHHHH_", the UTF-16 unit in hexadecimal.
std::string DecodeEscapedText(const char* raw) {
  std::string text = raw;
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // All seven characters must be there, the closing underscore included; anything else, such as
    // "_x12_", is copied as it stands.
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 3])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 4])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 5]))) {
      const unsigned unit = static_cast<unsigned>(std::strtoul(text.substr(i + 2, 4).c_str(), nullptr, 16));
      // The unit is written as UTF-8 of one, two or three bytes: 000D gives the byte 0D, 00E9
      // gives C3 A9 and 4E2D gives E4 B8 AD.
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
      // With the loop's own step this passes the whole escape, so a decoded underscore is not read
      // again: "_x005F_x000D_" gives the plain text "_x000D_".
      i += 6;
    } else {
      result += text[i];
    }
  }
  return result;
}

// A part name relative to the folder of the part that refers to it; an
// absolute target starts at the package root.
std::string ResolvePartName(const std::string& baseFolder, const std::string& target) {
  // The base folder must be empty or end in a slash, as FolderOfPart gives it. "xl/worksheets/"
  // with "../media/a.png" becomes "xl/media/a.png".
  std::string joined = !target.empty() && target.front() == '/' ? target.substr(1) : baseFolder + target;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The last segment ends at the size of the text, which puts start one past it and ends the loop;
  // an empty text makes one round and adds nothing.
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(start, end - start);
    if (part == "..") {
      // A ".." at the package root has nothing to take away and is dropped.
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

// The slash stays on, so a part name can be appended directly: "xl/workbook.xml" gives "xl/", and
// a part at the root gives an empty folder.
std::string FolderOfPart(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The relationships of a part lie in a "_rels" folder beside it: "xl/workbook.xml" has them in
// "xl/_rels/workbook.xml.rels".
std::string RelsPartOf(const std::string& name) {
  return FolderOfPart(name) + "_rels/" + name.substr(FolderOfPart(name).size()) + ".rels";
}

// Asked only for ids that the styles part does not define itself. Ids outside these ranges, 0
// among them, count as plain numbers.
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
      // Stops on the closing quote, which the loop then steps over; an unclosed quote ends the
      // scan, since the rest of the code is all quoted text.
      i = close == std::string::npos ? code.size() : close;
    } else if (c == '\\' || c == '_' || c == '*') {
      // The character after these is literal or filler, so the d in "\d" makes no date.
      ++i;
    } else if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      const std::string inside = code.substr(i + 1, close == std::string::npos ? 0 : close - i - 1);
      // Only the first letter decides: "[mm]" is elapsed time, while "[Red]" and "[$-404]" change
      // nothing.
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
  // An m alone may be month or minute, so it is settled only after the whole code is read. "mmm"
  // is a date, "mm:ss" a time because of its s, and "yyyy-mm-dd hh:mm" a date because y and d
  // outrank the time codes.
  if (date || (month && !time)) return XlsxCellKind::Date;
  if (time) return XlsxCellKind::Time;
  return XlsxCellKind::Number;
}

// Column index from 0 of a cell reference ("AB12" gives 27); -1 without letters.
int ColumnOfReference(const char* reference) {
  int column = 0;
  bool any = false;
  for (const char* p = reference; *p != '\0' && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
    // A counts as 1 and not 0, which keeps "A" (1) and "AA" (1 * 26 + 1 = 27) apart; the return
    // takes the 1 off again.
    column = column * 26 + (std::toupper(static_cast<unsigned char>(*p)) - 'A' + 1);
    any = true;
    // "XFD" comes to exactly 16384 and passes as index 16383. Leaving here also keeps a long run
    // of letters from overflowing column.
    if (column > 16384) return -1;
  }
  return any ? column - 1 : -1;
}

}  // namespace

struct XlsxWorkbook::Archive {
  zip_t* Zip = nullptr;
  // The archive is only read, so it is discarded and not closed with a write. Parts opened from it
  // must be closed before this.
  ~Archive() {
    if (Zip != nullptr) zip_discard(Zip);
  }
};

namespace {

// The part opened for unpacking, with its unpacked size; none when it is
// missing or unpacks past kMaxXlsxPartBytes (error then says so).
zip_file_t* OpenPart(zip_t* zip, const std::string& name, std::size_t& size, std::string& error) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // Names match without regard to case. An absent part leaves error untouched, and Open relies on
  // that to tell a workbook without shared strings from one whose strings are too large.
  if (zip_stat(zip, name.c_str(), ZIP_FL_NOCASE, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return nullptr;
  // Tested on the size the archive states, before a single byte is unpacked or any buffer is made
  // for it.
  if (stat.size > kMaxXlsxPartBytes) {
    error = "活頁簿的 "_b5 + name + " 解壓縮後有 "_b5 + std::to_string(stat.size) + " bytes，超過上限 "_b5 +
            std::to_string(kMaxXlsxPartBytes / (1024 * 1024)) + " MB。"_b5;
    return nullptr;
  }
  size = static_cast<std::size_t>(stat.size);
  return zip_fopen(zip, name.c_str(), ZIP_FL_NOCASE);
}

}  // namespace

XlsxWorkbook::XlsxWorkbook() : cellLimit_(kMaxXlsxCells) {}
// Defined here, after Archive, because destroying archive_ needs the complete type.
XlsxWorkbook::~XlsxWorkbook() = default;

// Unpacks a whole part into bytes. The result counts only when true: on a failed read bytes may
// already hold a zero-filled buffer.
bool XlsxWorkbook::ReadPart(const std::string& name, std::string& bytes) {
  std::size_t size = 0;
  zip_file_t* file = OpenPart(archive_->Zip, name, size, error_);
  if (file == nullptr) return false;
  bytes.assign(size, '\0');
  const zip_int64_t read = zip_fread(file, bytes.data(), size);
  zip_fclose(file);
  // Fewer bytes than stated, or the -1 of a read error, both fail the part.
  return read == static_cast<zip_int64_t>(size);
}

// Hands the tokens of a part to visit without holding the unpacked part whole. Missing means it
// could not be opened, Stopped that visit returned false, and Malformed covers read errors and
// broken nesting. The reader and its buffer are renewed with each piece, so visit must copy what
// it wants to keep.
XlsxWorkbook::PartWalk XlsxWorkbook::WalkPart(const std::string& name, const PartVisitor& visit) {
  std::size_t size = 0;
  zip_file_t* file = OpenPart(archive_->Zip, name, size, error_);
  if (file == nullptr) return PartWalk::Missing;
  // Closes the part on every return below.
  const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, &zip_fclose);
  // Unpacked a piece at a time; a token cut at the end of what is unpacked
  // waits for the next piece, which is at least as long as what waits, so
  // that a long token is scanned only a few times.
  constexpr std::size_t kPiece = 64 * 1024;
  std::string bytes;
  std::size_t unpacked = 0;
  bool atEnd = false;
  // Owned copies of the names, since bytes is resized and cut while these elements are still open.
  std::vector<std::string> path;
  for (;;) {
    if (!atEnd) {
      const std::size_t waiting = bytes.size();
      // Once 100 KB wait, the next piece is 100 KB as well and not 64, so the buffer doubles for
      // as long as one token does not fit.
      const std::size_t want = std::max(kPiece, waiting);
      bytes.resize(waiting + want);
      const zip_int64_t read = zip_fread(file, bytes.data() + waiting, want);
      if (read < 0) return PartWalk::Malformed;
      bytes.resize(waiting + static_cast<std::size_t>(read));
      unpacked += static_cast<std::size_t>(read);
      // A part that unpacks to more than the archive says is no part.
      if (unpacked > size) return PartWalk::Malformed;
      atEnd = read == 0;
    }
    XmlPullReader xml(bytes);
    std::size_t taken = 0;
    for (;;) {
      const std::size_t start = xml.Position();
      const XmlPullReader::Token token = xml.Next();
      // Before the last piece, an end or error may only be a tag cut in two, and a text that
      // touches the end of the buffer may go on in the next piece. Such a token is taken back to
      // its start and read again with more bytes behind it; once atEnd is set, it is taken for
      // what it is.
      const bool cut = token == XmlPullReader::Token::End || token == XmlPullReader::Token::Error ||
                       (token == XmlPullReader::Token::Text && xml.Position() == bytes.size());
      if (cut && !atEnd) {
        taken = start;
        break;
      }
      if (token == XmlPullReader::Token::End) return path.empty() ? PartWalk::Complete : PartWalk::Malformed;
      if (token == XmlPullReader::Token::Error) return PartWalk::Malformed;
      if (token == XmlPullReader::Token::StartElement) {
        if (path.size() >= kMaxDepth) return PartWalk::Malformed;
        path.emplace_back(xml.LocalName());
      } else if (token == XmlPullReader::Token::EndElement &&
                 (path.empty() || path.back() != xml.LocalName())) {
        return PartWalk::Malformed;
      }
      // The path holds the element itself at its start as well as at its end, so visit sees the
      // same path both times; that is why the end is popped only after the call.
      if (!visit(xml, token, path)) return PartWalk::Stopped;
      if (token == XmlPullReader::Token::EndElement) path.pop_back();
    }
    // Drops what was visited and keeps the cut token at the front of the buffer for the next
    // round.
    bytes.erase(0, taken);
  }
}

// Has a limit of its own on top of the one in OpenPart, because a tree takes far more memory than
// the text it is made from. False for an absent, oversized or malformed part; only the oversized
// one sets error_ here.
bool XlsxWorkbook::LoadTreePart(const std::string& name, pugi::xml_document& document) {
  std::string bytes;
  if (!ReadPart(name, bytes)) return false;
  if (bytes.size() > kMaxXlsxTreePartBytes) {
    error_ = "活頁簿的 "_b5 + name + " 有 "_b5 + std::to_string(bytes.size()) + " bytes，超過上限 "_b5 +
             std::to_string(kMaxXlsxTreePartBytes / (1024 * 1024)) + " MB。"_b5;
    return false;
  }
  // load_buffer works on its own copy, so bytes may go out of scope while document lives on; what
  // document held before is replaced.
  return static_cast<bool>(document.load_buffer(bytes.data(), bytes.size()));
}

// Reads and parses the relationships again on each call; for several ids of one part, RelatedParts
// does it once.
std::string XlsxWorkbook::RelatedPart(const std::string& part, const std::string& id) {
  const std::map<std::string, std::string> related = RelatedParts(part);
  const auto found = related.find(id);
  return found == related.end() ? std::string() : found->second;
}

std::map<std::string, std::string> XlsxWorkbook::RelatedParts(const std::string& part) {
  std::map<std::string, std::string> related;
  pugi::xml_document document;
  if (!LoadTreePart(RelsPartOf(part), document)) return related;
  for (pugi::xml_node rel : Child(document, "Relationships").children()) {
    // The first relationship of an id counts; an external one leads nowhere.
    const auto [entry, first] = related.try_emplace(XlsxAttribute(rel, "Id").value());
    if (first && std::string(XlsxAttribute(rel, "TargetMode").value()) != "External")
      entry->second = ResolvePartName(FolderOfPart(part), XlsxAttribute(rel, "Target").value());
  }
  // External entries were kept empty until now, so that a later relationship with the same id
  // could not take their place.
  std::erase_if(related, [](const auto& entry) { return entry.second.empty(); });
  return related;
}

// The targets are given as written and not resolved, since they are no names of parts in the
// package. The first target of an id counts.
std::map<std::string, std::string> XlsxWorkbook::ExternalTargets(const std::string& part) {
  std::map<std::string, std::string> targets;
  pugi::xml_document document;
  if (!LoadTreePart(RelsPartOf(part), document)) return targets;
  for (pugi::xml_node rel : Child(document, "Relationships").children())
    if (std::string(XlsxAttribute(rel, "TargetMode").value()) == "External")
      targets.try_emplace(XlsxAttribute(rel, "Id").value(), XlsxAttribute(rel, "Target").value());
  return targets;
}

// Gives the first internal relationship whose type ends in typeEnd, or an empty name when there is
// none.
std::string XlsxWorkbook::RelatedPartOfType(const std::string& part, const std::string& typeEnd) {
  pugi::xml_document document;
  if (!LoadTreePart(RelsPartOf(part), document)) return {};
  for (pugi::xml_node rel : Child(document, "Relationships").children()) {
    const std::string type = XlsxAttribute(rel, "Type").value();
    // The size test comes first: without it the subtraction would wrap around for a type shorter
    // than typeEnd.
    if (type.size() < typeEnd.size() ||
        type.compare(type.size() - typeEnd.size(), typeEnd.size(), typeEnd) != 0 ||
        std::string(XlsxAttribute(rel, "TargetMode").value()) == "External")
      continue;
    return ResolvePartName(FolderOfPart(part), XlsxAttribute(rel, "Target").value());
  }
  return {};
}

// Only the zip and the workbook part are indispensable. Without relationships the customary part
// names are used, without styles the values are plain numbers, and without shared strings the
// workbook still opens. The archive stays open afterwards, because ReadSheet unpacks its part on
// demand.
bool XlsxWorkbook::Open(const std::string& path) {
  error_.clear();
  archive_ = std::make_unique<Archive>();
  int error = 0;
  archive_->Zip = zip_open(ToFsPath(path).c_str(), ZIP_RDONLY, &error);
  if (archive_->Zip == nullptr) return false;

  std::string bytes;
  std::string workbookPart = "xl/workbook.xml";
  pugi::xml_document document;
  if (LoadTreePart("_rels/.rels", document)) {
    for (pugi::xml_node rel : Child(document, "Relationships").children()) {
      const std::string type = XlsxAttribute(rel, "Type").value();
      // Only the end of the type is compared, since the transitional and the strict form of the
      // format differ in what stands before it.
      if (type.size() >= 15 && type.compare(type.size() - 15, 15, "/officeDocument") == 0)
        workbookPart = ResolvePartName("", XlsxAttribute(rel, "Target").value());
    }
  }
  const std::string workbookFolder = FolderOfPart(workbookPart);
  std::map<std::string, std::string> targets;
  // Customary names, replaced below when the workbook's relationships name other parts.
  std::string sharedStringsPart = workbookFolder + "sharedStrings.xml";
  std::string stylesPart = workbookFolder + "styles.xml";
  if (LoadTreePart(RelsPartOf(workbookPart), document)) {
    for (pugi::xml_node rel : Child(document, "Relationships").children()) {
      const std::string type = XlsxAttribute(rel, "Type").value();
      const std::string target = ResolvePartName(workbookFolder, XlsxAttribute(rel, "Target").value());
      targets[XlsxAttribute(rel, "Id").value()] = target;
      if (type.size() >= 14 && type.compare(type.size() - 14, 14, "/sharedStrings") == 0)
        sharedStringsPart = target;
      if (type.size() >= 7 && type.compare(type.size() - 7, 7, "/styles") == 0) stylesPart = target;
    }
  }
  if (!LoadTreePart(workbookPart, document)) return false;
  workbookPart_ = workbookPart;
  stylesPart_ = stylesPart;
  for (pugi::xml_node sheet : Child(Child(document, "workbook"), "sheets").children()) {
    if (!IsNamed(sheet, "sheet")) continue;
    // Both lists grow together, so that one index serves for name and part; a sheet whose
    // relationship is not found keeps its place with an empty part name.
    const auto target = targets.find(XlsxAttribute(sheet, "id").value());
    names_.push_back(sheet.attribute("name").value());
    sheetParts_.push_back(target != targets.end() ? target->second : std::string());
  }

  if (ReadPart(sharedStringsPart, bytes)) {
    if (!ReadSharedStrings(bytes)) return false;
  } else if (!error_.empty()) {
    return false;
  }
  // Frees the unpacked strings part before the styles tree is built.
  bytes = {};
  if (LoadTreePart(stylesPart, document)) {
    const pugi::xml_node styles = Child(document, "styleSheet");
    // Formats by id, each with its kind and whether it shows a percent sign. They are gathered
    // first because the cell styles refer to them by id.
    std::map<int, std::pair<XlsxCellKind, bool>> customFormats;
    for (pugi::xml_node format : Child(styles, "numFmts").children()) {
      bool percent = false;
      const XlsxCellKind kind = CustomFormatKind(format.attribute("formatCode").value(), percent);
      customFormats[format.attribute("numFmtId").as_int()] = {kind, percent};
    }
    for (pugi::xml_node xf : Child(styles, "cellXfs").children()) {
      // A cell names its style by position among the xf elements, so nothing else may add an
      // entry. styleKinds_ and stylePercent_ must stay equally long.
      if (!IsNamed(xf, "xf")) continue;
      const int id = xf.attribute("numFmtId").as_int();
      const auto custom = customFormats.find(id);
      // A format defined in the file goes before the built-in one with the same id.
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

// Fills sharedStrings_ in the order of the items, since cells refer to them by position, so empty
// items are stored too. False only when a limit is passed.
bool XlsxWorkbook::ReadSharedStrings(const std::string& bytes) {
  // A string item is its own <t>, or the <t> of every run; the phonetic runs
  // (<rPh>) are no part of the text. The font of each run is kept as it is
  // written, for the readers that keep rich text.
  XmlPullReader xml(bytes);
  // Views are enough here, as bytes stays unchanged for the whole reading.
  std::vector<std::string_view> path;
  std::string item;
  std::vector<XlsxRun> runs;
  std::size_t textBytes = 0;
  std::size_t propertiesAt = 0;
  for (;;) {
    const std::size_t at = xml.Position();
    const XmlPullReader::Token token = xml.Next();
    if (token == XmlPullReader::Token::End) return true;
    // A part that is no well-formed XML gives no strings, as a tree reader
    // would refuse it.
    if (token == XmlPullReader::Token::Error ||
        (token == XmlPullReader::Token::StartElement && path.size() >= kMaxDepth)) {
      // True all the same, so that Open goes on; cells that refer to a shared string then find no
      // entry and get no text.
      sharedStrings_.clear();
      sharedRuns_.clear();
      return true;
    }
    if (token == XmlPullReader::Token::StartElement) {
      path.push_back(xml.LocalName());
      if (path.size() == 2 && path[1] == "si") {
        item.clear();
        runs.clear();
      } else if (path.size() == 3 && path[1] == "si" && path[2] == "r") {
        // A run starts at the byte where the item's text stands now: runs "ab" and "cd" start at 0
        // and 2.
        runs.push_back({item.size(), {}});
      } else if (path.size() == 4 && path[1] == "si" && path[2] == "r" && path[3] == "rPr") {
        propertiesAt = at;
      }
    } else if (token == XmlPullReader::Token::EndElement) {
      if (path.size() == 4 && path[1] == "si" && path[2] == "r" && path[3] == "rPr" && !runs.empty()) {
        // From before the opening tag to after the closing one, so the element is kept whole.
        runs.back().Properties.assign(bytes, propertiesAt, xml.Position() - propertiesAt);
        textBytes += runs.back().Properties.size();
      }
      if (path.size() == 2 && path[1] == "si") {
        // Empty items cost their bookkeeping alone, and a small part holds
        // millions of them.
        if (sharedStrings_.size() >= kMaxXlsxStrings) {
          sharedStrings_.clear();
          sharedRuns_.clear();
          error_ = "活頁簿的共用文字超過上限 "_b5 + std::to_string(kMaxXlsxStrings) + " 筆。"_b5;
          return false;
        }
        textBytes += item.size();
        if (textBytes > kMaxXlsxTextBytes) {
          sharedStrings_.clear();
          sharedRuns_.clear();
          error_ = "活頁簿的共用文字超過上限 "_b5 + std::to_string(kMaxXlsxTextBytes) + " bytes。"_b5;
          return false;
        }
        // The size before the push is the index this item is about to get. Only items with runs
        // have an entry, so plain strings cost nothing here.
        if (!runs.empty()) sharedRuns_[sharedStrings_.size()] = std::move(runs);
        runs.clear();
        sharedStrings_.push_back(std::move(item));
        item.clear();
      }
      if (!path.empty()) path.pop_back();
    } else if (path.size() >= 3 && path[0] == "sst" && path[1] == "si" && path.back() == "t" &&
               (path.size() == 3 || (path.size() == 4 && path[2] == "r"))) {
      item += DecodeEscapedText(xml.Text().c_str());
    }
  }
}

namespace {

// The cell being read, with the texts of its value and inline string.
struct PendingCell {
  int Column = -1;
  std::string Type;
  // Stays 0 for a cell without a style attribute, which then takes the first cell style.
  std::size_t Style = 0;
  bool HasValue = false;
  std::string Value;
  std::string Inline;
  std::vector<XlsxRun> InlineRuns;
  std::size_t PropertiesAt = 0;
  std::string Formula;
  bool OwnFormula = false;
};

}  // namespace

// Fills rows in the order of the part; rows the sheet leaves out are not added, so callers go by
// Index. Every failure after the part is read clears rows, and error_ remains empty when the index
// is out of range or the part is absent.
bool XlsxWorkbook::ReadSheet(int index, std::vector<XlsxRow>& rows) {
  rows.clear();
  error_.clear();
  if (index < 0 || index >= static_cast<int>(sheetParts_.size())) return false;
  std::string bytes;
  if (!ReadPart(sheetParts_[index], bytes)) return false;
  std::size_t textBytes = 0;
  const auto tooLarge = [this, &rows](const std::string& what, std::size_t limit) {
    rows.clear();
    error_ = what + "超過上限 "_b5 + std::to_string(limit) + "。"_b5;
    return false;
  };
  // Read element by element: a tree of the part would take many times its
  // size.
  XmlPullReader xml(bytes);
  std::vector<std::string_view> path;
  XlsxRow row;
  PendingCell pending;
  // Places for rows and cells that carry no reference: each follows the one before it.
  int nextRow = 0;
  int nextColumn = 0;
  const auto inSheetData = [&path](std::size_t depth) {
    return path.size() >= depth && path[0] == "worksheet" && path[1] == "sheetData";
  };
  const auto malformed = [this, &rows] {
    rows.clear();
    error_ = "工作表的內容不是完整的 XML。"_b5;
    return false;
  };
  for (;;) {
    const std::size_t at = xml.Position();
    const XmlPullReader::Token token = xml.Next();
    if (token == XmlPullReader::Token::End) break;
    if (token == XmlPullReader::Token::Error) return malformed();
    if (token == XmlPullReader::Token::Text) {
      if (!inSheetData(4) || path[2] != "row" || path[3] != "c") continue;
      // Marks that a value was there at all, as an empty Value would otherwise read as 0 further
      // down.
      if (path.size() == 5 && path[4] == "v") {
        pending.HasValue = true;
        pending.Value += xml.Text();
      } else if (path.size() == 5 && path[4] == "f" && pending.OwnFormula) {
        pending.Formula += DecodeEscapedText(xml.Text().c_str());
      } else if (path.size() >= 6 && path[4] == "is" && path.back() == "t" &&
                 (path.size() == 6 || (path.size() == 7 && path[5] == "r"))) {
        pending.Inline += DecodeEscapedText(xml.Text().c_str());
      }
      // The open cell is counted along before it is finished, so a single huge cell is stopped
      // while it still grows.
      if (textBytes + pending.Value.size() + pending.Inline.size() + pending.Formula.size() >
          kMaxXlsxTextBytes)
        return tooLarge("工作表的文字 (bytes)"_b5, kMaxXlsxTextBytes);
      continue;
    }
    if (token == XmlPullReader::Token::StartElement) {
      if (path.size() >= kMaxDepth) return malformed();
      path.push_back(xml.LocalName());
      if (path.size() == 3 && inSheetData(3) && path[2] == "row") {
        row = {};
        const int numbered = std::atoi(xml.Attribute("r").c_str());
        // Numbers start at 1 in the file and at 0 here; a missing or unreadable number gives 0 and
        // so falls back to the next row.
        row.Index = numbered > 0 ? numbered - 1 : nextRow;
        if (row.Index >= kSheetRows) {
          rows.clear();
          error_ = "工作表的列號超過 "_b5 + std::to_string(kSheetRows) + "。"_b5;
          return false;
        }
        // A row element costs its bookkeeping even without cells, and the
        // same number may come again and again.
        if (++rowsRead_ > kMaxXlsxRows) return tooLarge("活頁簿的列數"_b5, kMaxXlsxRows);
        nextRow = row.Index + 1;
        nextColumn = 0;
      } else if (path.size() == 4 && inSheetData(4) && path[2] == "row" && path[3] == "c") {
        pending = {};
        pending.Column = ColumnOfReference(xml.Attribute("r").c_str());
        if (pending.Column < 0) pending.Column = nextColumn;
        // After a cell at "C5" (column 2), one without a reference goes to column 3.
        nextColumn = pending.Column + 1;
        pending.Type = xml.Attribute("t");
        pending.Style = static_cast<std::size_t>(std::strtoul(xml.Attribute("s").c_str(), nullptr, 10));
      } else if (path.size() == 5 && inSheetData(5) && path[2] == "row" && path[3] == "c" && path[4] == "f") {
        // A shared or array formula is not the cell's own text.
        const std::string kind = xml.Attribute("t");
        pending.OwnFormula = kind.empty() || kind == "normal";
      } else if (path.size() == 6 && inSheetData(6) && path[4] == "is" && path[5] == "r") {
        pending.InlineRuns.push_back({pending.Inline.size(), {}});
      } else if (path.size() == 7 && inSheetData(7) && path[4] == "is" && path[5] == "r" &&
                 path[6] == "rPr") {
        pending.PropertiesAt = at;
      }
      continue;
    }
    // The end of an element, which must be the one open.
    if (path.empty() || path.back() != xml.LocalName()) return malformed();
    if (path.size() == 7 && inSheetData(7) && path[4] == "is" && path[5] == "r" && path[6] == "rPr" &&
        !pending.InlineRuns.empty()) {
      pending.InlineRuns.back().Properties.assign(bytes, pending.PropertiesAt,
                                                  xml.Position() - pending.PropertiesAt);
      textBytes += pending.InlineRuns.back().Properties.size();
    }
    if (path.size() == 4 && inSheetData(4) && path[2] == "row" && path[3] == "c") {
      XlsxCell cell;
      const std::string& type = pending.Type;
      if (type == "s") {
        const long long item = std::atoll(pending.Value.c_str());
        // HasValue is needed because an empty text converts to 0 and would fetch the first shared
        // string. An index outside the list gives no text.
        if (pending.HasValue && item >= 0 && item < static_cast<long long>(sharedStrings_.size())) {
          cell.Kind = XlsxCellKind::Text;
          cell.Text = sharedStrings_[static_cast<std::size_t>(item)];
          if (const auto runs = sharedRuns_.find(static_cast<std::size_t>(item)); runs != sharedRuns_.end())
            cell.Runs = runs->second;
        }
      } else if (type == "inlineStr") {
        cell.Kind = XlsxCellKind::Text;
        cell.Text = std::move(pending.Inline);
        cell.Runs = std::move(pending.InlineRuns);
      } else if (type == "str") {
        cell.Kind = XlsxCellKind::Text;
        // Decoded only now that the value is complete, since Value also serves numbers and string
        // indexes and is gathered raw.
        cell.Text = DecodeEscapedText(pending.Value.c_str());
      } else if ((type.empty() || type == "n") && pending.HasValue) {
        cell.Number = std::strtod(pending.Value.c_str(), nullptr);
        // A style number beyond the table shows the value as a plain number.
        cell.Kind = pending.Style < styleKinds_.size() ? styleKinds_[pending.Style] : XlsxCellKind::Number;
        cell.Percent = pending.Style < stylePercent_.size() && stylePercent_[pending.Style];
      }
      if (cell.Kind != XlsxCellKind::Empty) cell.Formula = std::move(pending.Formula);
      const std::size_t column = static_cast<std::size_t>(pending.Column);
      if (row.Cells.size() <= column) {
        // The gap before a cell counts as well, because resize fills it: a lone cell in column D
        // adds 4 and one in XFD adds 16384. A few bytes of XML could otherwise claim a great deal
        // of memory.
        cellsRead_ += column + 1 - row.Cells.size();
        if (cellsRead_ > cellLimit_) return tooLarge("活頁簿的儲存格數"_b5, cellLimit_);
        row.Cells.resize(column + 1);
      }
      // Each use of a shared string is a copy, so it counts again for every cell; the limit on the
      // shared strings alone would not bound a sheet that repeats a long one.
      textBytes += cell.Text.size() + cell.Formula.size();
      if (textBytes > kMaxXlsxTextBytes) return tooLarge("工作表的文字 (bytes)"_b5, kMaxXlsxTextBytes);
      // A column that comes twice in a row keeps its last cell.
      row.Cells[column] = std::move(cell);
    } else if (path.size() == 3 && inSheetData(3) && path[2] == "row") {
      rows.push_back(std::move(row));
      row = {};
    }
    if (!path.empty()) path.pop_back();
  }
  // A part that ends inside an element was cut short.
  if (!path.empty()) return malformed();
  return true;
}

}  // namespace vyr::spreadsheet
