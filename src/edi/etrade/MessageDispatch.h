// Writing one trade-facilitation message and delivering it: the template of
// the message, the file name, the number check, the XML file, the hand-over
// to the VAN, the partner exchange or a hand-over folder, the result line and
// the send log.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/SendLog.h"
#include "edi/etrade/TransportHooks.h"
#include "platform/system/DateTime.h"

namespace vyr {

// The template of a message in the DTX folder (with its delimiter); empty
// for the formats written without one. docClass: the X201 document class;
// ecfa: the certificate check marked an ECFA certificate.
std::string MessageTemplatePath(const std::string& dtxFolder, const std::string& message,
                                const std::string& mode, const std::string& docClass,
                                const std::string& changeKind, bool ecfa, TDateTime today);

// The folder a message file is written into (with its delimiter): the
// export folder for the partner formats and for other VANs than TradeVan,
// else the TradeVan folder of the message.
std::string MessageOutputFolder(const std::string& message, const ETradeSettings& settings);

// One run of the template writer: Begin starts it for the message, and it
// ends when the run goes out of scope.
class TemplateWriterRun {
 public:
  TemplateWriterRun() = default;
  TemplateWriterRun(const TemplateWriterRun&) = delete;
  TemplateWriterRun& operator=(const TemplateWriterRun&) = delete;
  ~TemplateWriterRun();
  bool Begin(const std::string& message);

