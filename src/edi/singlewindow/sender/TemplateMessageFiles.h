// The file names of the messages the single-window sender builds from
// templates (X101, X401) and of the partner proposals (XSEA, XSVT, KOVA,
// HVMR).
#pragma once

#include <string>

#include "platform/system/DateTime.h"

namespace vyr {

// XSEA, KOVA: ID + "_yyyymmddhhmmss.xml"; HVMR: "TI", "SD" or "HV" by its
// mode + ID + ".xml"; XSVT: "SVT_" + ID + ".xml"; X101, X401: kind + "-X." +
// label + "_" + sub-code + "_yymmddhhmm" + the ID's last four characters +
// ".xml". Empty for any other kind.
std::string MessageFileName(const std::string& messageId, const std::string& label,
                            const std::string& subCode, const std::string& kind, TDateTime now, int hvmrMode);

// The next step of the message-ID check of a template or partner message,
// taken again after each renewal until it says go on or stop.
struct TemplateIdDecision {
  enum Action {
    GoOn,          // the message may go on with its ID
    Renew,         // draw a new ID without asking, then check again
    AskRenew,      // Yes: draw a new ID and check again; No: stop
    AskGoOn,       // Yes: go on (with a new ID first when RenewAfterYes); No: stop
    RenewAndGoOn,  // draw a new ID and go on without a further check
  };
  Action Step = GoOn;
  std::string Question;  // Big5, for the two asking steps
  bool RenewAfterYes = false;
};

// The run's values: ID, change type, whether the send log holds the ID, the
// day of the check and the HVMR mode. partnerCaption names KOVA and HVMR
// messages (the Mirtan or HVMR text).
struct TemplateIdFacts {
  std::string Kind, SubCode, MessageId, ChangeType, PartnerCaption;
  bool AlreadySent = false;
  TDateTime Today = 0;
  int HVMRMode = 0;
};
TemplateIdDecision CheckTemplateMessageID(const TemplateIdFacts& facts);

}  // namespace vyr
