/*
 * Checks and writes inspection messages from tables of rules and layout rows. RunInspectionCheck
 * opens the data tables, applies the header rules, the rules of the item blocks and the closing
 * rules, and lists the findings; WriteInspectionXml opens them in a run of its own and turns the
 * layout rows into XML lines. Both pass a DXWorkSet along, which gathers the findings or the
 * lines, and both walk the items through ForEachItemBlock, which sets run.Block for whatever reads
 * item fields. Neither calls the other, so checking before writing is up to the caller.
 */
#include "edi/singlewindow/messages/MessageTables.h"

#include "common/Global.h"
#include "common/declaration/Validators.h"
#include "edi/singlewindow/messages/Checkers.h"
#include "edi/singlewindow/messages/DeclarationRules.h"
#include "edi/singlewindow/messages/Findings.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

void ApplyRule(DXWorkSet& run, const CheckRuleRow& given) {
  // Works on a copy, so a RequiredWhen that holds for this run does not change the shared rule
  // table.
  CheckRuleRow rule = given;
  if (rule.RequiredWhen && rule.RequiredWhen(run)) rule.Required = true;
  const std::string caption = Utf8ToBig5(rule.Caption);
  const std::string text = Utf8ToBig5(rule.Text);
  std::string result;
  switch (rule.Check) {
    case RuleCheck::Text:
      CheckFieldText(run, rule.Field, caption, rule.Required, rule.Min, rule.Max, false, result);
      break;
    case RuleCheck::InList:
      CheckFieldInList(run, rule.Field, caption, rule.Required, text, rule.IsError, result);
      break;
    case RuleCheck::Code:
      // The column name Type is passed only along with a Key; a rule without one passes it empty.
      CheckFieldCode(run, rule.Field, caption, rule.Required, text, rule.Column, *rule.Key ? "Type" : "",
                     rule.Key, rule.IsError, result);
      break;
    case RuleCheck::Date: CheckDateField(run, rule.Field, caption, rule.Required, rule.IsError); break;
    case RuleCheck::Number:
      CheckNumberField(run, rule.Field, caption, rule.Required, rule.Min, rule.Max, rule.RangeMin,
                       rule.RangeMax, false);
      break;
    case RuleCheck::Unit:
      CheckUnitCode(run, rule.Field, caption, rule.Required, text, *rule.Text ? "Code" : "", "", "");
      break;
    case RuleCheck::BodyText:
      CheckBodyTextLength(run, rule.Field, caption, rule.Required, rule.Min, rule.Max, rule.IsError, result);
      break;
    case RuleCheck::BodyBytes:
      CheckBodyByteLength(run, rule.Field, caption, rule.Required, rule.Min, rule.Max, rule.IsError);
      break;
    case RuleCheck::EntryText:
      CheckEntryTextLength(run, rule.Field, caption, rule.Required, rule.Min, rule.Max, rule.IsError, result);
      break;
    case RuleCheck::Tariff:
      CheckTariffCode(run, rule.Field, caption, rule.Required, rule.Min, rule.Max, result);
      break;
    case RuleCheck::IDByKind: {
      const std::string number = Trim(GetCheckFieldText(run, rule.Field));
      // KindField wins over Text, so a rule that sets both takes the kind from the data.
      const std::string kind = rule.KindField ? Trim(GetCheckFieldText(run, rule.KindField)) : text;
      std::string message;
      if (!CheckIDByKind(number, kind, message))
        AddDXFinding(run, rule.Field, caption, number, message, rule.IsError);
      break;
    }
    case RuleCheck::PermitNo:
      // The permit number itself is looked at only after the text check has passed and left a
      // value, so an optional empty field ends here.
      if (CheckFieldText(run, rule.Field, caption, rule.Required, rule.Min, rule.Max, false, result) &&
          !result.empty()) {
        CheckPermitNoValue(run, rule.Field, result, caption);
      }
      break;
    case RuleCheck::ColumnLines:
      CheckColumnLines(run, rule.Field, caption, rule.Required, 0, rule.MaxCount, rule.From, rule.Length,
                       rule.Min, rule.Max, text);
      break;
    case RuleCheck::CodeColumnLines:
      CheckCodeColumnLines(run, rule.Field, caption, rule.Required, 0, rule.MaxCount, rule.From, rule.Length,
                           text, "Code", *rule.Key ? "Type" : "", rule.Key);
      break;
    case RuleCheck::Attachments:
      CheckAttachments(run, rule.Field, caption, rule.From, rule.Length, false, 0, 0);
      break;
    case RuleCheck::Custom:
      if (rule.Run) rule.Run(run);
      break;
  }
}