 private:
  bool active_ = false;
};

// The name of a message file (without folder).
std::string MakeMessageFileName(const std::string& number, const std::string& kindCode,
                                const std::string& mode, const std::string& message, TDateTime now,
                                int hvmrMode, const std::string& docClass);

// The template mode a message is written with: the document class of a
// permit, the mode its check chose for X301, X401, X501 and X601, the
// certificate type of a certificate where a template of its own exists
// ("16" and "17" from 29 February 2012 on), else "00".
std::string TemplateModeOf(const std::string& message, const KindParameters& kind, TDateTime today);

// The name of a GTM hand-over file.
std::string GTMFileName(const std::string& sendBAN, const std::string& recvBAN, const std::string& number,
                        const std::string& extension);

// Which transport gave a code: TradeVan, UVC or a partner upload.
enum class Channel { TradeVan, UVC, Partner };
// The message of a transport's code (Big5); empty for delivered and for the
// codes that carry no message.
std::string TransportErrorText(Channel channel, int code);

// The values of a certificate of origin the user confirms before it is sent.
struct CertificateChoices {
  std::string ApplicantKind, CertType, IssuingUnit, PrintChoice;
};
// Asks whether to send the certificate of origin, each value with its
// description from the code tables X101_9, X101_2, X101_1 and X101_3, and the
// platform it goes through; true on Yes.
bool ConfirmCertificateOfOrigin(const CertificateChoices& choices, const std::string& platform);

// One run of the send button: its result memo, the messages produced so far
// and what every send of the run shares.
struct SendRun {
  CheckMemo Memo;
  int MessageCount = 0;
  ETradeSettings Settings;
  SendContext Context;
  // The account chosen for the official messages and for the partner formats.
  VanAccountLine Account, PartnerAccount;
  // The body-type letter the XML writer reads the items from.
  std::string BodyTypeLetter = "X";
  // What the check of the kind being sent found.
  KindParameters Kind;
  // The title of the Mirtan exchange (empty: a proposal).
  std::string KOVAProposalTitle;
  // 0 a Mirtan proposal, 1 broker data, 2 customer data.
  int KOVAExchangeKind = 0;
  // The listings of an amendment that differs from its application.
  std::array<std::vector<std::string>, 2> X101Differences;
  // The last file produced.
  std::string LastFile;
};

// Completes the header of an insurance proposal before it is written: its
// send count, the names of its codes and the proposal text, then saves the
// data file; false when that fails.
bool PrepareXSEAData(SendRun& run);

// "產生" or "傳送" + the object + " 成功。" into the memo: "傳送" when the
// program transfers its messages itself (X501 excepted), for GTM files and
// for the partner formats.
void AddResultLine(SendRun& run, const std::string& message, const std::string& kindCode);

// Why an insurance proposal (XSEA) cannot be written: without the program's
// own upload it goes to the hand-over folder, which must be set and exist.
// "" when it can be written.
std::string XSEAFolderProblem(const ETradeSettings& settings);

// What a result line names: the proposal or order of a partner, the GTM
// file, else the kind code and message.
std::string ResultObjectText(const SendRun& run, const std::string& message, const std::string& kindCode);

// Uploads a partner file (XSEA, XSVT, KOVA, HVMR) with the documents that go
// with it: the printed proposal or loading order as PDF, the extra files the
// user adds to a loading order or a Halvar proposal. A PDF that cannot be
// made stops the upload (kOtherError with the message in error); a cancelled
// extra-files choice gives kStoppedByUser; else the first failing upload's
// code, or kDelivered.
int UploadPartnerFiles(SendRun& run, const std::string& message, const std::string& kindCode,
                       const std::string& file, std::string& error);
// Delivers a written partner file the program transfers itself: by FTP
// with setting SeaCargoByVYR, else into the partner export folder
// XSEADataPath (a copy kept in the data folder's Backup/, the file removed
// once the copy is there). The result line on success; on failure the code,
// the message in error and the file kept.
int DeliverPartnerMessage(SendRun& run, const std::string& message, const std::string& kindCode,
                          const std::string& file, std::string& error);

// Produces and delivers one message of the open data file (the run's
// context). Adds 1 to MessageCount when the file was produced and, where a
// delivery was attempted, delivered; reports through the memo and message
// boxes.
void XSendMessage(SendRun& run, const std::string& kindCode, const std::string& message,
                  const std::string& mode);

// Closes the run in the memo with the summary line; the verb is that of the
// last result line.
void CloseSendRun(SendRun& run);

// A GTM hand-over account (table GTMIDPSW); FileMode "DBD", "XML" or "INS".
struct GtmAccount {
  std::string CName, LoginID, Password, SendPath, RecvPath, SendBANCode, RecvBANCode, FileMode;
};
// The names of the GTM accounts that may send, in table order: those for
// insurance proposals (file mode "INS") or those for data files; none when
// the table is missing or cannot be read.
std::vector<std::string> GtmAccountNames(bool insurance);
// Reads and checks the account of that name (insurance: the account for
// insurance proposals); false with the message in error when it is missing,
// may not send, lacks a value or its send folder.
bool LoadGtmAccount(const std::string& name, GtmAccount& account, std::string& error, bool insurance = false);
// The GTM account LoadGtmAccount loaded last (program-wide; FileMode empty
// while none was loaded): the single-window sender hands Dorvel proposals
// to GTM through it.
GtmAccount& LoadedGtmAccount();
// Hands the open data file over to GTM as a data file ("DBD") or in the
// program's XML exchange form ("XML"), each under a number of its own, or
// as an insurance proposal ("INS": checked, numbered and written from its
// template); logs it and counts it when the file is there.
void SendGTMFile(SendRun& run, const GtmAccount& account);

// The name of a message in the question about warnings: the message for
// the official ones, the proposal's or order's name for the partners.
std::string WarningTitleOf(const SendRun& run, const std::string& message);
// True without warnings in the memo; otherwise asks whether to send the
// message of the title all the same.
bool ConfirmWarnings(const CheckMemo& memo, const std::string& title);

// Compares two X101 files block by block; false, with both listings (the
// differing lines marked "[*]"), when a block differs. Missing files compare
// equal.
bool CompareX101WithBackup(const std::string& earlierFile, const std::string& newFile,
                           std::vector<std::string>& earlierLines, std::vector<std::string>& newLines);

}  // namespace vyr
