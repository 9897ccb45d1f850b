/*
 * Reads a template line by line into an element tree, a set of rules and the head lines to keep.
 * LoadDTXTemplate follows comments and other blocks across lines: comment lines go to
 * InterpretKeywordLine, and the remaining markup gathers in a buffer from which
 * TemplateTreeBuilder takes whole tags. Element texts and attribute values pass through
 * ParseXMLFieldRef, which asks ReadXmlFieldName whether they name a field at all. Results and
 * errors land in the DTXXMLRun handed along. Order matters: a reference to a declared name
 * resolves only when the declaring line was read before the tag is built.
 */
#include "formats/xmlmessage/XmlTemplateReader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include "common/files/TextFiles.h"
#include "common/files/XmlText.h"
#include "common/messages/XNoMapFields.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool Contains(const std::string& text, const std::string& part) {
  return Big5Find(text, part) != std::string::npos;
}

// The pieces of text cut at "::", each trimmed.
std::vector<std::string> CutArguments(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = Big5Find(text, "::", from);
    if (at == std::string::npos) {
      // The last piece is added even when it is empty, so there is at least one piece; DeclareData
      // relies on that when it calls front().
      pieces.push_back(Trim(text.substr(from)));
      return pieces;
    }
    pieces.push_back(Trim(text.substr(from, at - from)));
    from = at + 2;
  }
}

// Arguments left off a keyword line read as empty, which spares the callers a check of the count.
std::string Arg(const std::vector<std::string>& args, std::size_t index) {
  return index < args.size() ? args[index] : std::string();
}

// Gives fallback when the argument does not read as a whole number.
int ArgNumber(const std::vector<std::string>& args, std::size_t index, int fallback) {
  std::int64_t value = 0;
  return TryTextToInt(Arg(args, index), value) ? static_cast<int>(value) : fallback;
}

// A field text of a keyword line as body letter and number ("" and 0 when
// it is none).
void KeywordField(const std::string& text, std::string& body, int& fieldNo) {
  if (!ReadXmlFieldName(text, body, fieldNo)) {
    body.clear();
    fieldNo = 0;
  }
}

// A header entry given as "E16004" or "16004".
int KeywordEntryNo(const std::string& text) {
  std::string body;
  int fieldNo = 0;
  // A field of another body is not accepted as an entry; such text counts only if it reads as a
  // plain number, and 0 stands for no entry.
  if (ReadXmlFieldName(text, body, fieldNo) && body == "E") return fieldNo;
  std::int64_t value = 0;
  return TryTextToInt(text, value) ? static_cast<int>(value) : 0;
}

// The tag of an item-group keyword goes to its own table's list when that
// table has a working copy in this run, else to the first table that has one.
void AddGroupTag(DTXXMLRun& run, int bodyIndex, const std::string& tag) {
  // The order must match the indexes InterpretKeywordLine passes, 0 for Item to 3 for Body, and
  // the order of run.Bodies.
  std::array<std::vector<std::string>*, 4> lists = {&run.Rules.ItemTags, &run.Rules.PackingTags,
                                                    &run.Rules.ETradeTags, &run.Rules.BodyTags};
  if (run.Bodies[bodyIndex].Copied) {
    lists[bodyIndex]->push_back(tag);
    return;
  }
  // With no working copy in any of the four tables the tag is dropped.
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (run.Bodies[i].Copied) {
      lists[i]->push_back(tag);
      return;
    }
  }
}

// Takes the name between the first two "::" and the value up to the next: "::Net::I12::x" declares
// Net as "I12". A line with fewer than two "::" or with an empty name declares nothing, so
// ordinary comment text passes without effect.
void DeclareData(const std::string& line, DTXXMLRun& run) {
  const std::size_t first = Big5Find(line, "::");
  if (first == std::string::npos) return;
  const std::size_t second = Big5Find(line, "::", first + 2);
  if (second == std::string::npos) return;
  TDeclareDataRec item;
  item.Name = Trim(line.substr(first + 2, second - first - 2));
  item.Value = CutArguments(line.substr(second + 2)).front();
  if (item.Name.empty()) return;
  run.Rules.Declared.push_back(item);
}