// Walks the item blocks of the body table in order, with run.Block set.
template <class Visit>
void ForEachItemBlock(DXWorkSet& run, Visit visit) {
  // The next position comes from run.Block.Last and not from the cursor, so visit may move the
  // table but must leave run.Block as it is.
  if (!run.BodyTable) return;
  Table& body = *run.BodyTable;
  const int rows = body.RecordCount();
  if (rows <= 0) return;
  // LocateItemBlock starts from the current row, so the walk has to begin on the first.
  body.First();
  while (true) {
    LocateItemBlock(run, body);
    // A total row ends the walk here, and the rows below it are not visited.
    if (run.Block.First < 0 || run.Block.Last < 0) return;
    visit();
    if (run.Block.Last >= rows) return;
    body.SetRecNo(run.Block.Last + 1);
  }
}

// The rows under row i: up to the next row of its level or above.
std::size_t EndOfChildren(const std::vector<XmlLayoutRow>& rows, std::size_t i) {
  // For rows of the levels 1, 2, 3, 2, 1 the end is 4 for row 0 and 3 for row 1.
  std::size_t end = i + 1;
  while (end < rows.size() && rows[end].Level > rows[i].Level) ++end;
  return end;
}

// Writes the rows from begin up to but not including end, and calls itself for the rows under a
// group or a block. Rows placed under another kind of row are stepped over.
void WriteLayoutRows(DXWorkSet& run, const InspectionMessage& message, std::size_t begin, std::size_t end) {
  const std::vector<XmlLayoutRow>& rows = message.Layout;
  for (std::size_t i = begin; i < end;) {
    const XmlLayoutRow& row = rows[i];
    const std::size_t next = EndOfChildren(rows, i);
    const std::string open = std::string("<") + row.Tag + ">";
    // A condition that fails leaves out the row together with the rows under it, since next lies
    // past them.
    if (row.When == nullptr || row.When(run)) {
      switch (row.Source) {
        case XmlSource::Group:
          // Both lines are written even if nothing inside is, so a group that may stay empty needs
          // a When of its own.
          AddXmlLine(run, row.Level, open);
          WriteLayoutRows(run, message, i + 1, next);
          AddXmlLine(run, row.Level, std::string("</") + row.Tag + ">");
          break;
        case XmlSource::Blocks:
          ForEachItemBlock(run, [&] {
            // Blocks without a whole item number above 0 get no element; RunItemBlockRules does
            // not count them either.
            if (MessageItemNumber(run, message) <= 0) return;
            AddXmlLine(run, row.Level, open);
            WriteLayoutRows(run, message, i + 1, next);
            AddXmlLine(run, row.Level, std::string("</") + row.Tag + ">");
          });
          break;
        case XmlSource::Entry: WriteXmlField(run, row.Level, open, row.Field, row.Code); break;
        case XmlSource::BlockText: WriteXmlBlockText(run, row.Level, open, row.Field); break;
        case XmlSource::ItemText: WriteXmlItemText(run, row.Level, open, row.Field, row.Limit, false); break;
        case XmlSource::BlockValues: WriteXmlBlockValues(run, row.Level, open, row.Field, 0); break;
        case XmlSource::EntryText: WriteXmlHeaderText(run, row.Level, open, row.Field, row.Limit); break;
        case XmlSource::Literal: WriteXmlElement(run, row.Level, open, row.Code); break;
        case XmlSource::Segment:
          if (row.Write) row.Write(run, row.Level);
          break;
      }
    }
    i = next;
  }
}

}  // namespace

