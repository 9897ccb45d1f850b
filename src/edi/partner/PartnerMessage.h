// The partner system's XML messages (CTCOL and CTSOD): the value formats,
// the element writers over a cursor's current row, the party blocks of
// VURole, the envelope, the document identifier and the saving of a finished
// message with its send counters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Variant.h"
#include "platform/system/Clock.h"

namespace vyr {

class DataSet;
class Database;
class Table;

// That many blanks; empty for 0 or less.
std::string IndentText(int count);
// The text followed by blanks up to width; a longer text is not cut; empty
// when width is 0 or less.
std::string PadToWidth(const std::string& text, int width);
// "YYYYMMDD" and "Z"; empty for a date of 0 or less.
std::string MessageDateText(TDateTime date);
// Decimals 0: the value truncated toward zero; otherwise its shortest
// general form of up to 15 significant digits. Always with "." whatever the
// locale; empty for a value that has no decimal form (NaN, infinity).
std::string MessageNumberText(double value, int decimals);
// The nearest whole number, halves to the even neighbour (2.5 gives "2");
// empty for a value no whole number holds.
std::string WholeCountText(double value);

enum class MessageAction { Create, Update, Delete };
std::string MessageActionText(MessageAction action);

// The 15-character document identifier: the first four characters of the
// send role and the tail of the moment's "yyyymmddhhmmss"; an empty role
// gives the 14 digits alone.
std::string MakeDocumentIdentifier(const std::string& sendRole, TDateTime moment);

// Party codes of VURole whose role is one of the two codes, in table order
// (an empty second code matches rows without a role).
std::vector<std::string> FillRoleList(const std::string& role, const std::string& secondRole = {});

enum class MeasureAttribute { Unit = 1, Currency = 2 };

// The text lines of one message being written.
class PartnerMessage {
 public:
  explicit PartnerMessage(std::string name);
  ~PartnerMessage();
  PartnerMessage(const PartnerMessage&) = delete;
  PartnerMessage& operator=(const PartnerMessage&) = delete;

  const std::string& Name() const { return name_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  // The lines as the file holds them: each ends in CR LF.
  std::string Text() const;

  // A line of markup at the indent.
  void Line(int indent, const std::string& markup);
  // An element whose content (escaped here) and attribute value are texts.
  void Element(int indent, const std::string& name, const std::string& content,
               const std::string& attribute = {}, const std::string& attributeValue = {});

  // Elements named like the field, from the cursor's current row.
  void TextElement(DataSet& rows, int indent, const std::string& field);
  void DateElement(DataSet& rows, int indent, const std::string& field);
  // Empty content for an empty, zero or negative value.
  void NumberElement(DataSet& rows, int indent, const std::string& field, int decimals);
  // With the unit or currency attribute; "0" for an empty, zero or negative
  // value, never empty. name: the element's name when it differs from the field's.
  void MeasureElement(DataSet& rows, int indent, const std::string& field, const std::string& unitField,
                      int decimals, MeasureAttribute kind, const std::string& name = {});
  // CustomizeTag with its TagName. The value is escaped like every other
  // content: a raw "&" or "<" would leave a file no parser reads.
  void CustomizeTag(int indent, const std::string& tagName, const std::string& value);
  // "yyyymmdd" "T" "hhmm" "Z"; empty content for exactly 0.
  void DateTimeElement(int indent, const std::string& name, TDateTime value);

  // The party block of the first VURole row of the code; nothing for an
  // empty code or one that is not there.
  void PartyBlock(const std::string& code, const std::string& block, int indent);

  void Header(MessageAction action, const std::string& version, const std::string& toRole,
              const std::string& fromRole, const std::string& transferVersion);
  // The tail stamped with the clock's current moment, and the root's end tag.
  void Tail(const std::string& documentId);

 private:
  std::string name_;
  std::vector<std::string> lines_;
  std::unique_ptr<Table> roles_;
};

// The send counters of the rows one message carries: each entry names the
// rows of a table that equal the given values (a null or empty value: Null).
class SendCounters {
 public:
  void Add(const std::string& table, std::vector<std::pair<std::string, Variant>> where);
  // Raises SendTimes by 1 (empty counts as 0) of every row named; throws
  // DbError on failure.
  void Raise(Database& db) const;
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string Table;
    std::vector<std::pair<std::string, Variant>> Where;
  };
  std::vector<Entry> entries_;
};

// What a sender writes into a message before its body.
struct PartnerSendInput {
  MessageAction Action = MessageAction::Create;
  std::string MessageVersion = "A";
  std::string TransferVersion = "0";
  std::string DocumentId;
  TDateTime Moment = 0;  // names the file
  std::string FromRole, ToRole;
  // The sender's record filter over the header rows (as the data form's).
  std::string FilterText;
  bool NotSentOnly = false;
};

struct PartnerSendResult {
  bool Saved = false;
  std::string Path;
  std::string Error;
};

// The file a message of that name and moment is saved as:
// VrundSenderPath "/" name "." yyyymmddhhmmss.
std::string MessageFilePath(const std::string& name, TDateTime moment);

// Writes a whole message (envelope around the body that body writes) and
// saves it as UTF-8; the send counters body collected are raised in the
// same transaction, only after the file was saved. A file of the same name
// is never replaced: two messages of one second would otherwise overwrite
// each other. The outcome goes to the message box ("檔案已存檔。" or the
// reason); on success the sending party becomes VrundSendRole.
PartnerSendResult SendPartnerMessage(const std::string& name, const PartnerSendInput& input,
                                     const std::function<void(PartnerMessage&, SendCounters&)>& body);

// A header row passes the sender's and the data form's record filter: the
// filter text is empty or equals the master number, and the not-sent flag is
// off or the row was never sent.
bool PassesWaybillFilter(const std::string& filterText, bool notSentOnly, const std::string& mawbNo,
                         std::int64_t sendTimes);

}  // namespace vyr
