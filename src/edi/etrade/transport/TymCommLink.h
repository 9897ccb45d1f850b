// The program's own TradeVan link: TradeVan's communication client is run
// in its folder to upload one file or to download the waiting replies. Its
// two settings files are written from the account before each run, and its
// flag files and log are watched on the program's clock for five minutes.
#pragma once

#include <string>

#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/transport/TransferWait.h"

namespace vyr {

// The client's folder (the transport folder, TransportToolsFolder) and
// program in it (setting TymCommProgram, default "TYMCOMM.EXE", found in
// any letter case).
std::string TymCommClientFolder();
std::string TymCommProgram();
// The client's three files, TymComm.EXE, tsdolsdc.dll and GZip.EXE, all lie
// in its folder.
bool TymCommFilesPresent();

// The partner receiver id of an upload of the message kind.
std::string TymCommPartnerId(const std::string& messageKind);

// The connection settings (TVConfig.SYS); a port that is not a number gives
// TradeVan's 6600.
std::string TVConfigText(const std::string& host, const std::string& port);
// The transfer settings (STConfig.SYS) of an upload ("S", the file's folder
// in upldPath) or a download ("R", the reply folder in dnldPath).
std::string STConfigText(const std::string& mode, const VanAccountLine& account,
                         const std::string& messageKind, const std::string& dnldPath,
                         const std::string& upldPath);
// Writes the files into the folder; STConfig.SYS, which holds the password,
// is its owner's alone. False when either cannot be written.
bool WriteTVConfig(const std::string& folder, const std::string& host, const std::string& port);
bool WriteSTConfig(const std::string& folder, const std::string& mode, const VanAccountLine& account,
                   const std::string& messageKind, const std::string& dnldPath, const std::string& upldPath);

// True when the log records no failure; else false with the message built
// from the line above the last line holding "fail".
bool CheckTVFTPLog(const std::string& logFile, std::string& message);

// Runs the client: "S" uploads the file, "R" downloads into the reply
// folder (given as file). Gives 0 when the client's flag came, 10 (with the
// message) when the client or account is missing, the client does not start
// or its log records a failure, 5 after five minutes, 8 when the user ended
// the wait (its stop when run from the TradeVan window, else the outside
// clients' wait window). The password file is deleted after the run.
int RunTymComm(const std::string& mode, const std::string& messageKind, const std::string& file,
               VanAccountLine account, std::string& message, TransferStop* stop = nullptr);

// Installs the link as the TradeVan link of the transports.
void InstallTymCommLink();

}  // namespace vyr
