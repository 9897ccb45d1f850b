/*
 * Reads the lines of a conversion table into a tree of elements, with a parsed value spec for each
 * element text and attribute. ParseLine joins the lines in a buffer and cuts tags from it; a tag
 * waits in pending_ until the next one shows where its text ends, and only then does FinishTag
 * open or close an element on the open_ stack. Lines inside comments go to HandleKeywordLine
 * instead. Parsing does not clear earlier results, so InitDTXTree must come before each further
 * table. Some settings pass from one table to the next through CarriedXmlTableSettings.
 */
#include "exchange/import/xml/DtxTree.h"

#include <charconv>
#include <fstream>

#include "common/files/XmlTableCarry.h"
#include "common/files/XmlText.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::xmlimport {

using namespace literals;

bool ReadDtxNumber(const std::string& text, int& number) {
  const std::string digits = Trim(text);
  if (digits.empty()) return false;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, number);
  // The whole trimmed text must be used up. For "12a" the result is false although number already
  // holds 12, so a caller that goes on after a failure has to reset it. A number too large for int
  // also gives false.
  return ec == std::errc() && ptr == end;
}

namespace {

// The text before the next comma, removed with the comma; the whole rest
// when there is none.
std::string CutDtxSpecItem(std::string& rest, bool trim = true) {
  const std::size_t comma = Big5Find(rest, ",");
  std::string item = comma == std::string::npos ? rest : rest.substr(0, comma);
  rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
  return trim ? Trim(item) : item;
}

}  // namespace

int DtxBodyKindIndex(char letter) {
  switch (letter) {
    case 'I': return 0;
    case 'P': return 1;
    case 'X': return 2;
    case 'T': return 3;
    default: return -1;
  }
}

