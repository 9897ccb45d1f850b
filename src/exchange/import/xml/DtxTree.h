// The XML conversion table: a document shaped like the data files it reads,
// whose element texts and attribute values are value specs naming the header
// entry or body column a value goes into. Keyword lines inside a comment
// ahead of the root set the options of the import. The table is read line
// by line, not as a DOM: its tolerance of loose files is what users rely on.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vyr::xmlimport {

// The import's own records, apart from those the XML message writer reads
// its templates into.

// A parsed value spec: target, type, length, exclude text, copy targets, format.
struct TDTXFormatRec {
  std::string Kind;  // E, I, P, X, T, or a name
  int FieldNo = 0;
  std::string DataType;
  int Length = 0;
  int PartLength = 0;
  std::string Exclude;
  std::vector<std::string> CopyTo;
  std::string Format;
  bool Upper = false;
  bool Append = false;
  bool ReplaceNumber = false;
  int AppendSlot = 0;
};
TDTXFormatRec ParseDTXValueSpec(const std::string& text);

struct TDataStructRec {
  std::string Name;
  std::string Value;
  TDTXFormatRec Format;
};

// One element of the conversion table: Items[0] the element itself, then
// its attributes in the order written (at most 24).
struct TDTXTreeClass {
  std::vector<TDataStructRec> Items{1};
  int Occurrence = 1;
  std::vector<std::unique_ptr<TDTXTreeClass>> Children;
  // Comment and "*" lines of the table met after the first tag: those before
  // this element's start tag, and those before its end tag. The import never
  // reads them; the tree editor writes them back where they stood.
  std::vector<std::string> Comments;
  std::vector<std::string> EndComments;
  const std::string& Name() const { return Items[0].Name; }
  int AttrCount() const { return static_cast<int>(Items.size()) - 1; }
};

struct TSaveFixStrRec {
  int FieldNo = 0;
  std::string Text;
};

// A loop: every further element of this name opens a new body row, into
// which the listed columns (I3, P2 ...) carry the text of the loop's row.
struct TBodyLoopRec {
  std::string Element;
  std::vector<std::string> Columns;
  int CarryRow = -1;  // -1: the loop has not begun
};

// "::ReadData::": the lines written into a source entry give, after their
// separator, the whole text of a target entry.
struct TReadDataTag {
  int SourceEntry = 0;
  int TargetEntry = 0;
  std::string Separator;
  int Length = 0;  // 0: the whole rest
  std::string InPattern;
  std::string OutPattern;
};

// One line of a define block: a key and the spec its value goes by.
struct TDeclareDataRec {
  std::string Key;
  std::string Spec;
  bool Selected = false;
  TDTXFormatRec Format;
};

// "::BeginDefine::": a selection by key. An element of type Define picks the
// line whose key it holds; an element of type Data then goes by that
// line's spec. A Reverse block takes the data first and hands it to the
// line its key picks.
struct TDeclareRec {
  std::string Name;
  std::string StoredValue;
  bool Reverse = false;
  std::vector<TDeclareDataRec> Items;
};

// "::3B18::": a zipped attachment carried as Base64 in the data file.
struct TSave3B18Rec {
  std::string ContainerElement;
  std::string TestElement;
  std::string NameElement;
  std::string ContentElement;
  std::string TestValue;
};

// "::IF::": inside the scope element, values are read only after the test
// element held the value.
struct TDTXIFTag {
  std::string ScopeElement;
  std::string TestElement;
  std::string Value;
};

// The attributes kept of one element.
constexpr int kMaxDtxAttributes = 24;

// Splits a tag's text into its name and attribute (name, value) pairs: a tag
// has attributes only when it holds '="' and ends in a quotation mark.
std::string SplitDtxTag(const std::string& tag, std::vector<std::pair<std::string, std::string>>& attributes);

// The conversion table of one XML import: made empty by InitDTXTree (the
// constructor), except for the date and time patterns and the element names
// the table read before leaves, filled by ParseDTXTemplateFile.
class DTXTree {
 public:
  DTXTree() { InitDTXTree(); }
  void InitDTXTree();
  // False with the line error in error when an end tag does not close the
  // open element, or a line uses a keyword or type this reader refuses.
  bool ParseDTXTemplateFile(const std::string& fileName, std::string& error);
  // The same over lines already read.
  bool ParseDTXTemplateLines(const std::vector<std::string>& lines, std::string& error);
  void FreeDTXTree() { InitDTXTree(); }

  const TDTXTreeClass& Root() const { return *root_; }
  int Encoding = 0;  // 0 Big5, 1 UTF-8, 2 UTF-16, 3 Unicode
  std::string DatePattern;
  std::string TimePattern;
  std::vector<TSaveFixStrRec> FixEntries;
  std::vector<TSaveFixStrRec> FixBody[4];  // I, P, X, T
  std::vector<std::string> BodyElements;
  std::vector<TBodyLoopRec> Loops;
  std::vector<TReadDataTag> ReadDataTags;
  std::vector<TDeclareRec> Defines;
  TSave3B18Rec Attachment;
  int AttachmentState = 0;  // 0 no attachment keyword, 1 to 4 while reading
  TDTXIFTag Condition;
  bool Scoped = false;
  bool ReadingEnabled = true;
  bool ReloadFileManager = false;
  std::vector<std::string> HeaderLines;
  // Comment and "*" lines after the root's end tag.
  std::vector<std::string> TrailingLines;

 private:
  // One line into the running buffer; false (refusal in refusal_) on a fault.
  bool ParseLine(const std::string& line);
  bool FinishTag(const std::string& tag, const std::string& text);
  void AddNode(const std::string& tag, const std::string& text);
  bool HandleKeywordLine(const std::string& line);
  void ReadDataKeyword(const std::string& argument);
  // Comment and "*" lines kept for the node that comes next.
  void KeepCommentLine(const std::string& line);

  std::unique_ptr<TDTXTreeClass> root_;
  std::vector<TDTXTreeClass*> open_;
  std::string buffer_;
  std::string pending_;
  bool hasPending_ = false;
  bool inComment_ = false;
  bool defineOpen_ = false;
  std::vector<std::string> comments_;
  std::vector<std::string> pendingComments_;  // those before the pending tag
  std::string refusal_;
};

// The body kind index of a letter (I 0, P 1, X 2, T 3); -1 for others.
int DtxBodyKindIndex(char letter);

// A whole number in text (blanks trimmed); false when it is none.
bool ReadDtxNumber(const std::string& text, int& number);

}  // namespace vyr::xmlimport
