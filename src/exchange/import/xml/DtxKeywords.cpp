// The keyword lines of an XML conversion table: the lines inside the comment
// ahead of the root that set the options of the import and declare what no
// element can express (loops, define blocks, conditions, attachments).
#include "exchange/import/xml/DtxTree.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr::xmlimport {

namespace {

// The parts of a keyword's argument, separated by "::" and trimmed.
std::vector<std::string> SplitDtxKeywordParts(const std::string& text) {
  // The list is never empty: an empty argument gives one empty part, so callers may read parts[0]
  // unchecked, but must test the size before parts[1]. "A:: B" gives "A" and "B".
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = Big5Find(text, "::", from);
    parts.push_back(Trim(text.substr(from, at == std::string::npos ? std::string::npos : at - from)));
    if (at == std::string::npos) return parts;
    from = at + 2;
  }
}

// The number after an E ("E12"); false when the part is no entry.
bool ReadDtxEntryPart(const std::string& part, int& number) {
  // A lone "E" is refused by the size test, and so is "E1x", since ReadDtxNumber wants the whole
  // remainder to be a number.
  return part.size() >= 2 && part[0] == 'E' && ReadDtxNumber(part.substr(1), number);
}

// Cuts the text before the next "::" off rest (trimmed); the whole rest
// when there is none.
std::string CutDtxKeywordPart(std::string& rest) {
  // Each call takes one part and leaves rest behind its separator. Once the last part is taken
  // rest is empty, so further calls give empty parts and a short argument needs no special case.
  const std::size_t at = Big5Find(rest, "::");
  std::string part = Trim(at == std::string::npos ? rest : rest.substr(0, at));
  rest = at == std::string::npos ? std::string() : rest.substr(at + 2);
  return part;
}

}  // namespace

// The parts are source entry, target entry, separator, length, in pattern and out pattern. With
// E5::E7::":: "::10::a::b the entries are 5 and 7, the separator is two colons and a blank, the
// length is 10 and the patterns are a and b.
void DTXTree::ReadDataKeyword(const std::string& argument) {
  TReadDataTag tag;
  std::string rest = argument;
  // Without two readable entries the line is dropped and nothing is stored; the table itself still
  // loads.
  if (!ReadDtxEntryPart(CutDtxKeywordPart(rest), tag.SourceEntry)) return;
  if (!ReadDtxEntryPart(CutDtxKeywordPart(rest), tag.TargetEntry)) return;
  // A quoted separator may hold "::" and blanks: it runs to the quotation
  // mark that "::" follows.
  const std::string left = TrimLeft(rest);
  const std::size_t close = left.empty() || left[0] != '"' ? std::string::npos : Big5Find(left, "\"::", 1);
  if (close != std::string::npos) {
    tag.Separator = left.substr(1, close - 1);
    rest = left.substr(close + 3);
  } else {
    tag.Separator = CutDtxKeywordPart(rest);
  }
  // A missing, unreadable or negative length becomes 0. The reset is needed because ReadDtxNumber
  // may have written a leading number before it failed.
  if (!ReadDtxNumber(CutDtxKeywordPart(rest), tag.Length) || tag.Length < 0) tag.Length = 0;
  tag.InPattern = CutDtxKeywordPart(rest);
  // The last part is not cut at "::", so the out pattern may itself hold colons.
  tag.OutPattern = Trim(rest);
  ReadDataTags.push_back(tag);
}

