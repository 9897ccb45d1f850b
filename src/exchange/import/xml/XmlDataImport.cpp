/*
 * Walks an XML data file against the tree of a conversion table, storing the values of matched
 * elements and having body rows written when a body element closes. Run prepares the table, work
 * tables and field definitions, then cuts the file into lines. ReadXMLDataLine gathers lines in
 * buffer_ and hands FinishDataTag one tag at a time with the text after it; MatchXMLDataElement
 * looks for the tag's node below the top of stack_. Buffer, pending tag and stack carry over
 * between lines, so lines must come in file order, and the first one that does not fit ends the
 * walk.
 */
#include "exchange/import/xml/XmlDataImport.h"

#include <algorithm>

#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/XmlText.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/xml/XmlTreeImport.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace xmlimport {

namespace {

const char kXmlBodyKinds[] = {'I', 'P', 'X', 'T'};

// Turns a 16-bit file (with a byte-order mark, or little-endian without one
// where the table says Unicode) into UTF-8; false for an 8-bit file.
bool DecodeXmlUtf16(std::string& bytes, int encoding) {
  const bool littleMark = bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0;
  const bool bigMark = bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0;
  if (!littleMark && !bigMark && encoding != 2 && encoding != 3) return false;
  std::u16string wide;
  wide.reserve(bytes.size() / 2);
  // A byte-order mark is skipped, and an odd byte left at the end is dropped. With the mark FF FE
  // the bytes 41 00 give 0x0041, "A"; after FE FF the same letter is written 00 41.
  for (std::size_t i = littleMark || bigMark ? 2 : 0; i + 1 < bytes.size(); i += 2) {
    const unsigned char first = static_cast<unsigned char>(bytes[i]);
    const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
    wide += static_cast<char16_t>(bigMark ? first << 8 | second : second << 8 | first);
  }
  bytes = Utf16ToUtf8(wide);
  return true;
}

// The text without the blanks and control characters at its ends, as Trim
// gives it, without a copy: the walk trims every line, text and tag.
std::string_view TrimmedView(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlankOrControl(text[end - 1])) --end;
  std::size_t start = 0;
  while (start < end && IsBlankOrControl(text[start])) ++start;
  return text.substr(start, end - start);
}

// Entities turned into characters; a text without "&" holds none.
void DecodeXmlEntities(std::string& text) {
  if (text.find('&') != std::string::npos) ConvertXMLEntities(text, 1, 5);
}

// The first character c from the place on, which starts a character: the
// walk goes on from there instead of from the start.
std::size_t FindCharFromBoundary(std::string_view text, char c, std::size_t from) {
  // Steps over both bytes of a Big5 character, so a second byte that happens to equal c is not a
  // hit. This holds only when the start place is itself a character boundary.
  for (std::size_t at = from; at < text.size();
       at += IsBig5LeadByte(text[at]) && at + 1 < text.size() ? 2 : 1)
    if (text[at] == c) return at;
  return std::string_view::npos;
}

// Whether the buffer holds the markup at the place (the first byte is "<").
bool MarkupAt(const std::string& buffer, std::size_t at, std::string_view markup) {
  return at + 1 < buffer.size() && buffer[at + 1] == markup[1] &&
         buffer.compare(at, markup.size(), markup) == 0;
}

}  // namespace

void ReplaceInXmlText(std::string& text, std::string_view from, std::string_view to) {
  // The plain byte search only decides whether the replacement is worth running; its hit may lie
  // across two Big5 characters, so the change itself is left to Big5ReplaceAll.
  if (text.find(from) != std::string::npos) text = Big5ReplaceAll(text, from, to);
}

