// The one-line files in which a single-window account travels between
// workstations (ImportSingleWindowAccount), imported into DXFTPID of the
// scratch database with its passwords in the settings store, and the account
// read back and written out again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "edi/singlewindow/sender/SingleWindowAccounts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::WriteScratchFile("ACCOUNT.TXT", bytes);
  const std::vector<std::string> values = ParseAccountLine(std::string(bytes.substr(0, bytes.find('\n'))));
  std::string error;
  if (!ImportSingleWindowAccount(path, error)) return 0;
  for (const auto& row : SingleWindowAccountRows()) {
    const std::string& code = row.first;
    AccountValues account;
    if (!ReadSingleWindowAccount(code, account)) continue;
    AccountExportLine(account, true);
    ChooseAccountProblem(account, "eTrade");
    DeleteSingleWindowAccount(code);
  }
  return 0;
}
