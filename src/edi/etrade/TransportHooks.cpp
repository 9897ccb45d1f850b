#include "edi/etrade/TransportHooks.h"

#include "common/FileHelpers.h"

namespace vyr {

template <>
HookSet<ETradeTransportHooks>& HooksOf<ETradeTransportHooks>() {
  static HookSet<ETradeTransportHooks> hooks;
  return hooks;
}

template <>
HookSet<ETradeCheckHooks>& HooksOf<ETradeCheckHooks>() {
  static HookSet<ETradeCheckHooks> hooks;
  return hooks;
}

template <>
HookSet<ETradePartnerHooks>& HooksOf<ETradePartnerHooks>() {
  static HookSet<ETradePartnerHooks> hooks;
  return hooks;
}

std::vector<VanAccountLine> ReadVANAccounts(const std::string& van, const std::string& direction) {
  const auto& hook = HooksOf<ETradeTransportHooks>().Installed().ReadVANAccounts;
  return hook ? hook(van, direction) : std::vector<VanAccountLine>{};
}

std::string GetTradeVanDataFolder(const std::string& message, const ETradeSettings& settings) {
  const auto& hook = HooksOf<ETradeTransportHooks>().Installed().GetTradeVanDataFolder;
  if (hook) return hook(message);
  // Without the program's own client the TradeVan client program picks the
  // files up from a sub-folder per message group.
  const std::string folder = AddPathBackslash(settings.DataPath);
  if (settings.TVByVYR) return folder;
  if (message == "X101" || message == "X201") return folder + "X201/";
  if (message == "X401") return folder + "X401/";
  return folder + "X301/";
}

int SendByTradeVan(const std::string& kindCode, const std::string& message, const std::string& file,
                   const VanAccountLine& account) {
  const auto& hook = HooksOf<ETradeTransportHooks>().Installed().SendByTradeVan;
  return hook ? hook(kindCode, message, file, account) : kClientFailed;
}

int SendByUVC(const std::string& kindCode, const std::string& message, const std::string& file,
              const VanAccountLine& account) {
  const auto& hook = HooksOf<ETradeTransportHooks>().Installed().SendByUVC;
  return hook ? hook(kindCode, message, file, account) : kClientFailed;
}

int UploadPartnerFile(const std::string& partner, const std::string& kindCode, const std::string& file,
                      const VanAccountLine& account) {
  const auto& hook = HooksOf<ETradeTransportHooks>().Installed().UploadPartnerFile;
  return hook ? hook(partner, kindCode, file, account) : kClientFailed;
}

bool CheckMessageKind(const std::string& kindCode, CheckMemo& memo, KindParameters& kind) {
  const auto& hook = HooksOf<ETradeCheckHooks>().Installed().CheckKind;
  return !hook || hook(kindCode, memo, kind);
}

bool WritePartnerXML(const std::string& partner, const std::string& file) {
  const auto& hook = HooksOf<ETradePartnerHooks>().Installed().WritePartnerXML;
  return hook && hook(partner, file);
}

}  // namespace vyr
