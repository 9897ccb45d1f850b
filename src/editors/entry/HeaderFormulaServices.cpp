// The header formula engine behind the loading, import and main-window hooks.
#include "edi/etrade/TransportHooks.h"
#include "editors/entry/HeaderFormulas.h"
#include "editors/entry/InsuranceValues.h"
#include "editors/entry/RecordFilling.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/exchange/ExchangeImport.h"
#include "session/datafile/DataFileLoading.h"

namespace vyr {

void InstallHeaderFormulaServices() {
  InstallHook(&DataFileLoadingHooks::RunEntryFormulars,
              [](const std::string& mode, const std::string& option, bool runHooks,
                 const std::string& folder) { RunEntryFormulars(nullptr, mode, option, runHooks, folder); });
  InstallHook(&exchange::ExchangeImportHooks::RunEntryFormulars,
              [](const std::string& mode, const std::string& folder) {
                RunEntryFormulars(nullptr, mode, "", false, folder);
              });
  InstallHook(&DataSaveServices::FillRecordFromDBD, FillRecordFromDBD);
  // An insurance proposal sent to its partner carries the proposal text.
  InstallHook(&ETradePartnerHooks::BuildEPolicyText, BuildEPolicyText);
  InstallHook(&ETradePartnerHooks::InsuredAmountMatches, InsuredAmountMatches);
}

}  // namespace vyr