bool XmlTreeImport::Run(const std::string& dataFile, const std::string& dtxFile, bool showError,
                        std::string& message) {
  if (!tree_.ParseDTXTemplateFile(dtxFile, message)) {
    // Nothing is imported from a table that cannot be read.
    if (showError) ShowMessageBox(message, mtError, mbOK);
    return false;
  }
  auto db = FindDatabase(context_.WorkFolder);
  // Gives null when the database or the table is missing, so users of entry_ and bodies_ must test
  // for it. Old rows are removed only when the letter is marked both for import and for emptying.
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
      // Records whose type is not one letter of a known body kind are passed over. For two records
      // with the same kind and field number the later one wins.
      if (type.size() != 1 || DtxBodyKindIndex(type[0]) < 0) continue;
      const int fieldNo = static_cast<int>(cb22d.FieldByName("FieldNo").AsInteger());
      const int length = static_cast<int>(cb22d.FieldByName("FieldLength").AsInteger());
      definitions_[{type[0], fieldNo}] = {length,
                                          Trim(cb22d.FieldByName("Attribute").AsString()),
                                          static_cast<int>(cb22d.FieldByName("UnitLength").AsInteger()),
                                          static_cast<int>(cb22d.FieldByName("Decimal").AsInteger()),
                                          Trim(cb22d.FieldByName("DefaultUnit").AsString()),
                                          Trim(cb22d.FieldByName("UnitPosition").AsString())};
    }
  }
  if (entry_)
    for (const TSaveFixStrRec& fix : tree_.FixEntries) {
      // A fixed text is written in the table on one line, with "||" where the entry gets a line
      // break: "A||B" becomes two lines.
      std::string text = fix.Text;
      text = Big5ReplaceAll(text, "||", "\r\n");
      SetEntryFieldText(*entry_, fix.FieldNo, text, true);
    }
  context_.ReloadFileManager = context_.ReloadFileManager || tree_.ReloadFileManager;

  std::string whole;
  if (!ReadWholeFile(dataFile, whole)) {
    message = "無法開啟資料檔 : "_b5 + dataFile;
    if (showError) ShowMessageBox(message, mtError, mbOK);
    return false;
  }
  // A 16-bit file is read as the UTF-8 text it holds.
  const bool utf16 = DecodeXmlUtf16(whole, tree_.Encoding);
  if (whole.size() >= 3 && whole.compare(0, 3, "\xEF\xBB\xBF") == 0) whole.erase(0, 3);
  if (tree_.AttachmentState != 0) attachmentFolder_ = FolderOfPath(dataFile);
  // One tag per line, as the walk reads them: a line ends at a line break
  // and after every ">". Each line is walked as it is cut.
  if (db) db->StartTransaction();
  std::string lastPassed;
  bool passed = true;
  auto walkLine = [&](std::string_view raw) {
    const std::string_view trimmed = TrimmedView(raw);
    if (trimmed.empty()) return true;
    // A UTF-8 line is converted; ASCII is the same in both, and a Big5 line
    // is read where it stands.
    std::string converted;
    std::string_view big5 = trimmed;
    // The encoding is tested again for every line because an XML declaration met during the walk
    // can change it. A file decoded from 16 bits is UTF-8 in memory whatever its declaration says,
    // which is why utf16 is kept apart from the table's encoding.
    if ((utf16 || tree_.Encoding == 1) && std::any_of(trimmed.begin(), trimmed.end(), [](char c) {
          return static_cast<unsigned char>(c) >= 0x80;
        }))
      big5 = converted = Utf8ToBig5(trimmed);
    if (!ReadXMLDataLine(big5)) {
      // The message shows the last accepted line before the failing one, so the user can find the
      // place in the data file, then the path in the conversion table.
      message = lastPassed + Trim(big5) + "\r\n" + "不符合 "_b5 + dtxFile + " 定義檔所描述格式！"_b5 +
                "\r\n" + "DTX 位置 "_b5 + "\r\n" + StackPath();
      return false;
    }
    // The text is copied because big5 may point into converted, which ends with this call.
    lastPassed.assign(TrimmedView(big5));
    return true;
  };
  // One transaction for the walk: a line that fails still keeps what was
  // stored before it, as row-by-row writing would.
  try {
    const std::string_view text = whole;
    std::size_t start = 0;
    // A byte scan is enough here: second bytes of Big5 start at 0x40 and those of UTF-8 at 0x80,
    // so neither a line break nor ">" can be half of a character. The "\n" of a "\r\n" pair yields
    // an empty line, which walkLine accepts without reading.
    for (std::size_t at = 0; at < text.size() && passed; ++at) {
      const char c = text[at];
      if (c == '\r' || c == '\n') {
        passed = walkLine(text.substr(start, at - start));
        start = at + 1;
      } else if (c == '>') {
        passed = walkLine(text.substr(start, at + 1 - start));
        start = at + 1;
      }
    }
    if (passed) passed = walkLine(text.substr(std::min(start, text.size())));
  } catch (...) {
    if (db) db->Commit();
    throw;
  }
  if (db) db->Commit();
  if (!passed && showError) ShowMessageBox(message, mtError, mbOK);
  return passed;
}

