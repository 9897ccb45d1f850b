// Reading the header entry's permit application lines into the permit
// tables. The text is the writer's own: one element, or one element with
// its value, a line. Grouping elements that decide where a value goes are
// kept on a stack; the rows being filled are held until their closing tag.
#include <cstdlib>
#include <map>
#include <optional>

#include "common/dates/Dates.h"
#include "common/messages/SingleWindowCodes.h"
#include "edi/singlewindow/permits/PermitApplicationXml.h"
#include "edi/singlewindow/permits/PermitTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The grouping elements the reader keeps on its stack.
constexpr const char* kStackedPermitElements[] = {"tw_Application",
                                                  "tw_ApprovalAuthenticationInformation",
                                                  "tw_Declarer",
                                                  "AdditionalDocument",
                                                  "ResponsibleGovernmentAgency",
                                                  "AdditionalInformation",
                                                  "Agent",
                                                  "Communication",
                                                  "Contact",
                                                  "BankAccount",
                                                  "ContactOffice",
                                                  "tw_AuthorizedInformation",
                                                  "tw_Quarantine",
                                                  "tw_LocalManufacturer",
                                                  "tw_Wine"};

// Value elements and the column they fill, by the row they belong to.
const std::map<std::string, std::string>& ApplicationValueTags() {
  // The tag alone picks the column here, with no look at the parent element, so a tag belongs in
  // this list only if the writer uses it in one place. Line, for example, occurs only in the
  // declarer's address. Tags whose column depends on where they stand are handled at the end of
  // ReadLine.
  static const std::map<std::string, std::string> tags = {{"mk_eTradeType", "eTradeType"},
                                                          {"tw_PurposeCode", "PurposeCode"},
                                                          {"tw_DeductionSample", "DeductionSample"},
                                                          {"tw_ElectronicReceipt", "ElectronicReceipt"},
                                                          {"tw_ProvedPaper", "ProvedPaper"},
                                                          {"tw_ReturnSample", "ReturnSample"},
                                                          {"MethodCode", "Payment"},
                                                          {"tw_ReservationDate", "AppointDate"},
                                                          {"tw_ReservationPeriodCode", "AppointPeriod"},
                                                          {"tw_AuthorizedTypeCode", "AuthorizedCode"},
                                                          {"tw_Name", "DeclEName"},
                                                          {"Line", "DeclEAddress"},
                                                          {"PreviousCode", "PreviousCode"}};
  return tags;
}
// These go into the open document row. TypeCode cannot be mistaken for tw_TypeCode, because the
// tag is searched for together with its angle brackets.
const std::map<std::string, std::string>& DocumentValueTags() {
  static const std::map<std::string, std::string> tags = {{"tw_Content", "Content"},
                                                          {"tw_ImageFileFormat", "Format"},
                                                          {"mk_FileCategory", "eType"},
                                                          {"tw_ImageFileName", "FileName"},
                                                          {"TypeCode", "TypeCode"}};
  return tags;
}
// Both year tags fill YearNo, since the writer chooses between them by plug-in version.
const std::map<std::string, std::string>& RangeValueTags() {
  static const std::map<std::string, std::string> tags = {{"tw_EndNumber", "EndNo"},
                                                          {"tw_StartNumber", "StartNo"},
                                                          {"tw_Track", "Track"},
                                                          {"tw_YearNumeric", "YearNo"},
                                                          {"tw_Year", "YearNo"}};
  return tags;
}

// The entities the writer makes, turned back in one pass, so that a typed
// "&lt;" (written "&amp;lt;") comes back as typed.
std::string DecodePermitEntities(const std::string& text) {
  static const std::pair<const char*, const char*> entities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""}, {"&nbsp;", " "}};
  std::string out;
  // An ampersand that begins none of the listed entities is copied unchanged like any other
  // character.
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, character] : entities) {
        if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
          out += character;
          i += std::char_traits<char>::length(entity);
          replaced = true;
          break;
        }
      }
    }
    if (replaced) continue;
    // The whole Big5 character is copied at once, so the scan resumes at the start of the next
    // character and not on a second byte.
    const std::size_t size = Big5CharSize(text, i);
    out.append(text, i, size);
    i += size;
  }
  return out;
}

