// The main window's channel to the service host: the periodic cycle that asks
// for the host's addresses, its time and whether newer code tables wait, the
// two menu commands that ask at once, and the handling of every reply. One
// request and its reply go through a transport with explicit time-outs, the
// socket form without holding up the window; the clock is the program's
// injectable one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// The service host's URL form: ASCII letters and digits stay, a blank
// becomes "+", every other byte "%" and two lower-case hexadecimal digits.
std::string ServiceUrlEncode(const std::string& text);

// One request: the command ("IP2", "GTS", "GIP", "GR3", "GC3", "NC0"), the
// values the host wants to see and, for the time request, three fields that
// describe the workstation.
struct ChannelRequest {
  std::string Command;
  std::string Operator;
  std::string Product;
  std::string Company;
  std::string DataDate;    // line form: the local data's date (blanks for none)
  std::string SocketDate;  // socket form: the same, or today "yyyy/mm/dd"
  std::string SiteCode;
  std::string BuildDate;  // yymmdd
  std::string PluginVersion;
  std::vector<std::string> Workstation;
};

// Each field padded with blanks to its width (a longer one sent whole), the
// fields joined by ":", ended by CR LF.
std::string BuildChannelLineRequest(const ChannelRequest& request);
// Each field trimmed of blanks and control characters, joined by CR LF and
// URL-encoded, without terminator.
std::string BuildChannelSocketRequest(const ChannelRequest& request);

// The request of the command with the operator, product, company, site code
// and build date of the running program. Check commands carry the date of
// the local data; the others today's date.
ChannelRequest CollectChannelRequest(const std::string& command, const std::string& siteCode);

// The host's time (UTC) less this machine's local time, in seconds, with
// the machine's offset from UTC at that moment.
long long HostTimeDifference(TDateTime hostUtc, TDateTime localNow, long utcOffsetSeconds);
// This machine's offset from UTC, in seconds, at the local time.
long LocalUtcOffsetSeconds(TDateTime localTime);

// Where the host is and how long a request may take.
struct ServiceChannelSettings {
  std::string Host;
  int SocketPort = 1024;
  // The host's default port 1024 has a neighbour, 1022, tried once when
  // the address query finds no answer there (0: none).
  int SocketFallbackPort = 0;
  int LinePort = 0;  // the line form when not 0
  std::string SiteCode;
  int TimeoutMs = 10000;
};
ServiceChannelSettings ReadServiceChannelSettings();

// Sends one request; done gets the reply (URL-decoded in the socket form),
// or nothing when the host cannot be reached or stays silent. The line form
// waits for its reply, so done runs before Exchange returns; the socket form
// is waited for by the message loop (where one is installed, see
// AsyncTcpExchange.h) and done runs from there.
class ServiceTransport {
 public:
  using ReplyFn = std::function<void(const std::optional<std::string>& reply)>;
  virtual ~ServiceTransport() = default;
  virtual void Exchange(const ChannelRequest& request, ReplyFn done) = 0;
  // Drops a request still waiting for its reply; its done never runs.
  virtual void Abandon() {}
};
// The plain TCP transport of the settings.
std::unique_ptr<ServiceTransport> MakeTcpServiceTransport(const ServiceChannelSettings& settings);
// The same, reading the settings anew for each request.
std::unique_ptr<ServiceTransport> MakeSettingsServiceTransport();

// Kinds of code-table checks.
inline constexpr int kRatesCheck = 1;
inline constexpr int kTariffCheck = 2;
inline constexpr int kCodesCheck = 5;

// What the channel keeps between requests.
struct ServiceChannelState {
  int RequestPurpose = 0;  // 1 cycle, 2 periodic time, 3 time command, 4 code update
  int CheckKind = 0;
  int LastCheckKind = 0;
  int CodesTurnSkips = 0;
  int RatesTurnSkips = 0;
  bool RatesCheckPending = false;
  bool TariffCheckPending = false;
  bool CodesCheckPending = false;
  int AddressRequestCount = 0;
  int TimeRequestCount = 0;
  TDateTime LastCycleTime = 0;
  bool ShowTimeOnReply = true;  // the menu asked: the difference is shown
  bool HostTimeReceived = false;
  bool ManualCodeCheck = false;
  // The host's time minus this machine's, in seconds, from the last reply.
  std::optional<long long> LastTimeDifference;
};

// What the channel asks of the window.
struct ServiceChannelView {
  // Yes when the user wants the update now (default: a Yes/No box).
  std::function<bool(const std::string& question)> AskUpdate;
  // Opens the online update of the kind.
  std::function<void(int updateType)> OpenUpdate;
};

class ServiceChannel {
 public:
  ServiceChannel(std::unique_ptr<ServiceTransport> transport, ServiceChannelView view, std::string siteCode);

  ServiceChannelState& State() { return state_; }
  // At the window's creation: the pending checks from the settings and the
  // cycle's start time.
  void Start();
  // The three pending checks copied from the settings again (after the
  // environment dialog was confirmed).
  void ReadPendingChecks();
  // After login: the address and time requests begin anew.
  void ResetForLogin();
  // The time switch turned on in the environment dialog: the host's time
  // is asked again, also when it answered in this login.
  void RequestTimeAgain();
  // The timer: sends what the cycle makes due; nothing before login, while
  // the program is busy, or when nothing is switched on.
  void Tick();
  // "更新通關代碼": false, after the busy message, while busy. A host that
  // does not answer is reported when the wait for it ends.
  bool RequestCodeUpdate();
  // "校正系統時間" (fromMenu; a host that does not answer is reported when
  // the wait for it ends) or the start-up time request.
  bool RequestTime(bool fromMenu);
  // At shutdown: a request still waiting for its reply is dropped.
  void Stop() { transport_->Abandon(); }
  // Handles one reply; SystemBusy is set while it runs and cleared on every
  // path, an error being logged.
  void HandleReply(const std::string& reply);

  // True when the exchange-rate check is due on this turn.
  bool RatesTurnDue(TDateTime today);

 private:
  void Dispatch();
  void SendCheck(int kind);
  void Send(const std::string& command);
  void ReplyArrived(int purpose, bool tellSilence, const std::optional<std::string>& reply);
  void HandleTimeReply(const std::string& reply);
  void HandleSecondFTPReply(const std::string& reply);
  void OfferUpdate(bool ask);

  std::unique_ptr<ServiceTransport> transport_;
  ServiceChannelView view_;
  ServiceChannelState state_;
  std::string siteCode_;
};

}  // namespace vyr
