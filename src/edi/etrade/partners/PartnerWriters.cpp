#include "edi/etrade/partners/PartnerWriters.h"

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/partners/HalvarRequests.h"
#include "edi/etrade/partners/MirtanInsurance.h"
#include "edi/etrade/partners/SovettBooking.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The proposal's change kind chooses the request: a reprint ("P") asks for
// the issued policy, the others apply, amend or cancel. The extra-files
// form may choose again before the upload.
bool WriteHalvarDocument(const std::string& file) {
  SetCurrentHalvarRequestKind(HalvarRequestKindOf(Trim(ReadEntryFieldIn(Global.WorkDataPath, 15681))));
  const HalvarRequestOptions options = LoadHalvarRequestOptions();
  if (options.RequestKind == 2) return WriteHalvarPolicyRequestSOAP(Global.WorkDataPath, file, options);
  return WriteHalvarRequestXML(Global.WorkDataPath, {file}, options);
}

}  // namespace

bool WritePartnerDocument(const std::string& partner, const std::string& file) {
  if (partner == "XSVT") return WriteSovettBookingXML(Global.WorkDataPath, file);
  if (partner == "KOVA")
    return WriteMirtanInsuranceXML(Global.WorkDataPath, Global.KOVADataMode,
                                   LoadETradeSettings().KOVAReceiverID, file);
  if (partner == "HVMR") return WriteHalvarDocument(file);
  return false;
}

void InstallPartnerWriters() { InstallHook(&ETradePartnerHooks::WritePartnerXML, WritePartnerDocument); }

}  // namespace vyr