void AddTemplateError(DTXXMLRun& run, const std::string& raw) {
  if (std::find(run.TemplateErrors.begin(), run.TemplateErrors.end(), raw) == run.TemplateErrors.end())
    run.TemplateErrors.push_back(raw);
}

// The declared data item of that name whose value is a field.
const TDeclareDataRec* DeclaredField(const DTXXMLRun& run, const std::string& name) {
  // The first match in declaration order wins. An item of the right name whose value is no field
  // is passed over, so a later one of that name can still match.
  for (const TDeclareDataRec& item : run.Rules.Declared) {
    std::string body;
    int fieldNo = 0;
    if (item.Name == name && ReadXmlFieldName(item.Value, body, fieldNo)) return &item;
  }
  return nullptr;
}

// Start and length from the definition of a declared body field in CB22D:
// the whole field, its number part (N) or its unit part (U).
void ApplyDeclaredField(DTXXMLRun& run, const TDeclareDataRec& item, TDTXFormatRec& format) {
  std::string body;
  int fieldNo = 0;
  // The result needs no check, since DeclaredField hands out only items whose value reads as a
  // field.
  ReadXmlFieldName(item.Value, body, fieldNo);
  int fieldLength = 0, unitLength = 0;
  if (run.CB22D && run.CB22D->Active() &&
      run.CB22D->Locate("Type;FieldNo", {Variant(body), Variant(static_cast<std::int64_t>(fieldNo))})) {
    fieldLength = static_cast<int>(run.CB22D->FieldByName("FieldLength").AsInteger());
    if (Field* unit = run.CB22D->FindField("UnitLength")) unitLength = static_cast<int>(unit->AsInteger());
  }
  // A field of 20 with a unit of 3 gives start 1 and length 17 for N, start 18 and length 3 for U.
  // Without a definition row the length stays 0, which Slice in the type formats takes as the
  // whole line.
  format.Start = 1;
  format.Length = fieldLength;
  if (format.TypeCode == "N") format.Length = fieldLength - unitLength;
  if (format.TypeCode == "U") {
    format.Start = fieldLength - unitLength + 1;
    format.Length = unitLength;
  }
  // N and U have served to choose the part; as W the value is now cut out of its lines as text
  // instead of being read as a number.
  format.TypeCode = "W";
}

// The type code of item 2; false for a template error.
bool ReadTypeCode(const std::string& code, TDTXFormatRec& format) {
  static const std::string kTypeLetters = "DTPAaWwZzEFCc019LMSNn%Uu?K";
  // An unknown first letter turns the reference into constant text, and the caller reports it.
  if (code.empty() || kTypeLetters.find(code[0]) == std::string::npos) {
    format.TypeCode = "X";
    return false;
  }
  const char first = code[0];
  format.TypeCode = std::string(1, first);
  if (code.size() == 1) return true;
  const std::string rest = code.substr(1);
  static const std::string kUpperable = "AEFKUWauw";
  // A trailing U asks for upper case: "AU" becomes type A with UpperCase set.
  if (rest == "U" && (kUpperable.find(first) != std::string::npos || first == 'P')) {
    format.UpperCase = true;
    return true;
  }
  // These codes keep both letters. Type() looks at the first one, while the formatting code
  // compares the whole TypeCode where the second matters, as for "LM" and "PF".
  if (code == "PF" || code == "LM" || code == "ZK" || code == "zK") {
    format.TypeCode = code;
    return true;
  }
  // "M3" sets a limit of 3 lines and a tail that is no number sets 1; a lone "M" has returned
  // above with no limit.
  if (first == 'M') {
    std::int64_t limit = 0;
    format.LineLimit = TryTextToInt(rest, limit) ? static_cast<int>(limit) : 1;
    return true;
  }
  // TypeCode already holds the first letter, so a reported reference still works with that type:
  // "A5" is an error and yet acts as A, without the items that follow the type code.
  return false;
}