// Matches the exact opening tag: neither a closing tag nor a tag with attributes counts, and
// asking for ID does not find tw_ID.
bool LineHoldsPermitTag(const std::string& line, const std::string& tag) {
  return line.find("<" + tag + ">") != std::string::npos;
}

// Cuts the first opening and closing tag out of the line and takes what is left as the value, so a
// missing closing tag does no harm. "<ID>A&amp;B</ID>" gives "A&B".
std::string PermitElementValue(const std::string& line, const std::string& tag) {
  std::string value = line;
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  if (const auto at = value.find(open); at != std::string::npos) value.erase(at, open.size());
  if (const auto at = value.find(close); at != std::string::npos) value.erase(at, close.size());
  // Trimming comes before decoding, so a blank written as an entity at either end of the value is
  // kept.
  return DecodePermitEntities(Trim(value));
}

// The value element of the line among the tags, if any.
std::optional<std::pair<std::string, std::string>> MatchValueTag(
    const std::string& line, const std::map<std::string, std::string>& tags) {
  for (const auto& [tag, column] : tags)
    if (LineHoldsPermitTag(line, tag)) return std::make_pair(tag, column);
  return std::nullopt;
}

using PermitRow = std::map<std::string, std::string>;

// Turns the lines into rows with a small state machine. Application, document and range rows
// gather values until their closing tag; items, labels and wine documents are posted as soon as
// their one value is read. The application row is therefore posted after the rows that refer to
// it. Child rows copy msgID_ when they begin, so tw_FunctionalReferenceID has to come before them
// in the text.
class PermitReader {
 public:
  PermitReader(DX5105Tables& tables, std::vector<int>& stray) : tables_(tables), stray_(stray) {}

