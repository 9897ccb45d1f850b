// Sending and receiving through the VAN plug-in, an outside program the
// program talks to only through files: a configuration written before each
// run, the handler started with it, and the run log whose lines carry result
// codes after a "^". The configuration holds the account's passwords: it is
// written owner-only into a private folder and deleted after the run, and
// evidence copies carry it with its secrets blanked.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

// The account of a run (table DXFTPID) with its passwords, the partner
// receiver id and hub type its note names ("[PRID]id[HUB]type").
struct DXAccount {
  std::string Code, Name, BoxNo, WhatMode, VAN, ServerIP1, ServerIP2, ServerIP3, Port, UserID, UserPWD,
      TVTXID, TVRXID, UVSendID, UVSendQual, UVCapID, UVConverID, PfxPWD, PfxFileName, Interactive, SendMode,
      ReadMode, PartnerReceiverID, HubType, Note;
};
void SplitPartnerNote(const std::string& note, std::string& receiverId, std::string& hubType);
// Reads the account of the code for sending ("T") or receiving ("R"); false
// with the warning's text in error when there is none or it may not.
bool ReadDXFTPIDAccount(const std::string& code, const std::string& use, DXAccount& account,
                        std::string& error);

// The folders and files of a run.
struct PlugInPaths {
  std::string PlugIn, SendSrc, SendTarget, SendBak, SendErr, RecvSrc, RecvTarget, RecvBak, RecvErr;
  std::string CharacterMap, RunLog, TradeVanLog;
};
// From the program's settings (SetupPlugInFolders).
PlugInPaths CurrentPlugInPaths();

// The configuration lines of a send ("S") or an interactive receipt ("R"),
// and of a download receipt, before the backslashes are doubled.
std::vector<std::string> PlugInConfigLines(const DXAccount& account, const std::string& type,
                                           const PlugInPaths& paths);
std::vector<std::string> PlugInReceiveConfigLines(const PlugInPaths& paths);
// The file text: every "\" doubled, CR LF line ends.
std::string PlugInConfigText(const std::vector<std::string>& lines);
// The same text with the values of the password keys left empty.
std::string BlankConfigSecrets(const std::string& text);
// The VAN number of a run's account: "1" TradeVan, "2" UVC, else empty.
std::string PlugInVanNumber(const DXAccount& account);

// Runs the plug-in's handler (setting PlugInHandler, default
// "PlugInHandler.bat", in the plug-in folder) with the configuration,
// written owner-only for this run and deleted after it; the run log, and
// for a TradeVan run the client's log, are deleted first. At most three minutes. False with the reason in
// error when the handler could not be started or left no run log: then the configuration stays in its private
// folder and PlugInCMD.Bat in the user's data folder runs the same command by hand, each argument quoted.
bool RunPlugIn(const std::vector<std::string>& configLines, const PlugInPaths& paths, const std::string& mode,
               std::string& error);

// One piece of a log line, translated when asked, without the validator's
// codes ("cvc…: "); empty pieces give nothing.
std::string TranslateSchemaError(std::string segment, bool translate);
// The run log's lines (UTF-8) in the program's code page, cut at the
// numbered markers "(1.", "(2." … and worded.
std::vector<std::string> WordPlugInLog(const std::vector<std::string>& utf8Lines, bool translate);

// What a send's worded log says.
struct SendVerdict {
  bool Failed = false, EndMark = false, Processed = false, NotSentOut = false;
  bool E0005 = false, E0018 = false, TymcommLog = false, JuvcLog = false;
  std::string PackedFile;
  std::vector<std::string> ErrorLines;
};
SendVerdict ReadSendVerdict(const std::vector<std::string>& worded, const std::string& van);
// A TradeVan run without end mark whose handler starts Java with
// "-DSSL=Y" cannot have reached TradeVan: the verdict fails with the line
// saying why.
void CheckTradeVanSsl(SendVerdict& verdict, const std::string& van, const std::string& handlerText);