// Names are cached by node address, so the tree's nodes must not be moved or renamed while the
// import runs.
const std::string& XmlTreeImport::UpperName(const TDTXTreeClass& node) {
  auto [at, added] = upperNames_.try_emplace(&node);
  if (added) at->second = Big5UpperCase(node.Name());
  return at->second;
}

// The names stand in the order of node.Children; MatchXMLDataElement relies on this when it uses
// the index of a name to fetch the child.
const std::vector<std::string>& XmlTreeImport::UpperChildNames(const TDTXTreeClass& node) {
  auto [at, added] = upperChildNames_.try_emplace(&node);
  if (added)
    for (const auto& child : node.Children) at->second.push_back(Big5UpperCase(child->Name()));
  return at->second;
}

std::string XmlTreeImport::StackPath() const {
  const std::size_t count = stack_.size();
  // The top entry is left out, since a failed match has pushed a null there. At most five names
  // are shown: with 8 entries last is 7 and first is 2, so entries 2 to 6 are joined.
  const std::size_t last = count >= 1 ? count - 1 : 0;  // the second-last entry is at last - 1
  const std::size_t first = last >= 5 ? last - 5 : 0;
  std::string path;
  for (std::size_t i = first; i < last; ++i) {
    if (!path.empty()) path += "->";
    path += stack_[i] ? stack_[i]->Name() : "";
  }
  return path;
}