// Builds the tree from the template's XML text, tag by tag.
// The message writer walks the template's tree by recursion; elements nested
// deeper than any message has them are refused rather than built.
constexpr std::size_t kDeepestTemplateNesting = 64;

// A tag waits in pending_ until the next one arrives, because the text behind it is its value and
// is complete only then. open_ is the path from the root to the innermost open element; its
// pointers stay valid while siblings are added, since children are held by unique_ptr. Feed can be
// called any number of times, and Finish must follow to build the last tag.
class TemplateTreeBuilder {
 public:
  explicit TemplateTreeBuilder(DTXXMLRun& run) : run_(run) {}

  // Takes every whole tag out of buffer and leaves the rest (the text after
  // the last tag, an unclosed tag) for the next line. One pass over the
  // buffer: a template written on one long line is read in linear time.
  void Feed(std::string& buffer) {
    std::string before;  // the text since the last tag, "<!...>" left out
    std::size_t scan = 0;
    while (true) {
      const std::size_t open = buffer.find('<', scan);
      if (open == std::string::npos) break;
      const std::size_t close = buffer.find('>', open + 1);
      if (close == std::string::npos) break;
      before.append(buffer, scan, open - scan);
      scan = close + 1;
      // Skipping here leaves pending_ and before alone, so the texts on both sides of such a part
      // join into one value.
      if (buffer[open + 1] == '!') continue;
      if (pending_) MakeNode(*pending_, before);
      pending_ = buffer.substr(open + 1, close - open - 1);
      before.clear();
    }
    before.append(buffer, scan);
    buffer = std::move(before);
  }

  void Finish() {
    // No further tag comes to trigger the last one, so it is built here with an empty value.
    if (pending_) MakeNode(*pending_, "");
    pending_.reset();
  }

 private:
  void MakeNode(const std::string& tagText, const std::string& valueText) {
    std::string tag = Trim(tagText);
    if (!tag.empty() && tag[0] == '/') {
      // Closings are first set against refused elements, so open_ shrinks only when the closing
      // belongs to an element that was built. The name in the closing tag is not compared.
      if (refusedOpen_ > 0)
        --refusedOpen_;
      else if (!open_.empty())
        open_.pop_back();
      return;
    }
    // LoadDTXTemplate takes out one instruction per line; a second one on the same line ends up
    // here and is no element.
    if (!tag.empty() && tag[0] == '?') return;
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    // The slash has to go before ReadTag, which recognises attributes by the quote at the end of
    // the tag.
    if (selfClosing) tag = TrimRight(tag.substr(0, tag.size() - 1));
    // Whatever stands inside a refused element is refused as well and counted, so that the
    // closings still pair up. With 64 elements open the next one is refused; the error text is the
    // same each time and is therefore listed once.
    if (refusedOpen_ > 0 || open_.size() >= kDeepestTemplateNesting) {
      AddTemplateError(run_, "XML 元素層層套疊超過 "_b5 + std::to_string(kDeepestTemplateNesting) + " 層"_b5);
      if (!selfClosing) ++refusedOpen_;
      return;
    }

    TDTXTreeClass* node = nullptr;
    // Root stays set after its element is closed, so an empty open_ with a Root means the document
    // element has ended. For the same reason the run must come in without a Root, or no element
    // would be added.
    if (!run_.Root) {
      run_.Root = std::make_unique<TDTXTreeClass>();
      node = run_.Root.get();
    } else if (!open_.empty()) {
      node = open_.back()->AddChild();
    } else {
      return;  // a second top-level element has no place in the message
    }
    ReadTag(tag, node->Data);
    std::string value = Trim(valueText);
    ConvertXMLEntities(value, 1, 5);
    TDataStructRec& element = node->Data.Element;
    element.Raw = value;
    if (!value.empty() || !node->Data.Attributes.empty()) {
      element.Format = ParseXMLFieldRef(value, run_);
    } else {
      // A pure container keeps an empty type code, so IsConstant() is false for it; parsing its
      // empty text would have made it constant text of type "X".
      element.Format.Option = "M";
    }
    if (!selfClosing) open_.push_back(node);
  }