// Handles one keyword a line. When a line holds several, the order of the list below decides, not
// their place in the line; the others are then part of the text before or after the chosen one.
bool DTXTree::HandleKeywordLine(const std::string& line) {
  static const char* const kKeywords[] = {
      "::Language::", "::DateFormat::", "::TimeFormat::",  "::FixEntry::",  "::FixBody::",
      "::ReadData::", "::BeginLoop::",  "::BeginDefine::", "::EndDefine::", "::ReloadFM::",
      "::3B18::",     "::IF::",         "::BeginBody::"};
  for (const char* keyword : kKeywords) {
    // The keyword may stand anywhere, because ParseLine hands over the opening line of a comment
    // whole: in "<!-- ::DateFormat::x" the text ahead of the keyword is ignored.
    const std::size_t at = Big5Find(line, keyword);
    if (at == std::string::npos) continue;
    const std::string key = keyword;
    const std::string argument = line.substr(at + key.size());
    const std::vector<std::string> parts = SplitDtxKeywordParts(argument);
    int number = 0;
    if (key == "::Language::") {
      // The name is searched for within the upper-cased argument, so "utf-8" gives 1. An argument
      // with none of the three names sets 0.
      const std::string upper = Big5UpperCase(argument);
      Encoding = upper.find("UTF-8") != std::string::npos     ? 1
                 : upper.find("UTF-16") != std::string::npos  ? 2
                 : upper.find("UNICODE") != std::string::npos ? 3
                                                              : 0;
    } else if (key == "::DateFormat::") {
      DatePattern = Trim(argument);
    } else if (key == "::TimeFormat::") {
      TimePattern = Trim(argument);
    } else if (key == "::FixEntry::") {
      if (parts.size() >= 2 && ReadDtxEntryPart(parts[0], number)) FixEntries.push_back({number, parts[1]});
    } else if (key == "::FixBody::") {
      // The letter picks the list and the rest is the column: "P2::abc" puts {2, "abc"} into
      // FixBody[1]. The index must be tested first, as an unknown letter gives -1.
      if (parts.size() >= 2 && !parts[0].empty() && DtxBodyKindIndex(parts[0][0]) >= 0 &&
          ReadDtxNumber(parts[0].substr(1), number))
        FixBody[DtxBodyKindIndex(parts[0][0])].push_back({number, parts[1]});
    } else if (key == "::ReadData::") {
      ReadDataKeyword(argument);
    } else if (key == "::BeginLoop::") {
      TBodyLoopRec loop;
      loop.Element = parts[0];
      // For "ITEM::I3,P2," the columns are I3 and P2; the empty piece behind the last comma is
      // skipped. A loop without a column list is still stored.
      if (parts.size() >= 2)
        for (std::size_t from = 0; from <= parts[1].size();) {
          const std::size_t comma = Big5Find(parts[1], ",", from);
          const std::string column =
              parts[1].substr(from, comma == std::string::npos ? std::string::npos : comma - from);
          if (!column.empty()) loop.Columns.push_back(column);
          if (comma == std::string::npos) break;
          from = comma + 1;
        }
      Loops.push_back(loop);
    } else if (key == "::BeginDefine::") {
      TDeclareRec block;
      block.Name = parts[0];
      block.Reverse = parts.size() >= 2 && parts[1] == "R";
      Defines.push_back(block);
      // From here on lines without a keyword are taken as items of this newest block, until
      // "::EndDefine::". Another "::BeginDefine::" before that simply starts the next block.
      defineOpen_ = true;
    } else if (key == "::EndDefine::") {
      defineOpen_ = false;
    } else if (key == "::ReloadFM::") {
      ReloadFileManager = true;
    } else if (key == "::3B18::") {
      std::string* const fields[] = {&Attachment.ContainerElement, &Attachment.TestElement,
                                     &Attachment.NameElement, &Attachment.ContentElement,
                                     &Attachment.TestValue};
      // All five parts must have at least two bytes before the state becomes 1, the state in which
      // UpdateAttachment begins to look for the container element. The four element names are
      // upper-cased; the test value keeps its case.
      bool complete = parts.size() >= 5;
      for (std::size_t i = 0; complete && i < 5; ++i) {
        if (parts[i].size() < 2) {
          complete = false;
          break;
        }
        *fields[i] = i < 4 ? Big5UpperCase(parts[i]) : parts[i];
      }
      if (complete) AttachmentState = 1;
    } else if (key == "::IF::") {
      std::string* const fields[] = {&Condition.ScopeElement, &Condition.TestElement, &Condition.Value};
      // The fields fill from the left and stop at the first part that is absent or shorter than
      // two bytes. Later fields keep what InitDTXTree gave them, which for the test element is the
      // name carried from the table before.
      for (std::size_t i = 0; i < 3 && i < parts.size() && parts[i].size() >= 2; ++i)
        *fields[i] = i < 2 ? Big5UpperCase(parts[i]) : parts[i];
    } else if (key == "::BeginBody::") {
      // The whole argument is one element name, not split at "::". Names after the tenth are
      // ignored.
      if (BodyElements.size() < 10) BodyElements.push_back(Trim(argument));
    }
    return true;
  }
  // Inside a define block a line without keyword is a key and its spec.
  if (defineOpen_ && !Defines.empty()) {
    // Only the first comma separates, since the spec has commas of its own: "A1,E5,S" gives the
    // key "A1" and the spec "E5,S". A line without a comma is passed over.
    const std::size_t comma = Big5Find(line, ",");
    if (comma != std::string::npos) {
      TDeclareDataRec item;
      item.Key = Trim(line.substr(0, comma));
      item.Spec = Trim(line.substr(comma + 1));
      item.Format = ParseDTXValueSpec(item.Spec);
      Defines.back().Items.push_back(item);
    }
  }
  // Unknown text in a comment is no error, so ParseLine can return this result directly without
  // failing the table.
  return true;
}

}  // namespace vyr::xmlimport