  void Read(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      lineNo_ = static_cast<int>(i) + 1;
      const std::string line = Trim(lines[i]);
      // The following line is handed along because the kind of a Communication ID stands one line
      // below the ID.
      const std::string next = i + 1 < lines.size() ? lines[i + 1] : std::string();
      ReadLine(line, next, i + 1 < lines.size());
    }
    // An application still open at the end is not posted; it is reported under the number of the
    // last line.
    if (app_) Stray();
  }

 private:
  // The nearest stacked element, which need not be the direct one: Address, PreviousDocument and
  // other groups missing from kStackedPermitElements are invisible here. A tw_ChineseLine in an
  // Agent's Address has the parent "Agent".
  std::string Parent() const { return stack_.empty() ? "" : stack_.back(); }
  std::string Grandparent() const { return stack_.size() < 2 ? "" : stack_[stack_.size() - 2]; }
  // Takes off the top without comparing names, so opening and closing tags have to balance for
  // Parent to stay right. A surplus closing tag on an empty stack does nothing.
  void Pop() {
    if (!stack_.empty()) stack_.pop_back();
  }
  void Stray() { stray_.push_back(lineNo_); }

  // Posts a row to the table; a row it refuses is reported.
  void Post(Table& table, const PermitRow& row) {
    try {
      table.Append();
      for (const auto& [column, value] : row) {
        Field& field = table.FieldByName(column);
        // Values are converted by the column's type. A date that does not parse, or an integer
        // below 1 (text without leading digits counts as 0), leaves the field unset while the rest
        // of the row is still posted.
        if (field.DataType() == FieldKind::Date) {
          TDateTime date = 0;
          if (ParseDateText(value, date)) field.SetAsDateTime(date);
        } else if (field.DataType() == FieldKind::Integer) {
          const long long number = std::atoll(value.c_str());
          if (number > 0) field.SetAsInteger(number);
        } else {
          field.SetAsString(value);
        }
      }
      table.Post();
    } catch (const DbError&) {
      // A refused row can leave the table in the middle of its append; cancelling returns it to
      // browsing so that the next row can be appended.
      if (table.State() != DataSetState::Browse) table.Cancel();
      Stray();
    }
  }
  void SetApplication(const std::string& column, const std::string& value) {
    // A second value for the same column replaces the first.
    if (app_) {
      (*app_)[column] = value;
    } else {
      Stray();
    }
  }

  void ReadLine(const std::string& line, const std::string& next, bool hasNext) {
    // The order of the tests in this method matters: special cases come before the general stack
    // handling, and the first test that returns ends the line. A line that matches nothing, such
    // as "<Address>" or "<Declaration>", is passed over without being reported.
    if (LineHoldsPermitTag(line, "tw_Application")) {
      if (app_) Stray();  // the open application had no end
      stack_.push_back("tw_Application");
      // Nothing else clears this flag, not even the closing tag of tw_Wine. That suffices because
      // the writer makes tw_Wine the last group of an application.
      wine_ = false;
      app_ = PermitRow{};
      return;
    }
    if (line.find("</tw_Application>") != std::string::npos) {
      Pop();
      if (!app_) return Stray();
      PermitRow& row = *app_;
      // A missing trade type is derived from the agency and the declaration type. Looking these up
      // with [] also adds them to the row as empty texts when they were absent, and they are
      // posted as such.
      if (row["eTradeType"].empty())
        row["eTradeType"] = DocCodeToETradeKind(row["AgencyID"], row["DeclType"]);
      Post(*tables_.Applications, row);
      app_.reset();
      return;
    }
    if (LineHoldsPermitTag(line, "tw_FunctionalReferenceID")) {
      // The ID is kept outside the application row too, because the document, item, label, range
      // and wine rows need it as their key.
      msgID_ = PermitElementValue(line, "tw_FunctionalReferenceID");
      return SetApplication("MsgID", msgID_);
    }
    // Only a document directly under the application starts a document row. One inside
    // tw_AuthorizedInformation or tw_Wine falls through to the stack loop below and is merely
    // pushed, and ReadID later decides where its ID goes.
    if (LineHoldsPermitTag(line, "AdditionalDocument") && !wine_ && Parent() == "tw_Application") {
      stack_.push_back("AdditionalDocument");
      document_ = PermitRow{{"MsgID", msgID_}};
      return;
    }
    if (line.find("</AdditionalDocument>") != std::string::npos) {
      // Popping first makes Parent the element around the document, the same view the opening tag
      // had before its push. Closing an authorization's or a wine document therefore posts
      // nothing.
      Pop();
      if (!wine_ && Parent() == "tw_Application" && document_) {
        Post(*tables_.Documents, *document_);
        document_.reset();
      }
      return;
    }
    if (const auto tag = MatchValueTag(line, ApplicationValueTags())) {
      return SetApplication(tag->second, PermitElementValue(line, tag->first));
    }
    if (const auto tag = MatchValueTag(line, DocumentValueTags())) {
      if (!document_) return Stray();
      (*document_)[tag->second] = PermitElementValue(line, tag->first);
      return;
    }
    if (const auto tag = MatchValueTag(line, RangeValueTags())) {
      if (!range_) return Stray();
      (*range_)[tag->second] = PermitElementValue(line, tag->first);
      return;
    }
    if (LineHoldsPermitTag(line, "StatementDescription")) {
      const std::string value = PermitElementValue(line, "StatementDescription");
      // The direct parent is AdditionalInformation in both cases, so the element above it has to
      // tell the application's statement from the quarantine one.
      if (Grandparent() == "tw_Application") return SetApplication("StatementDesc", value);
      if (Grandparent() == "tw_Quarantine") return SetApplication("OrgStatement", value);
    }
    if (LineHoldsPermitTag(line, "tw_SequenceNumeric")) {
      const std::string value = PermitElementValue(line, "tw_SequenceNumeric");
      // A number below 1 stores no item and is not reported; the writer leaves such numbers out as
      // well.
      if (std::atoll(value.c_str()) > 0) {
        if (!app_) return Stray();
        Post(*tables_.Items, {{"MsgID", msgID_}, {"ItemNo", value}});
        return;
      }
    }
    if (LineHoldsPermitTag(line, "NameCode")) {
      if (!app_) return Stray();
      // The label's code is remembered as a key for the ranges that follow, and their numbering
      // starts afresh, so NameCode has to precede the label's tw_LabelDetail elements.
      labelCode_ = PermitElementValue(line, "NameCode");
      labelSequence_ = 0;
      Post(*tables_.Labels, {{"MsgID", msgID_}, {"NameCode", labelCode_}});
      return;
    }
    if (LineHoldsPermitTag(line, "tw_LabelDetail")) {
      if (!app_) return Stray();
      // SEQ is not in the text and is numbered anew in steps of ten: a label's first range gets
      // 10, its second 20. As the writer sorts by SEQ, the order of the ranges survives the round
      // trip.
      labelSequence_ += 10;
      range_ =
          PermitRow{{"MsgID", msgID_}, {"NameCode", labelCode_}, {"SEQ", std::to_string(labelSequence_)}};
      return;
    }
    if (line.find("</tw_LabelDetail>") != std::string::npos) {
      if (range_) Post(*tables_.Ranges, *range_);
      // The range is dropped even if the table refused it, so values cannot leak into the next
      // one.
      range_.reset();
      return;
    }
    // No return here: the loop below still has to push tw_Wine on the stack.
    if (line.find("<tw_Wine>") != std::string::npos) wine_ = true;
    for (const char* element : kStackedPermitElements) {
      if (LineHoldsPermitTag(line, element)) {
        stack_.push_back(element);
        return;
      }
      if (line.find(std::string("</") + element + ">") != std::string::npos) {
        Pop();
        return;
      }
    }
    if (LineHoldsPermitTag(line, "ID")) return ReadID(PermitElementValue(line, "ID"), next, hasNext);
    // The same tag carries the permit's, the approval's or the declarer's ID, depending on the
    // nearest stacked element.
    if (LineHoldsPermitTag(line, "tw_ID")) {
      const std::string value = PermitElementValue(line, "tw_ID");
      if (Parent() == "tw_Application") return SetApplication("PermitID", value);
      if (Parent() == "tw_ApprovalAuthenticationInformation") return SetApplication("ApprovalID", value);
      if (Parent() == "tw_Declarer") return SetApplication("DeclID", value);
      return Stray();
    }
    // Tags that fill different columns by parent. A tw_ChineseLine goes to AgentAddress under
    // Agent but to ReturnCAddr under AdditionalInformation; a parent not listed for the tag makes
    // the line stray.
    const std::pair<const char*, std::map<std::string, std::string>> byParent[] = {
        {"Name", {{"Agent", "AgentName"}, {"Contact", "AgentContacter"}}},
        {"tw_ChineseName", {{"tw_Declarer", "DeclCName"}, {"tw_LocalManufacturer", "LocalCName"}}},
        {"tw_ChineseLine",
         {{"Agent", "AgentAddress"},
          {"AdditionalInformation", "ReturnCAddr"},
          {"tw_Declarer", "DeclCAddress"},
          {"tw_LocalManufacturer", "LocalAddress"}}},
        {"tw_TypeCode",
         {{"tw_Application", "DeclType"}, {"Agent", "AgentTypeCode"}, {"tw_Declarer", "DeclTypeCode"}}},
    };
    for (const auto& [tag, columns] : byParent) {
      if (!LineHoldsPermitTag(line, tag)) continue;
      const auto column = columns.find(Parent());
      if (column == columns.end()) return Stray();
      return SetApplication(column->second, PermitElementValue(line, tag));
    }
  }

  // Finds the column or table for a plain ID from the two innermost stacked elements. The nested
  // cases come first, and the table at the end covers those where the parent alone decides.
  void ReadID(const std::string& value, const std::string& next, bool hasNext) {
    const std::string parent = Parent(), grandparent = Grandparent();
    if (parent == "AdditionalDocument") {
      if (grandparent == "tw_Application") {
        if (!document_) return Stray();
        (*document_)["ID"] = value;
        return;
      }
      if (grandparent == "tw_AuthorizedInformation") return SetApplication("AuthorizedID", value);
      if (grandparent == "tw_Wine") {
        if (!app_) return Stray();
        // Each wine document is a row of its own, posted at once, since the ID is its whole
        // content.
        Post(*tables_.Wine, {{"MsgID", msgID_}, {"AddDOCID", value}});
        return;
      }
      return Stray();
    }
    // An agency inside a document belongs to the document row; the same element directly under the
    // application reaches the table below and fills the application's AgencyID.
    if (parent == "ResponsibleGovernmentAgency" && grandparent == "AdditionalDocument") {
      if (!document_) return Stray();
      (*document_)["AgencyID"] = value;
      return;
    }
    if (parent == "Communication") {
      // The kind follows on the next line; a last line has none to tell it.
      if (!hasNext) return Stray();
      // The text looked for is the value in "<TypeID>MA</TypeID>" or "<TypeID>TE</TypeID>", with
      // the neighbouring brackets included so that only a whole value matches.
      const bool mail = next.find(">MA<") != std::string::npos;
      const bool phone = next.find(">TE<") != std::string::npos;
      // The kind is not checked here, as the writer gives the local manufacturer a telephone
      // number and no mail address.
      if (grandparent == "tw_LocalManufacturer") return SetApplication("LocalTelNo", value);
      if (grandparent == "Agent" && (mail || phone))
        return SetApplication(mail ? "AgentEMail" : "AgentTelNo", value);
      if (grandparent == "tw_Declarer" && (mail || phone))
        return SetApplication(mail ? "DeclEMail" : "DeclTelNo", value);
      return Stray();
    }
    // PreviousDocument is not stacked, so its ID is seen directly under tw_Wine and becomes
    // PreviousID.
    const std::map<std::string, std::string> columns = {{"Agent", "AgentID"},
                                                        {"BankAccount", "BankAccount"},
                                                        {"ContactOffice", "ContactOffice"},
                                                        {"ResponsibleGovernmentAgency", "AgencyID"},
                                                        {"tw_AuthorizedInformation", "AuthorizedCode"},
                                                        {"tw_Wine", "PreviousID"}};
    const auto column = columns.find(parent);
    if (column == columns.end()) return Stray();
    SetApplication(column->second, value);
  }

  DX5105Tables& tables_;
  std::vector<int>& stray_;
  std::vector<std::string> stack_;
  // Each holds a value only while its element is open; an empty one is how a value line outside
  // its element is recognised as stray.
  std::optional<PermitRow> app_, document_, range_;
  std::string msgID_, labelCode_;
  int labelSequence_ = 0;
  bool wine_ = false;
  int lineNo_ = 0;
};

}  // namespace

bool ReadTWApplicationXML(const std::string& folder, const std::vector<std::string>& lines,
                          std::vector<int>& strayLines) {
  // No lines means nothing to store, so the tables are not even opened.
  if (lines.empty()) return true;
  DX5105Tables tables;
  if (!OpenDX5105Tables(tables, folder, false)) return false;
  PermitReader reader(tables, strayLines);
  reader.Read(lines);
  CloseDX5105Tables(tables);
  // True says that the tables were opened, not that every line was stored; the caller has to look
  // at strayLines for that.
  return true;
}

}  // namespace vyr
