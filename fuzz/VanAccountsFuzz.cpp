// The VAN accounts: an input of two files, account texts (one a line) and
// the UVC client's login file UVC.INI. Each line is read as the account line
// of every VAN (LoginID, Password, SendID, RecvID, Host, Port), written back
// and read again, and as the transfer account of a partner EDI file (host;
// login; password; port; note) whose note plans the delivery. The login file
// is imported into the UVC account of a fresh account table as the account
// window and a transfer without an account do, and the receiving accounts
// are listed from the table as the reply fetch lists them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/files/TextFiles.h"
#include "edi/etrade/AccountEditing.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/partner/EDIDelivery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput(fuzz::MakeMainDatabase);
  fuzz::EmptyTables({"XFTPID"});
  const std::vector<std::string_view> files = fuzz::SplitFiles(data, size, 2);
  for (const std::string& line : SplitTextLines(files[0])) {
    for (const char* van : {"1", "2", "4"})
      ParseVanAccountText(van, VanAccountText(ParseVanAccountText(van, line)));
    PlanDelivery(ParseTransferAccount(line).Note);
  }
  const std::string folder = fuzz::ScratchSubFolder("uvc");
  fuzz::WriteScratchFile("uvc/UVC.INI", files.size() > 1 ? files[1] : std::string_view());
  std::vector<AccountRecord> accounts;
  std::string error;
  LoadAccounts("2", folder, accounts, error);
  ETradeSettings settings;
  settings.VANID = "2";
  settings.UVCByVYR = true;
  settings.JUVCPath = folder;
  for (const VanAccountLine& account : ReadVANAccountTable("2", "R", settings))
    ParseVanAccountText("2", VanAccountText(account));
  fuzz::EmptyTables({"XFTPID"});
  VanAccountLine current;
  GetCurrentVANAccount("2", current, settings);
  return 0;
}
