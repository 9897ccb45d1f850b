// The one door through which the trade-facilitation senders hand files to
// the VANs and the reply readers fetch replies: the VAN accounts of table
// XFTPID, the account in use, and the UVC client JUVC run as an outside
// program and watched through its flag files and daily log. The program's
// own TradeVan link, its HTTPS exchange with UVC and the partner FTP
// exchange are transports of their own; until they are installed they
// report the transfer as failed (code 10).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/TransportHooks.h"

namespace vyr {

// The transports other parts provide: the TradeVan link (send "S" of a file,
// receive "R"), the HTTPS exchange with UVC and the partner FTP window (by
// its mode). Each gives a transfer code.
struct VanLinkHooks {
  std::function<int(const std::string& direction, const std::string& message, const std::string& file,
                    const VanAccountLine& account)>
      TradeVanLink;
  std::function<int(bool send, const std::string& kindCode, const std::string& message,
                    const std::string& file, const VanAccountLine& account)>
      UvcHttps;
  std::function<int(int mode, const std::string& kindCode, const std::string& message,
                    const std::string& file, const VanAccountLine& account)>
      PartnerFtp;
  // The wait window of a JUVC run: opened with its text (Big5) when the
  // client has started, asked between polls with the seconds since the start
  // (true when the user ended the wait), closed when the wait is over.
  std::function<void(const std::string& text)> OpenWaitWindow;
  std::function<bool(double seconds)> WaitClosed;
  std::function<void()> CloseWaitWindow;
  // The update window fetching the VAN transport programs into the folder.
  std::function<void(const std::string& folder)> DownloadTransportTools;
};
template <>
HookSet<VanLinkHooks>& HooksOf<VanLinkHooks>();

// The accounts of the VAN ("1", "2" or "4") enabled for the direction ("T"
// send, "R" receive), in table order; none unless the program's own
// transport of that VAN is used. A table without RX or TX counts every row;
// a database error ends the reading with the rows read so far.
std::vector<VanAccountLine> ReadVANAccountTable(const std::string& van, const std::string& direction,
                                                const ETradeSettings& settings);

// An account as one line (LoginID, Password, SendID, RecvID, Host, Port
// joined by commas) and back; a missing or unreadable port gives the VAN's
// default (6600 TradeVan, 21 partner FTP, 443 others).
std::string VanAccountText(const VanAccountLine& account);
VanAccountLine ParseVanAccountText(const std::string& van, const std::string& line);
int DefaultVanPort(const std::string& van);

// The account a transfer uses: the given one; for UVC without one, a table
// without UVC accounts gets one made from the client's UVC.INI. True when
// host, login id and password are all set.
bool GetCurrentVANAccount(const std::string& van, VanAccountLine& account, const ETradeSettings& settings);

// The outcome of a file in a JUVC daily log: 0 sent with success, 9 sent
// without, 6 not found (or no "Result" line within the six lines after it).
int CheckJUVCLog(const std::string& logFile, const std::string& fileName);

// The JUVC client's folder, read afresh from the settings; empty when unset.
std::string ReadJUVCFolder();
// The client program of that folder (setting JUVCProgram, default
// "JUVC.BAT").
std::string JUVCProgram(const std::string& folder);

// Sends a file through JUVC: 1 when today's log already has it sent with
// success, 3 without a JUVC folder, 2 (with the reason in error) when the
// folder cannot be used or the client not started, 5 when no flag came
// within three minutes or the wait was ended, 9 when the log's "Result"
// line for the file does not say "Success", else 0. The client runs with an
// argument vector in its folder; the password travels only in that run's
// arguments.
int SendByJUVC(const std::string& kindCode, const std::string& message, const std::string& file,
               bool alsoReceive, const VanAccountLine& account, std::string& error);
// Receives through JUVC: 0 when either receive flag came.
int ReceiveByJUVC(std::string& error);

// Moves the file into Backup/ below its own folder (made when missing; a
// file of that name there is replaced). Failures are ignored: the transfer
// has already decided the outcome.
void MoveToBackupFolder(const std::string& file);

// The scratch folder of TradeVan uploads: TymCommDir/ in the user's data
// folder (the program folder may be read-only).
std::string TymCommFolder();

// Hands a copy of the file in the scratch folder to the TradeVan link and
// gives the link's code; 6 when the copy cannot be made. Whatever the
// outcome the scratch folder is cleared of its XML files (and removed when
// empty) and the file moves into its Backup/ folder.
int SendFileByTymComm(const std::string& message, const std::string& file, const VanAccountLine& account);

// The transports by VAN: the own link or the outside client.
int SendFileByTradeVan(const std::string& kindCode, const std::string& message, const std::string& file,
                       const VanAccountLine& account, ETradeSettings settings);
int SendFileByUVC(const std::string& kindCode, const std::string& message, const std::string& file,
                  const VanAccountLine& account, ETradeSettings settings);

// Installs the transports into the sender's transport interface.
void InstallVanTransfers();

}  // namespace vyr