  void ReadTag(const std::string& tag, TXMLDataRec& data) {
    // Without a final quote or any attribute sign the whole tag, blanks included, becomes the
    // element name.
    const bool hasAttributes =
        Big5Find(tag, "=\"") != std::string::npos && tag.size() > 1 && tag.back() == '"';
    if (!hasAttributes) {
      data.Element.Name = tag;
      return;
    }
    const std::size_t blank = tag.find(' ');
    data.Element.Name = tag.substr(0, blank);
    std::string rest = blank == std::string::npos ? std::string() : tag.substr(blank + 1);
    // Each round takes one name and its quoted value off the front of rest: from a="E5" b="I6"
    // first a with E5, then b with I6. Attributes beyond the maximum are ignored.
    while (data.Attributes.size() < kMaxXmlAttributes) {
      const std::size_t equals = Big5Find(rest, "=\"");
      if (equals == std::string::npos) break;
      const std::size_t quote = rest.find('"', equals + 2);
      if (quote == std::string::npos) break;
      TDataStructRec attribute;
      attribute.Name = Trim(rest.substr(0, equals));
      attribute.Raw = rest.substr(equals + 2, quote - equals - 2);
      ConvertXMLEntities(attribute.Raw, 1, 5);
      attribute.Format = ParseXMLFieldRef(attribute.Raw, run_);
      data.Attributes.push_back(attribute);
      rest = rest.substr(quote + 1);
    }
  }

  DTXXMLRun& run_;
  std::optional<std::string> pending_;
  std::vector<TDTXTreeClass*> open_;
  // Elements opened below the deepest level allowed and not yet closed.
  std::size_t refusedOpen_ = 0;
};

// Replaces the first occurrence of from in line (the certificate-of-origin
// tables of format X101-15 carry two references of an older layout).
void ReplaceFirstInTemplate(std::string& line, const std::string& from, const std::string& to) {
  const std::size_t at = Big5Find(line, from);
  if (at != std::string::npos) line.replace(at, from.size(), to);
}

}  // namespace

bool ReadXmlFieldName(const std::string& text, std::string& body, int& fieldNo) {
  std::string field = Trim(text);
  // Five or more characters starting with X, such as "X101272", are looked up as a map key, while
  // "X12" is taken as a field directly. The result of the lookup has to pass the same checks as
  // text written directly.
  if (field.size() > 4 && field[0] == 'X') field = LookupXNoMapField(field);
  if (field.size() < 2 || std::string("EIPXT").find(field[0]) == std::string::npos) return false;
  std::int64_t value = 0;
  // body and fieldNo are written only after the last check, so on failure the caller's values are
  // unchanged.
  if (!TryTextToInt(field.substr(1), value)) return false;
  body = field.substr(0, 1);
  fieldNo = static_cast<int>(value);
  return true;
}