// Returns true also when the buffer holds no complete tag yet and more lines are needed; false
// comes only from FinishDataTag. A tag waits in pending_ until the next one is found, because only
// then is its text complete: for "<a>" and "x</a>" the second line finishes "a" with the text "x"
// and leaves "/a" pending.
bool XmlTreeImport::ReadXMLDataLine(std::string_view rawLine) {
  std::string withoutTabs;
  std::string_view line = rawLine;
  if (std::find(rawLine.begin(), rawLine.end(), '\t') != rawLine.end()) {
    for (char c : rawLine)
      if (c != '\t') withoutTabs += c;
    line = withoutTabs;
  }
  line = TrimmedView(line);
  if (inComment_) {
    const std::size_t close = Big5Find(line, "-->");
    if (close == std::string::npos) return true;
    line = TrimmedView(line.substr(close + 3));
    inComment_ = false;
  }
  // "||" marks the line break between joined lines. It is taken off again before a tag, and inside
  // a tag it becomes a blank.
  if (!buffer_.empty()) buffer_ += "||";
  buffer_ += line;
  for (;;) {
    const std::size_t cdata = Big5Find(buffer_, "<![CDATA[");
    if (cdata != std::string::npos) {
      const std::size_t end = Big5Find(buffer_, "]]>", cdata + 9);
      if (end == std::string::npos) return true;
      std::string inside = buffer_.substr(cdata + 9, end - cdata - 9);
      // The content goes back into the buffer and is scanned again by this loop, then decoded with
      // the rest of the text. A plain "<" remaining in it would be read as the start of a tag.
      ConvertXMLEntities(inside, 2, 5);
      buffer_.replace(cdata, end + 3 - cdata, inside);
      continue;
    }
    const std::size_t open = Big5Find(buffer_, "<");
    if (open == std::string::npos) return true;
    if (MarkupAt(buffer_, open, "<!--")) {
      const std::size_t close = Big5Find(buffer_, "-->", open + 4);
      if (close == std::string::npos) {
        // Text before an unclosed comment stays in the buffer; inComment_ makes the following
        // lines be skipped up to "-->".
        buffer_.erase(open);
        inComment_ = true;
        return true;
      }
      buffer_.erase(open, close + 3 - open);
      continue;
    }
    const bool declaration = MarkupAt(buffer_, open, "<?");
    // "<" is one character, so the one after it starts a character.
    const std::size_t close =
        declaration ? Big5Find(buffer_, "?>", open + 1) : FindCharFromBoundary(buffer_, '>', open + 1);
    if (close == std::string::npos) return true;
    if (declaration) {
      const std::string upper = Big5UpperCase(buffer_.substr(open, close - open));
      // The new encoding counts from the next line on, as this one is already converted. Another
      // encoding name leaves the conversion table's setting in force.
      if (upper.find("ENCODING=\"UTF-8\"") != std::string::npos)
        tree_.Encoding = 1;
      else if (upper.find("ENCODING=\"UTF-16\"") != std::string::npos)
        tree_.Encoding = 2;
      else if (upper.find("ENCODING=\"BIG5\"") != std::string::npos)
        tree_.Encoding = 0;
      buffer_.erase(open, close + 2 - open);
      continue;
    }
    if (MarkupAt(buffer_, open, "<!DOCTYPE")) {
      buffer_.erase(open, close + 1 - open);
      continue;
    }
    // Before the first tag nothing is pending, so text in front of it is dropped.
    if (hasPending_) {
      std::string_view before(buffer_.data(), open);
      // The line breaks before a tag are not part of the text.
      while (before.ends_with("||") && IsBig5CharBoundary(before, before.size() - 2)) before.remove_suffix(2);
      std::string text(TrimmedView(before));
      // Entities are decoded only after the tags have been cut out, so a "<" written as an entity
      // stays text.
      DecodeXmlEntities(text);
      if (!FinishDataTag(pending_, text)) return false;
    }
    pending_.assign(TrimmedView(std::string_view(buffer_).substr(open + 1, close - open - 1)));
    hasPending_ = true;
    buffer_.erase(0, close + 1);
  }
}

bool XmlTreeImport::FinishDataTag(const std::string& tag, const std::string& text) {
  if (tag.empty()) return true;
  if (tag[0] == '/') {
    const std::string name(TrimmedView(std::string_view(tag).substr(1)));
    // An end tag must name the innermost open element, upper and lower case being equal.
    if (stack_.empty() || stack_.back() == nullptr || Big5UpperCase(name) != UpperName(*stack_.back()))
      return false;
    // The depth is compared before the pop, while the closing element still counts in the stack.
    if (compositionDepth_ > 0 && compositionDepth_ == stack_.size()) FinishComposition();
    if (std::find(tree_.BodyElements.begin(), tree_.BodyElements.end(), name) != tree_.BodyElements.end()) {
      // A negative carry row makes RunBodyLoop take the next occurrence as the first, which opens
      // no row. The columns are cleared only after the flush, which reads them.
      for (TBodyLoopRec& loop : tree_.Loops) loop.CarryRow = -1;
      FlushBodyRows();
      columns_.clear();
    }
    stack_.pop_back();
    if (!tree_.ReadingEnabled && Big5UpperCase(name) == tree_.Condition.ScopeElement)
      tree_.ReadingEnabled = true;
    return true;
  }
  if (tag.back() == '/') {
    const bool matched = MatchXMLDataElement(Trim(tag.substr(0, tag.size() - 1)), "", false);
    // An empty element closes at once: a composition it began ends with it.
    if (compositionDepth_ > stack_.size()) FinishComposition();
    return matched;
  }
  if (!MatchXMLDataElement(tag, text, true)) return false;
  // The element matched by its upper-cased name, which is the node's.
  const std::string& name = previousStart_;
  // Runs after the element's own values have been handed on, so a changed ReadingEnabled applies
  // from the following element.
  UpdateCondition(name, text);
  return UpdateAttachment(name, text);
}