// What a receipt's worded log says: the first "^E0" line fails it, unless
// the TradeVan client found nothing to fetch. The error lines are collected
// up to the next "^I" line, noting whether they point to a client's log.
struct ReceiveVerdict {
  bool Good = true, TymcommLog = false, JuvcLog = false;
  std::vector<std::string> ErrorLines;
};
ReceiveVerdict ReadReceiveVerdict(const std::vector<std::string>& worded, const std::string& tradeVanLog);

// The plug-in's own logs a failure report points to: its "log/PlugIn.log"
// and the JUVC client's log of the day ("log/yyyymmdd.log").
std::string PlugInOwnLog(const PlugInPaths& paths);
std::string JuvcDailyLog(const PlugInPaths& paths);
// The TradeVan client's log of a run kept in the plug-in's daily log
// "log/tvLogFile-yyyymmdd.log", each run after a rule of 100 "-"; nothing
// for another VAN or without a client log. Failures are ignored.
void AppendTradeVanDailyLog(const std::string& van, const PlugInPaths& paths);

// The closing lines of a send and whether the message counts as sent; a run
// that processed no message fails. A run without end mark that the user
// stopped waiting for counts as sent: the worded log is shown and the user
// is asked to look the message up at the single window.
bool SendResultLines(const SendVerdict& verdict, const std::string& kind, bool hasMessageFile,
                     const std::vector<std::string>& worded, std::vector<std::string>& lines);

// Adds the rows of a run log's lines to DXLog ("yyyymmddhhnnss^type^code^
// note"); SEQ numbers the lines of one second up to 500. The rows added.
int WriteDXLogLines(const std::vector<std::string>& lines, const std::string& boxNo,
                    const std::string& broker, const std::string& declNo, const std::string& xmlType);

// The certificate lines of a send: its code and due date ("yyyymmdd", shown
// as "yyyy/mm/dd"), then a box of warning words when it has expired or
// expires within 30 days. False when it has expired: the send stops.
bool CertificateLines(const std::string& code, const std::string& dueDate, std::vector<std::string>& lines);

// "VYREDI2 的程式版本：<build date>  PlugIn 版本：<version>", the line that
// failure reports carry.
std::string ProgramAndPlugInVersionLine();

// The data file's keys that the plug-in's log rows in DXLog carry (the
// converter's and the send's).
struct DXLogKeys {
  std::string BoxNo, Broker, DeclNo;
};

// Sends the message file of the kind through the plug-in with the account
// in use: shows the certificate lines, asks before the send, runs it, logs
// it, words the log and reads the verdict; moves the packets left unsent,
// and the evidence of a failure, into a dated error folder. The result lines
// go into lines; true when the message counts as sent.
// A failure from an input/output error ("^E0005") asks whether to count
// the message as sent. The run log's DXLog rows carry the data file's keys;
// without a box number of its own the account's stands in.
bool SendXMLByPlugIn(const std::string& accountCode, const std::string& kind, const std::string& messageFile,
                     const std::string& certificateCode, const std::string& certificateDueDate,
                     std::vector<std::string>& lines, const DXLogKeys& logKeys = {});

// Fetches the replies of the account (interactive or download receipt).
// False with the report in report when the account may not receive, the
// plug-in did not run or its log shows an error; the report is also kept
// in the folder of the setting RecvErrorLogPath when that is set, and the
// evidence (without secrets) goes into a dated folder below RecvErr.
bool ReceiveXMLByPlugIn(const std::string& accountCode, std::string& report);
// Receives for each account in turn; the number that went well, with the
// reports of the others. Before each account, connecting tells the window's
// busy panel "連至單一窗口接收回訊 (<code>)".
int ReceiveRepliesByAccounts(const std::vector<std::string>& codes, std::vector<std::string>& reports,
                             const std::function<void(const std::string&)>& connecting = {});

}  // namespace vyr