TDTXFormatRec ParseXMLFieldRef(const std::string& raw, DTXXMLRun& run) {
  TDTXFormatRec format;
  std::vector<std::string> items;
  std::size_t from = 0;
  // Cutting stops after nine items, so commas in the pattern survive: "I7,N,M,,,,,,,#,##0" yields
  // the pattern "#,##0". With fewer commas the rest is the last item, and the resize below fills
  // the missing ones with empty text.
  while (items.size() < 9) {
    const std::size_t comma = raw.find(',', from);
    if (comma == std::string::npos) break;
    items.push_back(raw.substr(from, comma - from));
    from = comma + 1;
  }
  const std::string remainder = raw.substr(std::min(from, raw.size()));
  if (items.size() < 9) {
    items.push_back(remainder);
  } else {
    format.Pattern = remainder;
  }
  items.resize(9);

  const std::string key = Trim(items[0]);
  std::string body;
  int fieldNo = 0;
  // Text that names no field is a constant, not an error; Body stays "z" and the caller keeps the
  // text itself in Raw.
  if (!ReadXmlFieldName(key, body, fieldNo)) {
    format.TypeCode = "X";
    return format;
  }
  format.Body = body;
  format.FieldNo = fieldNo;
  if (!ReadTypeCode(Trim(items[1]), format)) {
    AddTemplateError(run, raw);
    return format;
  }
  format.Option = Trim(items[2]);
  const std::string start = Trim(items[3]);
  std::int64_t number = 0;
  const TDeclareDataRec* declared = nullptr;
  // The fourth item is a number or the name of a declared field, whose definition then supplies
  // start and length. A name that was not declared leaves Start at 0.
  if (TryTextToInt(start, number)) {
    format.Start = static_cast<int>(number);
  } else if (!start.empty()) {
    declared = DeclaredField(run, start);
    if (declared) ApplyDeclaredField(run, *declared, format);
  }
  const std::string length = Trim(items[4]);
  int given = TryTextToInt(length, number) ? static_cast<int>(number) : 0;
  // The test uses the key as written, before any mapping; for this one field a given length of 8
  // is raised to 9.
  if (given == 8 && key == "X301375") given = 9;
  if (declared) {
    // A given length can only shorten a declared field: of a defined 20, giving 12 leaves 12 and
    // giving 30 leaves 20. Type w then cuts the first line only, where W cuts each line.
    if (!length.empty() && TryTextToInt(length, number)) {
      format.TypeCode = "w";
      format.Length = std::min(format.Length, given);
    }
  } else {
    format.Length = given;
  }
  // These three are not trimmed, because blanks in them are part of the text.
  format.DeleteText = items[5];
  format.Prefix = items[6];
  format.Suffix = items[7];
  format.LookupTable = Trim(items[8]);
  return format;
}

