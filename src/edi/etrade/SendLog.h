// The send log of the trade-facilitation messages: the keys a message is
// logged under (read from the header of its data file), the X000Base row of
// each message number, and the permit memo X202Memo.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The keys of one send: the message ("X101" ... or a partner format "XSEA",
// "XSVT", "KOVA", "HVMR"), the template mode, the message number, the change
// kind ("9" a new application), the application number and the customer.
struct SendKeys {
  std::string Message;
  std::string TemplateMode = "00";
  std::string MsgID;
  std::string ChangeKind;
  std::string AppNo;
  std::string Customer;
};

// Where a send happens: the work database of the open data file, the data
// file itself, the database of the send log ("" the main database), and the
// settings of the sender that the numbering and the log depend on.
struct SendContext {
  std::string WorkFolder;
  std::string DataFilePath;
  std::string LogDatabase;
  std::string VANID = "1";
  int HVMRMode = 0;
  std::string KOVAProposalTitle;
  std::string HVMRProposalTitle;
  // The issuing unit the certificate-of-origin check remembered.
  std::string APUnit;
};

// Header field fieldNo of the work database; empty when the field or the
// table is missing.
std::string ReadHeaderValue(const SendContext& context, int fieldNo);
// The header field of a field-map key ("X101005") in the open data file's
// work database; -1 when the map has none.
std::string ReadKeyValue(const SendContext& context, const std::string& key);

// Fills number, change kind, application number and customer of the keys'
// message from the header of the work database.
void ReadLogKeys(const SendContext& context, SendKeys& keys);

// The header field a new number of the message is written into; -1 for a
// message without one.
int MessageNoField(const std::string& message);

// What one send adds to the log: the message or partner word (XMode), the
// expected reply (RXMode) and a result text (written only when given).
struct SendLogEntry {
  std::string XMode;
  std::string RXMode;
  std::string Description;
  // Set by the single-window sender: the route mark (IsXMLEDI), the VAN of
  // the plug-in, the application unit, the message file sent and the notes
  // of the files attached to this send. Empty: the sender's own rules.
  std::string IsXMLEDI{}, VANID{}, APUnit{}, XMLFileName{};
  std::vector<std::string> Attachments{};
};

// Inserts the row of the keys' number (Times 1, SendStr the change kind) or
// updates it (Times + 1, the change kind appended to the last nine kinds),
// with the send's date and time from the clock, the data file's folder and
// name, and the optional columns the table has. False, after a warning
// naming the reason, when the row could not be written: the send then is not
// counted.
bool WriteSendLog(const SendContext& context, const SendKeys& keys, const SendLogEntry& entry);

// Inserts the X202Memo row of the number unless it has one; false after a
// warning when it could not be written.
bool WriteX202Memo(const SendContext& context, const std::string& msgId, const std::string& docType,
                   const std::string& authority);

// Compare and Result of the number's row; false (both empty) for an empty
// number or no row.
bool ReadSendLogResult(const SendContext& context, const std::string& msgId, std::string& compare,
                       std::string& result);

// True when the log holds a row for the number.
bool SendLogHasMessage(const SendContext& context, const std::string& msgId);

// The expected reply of a message (X101 gives X102, the partner formats XS02).
std::string ExpectedReplyOf(const std::string& message);
// The XMode a message is logged under: the partner words for the partner
// formats, the message itself for the others.
std::string LogModeOf(const std::string& message);

}  // namespace vyr
