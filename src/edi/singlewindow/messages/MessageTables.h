// The engine the table-driven single-window messages run on: a check rule
// table read row by row through the checkers, and an XML layout table whose
// rows are value elements, groups, repeated item blocks and shared segments.
// A message kind is then mostly data: its rule and layout tables, the
// revision table of its schema and the entries its frame reads.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/DXWorkSet.h"

namespace vyr {

using RuleCondition = bool (*)(DXWorkSet&);

// What a check rule row applies (the checkers of the check framework).
enum class RuleCheck {
  Text,             // CheckFieldText Min..Max
  InList,           // CheckFieldInList, Text the allowed values
  Code,             // CheckFieldCode, Text the table, Key the Type value
  Date,             // CheckDateField
  Number,           // CheckNumberField, Min digits, Max decimals, RangeMin..RangeMax
  Unit,             // CheckUnitCode, Text the table ("" three characters)
  BodyText,         // CheckBodyTextLength Min..Max
  BodyBytes,        // CheckBodyByteLength Min..Max
  EntryText,        // CheckEntryTextLength Min..Max
  Tariff,           // CheckTariffCode Min..Max
  IDByKind,         // CheckIDByKind with Text the kind or the value of KindField
  PermitNo,         // CheckFieldText Min..Max, then CheckPermitNoValue
  ColumnLines,      // CheckColumnLines From/Length, text Min..Max, Text the allowed
  CodeColumnLines,  // CheckCodeColumnLines From/Length, Text the table, Key the Type value
  Attachments,      // CheckAttachments, names at From/Length
  Custom,           // Run
};

struct CheckRuleRow {
  int Field = 0;
  const char* Caption = "";  // UTF-8, as the findings show it
  RuleCheck Check = RuleCheck::Text;
  bool Required = false;
  int Min = 0, Max = 0;
  const char* Text = "";
  const char* Key = "";
  int KindField = 0;
  bool IsError = true;
  int From = 0, Length = 0, MaxCount = 9999;
  double RangeMin = 0, RangeMax = 0;
  RuleCondition When = nullptr;
  void (*Run)(DXWorkSet&) = nullptr;
  // Required also when this holds; the code column when not "Code".
  RuleCondition RequiredWhen = nullptr;
  const char* Column = "Code";
};

void RunCheckRules(DXWorkSet& run, const std::vector<CheckRuleRow>& rules);

// What a layout row writes.
enum class XmlSource {
  Group,        // an opening and a closing line around its rows
  Blocks,       // Group, once per item block the message takes
  Entry,        // WriteXmlField on a header entry or item field, with Code
  BlockText,    // WriteXmlBlockText
  ItemText,     // WriteXmlItemText at most Limit characters
  BlockValues,  // WriteXmlBlockValues without limit
  EntryText,    // WriteXmlHeaderText, cut at Limit when given
  Literal,      // the text in Code
  Segment,      // Write(run, level)
};

struct XmlLayoutRow {
  int Level = 1;
  const char* Tag = "";
  XmlSource Source = XmlSource::Group;
  int Field = 0;
  const char* Code = "";
  int Limit = 0;
  RuleCondition When = nullptr;
  void (*Write)(DXWorkSet&, int level) = nullptr;
};

// Layout rows: a value of a header entry or item field by its format code,
// a group, a shared segment, a joined text and a literal value.
XmlLayoutRow LayoutEntry(int level, const char* tag, int field, const char* code = "A",
                         RuleCondition when = nullptr);
XmlLayoutRow LayoutGroup(int level, const char* tag, RuleCondition when = nullptr);
XmlLayoutRow LayoutSegment(int level, void (*write)(DXWorkSet&, int), RuleCondition when = nullptr);
XmlLayoutRow LayoutText(int level, const char* tag, XmlSource source, int field, int limit = 0);
XmlLayoutRow LayoutLiteral(int level, const char* tag, const char* text, RuleCondition when = nullptr);

// The first revision whose version the plug-in has reached; a version
// starting with ">" must be passed, not only reached. An empty version
// matches every plug-in.
struct SchemaRevision {
  const char* Version;
  const char* Revision;
};
std::string ChooseSchemaRevision(const std::vector<SchemaRevision>& revisions);

// A table-driven inspection message: its kind, the entries of its frame,
// its rules and its layout.
struct InspectionMessage {
  std::string Kind;
  std::string CommissionKind;
  int MessageIDEntry = 0;
  int FunctionCodeEntry = 0;
  int DocumentEntry = 0;
  int ItemNumberField = 0;
  const char* ItemNumberCaption = "";
  // The body the message reads, whether its check starts with the last-sum
  // rule and requires the item column, whether lengths of the
  // certificate-of-origin entries count bytes, and whether the writer is
  // the certificate writer (the long goods-name copy of the body).
  DXBodyKind Body = DXBodyKind::Item;
  bool CheckLastSum = true;
  bool ItemColumnRequired = true;
  bool CertificateLengths = false;
  bool CertificateWriter = false;
  // The item column is required also when this holds; a message without
  // item blocks runs no block rules and no count rules.
  RuleCondition ItemColumnRequiredWhen = nullptr;
  bool ItemBlocks = true;
  std::vector<CheckRuleRow> HeaderRules, ItemRules, AfterRules;
  std::vector<SchemaRevision> Revisions;
  std::vector<XmlLayoutRow> Layout;
};

// The item number of a block when it is a whole number above 0, else 0.
int MessageItemNumber(DXWorkSet& run, const InspectionMessage& message);

// The item blocks of a check run: each block's item column, numbering and
// item rules, then the rules on the count of the message's items.
void RunItemBlockRules(DXWorkSet& run, const InspectionMessage& message);

// Runs the message's check on the work folder and lists the findings into
// lines; true when no error was found (warnings pass). The counts stay in
// Global.LastDXCheckErrors and LastDXCheckWarnings.
bool RunInspectionCheck(const InspectionMessage& message, const std::string& folder,
                        std::vector<std::string>& lines);
// What the send record reads of a written message, or why none was made.
struct WrittenMessage {
  std::string MessageID, DocumentID, FunctionCode;
  std::vector<TAddDOCFile> Attachments;
  std::string Refusal;
};
// Writes the message from the work folder, one XML line per item of lines,
// and gives its ID, document number and function code. Missing values leave
// elements out. False, and nothing added to lines, when a value XML cannot
// carry (a control byte: the refusal names the field) or when attached files
// could not be given a batch code (after the warning that says why).
bool WriteInspectionXml(const InspectionMessage& message, const std::string& folder,
                        std::vector<std::string>& lines, WrittenMessage* written = nullptr);
// Writes the layout rows into an open run.
void WriteXmlLayout(DXWorkSet& run, const InspectionMessage& message);

}  // namespace vyr