void InterpretKeywordLine(const std::string& line, DTXXMLRun& run) {
  DTXRules& rules = run.Rules;
  // Looks for the keyword anywhere in the line and cuts up what follows it; args is left alone
  // when the keyword is absent.
  const auto after = [&](const std::string& keyword, std::vector<std::string>& args) {
    const std::size_t at = Big5Find(line, keyword);
    if (at == std::string::npos) return false;
    args = CutArguments(line.substr(at + keyword.size()));
    return true;
  };
  std::vector<std::string> args;
  // If a line holds two keywords, the one tested earlier in this chain counts, not the one further
  // left.
  if (after("::Language::", args)) {
    const std::string value = Arg(args, 0);
    // Upper and lower case are told apart here, as they select two different encodings; any other
    // value, an empty one too, means Big5.
    if (Contains(value, "UTF-8")) {
      rules.Encoding = XmlOutputEncoding::UTF8Upper;
    } else if (Contains(value, "utf-8")) {
      rules.Encoding = XmlOutputEncoding::UTF8Lower;
    } else {
      rules.Encoding = XmlOutputEncoding::Big5;
    }
  } else if (after("::AccessGroupB::", args)) {
    if (Arg(args, 0) == "False") rules.AlignGroups = false;
  } else if (after("::FileName::", args)) {
    // A key with an extension adds to the list, while a key alone sets the single FileNameKey,
    // where a later line replaces an earlier one.
    if (args.size() >= 2 && !args[1].empty()) {
      rules.TagFileNames.push_back({args[0], args[1]});
    } else {
      rules.FileNameKey = Arg(args, 0);
    }
  } else if (after("::Database::", args)) {
    rules.Databases.push_back({Arg(args, 0), Arg(args, 1), Arg(args, 2)});
  } else if (after("::BeginLoop::", args)) {
    TLoopStrRec loop;
    loop.Tag = Arg(args, 0);
    KeywordField(Arg(args, 1), loop.Body, loop.FieldNo);
    rules.Loops.push_back(loop);
  } else if (after("::BeginSubLoop::", args)) {
    TSubLoopStrRec loop;
    loop.Tag = Arg(args, 0);
    KeywordField(Arg(args, 1), loop.Body, loop.FieldNo);
    loop.Start = ArgNumber(args, 2, 1);
    const std::string length = Arg(args, 3);
    // A length that is no number is measured by its own size: start 3 and "ABCDEFGH" give 8 - 3 +
    // 1 = 6.
    loop.Length = ArgNumber(args, 3, static_cast<int>(length.size()) - loop.Start + 1);
    rules.SubLoops.push_back(loop);
  } else if (after("::MinNo::", args)) {
    // The line gives tag, minimum and message, but the record holds the message second, hence the
    // swapped indexes.
    rules.MinNos.push_back({Arg(args, 0), Arg(args, 2), ArgNumber(args, 1, 0), 0});
  } else if (after("::CheckEntry::", args)) {
    rules.CheckEntries.push_back({Arg(args, 0), KeywordEntryNo(Arg(args, 1)), Arg(args, 2), false});
  } else if (after("::CheckValue::", args)) {
    TCheckValueRec rule;
    rule.Name = Arg(args, 0);
    KeywordField(Arg(args, 1), rule.Body, rule.FieldNo);
    rule.Compare = Arg(args, 2);
    rule.Replacement = Arg(args, 3);
    rules.CheckValues.push_back(rule);
  } else if (after("::IFItem::", args)) {
    TIFItemRec rule;
    rule.Name = Arg(args, 0);
    KeywordField(Arg(args, 1), rule.Body, rule.FieldNo);
    rule.Compare = Arg(args, 2);
    rule.Then = Arg(args, 3);
    rule.Else = Arg(args, 4);
    rules.IFItems.push_back(rule);
  } else if (after("::IFIValue::", args)) {
    TIFIValueRec rule;
    rule.Name = Arg(args, 0);
    std::string body;
    // The body letter is read and thrown away, since the record has room for the number only.
    KeywordField(Arg(args, 1), body, rule.FieldNo);
    rule.Filled = Arg(args, 2);
    rule.Empty = Arg(args, 3);
    rules.IFIValues.push_back(rule);
  } else if (after("::FilterBody::", args)) {
    rules.FilterBodyField = Arg(args, 0);
  } else if (after("::DateFormat::", args)) {
    rules.DateFormats.push_back(Arg(args, 0));
  } else if (after("::TimeFormat::", args)) {
    rules.TimeFormats.push_back(Arg(args, 0));
  } else if (after("::BeginItem::", args)) {
    AddGroupTag(run, 0, Arg(args, 0));
  } else if (after("::BeginPacking::", args)) {
    AddGroupTag(run, 1, Arg(args, 0));
  } else if (after("::BegineTrade::", args)) {
    AddGroupTag(run, 2, Arg(args, 0));
  } else if (after("::BeginBody::", args)) {
    AddGroupTag(run, 3, Arg(args, 0));
  } else if (after("::AddBOM::", args)) {
    rules.AddBOM = Arg(args, 0) == "Yes";
  } else if (!Contains(line, "::Type::")) {
    // "::Type::" lines are kept out, because DeclareData would store them as an item named "Type".
    DeclareData(line, run);
  }
}