XmlLayoutRow LayoutEntry(int level, const char* tag, int field, const char* code, RuleCondition when) {
  return {.Level = level, .Tag = tag, .Source = XmlSource::Entry, .Field = field, .Code = code, .When = when};
}
XmlLayoutRow LayoutGroup(int level, const char* tag, RuleCondition when) {
  return {.Level = level, .Tag = tag, .When = when};
}
XmlLayoutRow LayoutSegment(int level, void (*write)(DXWorkSet&, int), RuleCondition when) {
  return {.Level = level, .Source = XmlSource::Segment, .When = when, .Write = write};
}
// WriteLayoutRows reads Limit for ItemText and EntryText only. The row takes no condition, so it
// is left out only together with a group around it.
XmlLayoutRow LayoutText(int level, const char* tag, XmlSource source, int field, int limit) {
  return {.Level = level, .Tag = tag, .Source = source, .Field = field, .Limit = limit};
}
XmlLayoutRow LayoutLiteral(int level, const char* tag, const char* text, RuleCondition when) {
  return {.Level = level, .Tag = tag, .Source = XmlSource::Literal, .Code = text, .When = when};
}

void RunCheckRules(DXWorkSet& run, const std::vector<CheckRuleRow>& rules) {
  for (const CheckRuleRow& rule : rules) {
    if (rule.When == nullptr || rule.When(run)) ApplyRule(run, rule);
  }
}

// The first entry that fits wins, so higher versions have to come before lower ones and an empty
// one last. Versions are compared as texts, not as numbers, so the entries need the same digit
// layout as the plug-in version. With an entry of >3.05, version 3.05 goes on to the next entry
// while 3.06 is taken.
std::string ChooseSchemaRevision(const std::vector<SchemaRevision>& revisions) {
  const std::string version = PlugInVersion();
  for (const SchemaRevision& entry : revisions) {
    const std::string limit = entry.Version;
    if (limit.empty()) return entry.Revision;
    if (limit[0] == '>' ? version > limit.substr(1) : version >= limit) return entry.Revision;
  }
  return {};
}

int MessageItemNumber(DXWorkSet& run, const InspectionMessage& message) {
  const std::string text = GetFieldValue(run, message.ItemNumberField);
  // At most nine digits keep stoi within an int: 999999999 fits, ten digits might not. Signs,
  // blanks and decimal points also give 0.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(text);
}

bool RunInspectionCheck(const InspectionMessage& message, const std::string& folder,
                        std::vector<std::string>& lines) {
  DXWorkSet run(folder);
  if (!OpenDXDataTables(run, message.Body, true)) return false;
  run.NX101LengthMode = message.CertificateLengths;
  if (message.CheckLastSum) CheckSumAgain(run);
  CheckPermitCommission(run, message.CommissionKind);
  std::string id;
  CheckMessageID(run, message.MessageIDEntry, id);
  RunCheckRules(run, message.HeaderRules);

  if (message.ItemBlocks) RunItemBlockRules(run, message);
  RunCheckRules(run, message.AfterRules);
  ListDXCheckErrors(run, lines);
  // The run is local to this call, so its counts are copied out for callers that read them later.
  Global.LastDXCheckErrors = run.CheckErrorCount;
  Global.LastDXCheckWarnings = run.CheckWarningCount;
  const bool passed = DXCheckPassed(run);
  CloseDXDataTables(run);
  return passed;
}