// The items are target, type, length, exclude text or part length, copy targets and format.
// "E12,SU,10,,[I3;P2],f" gives Kind E, FieldNo 12, DataType S with Upper, Length 10, no exclude
// text, copies to I3 and P2, and Format f.
TDTXFormatRec ParseDTXValueSpec(const std::string& text) {
  TDTXFormatRec spec;
  std::string rest = text;
  if (Trim(rest).empty()) return spec;
  const std::string target = CutDtxSpecItem(rest);
  if (!target.empty()) {
    int number = 0;
    // A letter with a number behind it is a field; anything else is kept whole as a name with
    // FieldNo 0, so "E12" is split and "ABC" is not.
    if (ReadDtxNumber(target.substr(1), number)) {
      spec.Kind = target.substr(0, 1);
      spec.FieldNo = number;
    } else {
      spec.Kind = target;
    }
  }
  spec.DataType = CutDtxSpecItem(rest);
  // The second letter is a modifier only for numbered fields. With a named target the type stays
  // whole, so a word such as "Data" is not cut to one letter.
  if (spec.FieldNo != 0 && spec.DataType.size() >= 2) {
    const char second = spec.DataType[1];
    if (second == 'U') {
      spec.Upper = true;
    } else if (second == 'A') {
      spec.Append = true;
      ReadDtxNumber(spec.DataType.substr(2), spec.AppendSlot);
      // A slot number no table needs would only make room for nothing.
      if (spec.AppendSlot < 0 || spec.AppendSlot > 99) spec.AppendSlot = 0;
    } else if (second == 'P') {
      spec.ReplaceNumber = true;
    }
    // The modifier letter is dropped once its flag is set. A longer type with any other second
    // letter counts as "L".
    spec.DataType = (second == 'U' || second == 'A' || second == 'P') ? spec.DataType.substr(0, 1) : "L";
  }
  if (spec.DataType == "U" && (spec.Kind == "I" || spec.Kind == "P")) spec.DataType = "u";
  if (!ReadDtxNumber(CutDtxSpecItem(rest), spec.Length)) spec.Length = 0;
  std::string fourth;
  // Quotation marks let this item hold commas: from "a,b",I3 the item is a,b and I3 remains. The
  // closing mark is the one followed by a comma, or else the last character of the spec.
  const std::string left = TrimLeft(rest);
  if (!left.empty() && left[0] == '"') {
    const std::size_t close = Big5Find(left, "\",", 1);
    if (close != std::string::npos) {
      fourth = left.substr(1, close - 1);
      rest = left.substr(close + 2);
    } else if (left.size() >= 2 && left.back() == '"') {
      fourth = left.substr(1, left.size() - 2);
      rest.clear();
    } else {
      fourth = CutDtxSpecItem(rest);
    }
  } else {
    fourth = CutDtxSpecItem(rest);
  }
  // The same position means a number for type P and an exclude text for the other types, so the
  // type must be settled before this.
  if (spec.DataType == "P") {
    if (!ReadDtxNumber(fourth, spec.PartLength)) spec.PartLength = 0;
  } else {
    spec.Exclude = fourth;
  }
  const std::string copies = CutDtxSpecItem(rest, false);
  // All that is left is the format, uncut and untrimmed, so it may hold commas.
  spec.Format = rest;
  const std::string inside = Trim(copies);
  // Brackets allow several targets parted by ";", with empty ones skipped. Without brackets the
  // item is a single target.
  if (inside.size() >= 2 && inside.front() == '[' && inside.back() == ']') {
    std::string list = inside.substr(1, inside.size() - 2);
    for (std::size_t from = 0;;) {
      const std::size_t at = Big5Find(list, ";", from);
      const std::string part =
          Trim(list.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (!part.empty()) spec.CopyTo.push_back(part);
      if (at == std::string::npos) break;
      from = at + 1;
    }
  } else if (!inside.empty()) {
    spec.CopyTo.push_back(inside);
  }
  return spec;
}

std::string SplitDtxTag(const std::string& tag,
                        std::vector<std::pair<std::string, std::string>>& attributes) {
  attributes.clear();
  // Without an attribute the whole tag is returned as the name, inner blanks included.
  if (tag.empty() || tag.back() != '"' || Big5Find(tag, "=\"") == std::string::npos) return tag;
  const std::size_t blank = Big5Find(tag, " ");
  if (blank == std::string::npos) return tag;
  std::size_t at = blank;
  while (at < tag.size()) {
    while (at < tag.size() && tag[at] == ' ') ++at;
    // A value runs to the next quotation mark, so it may hold blanks: A b="1 2" c="3" gives the
    // name A and the pairs b, 1 2 and c, 3.
    const std::size_t equals = Big5Find(tag, "=\"", at);
    if (equals == std::string::npos) break;
    const std::size_t close = Big5Find(tag, "\"", equals + 2);
    if (close == std::string::npos) break;
    // Attributes beyond the limit are scanned but not stored.
    if (static_cast<int>(attributes.size()) < kMaxDtxAttributes)
      attributes.emplace_back(Trim(tag.substr(at, equals - at)), tag.substr(equals + 2, close - equals - 2));
    at = close + 1;
  }
  return tag.substr(0, blank);
}

void DTXTree::InitDTXTree() {
  // The date and time patterns and the element names of the attachment and
  // of the condition are those of the table read before: a table that names
  // none works with them.
  const XmlTableCarry& carry = CarriedXmlTableSettings();
  Encoding = 0;
  DatePattern = carry.DatePattern;
  TimePattern = carry.TimePattern;
  FixEntries.clear();
  for (auto& list : FixBody) list.clear();
  BodyElements.clear();
  Loops.clear();
  ReadDataTags.clear();
  Defines.clear();
  // Clearing the record first drops the old test value; only the element names are carried over.
  // The condition below is treated the same way.
  Attachment = {};
  Attachment.ContainerElement = carry.AttachmentElements[0];
  Attachment.TestElement = carry.AttachmentElements[1];
  Attachment.NameElement = carry.AttachmentElements[2];
  Attachment.ContentElement = carry.AttachmentElements[3];
  AttachmentState = 0;
  Condition = {};
  Condition.ScopeElement = carry.ConditionElements[0];
  Condition.TestElement = carry.ConditionElements[1];
  Scoped = false;
  ReadingEnabled = true;
  ReloadFileManager = false;
  HeaderLines.clear();
  TrailingLines.clear();
  // A fresh root keeps Root() valid even before a table is read. The pointers in open_ lead into
  // the old tree and have to go with it.
  root_ = std::make_unique<TDTXTreeClass>();
  open_.clear();
  buffer_.clear();
  pending_.clear();
  hasPending_ = false;
  inComment_ = false;
  defineOpen_ = false;
  comments_.clear();
  pendingComments_.clear();
  refusal_.clear();
}

bool DTXTree::ParseDTXTemplateFile(const std::string& fileName, std::string& error) {
  std::ifstream in(ToFsPath(fileName), std::ios::binary);
  if (!in) {
    error = "無法開啟轉換表 : "_b5 + fileName;
    return false;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // The stream is binary, so the carriage return of a CR LF line end is still there and is cut
    // by hand.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return ParseDTXTemplateLines(lines, error);
}

bool DTXTree::ParseDTXTemplateLines(const std::vector<std::string>& lines, std::string& error) {
  // What this table set is left to the next one, also when a line fails.
  struct LeaveCarry {
    const DTXTree& tree;
    // Being a destructor, this runs on each return from the parse, after the table's keywords have
    // changed the fields.
    ~LeaveCarry() {
      XmlTableCarry& carry = CarriedXmlTableSettings();
      carry.DatePattern = tree.DatePattern;
      carry.TimePattern = tree.TimePattern;
      carry.AttachmentElements[0] = tree.Attachment.ContainerElement;
      carry.AttachmentElements[1] = tree.Attachment.TestElement;
      carry.AttachmentElements[2] = tree.Attachment.NameElement;
      carry.AttachmentElements[3] = tree.Attachment.ContentElement;
      carry.ConditionElements[0] = tree.Condition.ScopeElement;
      carry.ConditionElements[1] = tree.Condition.TestElement;
    }
  } leave{*this};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string trimmed = Trim(lines[i]);
    if (trimmed.empty()) continue;
    // Comments ahead of the first tag are not collected here, since they go into HeaderLines
    // below. This has to run before ParseLine, which may end the comment the line belongs to.
    if (hasPending_ && (trimmed[0] == '*' || inComment_ || trimmed.compare(0, 4, "<!--") == 0))
      KeepCommentLine(trimmed);
    if (trimmed[0] != '*' && !ParseLine(lines[i])) {
      if (!refusal_.empty()) {
        error = "DTX 格式第 "_b5 + std::to_string(i + 1) + " 行錯誤！"_b5 + "\r\n" + refusal_;
      } else if (i == 0) {
        error = "第 1 行 DTX 格式錯誤！"_b5;
      } else {
        // An end tag is finished only when the next tag is met: the fault
        // lies on the line before.
        error = "DTX 格式第 "_b5 + std::to_string(i) + " 行錯誤！"_b5 + "\r\n" + Trim(lines[i - 1]);
      }
      return false;
    }
    // Tested after parsing, so the line that completes the first tag is no longer a header line.
    if (!hasPending_) HeaderLines.push_back(lines[i]);
  }
  // The root's end tag is never finished: the lines before it are its own,
  // the lines after it the table's last.
  root_->EndComments.insert(root_->EndComments.end(), pendingComments_.begin(), pendingComments_.end());
  pendingComments_.clear();
  TrailingLines = std::move(comments_);
  comments_.clear();
  return true;
}

void DTXTree::KeepCommentLine(const std::string& line) {
  // Only the comment of a line is kept; what follows "-->" is parsed on.
  const std::size_t close = Big5Find(line, "-->");
  // A "*" line is never parsed and is therefore kept whole, even when it holds "-->".
  comments_.push_back(line[0] == '*' || close == std::string::npos ? line : line.substr(0, close + 3));
}

bool DTXTree::ParseLine(const std::string& raw) {
  std::string line;
  for (char c : raw)
    if (c != '\t') line += c;
  line = Trim(line);
  if (inComment_) {
    const std::size_t close = Big5Find(line, "-->");
    // Keywords are read only from lines that do not close the comment; on the closing line just
    // the part behind "-->" is used.
    if (close == std::string::npos) return HandleKeywordLine(line);
    inComment_ = false;
    line = line.substr(close + 3);
  }
  // The blank keeps apart what a line break separated: "<A" and b="1"> on two lines become <A
  // b="1">.
  if (!buffer_.empty() && !line.empty()) buffer_ += ' ';
  buffer_ += line;
  for (;;) {
    const std::size_t open = Big5Find(buffer_, "<");
    if (open == std::string::npos) return true;
    if (buffer_.compare(open, 4, "<!--") == 0) {
      const std::size_t close = Big5Find(buffer_, "-->", open + 4);
      if (close == std::string::npos) {
        // The buffer keeps the text ahead of the comment, while the full line is searched for a
        // keyword, so one may stand right behind "<!--".
        buffer_.erase(open);
        inComment_ = true;
        return HandleKeywordLine(line);
      }
      buffer_.erase(open, close + 3 - open);
      continue;
    }
    const bool declaration = buffer_.compare(open, 2, "<?") == 0;
    const std::size_t close = Big5Find(buffer_, declaration ? "?>" : ">", open + 1);
    // The tag is not complete yet; it stays in the buffer until a later line brings its end.
    if (close == std::string::npos) return true;
    if (declaration || buffer_.compare(open, 9, "<!DOCTYPE") == 0) {
      buffer_.erase(open, close + (declaration ? 2 : 1) - open);
      continue;
    }
    if (buffer_.compare(open, 2, "<!") == 0) {
      // A CDATA section or the like stays in the element text; the next tag
      // comes after it.
      const std::size_t next = Big5Find(buffer_, "<", close + 1);
      if (next == std::string::npos) return true;
      const std::size_t end = Big5Find(buffer_, ">", next);
      if (end == std::string::npos) return true;
      // The text includes the section itself: with A pending, <![CDATA[x]]></A> finishes A with
      // <![CDATA[x]]> as its text and makes /A the pending tag.
      const std::string text = buffer_.substr(0, next);
      const std::string tag = buffer_.substr(next + 1, end - next - 1);
      if (hasPending_ && !FinishTag(pending_, text)) return false;
      pending_ = tag;
      pendingComments_ = std::move(comments_);
      comments_.clear();
      hasPending_ = true;
      buffer_.erase(0, end + 1);
      continue;
    }
    const std::string text = buffer_.substr(0, open);
    const std::string tag = Trim(buffer_.substr(open + 1, close - open - 1));
    // The text ahead of this tag belongs to the pending one: in "<A>5</A>" A is finished with "5"
    // when "</A>" is met. FinishTag also takes pendingComments_, so it must run before they are
    // replaced by the comments of the new tag.
    if (hasPending_ && !FinishTag(pending_, text)) return false;
    pending_ = tag;
    pendingComments_ = std::move(comments_);
    comments_.clear();
    hasPending_ = true;
    buffer_.erase(0, close + 1);
  }
}

bool DTXTree::FinishTag(const std::string& tag, const std::string& text) {
  if (tag.empty()) return true;
  if (tag[0] == '/') {
    const std::string name = Trim(tag.substr(1));
    if (open_.empty()) return false;
    // The name is compared only below the root; with just the root open, any end tag closes it.
    if (open_.size() >= 2 && open_.back()->Name() != name) return false;
    open_.back()->EndComments = std::move(pendingComments_);
    pendingComments_.clear();
    open_.pop_back();
    return true;
  }
  if (tag.back() == '/') {
    // AddNode leaves its node on the stack, so an element closed in its own tag is popped again at
    // once. Text behind it is not kept.
    AddNode(Trim(tag.substr(0, tag.size() - 1)), "");
    if (!refusal_.empty()) return false;
    open_.pop_back();
    return true;
  }
  std::string value = Trim(text);
  // Entities are decoded only after the tags are cut, so a decoded "<" cannot start one. Attribute
  // values are not decoded.
  ConvertXMLEntities(value, 1, 5);
  AddNode(tag, value);
  return refusal_.empty();
}

void DTXTree::AddNode(const std::string& tag, const std::string& text) {
  TDTXTreeClass* node = root_.get();
  // With nothing open the tag fills the root made by InitDTXTree.
  if (!open_.empty()) {
    TDTXTreeClass* parent = open_.back();
    auto child = std::make_unique<TDTXTreeClass>();
    // The plain pointer stays valid when Children grows, because the list moves the owning
    // pointers and not the nodes.
    node = child.get();
    parent->Children.push_back(std::move(child));
  }
  std::vector<std::pair<std::string, std::string>> attributes;
  node->Items[0].Name = SplitDtxTag(tag, attributes);
  node->Items[0].Value = text;
  node->Items[0].Format = ParseDTXValueSpec(text);
  for (const auto& [name, value] : attributes) node->Items.push_back({name, value, ParseDTXValueSpec(value)});
  if (!open_.empty()) {
    const auto& siblings = open_.back()->Children;
    // Only the sibling directly before is compared, so A, A, B, A are numbered 1, 2, 1, 1.
    if (siblings.size() >= 2 && siblings[siblings.size() - 2]->Name() == node->Name())
      node->Occurrence = siblings[siblings.size() - 2]->Occurrence + 1;
  }
  node->Comments = std::move(pendingComments_);
  pendingComments_.clear();
  open_.push_back(node);
}

}  // namespace vyr::xmlimport