void LoadDTXTemplate(const std::string& tableFile, DTXXMLRun& run) {
  std::vector<std::string> lines;
  if (!LoadTextLines(tableFile, lines)) throw std::runtime_error("Cannot read " + tableFile);
  const bool x101Format15 = Contains(tableFile, "X101-15");
  TemplateTreeBuilder builder(run);
  std::string buffer;
  // block says what an earlier line left open, and closer is the text that ends an open
  // instruction or document type.
  enum class Block { None, Instruction, DocType, Comment } block = Block::None;
  std::string closer;

  // Lines of an instruction or document type that spans several lines are
  // kept whole, closing part included, so that the written head stays
  // well-formed; an XML declaration is left to the writer's own.
  bool keepBlock = false;
  const auto keepHead = [&](const std::string& text) {
    if (keepBlock) run.HeadLines.push_back(text);
  };

  for (std::string line : lines) {
    // The asterisk counts only in the very first column, and it also hides lines inside comments
    // and other open blocks.
    if (!line.empty() && line[0] == '*') continue;
    // Tabs are removed rather than turned into blanks, so a tab alone does not separate an element
    // name from its attributes.
    line.erase(std::remove(line.begin(), line.end(), '\t'), line.end());
    if (x101Format15) {
      ReplaceFirstInTemplate(line, "X101258,Z,M", "X101258,Z,N");
      ReplaceFirstInTemplate(line, "X101323,A,M", "X101323,ZK,M");
    }
    std::string text = Trim(line);
    std::string xmlPart;
    switch (block) {
      case Block::Instruction:
      case Block::DocType: {
        const std::size_t at = Big5Find(text, closer);
        if (at == std::string::npos) {
          keepHead(text);
          continue;
        }
        // The closing part still belongs to the head; what follows it is template text again and
        // goes through the search for openings below.
        keepHead(text.substr(0, at + closer.size()));
        xmlPart = text.substr(at + closer.size());
        block = Block::None;
        break;
      }
      case Block::Comment: {
        const std::size_t at = Big5Find(text, "-->");
        if (at == std::string::npos) {
          // Keywords are read from lines without the closing mark; the line that ends the comment
          // is used only for the markup behind that mark.
          InterpretKeywordLine(text, run);
          buffer.clear();
          continue;
        }
        xmlPart = text.substr(at + 3);
        block = Block::None;
        break;
      }
      case Block::None: xmlPart = text; break;
    }

    // Openings on the rest of the line.
    const std::size_t comment = Big5Find(xmlPart, "<!--");
    const std::size_t instruction = Big5Find(xmlPart, "<?");
    const std::size_t docType = Big5Find(xmlPart, "<!DOCTYPE");
    // A missing mark is npos, the largest value, so it loses the comparison and the leftmost
    // opening is taken. One opening is handled per line.
    if (comment != std::string::npos && comment <= std::min(instruction, docType)) {
      const std::size_t end = Big5Find(xmlPart, "-->", comment + 4);
      if (end == std::string::npos) {
        InterpretKeywordLine(xmlPart, run);
        buffer.clear();
        block = Block::Comment;
        continue;
      }
      // A comment that opens and closes on one line is cut out without being read for keywords.
      // The blank keeps the texts around it apart.
      xmlPart = xmlPart.substr(0, comment) + " " + xmlPart.substr(end + 3);
    } else if (instruction != std::string::npos || docType != std::string::npos) {
      const bool isInstruction = instruction != std::string::npos && instruction < docType;
      const std::size_t at = isInstruction ? instruction : docType;
      closer = isInstruction ? "?>" : ">";
      const std::size_t end = Big5Find(xmlPart, closer, at + 2);
      if (end == std::string::npos) {
        keepBlock = !(isInstruction && xmlPart.compare(at, 5, "<?xml") == 0);
        keepHead(xmlPart.substr(at));
        block = isInstruction ? Block::Instruction : Block::DocType;
        // What stands before the opening is still passed to the builder, since the block begins
        // only behind it.
        xmlPart = xmlPart.substr(0, at);
      } else {
        xmlPart = xmlPart.substr(0, at) + " " + xmlPart.substr(end + closer.size());
      }
    }
    // A line break inside a tag or value becomes one blank, which ReadTag needs to tell a name
    // from attributes on the next line.
    if (!buffer.empty()) buffer += ' ';
    buffer += Trim(xmlPart);
    builder.Feed(buffer);
  }
  builder.Finish();
}

}  // namespace vyr