void XmlTreeImport::UpdateCondition(const std::string& name, const std::string& text) {
  // Without a condition value nothing is switched. Otherwise reading stops at the scope element,
  // resumes when the test element's text equals the value exactly, and is turned on again at the
  // scope's end tag.
  if (tree_.Condition.Value.empty()) return;
  if (name == tree_.Condition.ScopeElement) {
    tree_.Scoped = true;
    tree_.ReadingEnabled = false;
  } else if (tree_.Scoped && name == tree_.Condition.TestElement) {
    tree_.ReadingEnabled = text == tree_.Condition.Value;
  }
}

bool XmlTreeImport::MatchXMLDataElement(const std::string& rawTag, const std::string& text, bool push) {
  std::string tag = rawTag;
  ReplaceInXmlText(tag, "||", " ");
  std::vector<std::pair<std::string, std::string>> attributes;
  const std::string written = SplitDtxTag(tag, attributes);
  const std::string name = Big5UpperCase(written);
  // Counts start tags of one name in direct succession: two "Note" elements in a row give 1 and 2,
  // while any other start tag between them sets the count back to 1.
  runCount_ = name == previousStart_ ? runCount_ + 1 : 1;
  previousStart_ = name;
  const TDTXTreeClass* found = nullptr;
  if (stack_.empty()) {
    if (name == UpperName(tree_.Root())) found = &tree_.Root();
  } else if (stack_.back() != nullptr) {
    // The loop runs before the values are stored, so a new row is already open when they arrive.
    RunBodyLoop(written);
    const std::vector<std::string>& names = UpperChildNames(*stack_.back());
    for (std::size_t at = 0; at < names.size(); ++at) {
      if (names[at] != name) continue;
      const auto& child = stack_.back()->Children[at];
      // Nodes of type "L" may share a name and are told apart by Occurrence: the second "Note" in
      // a row takes the node with Occurrence 2. Any other type takes the first node of that name.
      if (child->Items[0].Format.DataType != "L" || child->Occurrence == runCount_) {
        found = child.get();
        break;
      }
    }
    if (found != nullptr) {
      StoreDTXValue(found->Items[0].Format, text);
      // Item 0 takes the element's text, and attribute k goes to item k + 1 by position, not by
      // name. Surplus attributes or items are ignored.
      for (std::size_t k = 0; k < attributes.size() && k + 1 < found->Items.size(); ++k)
        StoreDTXValue(found->Items[k + 1].Format, attributes[k].second);
    }
  }
  // A failed match pushes a null even for an empty element, the entry StackPath leaves out; a
  // matched empty element is not pushed, as no end tag will follow.
  if (push || found == nullptr) stack_.push_back(found);
  return found != nullptr;
}

}  // namespace xmlimport

bool LoadDTXTree(ImportContext& context, const std::string& dataFile, const std::string& dtxFile,
                 bool showError, std::string& message) {
  // The tree is declared before the import that works on it, so it is destroyed after it.
  xmlimport::DTXTree tree;
  xmlimport::XmlTreeImport import(context, tree);
  return import.Run(dataFile, dtxFile, showError, message);
}

void InstallXmlTreeReader() {
  InstallHook(&ImportReaderHooks::ReadXmlTree, [](ImportContext& context, const std::string& source,
                                                  const std::string& dtxFile, bool showMessages) {
    // The message text ends with this call: the dispatcher gets only the result, and the user sees
    // the text only when showMessages is set.
    std::string message;
    return LoadDTXTree(context, source, dtxFile, showMessages, message);
  });
}

}  // namespace vyr
