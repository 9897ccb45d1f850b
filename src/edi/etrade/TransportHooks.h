// What the sender hands to the plug-in exchange and to the checks and
// writers that other parts of the program provide. Each member is installed
// on its own; until the plug-in exchange installs the transports they fail
// (the client cannot be run) and never deliver; until the per-kind checks
// land they pass, so that a send runs the checks that exist.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "edi/etrade/ETradeSettings.h"

namespace vyr {

class CheckMemo;

// Result codes of the transports.
enum TransportCode : int {
  kDelivered = 0,
  kClientFailed = 2,
  kQuietFailure = 3,
  kLoginFailed = 4,
  kTimedOut = 5,
  kFileNotFound = 6,
  kNothingToReceive = 7,
  kStoppedByUser = 8,
  kOtherError = 9,
  kTransferFailed = 10,
};

// One account line: LoginID, Password, SendID, RecvID, Host and Port.
struct VanAccountLine {
  std::string LoginID, Password, SendID, RecvID, Host, Port;
  std::string Name;
};

struct ETradeTransportHooks {
  // The send ("T") or receive ("R") accounts of a VAN ("1", "2", "4").
  std::function<std::vector<VanAccountLine>(const std::string& van, const std::string& direction)>
      ReadVANAccounts;
  // The folder a message for TradeVan is written into.
  std::function<std::string(const std::string& message)> GetTradeVanDataFolder;
  // Hand a written file over; the account is the one chosen for the send.
  std::function<int(const std::string& kindCode, const std::string& message, const std::string& file,
                    const VanAccountLine& account)>
      SendByTradeVan;
  std::function<int(const std::string& kindCode, const std::string& message, const std::string& file,
                    const VanAccountLine& account)>
      SendByUVC;
  // The partner exchange (XSEA, XSVT, KOVA, HVMR) of one file.
  std::function<int(const std::string& partner, const std::string& kindCode, const std::string& file,
                    const VanAccountLine& account)>
      UploadPartnerFile;
};

// What the check of a kind finds out for its send: the template modes, the
// permit's document class and change kind, and the certificate's codes.
struct KindParameters {
  std::string DocClass, ChangeKind;
  std::string X301Mode = "00", X401Mode = "00", X501Mode = "00", X601Mode = "00";
  // The certificate's applicant kind, type and print choice (its issuing
  // unit is the send context's APUnit), whether it is an ECFA certificate,
  // and the earlier X101 file of the application an amendment refers to.
  std::string X101ApplicantKind, X101CertType, X101PrintChoice;
  bool X101Ecfa = false;
  std::string X101BackupFile;
  // The kind has no logic check of its own yet: it passed unseen.
  bool Unchecked = false;
  // The agency a permit goes to when its document kind chooses another
  // than the sender's kind code ("" keeps the kind code).
  std::string Agency;
  // Set by the caller: the last send on the sender was started by the
  // program (a menu item that sends) rather than by the send button; the
  // dates in message numbers are then not tested.
  bool StartedByProgram = false;
};

// The logic check of a message kind (the kind code of the sender's kind
// table) and the field-map check of one key; they report into the memo, and
// the kind check fills the parameters its send needs.
struct ETradeCheckHooks {
  std::function<bool(const std::string& kindCode, CheckMemo& memo, KindParameters& kind)> CheckKind;
  std::function<bool(const std::string& key, bool reportMissing, bool tooLongIsError, CheckMemo& memo)>
      CheckField;
};

// Writers of the partner formats that have no template, the form of a
// Halvar proposal's extra files, and the services of the editors the
// partner formats use.
struct ETradePartnerHooks {
  // Writes the request of XSVT, KOVA or HVMR into file; false on failure.
  std::function<bool(const std::string& partner, const std::string& file)> WritePartnerXML;
  // Lets the user choose the extra files of a Halvar proposal; false when
  // cancelled.
  std::function<bool(const std::string& file, std::vector<std::string>& files)> ChooseHalvarFiles;
  // Lets the user add extra files to a Sovett loading order: files starts
  // with the XML and its PDF and ends with every file to upload; false when
  // cancelled.
  std::function<bool(const std::string& workFolder, std::vector<std::string>& files)> ChooseSovettFiles;
  // The headless sum of a body type of the open data file.
  std::function<bool(const std::string& bodyType)> SumTotalBodyType;
  // The proposal text of an insurance proposal.
  std::function<std::string()> BuildEPolicyText;
  // True when the amount is the insured amount computed from the header;
  // insured gets the computed amount.
  std::function<bool(const std::string& amount, std::string& insured)> InsuredAmountMatches;
};

template <>
HookSet<ETradeTransportHooks>& HooksOf<ETradeTransportHooks>();
template <>
HookSet<ETradeCheckHooks>& HooksOf<ETradeCheckHooks>();
template <>
HookSet<ETradePartnerHooks>& HooksOf<ETradePartnerHooks>();

std::vector<VanAccountLine> ReadVANAccounts(const std::string& van, const std::string& direction);
// The installed hook's folder; without one the export folder, or its
// sub-folder per message group when the program's own client is not used.
std::string GetTradeVanDataFolder(const std::string& message, const ETradeSettings& settings);
int SendByTradeVan(const std::string& kindCode, const std::string& message, const std::string& file,
                   const VanAccountLine& account);
int SendByUVC(const std::string& kindCode, const std::string& message, const std::string& file,
              const VanAccountLine& account);
int UploadPartnerFile(const std::string& partner, const std::string& kindCode, const std::string& file,
                      const VanAccountLine& account);
bool CheckMessageKind(const std::string& kindCode, CheckMemo& memo, KindParameters& kind);
bool WritePartnerXML(const std::string& partner, const std::string& file);

}  // namespace vyr
