// The steps of one single-window send in their order, and the lines the
// sender window's result list shows for them: the file heading, the check
// with its times and summary, the questions before sending, the message ID,
// the account, the message file, the certificate, the plug-in and, after a
// confirmed send only, the send record and the registry counter.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "edi/etrade/SendLog.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/singlewindow/messages/MessageTables.h"
#include "edi/singlewindow/sender/PlugInExchange.h"
#include "platform/system/Clock.h"

namespace vyr {

// One message kind of the sender window.
struct DXKindInfo {
  const char* Button;  // the radio button's name
  const char* Kind;    // the kind text every step is given
  int IDEntry;
  const char* XMode;
  const char* RXMode;
  int Number;  // its number in the setting eTradeDefaultXMode
};
const std::vector<DXKindInfo>& DXSenderKinds();
const DXKindInfo* FindDXSenderKind(const std::string& button);

struct DXSendRequest;

// What a kind built from the trade-facilitation templates (X101, X401 and
// the partner formats) hands to its builder: the label, the format and the
// sub-code.
struct DXTemplateSend {
  std::string Label, Format, SubCode;
};

// The check and writers of a kind. A kind without them is shown but cannot
// be chosen until its messages are installed. A template-built kind has a
// check and HandOver in place of the writers; its builder sends the lines it
// made through SendPreparedMessage.
struct DXMessageHandlers {
  std::function<bool(const std::string& folder, std::vector<std::string>& lines)> Check;
  std::function<bool(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written)>
      WriteXml;
  std::function<bool(const std::string& folder, std::vector<std::string>& lines, WrittenMessage* written)>
      WriteUdf;
  std::function<bool(const DXSendRequest& request, const DXTemplateSend& send,
                     std::vector<std::string>& lines)>
      HandOver;
};
const DXMessageHandlers* FindDXMessageHandlers(const std::string& kind);
void InstallDXMessageHandlers(const std::string& kind, DXMessageHandlers handlers);

// What the window knows when it opens.
struct DXSenderSetup {
  bool ExportFile = false;
  bool DataPresent = true;
  bool FI69 = false;  // the certificate of origin goes as NX101
  bool FI70 = false;  // export quarantine as NX401
  std::string PlugInVersion;
  int DefaultXMode = 0;
  bool DoSeaCargo = false, DoSVTPolicy = false, DoKOVAPolicy = false, DoHVMRPolicy = false;
};
struct DXKindState {
  std::string Button;
  bool Shown = false, Enabled = false, Checked = false;
};
// The radio buttons' states by the Part's rules; kinds whose messages are
// not installed are disabled.
std::vector<DXKindState> DXSenderKindStates(const DXSenderSetup& setup);
// Export quarantine goes as NX401 with FI70 on and a plug-in after 01.00.24.
bool ExportQuarantineAsNX401(const DXSenderSetup& setup);

// Result-list lines.
std::string DXSeparatorLine();
void AddFileHeaderLines(std::vector<std::string>& lines, const std::string& dataFile,
                        const std::string& declNo, int idEntry, const std::string& id);
void AddCheckStartLines(std::vector<std::string>& lines);
void AddCheckEndTime(std::vector<std::string>& lines, int errors, int warnings);
void AddCheckSummary(std::vector<std::string>& lines, int errors, int warnings, bool partner);
// The question before a send after the check; true to go on.
bool ConfirmSendAfterCheck(const std::string& caption, int errors, int warnings, bool forceSend);

// The outside steps of a send; the defaults are the real ones, tests stand
// in for the plug-in and the certificate tool.
struct DXSendHooks {
  std::function<bool(const std::string& code, DXAccount& account, std::string& error)> ReadAccount;
  std::function<bool(const std::string& certificate, const std::string& password, std::string& code,
                     std::string& dueDate, std::string& error)>
      ReadCertificate;
  std::function<bool(const std::string& account, const std::string& kind, const std::string& file,
                     const std::string& code, const std::string& dueDate, std::vector<std::string>& lines)>
      SendByPlugIn;
};
template <>
HookSet<DXSendHooks>& HooksOf<DXSendHooks>();

struct DXSendRequest {
  std::string Button;   // the checked radio button
  SendContext Context;  // the work folder, the data file and the send log's database
  std::string AccountCode;
  // The partner account (VAN "4") the Dorvel proposal goes out with.
  VanAccountLine PartnerAccount;
  // The VAN account X101 and X401 go out with when they do not go through
  // the plug-in: the only one, or the one chosen in the account box.
  VanAccountLine VanAccount;
  bool ForceSend = false;  // setting ForceSendXML
  // Setting PlugInValidateXML: the check also has the plug-in validate the
  // kind's XML.
  bool PlugInValidate = false;
  // The export quarantine button sends NX401 (ExportQuarantineAsNX401).
  bool NX401Export = false;
  bool PureSum = false;  // the X101 body is summed before it is built
  int HVMRMode = 0;      // setting HVMRMode: whose insurance proposal HVMR is
  // Called once the chosen kind's run begins, after the bad-character scan
  // and the choice passed: the window turns to its result list there.
  std::function<void()> Started;
};

// The sub-code an X101 is built with: the certificate kind when it has a
// template of its own ("16" and "17" only from 29 February 2012 on), else "00".
std::string X101SubCode(const std::string& certificateKind, bool since20120229);
// The caption the question after a partner kind's check names it by.
std::string PartnerConfirmCaption(const std::string& button, int kovaDataMode, int hvmrMode);
// The Dorvel proposal goes out when the program delivers it itself or its
// export folder exists; else false after the warning.
bool SeaCargoFolderReady(bool seaCargoByVYR, const std::string& exportFolder);

// Converts the lines a template builder made (or, without lines, the
// kind's own writer's) into the message file, checks the certificate and
// sends it; the record and the counter follow a confirmed send only. The
// ID of prepared lines counts as good; written carries what the builder
// left for the record.
bool SendPreparedMessage(const DXSendRequest& request, const std::string& kind,
                         const std::vector<std::string>* prepared, const WrittenMessage& written,
                         std::vector<std::string>& lines);
// Both scan the work tables for bad characters first (the certificate's
// body eTrade for X101 and NX101, else Item) and stop when the user says so.
// Checks and sends the kind of the button, writing the result lines; true
// when the message went out and was recorded. NX101 asks for the
// certificate's values to be confirmed before it is converted.
bool SendDXMessage(const DXSendRequest& request, std::vector<std::string>& lines);
// Runs the kind's check alone into fresh result lines; with PlugInValidate
// the kind's XML is written to PlugInValidateXMLTempFile.XML in the user's
// data folder and validated by the plug-in into the lines.
bool CheckDXMessage(const DXSendRequest& request, std::vector<std::string>& lines);

}  // namespace vyr