void RunItemBlockRules(DXWorkSet& run, const InspectionMessage& message) {
  const std::string caption = Utf8ToBig5(message.ItemNumberCaption);
  const int total = run.BodyTable ? run.BodyTable->RecordCount() : 0;
  const bool itemColumnRequired =
      message.ItemColumnRequired || (message.ItemColumnRequiredWhen && message.ItemColumnRequiredWhen(run));
  int counted = 0;
  bool orderReported = false;
  ForEachItemBlock(run, [&] {
    // Cleared first, so that the item column is not checked under the number of the block before.
    run.CurrentCheckItemNo = 0;
    run.CurrentCheckItemNo =
        static_cast<int>(CheckNumberField(run, 1, "項次"_b5, itemColumnRequired, 4, 0, 0, 0, false));
    ShowCheckProgress(total, run.Block.First);
    const std::string number = Trim(GetCheckFieldText(run, message.ItemNumberField));
    // A block without an item number is no item of this message: it is not counted and its item
    // rules do not run.
    if (number.empty()) return;
    if (const int item = MessageItemNumber(run, message); item > 0) {
      ++counted;
      // The numbers 1, 2, 4, 5 are reported once, at 4 where 3 is due; the flag keeps the 5,
      // shifted by the same gap, from being reported as well.
      if (item != counted && !orderReported) {
        AddDXFinding(
            run, message.ItemNumberField, caption, number,
            caption + "沒有按順序排列，應該改 "_b5 + number + " 為 "_b5 + std::to_string(counted) + "。"_b5,
            true);
        orderReported = true;
      }
    } else {
      // The block is not counted, so the next whole number is held against the place this one
      // would have had. The item rules below still run for it.
      AddDXFinding(run, message.ItemNumberField, caption, number, caption + "應該是一個整數值 !"_b5, true);
    }
    RunCheckRules(run, message.ItemRules);
  });
  HideCheckProgress();
  run.CurrentCheckItemNo = 0;
  // Also reached without a body table, because the walk then visits nothing.
  if (counted == 0) {
    AddDXFinding(run, message.ItemNumberField, "表身資料"_b5, "沒有表身資料"_b5,
                 "表身資料必須填報，"_b5 + caption + "也須填寫 !"_b5, true);
  } else if (counted > 9999) {
    AddDXFinding(run, message.ItemNumberField, "表身資料"_b5, "共 "_b5 + std::to_string(counted) + " 項"_b5,
                 "表身項次不可超過 9999 個 !"_b5, true);
  }
}

void WriteXmlLayout(DXWorkSet& run, const InspectionMessage& message) {
  // Covers just the layout rows; the XML declaration and the Declaration element around them come
  // from WriteInspectionXml.
  WriteLayoutRows(run, message, 0, message.Layout.size());
}

bool WriteInspectionXml(const InspectionMessage& message, const std::string& folder,
                        std::vector<std::string>& lines, WrittenMessage* written) {
  DXWorkSet run(folder);
  run.NX101WriterRunning = message.CertificateWriter;
  const bool open = OpenDXDataTables(run, message.Body, true);
  const std::string ns =
      "urn:wco:datamodel:TW:" + message.Kind + ":" + ChooseSchemaRevision(message.Revisions);
  run.XmlMessageLines.push_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  run.XmlMessageLines.push_back(
      "<Declaration xmlns=\"" + ns +
      "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" + ns + " " +
      message.Kind + ".xsd\">");
  if (open) {
    WriteXmlLayout(run, message);
  } else {
    // A message without its data would be sent as if it were whole.
    run.XmlRefusal =
        "資料表 Entry 或 "_b5 + DXBodyTableName(message.Body) + " 無法讀取，XML 訊息沒有產生 !"_b5;
  }
  run.XmlMessageLines.push_back("</Declaration>");
  // Filled before the tables are closed and before the returns below, so the caller can read
  // Refusal after a false result. It stays empty when only the attachment number is missing.
  if (written) {
    written->MessageID = GetFieldValue(run, message.MessageIDEntry);
    written->DocumentID = GetFieldValue(run, message.DocumentEntry);
    written->FunctionCode = GetFieldValue(run, message.FunctionCodeEntry);
    written->Attachments = run.AttachmentFiles;
    written->Refusal = run.XmlRefusal;
  }
  CloseDXDataTables(run);
  if (!run.XmlRefusal.empty()) return false;
  // Attached files without a batch code of their own would be named as
  // another send's: the message is not written at all.
  if (run.AttachmentNumberMissing) return false;
  // The lines are gathered in the run and handed over only here, so a refused message leaves the
  // caller's list unchanged.
  lines.insert(lines.end(), run.XmlMessageLines.begin(), run.XmlMessageLines.end());
  return true;
}

}  // namespace vyr
