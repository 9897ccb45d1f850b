/*
 * Passes the sender's calls on to functions that are installed at run time, and gives a fixed
 * answer where none is installed. Each HooksOf specialisation owns the one hook set of its type,
 * and the functions below look their hook up there on every call, so a later installation takes
 * effect at once. The answers differ by purpose: transports report failure, a check passes, a
 * writer fails.
 */
#include "edi/etrade/TransportHooks.h"

#include <filesystem>
#include <system_error>

#include "common/files/FileHelpers.h"
#include "platform/system/FileSystem.h"

namespace vyr {

// The set is a local static, built at the first call, so code that installs hooks during start-up
// does not depend on the order in which source files are initialised.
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
  // An installed hook decides alone; the settings are then not consulted.
  if (hook) return hook(message);
  // Without the program's own client the TradeVan client program picks the
  // files up from a sub-folder per agency: the message's second character
  // tells which (X101 and X201 the trade bureau, X301, X401).
  const std::string folder = AddPathBackslash(settings.DataPath);
  // The length test also protects the read of the second character below.
  if (settings.TVByVYR || message.size() < 2) return folder;
  static const char* const kAgencyFolders[] = {"X201", "X201", "X301", "X401"};
  const int agency = message[1] - '0';
  // X101 gives 1 and so the X201 folder, X301 gives 3 and X301; X501 or a letter in that place
  // falls outside 1 to 4 and stays in the export folder.
  if (agency < 1 || agency > 4) return folder;
  const std::string sub = folder + kAgencyFolders[agency - 1] + "/";
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(sub), error);
  // The creation error is ignored because only the folder's existence counts; without it the file
  // still gets a usable path one level up.
  return FolderExists(sub) ? sub : folder;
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
  // Without a hook the kind parameters keep the values the caller passed in.
  return !hook || hook(kindCode, memo, kind);
}

bool WritePartnerXML(const std::string& partner, const std::string& file) {
  const auto& hook = HooksOf<ETradePartnerHooks>().Installed().WritePartnerXML;
  // Unlike a check, a missing writer must not count as success, since no file was written.
  return hook && hook(partner, file);
}

}  // namespace vyr
