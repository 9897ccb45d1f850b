/*
 * Runs the periodic and menu requests to the service host and acts on the replies. Tick,
 * RequestTime and RequestCodeUpdate set RequestPurpose and call Dispatch, which picks the command;
 * Send collects the request and hands it to the transport. The reply comes back through
 * ReplyArrived to HandleReply, either before Exchange returns or later from the message loop. The
 * steps share state_, whose counters move the cycle from address requests on to table checks, and
 * Global.SystemBusy, which holds back new requests. Start must run before the first Tick, as it
 * sets the cycle's start time.
 */
#include "shell/update/ServiceChannel.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/Dates.h"
#include "common/files/ErrorLogs.h"
#include "common/files/ReadWriteLog.h"
#include "common/forms/DataSetHelpers.h"
#include "common/system/HostAddresses.h"
#include "common/system/ProductCode.h"
#include "common/text/Big5Text.h"
#include "common/updates/CodeUpdateStamp.h"
#include "platform/net/AsyncTcpExchange.h"
#include "platform/net/FileTransfer.h"
#include "platform/net/TcpExchange.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/update/UpdateSettings.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Requests per login: address requests, then periodic time requests.
constexpr int kChannelRequestLimit = 10;
// The wait between cycles once the address requests are used up or ended by a reply; until then
// the shorter kAddressCycleMinutes applies.
constexpr int kCycleMinutes = 30;
constexpr int kAddressCycleMinutes = 2;
constexpr double kSecondsPerDay = 86400.0;

std::string ChannelTwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string ChannelDateText(TDateTime date) {
  const DateParts parts = DecodeDate(date);
  return std::to_string(parts.Year) + "/" + ChannelTwoDigits(parts.Month) + "/" + ChannelTwoDigits(parts.Day);
}

std::string ChannelDateTimeText(TDateTime when) {
  const TimeParts time = DecodeTime(when);
  return ChannelDateText(when) + " " + ChannelTwoDigits(time.Hour) + ":" + ChannelTwoDigits(time.Minute) +
         ":" + ChannelTwoDigits(time.Second);
}

// Cuts year, month and day out of the version date: "2024/03/15" becomes "240315". A text under
// ten characters is returned as it is, since the cuts would run past its end.
std::string BuildDateOfProgram() {
  const std::string date = ProgramVersionDate();
  if (date.size() < 10) return date;
  return date.substr(2, 2) + date.substr(5, 2) + date.substr(8, 2);
}

// The machine's name, its system and release: what the host may show of the
// workstation that asks for the time.
std::vector<std::string> WorkstationFields() {
  // Zero-filled, with the last byte kept from gethostname, so that a name cut at the buffer's end
  // is still terminated.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  utsname names{};
  uname(&names);
  return {host, names.sysname, names.release};
}

std::string CheckCommand(int kind) {
  switch (kind) {
    case kRatesCheck: return "GR3";
    case kTariffCheck: return "GC3";
    default: return "NC0";
  }
}

bool IsCheckCommand(const std::string& command) {
  return command == "GR3" || command == "GC3" || command == "NC0";
}

// Whatever is not a rates or tariff command counts as the codes check, so callers test with
// IsCheckCommand first.
int CheckKindOf(const std::string& command) {
  if (command == "GR3") return kRatesCheck;
  if (command == "GC3") return kTariffCheck;
  return kCodesCheck;
}

// What a menu command tells the user when the host gave no answer: the
// command was asked for, so silence would look like nothing happened.
const std::string& NoAnswerText() {
  static const std::string text = "系統主機沒有回應 (或尚未設定系統主機)，請稍後再試 !"_b5;
  return text;
}

// Sets SystemBusy for the time of a reply or a dispatch and clears it
// however that ends.
class BusyWhile {
 public:
  BusyWhile() { Global.SystemBusy = true; }
  // The flag does not count its holders: the inner of two nested guards clears it for both.
  // ReplyArrived therefore saves and restores it around HandleReply.
  ~BusyWhile() { Global.SystemBusy = false; }
  // Not copyable, because a copy's destructor would clear the flag while the first guard still
  // runs.
  BusyWhile(const BusyWhile&) = delete;
  BusyWhile& operator=(const BusyWhile&) = delete;
};

// Chooses the form by LinePort: any value but 0 waits for the reply inside Exchange, 0 starts an
// exchange that pending_ owns until it is answered, replaced or abandoned.
class TcpServiceTransport : public ServiceTransport {
 public:
  explicit TcpServiceTransport(ServiceChannelSettings settings) : settings_(std::move(settings)) {}

  void Exchange(const ChannelRequest& request, ReplyFn done) override {
    // Drops the former request first, so that one transport waits for one reply at most.
    pending_.reset();
    // Without a host nothing is sent, and done runs at once with nothing, which callers see just
    // like a host that stays silent.
    if (settings_.Host.empty()) {
      done(std::nullopt);
      return;
    }
    if (settings_.LinePort != 0) {
      const TcpExchangeResult result =
          ExchangeOverTcp(settings_.Host, settings_.LinePort, BuildChannelLineRequest(request),
                          ReplyForm::Line, settings_.TimeoutMs);
      if (result.Stage != TcpStage::Ok) return done(std::nullopt);
      return done(TrimRight(result.Reply));
    }
    // The callback takes done over by move, because it may run from the message loop long after
    // this call has returned.
    pending_ = StartTcpExchange(settings_.Host, settings_.SocketPort, BuildChannelSocketRequest(request),
                                ReplyForm::Burst, settings_.TimeoutMs,
                                [done = std::move(done)](const TcpExchangeResult& result) {
                                  if (result.Stage != TcpStage::Ok) return done(std::nullopt);
                                  done(UrlDecode(result.Reply));
                                });
  }
  void Abandon() override { pending_.reset(); }

 private:
  ServiceChannelSettings settings_;
  std::unique_ptr<PendingTcpExchange> pending_;
};

// The transport of the settings as they are at each request, so that a
// changed host or port counts from the next request on.
class SettingsServiceTransport : public ServiceTransport {
 public:
  void Exchange(const ChannelRequest& request, ReplyFn done) override {
    // Replacing current_ destroys the former transport together with its pending exchange, so a
    // request still waiting there is dropped as by Abandon.
    current_ = std::make_unique<TcpServiceTransport>(ReadServiceChannelSettings());
    current_->Exchange(request, std::move(done));
  }
  void Abandon() override {
    if (current_) current_->Abandon();
  }

 private:
  std::unique_ptr<TcpServiceTransport> current_;
};

}  // namespace

std::string ServiceUrlEncode(const std::string& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string encoded;
  for (const char c : text) {
    // The unsigned value is needed for the shifts below: a byte above 0x7F held in a signed char
    // would give a negative index into kDigits. CR LF comes out as "%0d%0a".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
      encoded += c;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kDigits[byte >> 4];
      encoded += kDigits[byte & 0x0F];
    }
  }
  return encoded;
}

// The host can find the fields by position as long as each keeps its width: the seven fixed fields
// and six colons make 102 places before the CR LF, the three workstation fields bring it to 195.
std::string BuildChannelLineRequest(const ChannelRequest& request) {
  std::string line = PadRightSpaces(request.Command, 3) + ":" + PadRightSpaces(request.Operator, 10) + ":" +
                     PadRightSpaces(request.Product, 10) + ":" + PadRightSpaces(request.Company, 40) + ":" +
                     PadRightSpaces(request.DataDate, 10) + ":" + PadRightSpaces(request.SiteCode, 13) + ":" +
                     PadRightSpaces(request.BuildDate, 10);
  static constexpr int kWorkstationWidths[] = {30, 20, 40};
  // These fields, unlike the ones before, are cut to their width, so that a long machine name
  // cannot push the following fields out of place.
  for (std::size_t i = 0; i < request.Workstation.size() && i < 3; ++i) {
    const int width = kWorkstationWidths[i];
    line +=
        ":" + PadRightSpaces(Big5SafeHead(request.Workstation[i], static_cast<std::size_t>(width)), width);
  }
  return line + "\r\n";
}

std::string BuildChannelSocketRequest(const ChannelRequest& request) {
  // Build date "240315" and product "ABC" give "000+0240315ABC"; a plug-in version follows after
  // "&&" only when there is one.
  std::string version = "000+0" + request.BuildDate + request.Product;
  if (!request.PluginVersion.empty()) version += "&&" + request.PluginVersion;
  std::vector<std::string> fields = {request.Operator, request.SocketDate,    request.Product,
                                     request.Company,  "/" + request.Command, version,
                                     request.SiteCode};
  fields.insert(fields.end(), request.Workstation.begin(), request.Workstation.end());
  std::string text;
  for (const std::string& field : fields) {
    if (!text.empty()) text += "\r\n";
    text += Trim(field);  // blanks and control characters off both ends
  }
  return ServiceUrlEncode(text);
}

ChannelRequest CollectChannelRequest(const std::string& command, const std::string& siteCode) {
  ChannelRequest request;
  request.Command = command;
  request.Operator = Global.OPName;
  request.Product = ProductCode();
  // A company name that cannot be read must not stop the request; it goes out with the field
  // empty.
  try {
    request.Company = GetCompanyName();
  } catch (const std::exception&) {
    request.Company.clear();
  }
  request.SiteCode = siteCode;
  request.BuildDate = BuildDateOfProgram();
  // A check sends the local data's date in both forms, so that the host can compare it with its
  // own tables. Other commands leave DataDate empty and send today's date in the socket form only.
  // The path that comes with the stamp is not used here.
  if (IsCheckCommand(command)) {
    std::string path;
    GetCodeUpdateStamp(CheckKindOf(command), request.DataDate, path);
    request.SocketDate = request.DataDate;
  } else {
    request.SocketDate = ChannelDateText(Today());
  }
  if (command == "GTS") request.Workstation = WorkstationFields();
  return request;
}

// A positive result means that the local clock is slow. With the host at 04:00:05 UTC, local time
// 12:00:00 and an offset of 28800, it is -28795 + 28800 = 5. Rounding is needed because day
// fractions rarely hold whole seconds exactly.
long long HostTimeDifference(TDateTime hostUtc, TDateTime localNow, long utcOffsetSeconds) {
  return std::llround((hostUtc - localNow) * kSecondsPerDay) + utcOffsetSeconds;
}

long LocalUtcOffsetSeconds(TDateTime localTime) {
  const DateParts date = DecodeDate(localTime);
  const TimeParts time = DecodeTime(localTime);
  std::tm parts{};
  parts.tm_year = date.Year - 1900;
  parts.tm_mon = date.Month - 1;
  parts.tm_mday = date.Day;
  parts.tm_hour = time.Hour;
  parts.tm_min = time.Minute;
  parts.tm_sec = time.Second;
  // Leaves it to mktime to find out whether daylight saving holds at that time; a fixed 0 would
  // put summer times an hour off in zones that have it.
  parts.tm_isdst = -1;
  const std::time_t moment = std::mktime(&parts);
  std::tm local{};
  // A time that cannot be converted gives offset 0, which treats local time as UTC.
  if (moment == static_cast<std::time_t>(-1) || !localtime_r(&moment, &local)) return 0;
  return local.tm_gmtoff;
}

ServiceChannelSettings ReadServiceChannelSettings() {
  const UpdateServiceSettings update = ReadUpdateServiceSettings();
  ServiceChannelSettings settings;
  // Host stays empty when no update server is set, and the transport then answers each request
  // with nothing.
  if (UpdateServerSet(update)) settings.Host = update.ServiceHost;
  // An unset port means 1024, and only that port gets the fallback: a configured 2000 leaves
  // SocketFallbackPort at 0.
  settings.SocketPort = update.ServicePort == 0 ? 1024 : update.ServicePort;
  if (settings.SocketPort == 1024) settings.SocketFallbackPort = 1022;
  settings.LinePort = update.LinePort;
  settings.SiteCode = update.SiteCode;
  return settings;
}

std::unique_ptr<ServiceTransport> MakeTcpServiceTransport(const ServiceChannelSettings& settings) {
  return std::make_unique<TcpServiceTransport>(settings);
}

std::unique_ptr<ServiceTransport> MakeSettingsServiceTransport() {
  return std::make_unique<SettingsServiceTransport>();
}

ServiceChannel::ServiceChannel(std::unique_ptr<ServiceTransport> transport, ServiceChannelView view,
                               std::string siteCode)
    : transport_(std::move(transport)), view_(std::move(view)), siteCode_(std::move(siteCode)) {}

void ServiceChannel::Start() {
  state_.RequestPurpose = 0;
  state_.ShowTimeOnReply = true;
  // Counting from now makes the first cycle due after two minutes and not on the first tick.
  state_.LastCycleTime = Now();
  ReadPendingChecks();
}

// Also brings back a check that the user declined in OfferUpdate, provided its setting is still
// on.
void ServiceChannel::ReadPendingChecks() {
  state_.RatesCheckPending = Global.Settings.On("AutoUpdateRate");
  state_.TariffCheckPending = Global.Settings.On("AutoUpdateCCCode");
  state_.CodesCheckPending = Global.Settings.On("AutoUpdateNewCode");
}

// Both values must go back: Dispatch sends no periodic time request once the count has reached its
// limit or the host's time has arrived.
void ServiceChannel::RequestTimeAgain() {
  state_.TimeRequestCount = 0;
  state_.HostTimeReceived = false;
}

void ServiceChannel::ResetForLogin() {
  state_.AddressRequestCount = 0;
  state_.TimeRequestCount = 0;
  state_.HostTimeReceived = false;
}

void ServiceChannel::Tick() {
  // The update form talks to the service itself while it is open.
  if (!Global.LoggedIn || Global.SystemBusy || Global.ServiceChannelBusy) return;
  const bool timeWanted = Global.Settings.On("AutoSetUTCTime");
  if (!state_.RatesCheckPending && !state_.TariffCheckPending && !state_.CodesCheckPending && !timeWanted)
    return;
  // Whole days are dropped: only the time of day since the last cycle counts.
  const TDateTime now = Now();
  double sinceDays = now - state_.LastCycleTime;
  // Subtracting the floor also keeps the value positive after the clock was set back: ten minutes
  // back gives about 1430 minutes, so the cycle is due at once.
  sinceDays -= std::floor(sinceDays);
  const TimeParts since = DecodeTime(sinceDays);
  const int minutes = since.Hour * 60 + since.Minute;
  const int due = state_.AddressRequestCount < kChannelRequestLimit ? kAddressCycleMinutes : kCycleMinutes;
  if (minutes < due) return;
  // A new cycle gives up on a request still waiting for its reply.
  transport_->Abandon();
  // With the time wanted, cycle and time turns alternate. After a menu command (3 or 4) the cycle
  // comes first.
  state_.RequestPurpose = timeWanted && state_.RequestPurpose == 1 ? 2 : 1;
  const bool cycle = state_.RequestPurpose == 1;
  Dispatch();
  // A time turn leaves the start time alone, so the next free tick is already due and sends the
  // cycle request. Example: cycle at 10:00, time turn at 10:02, cycle again one tick later.
  if (cycle) state_.LastCycleTime = now;
}

// True means only that the request was dispatched. ManualCodeCheck lets it through when the
// automatic codes check is switched off.
bool ServiceChannel::RequestCodeUpdate() {
  if (Global.SystemBusy) {
    ShowMessageBox("系統忙碌中，稍後再試 !"_b5, mtInformation, mbOK);
    return false;
  }
  state_.RequestPurpose = 4;
  state_.ManualCodeCheck = true;
  Dispatch();
  return true;
}

bool ServiceChannel::RequestTime(bool fromMenu) {
  if (Global.SystemBusy) {
    if (fromMenu) ShowMessageBox("系統忙碌中，請稍後再試 !"_b5, mtInformation, mbOK);
    return false;
  }
  state_.RequestPurpose = 3;
  // Without the menu the reply only stores the difference, and silence is not reported. The choice
  // stays in force for later periodic time replies too.
  state_.ShowTimeOnReply = fromMenu;
  Dispatch();
  return true;
}

// Due on each call on days ending in 6, 7 or 8, otherwise on every second call: on the 10th the
// first call returns false and the second true. Calling it uses up a turn, so it is no plain
// query.
bool ServiceChannel::RatesTurnDue(TDateTime today) {
  const int day = DecodeDate(today).Day % 10;
  if (day == 6 || day == 7 || day == 8) return true;
  if (state_.RatesTurnSkips >= 1) {
    state_.RatesTurnSkips = 0;
    return true;
  }
  ++state_.RatesTurnSkips;
  return false;
}

void ServiceChannel::Dispatch() {
  // Menu commands arrive here without passing Tick, so the waiting request is dropped here as
  // well. CheckKind holds one kind only, and a late reply to an older check would be taken for the
  // new one.
  transport_->Abandon();
  {
    BusyWhile busy;
    switch (state_.RequestPurpose) {
      case 1:
        // Address requests take the first ten cycle turns, unless a "Blank" or "FTPIP2" reply ends
        // them early. Afterwards the turns go round rates, tariff, codes, beginning with rates
        // because LastCheckKind starts at 0.
        if (state_.AddressRequestCount < kChannelRequestLimit) {
          ++state_.AddressRequestCount;
          Send("IP2");
        } else if (state_.LastCheckKind == kRatesCheck) {
          // The rotation moves on before the check is sent, so a check that is switched off still
          // uses its turn and cannot block the others.
          state_.LastCheckKind = kTariffCheck;
          SendCheck(kTariffCheck);
        } else if (state_.LastCheckKind == kTariffCheck) {
          state_.LastCheckKind = kCodesCheck;
          // Codes are asked on every third round only: the skip count goes 0, 1, 2, and the turn
          // that finds 2 sends and starts over.
          if (state_.CodesTurnSkips >= 2) {
            state_.CodesTurnSkips = 0;
            SendCheck(kCodesCheck);
          } else {
            ++state_.CodesTurnSkips;
          }
        } else {
          state_.LastCheckKind = kRatesCheck;
          if (RatesTurnDue(Today())) SendCheck(kRatesCheck);
        }
        break;
      case 2:
        if (Global.Settings.On("AutoSetUTCTime") && state_.TimeRequestCount < kChannelRequestLimit) {
          ++state_.TimeRequestCount;
          if (!state_.HostTimeReceived) Send("GTS");
        }
        break;
      case 3: Send("GTS"); break;
      case 4: SendCheck(kCodesCheck); break;
      default: break;
    }
  }
  // Valid for one dispatch only; left set, it would let the cycle's codes checks through against
  // the setting.
  state_.ManualCodeCheck = false;
}

void ServiceChannel::SendCheck(int kind) {
  const bool pending = kind == kRatesCheck    ? state_.RatesCheckPending
                       : kind == kTariffCheck ? state_.TariffCheckPending
                                              : state_.CodesCheckPending || state_.ManualCodeCheck;
  if (!pending) return;
  // Set only when the check really goes out, since OfferUpdate reads it to know which table a
  // reply is about.
  state_.CheckKind = kind;
  Send(CheckCommand(kind));
}

void ServiceChannel::Send(const std::string& command) {
  // Copied for the callback, because RequestPurpose may have changed by the time the reply
  // arrives.
  const int purpose = state_.RequestPurpose;
  // A menu command was asked for: silence would look like nothing happened.
  const bool tellSilence = purpose == 4 || (purpose == 3 && state_.ShowTimeOnReply);
  try {
    transport_->Exchange(CollectChannelRequest(command, siteCode_),
                         [this, purpose, tellSilence](const std::optional<std::string>& reply) {
                           ReplyArrived(purpose, tellSilence, reply);
                         });
  } catch (const std::exception& error) {
    WriteErrorLog("ServiceChannel.Send", error.what());
  }
}

// A reply that arrives while the request is still being sent (the line
// form) is handled outside the request's busy time: its own handling sets
// the flag again and may open the update, which must not find it stuck.
void ServiceChannel::ReplyArrived(int purpose, bool tellSilence, const std::optional<std::string>& reply) {
  if (!reply) {
    if (tellSilence) ShowMessageBox(NoAnswerText(), mtWarning, mbOK);
    return;
  }
  // In the line form Dispatch's guard is still active here, so the flag is put back to true
  // afterwards; in the socket form it is normally false already.
  const bool busy = Global.SystemBusy;
  Global.SystemBusy = false;
  // Any reply to the menu's code request opens the update without a question, whatever its text
  // says.
  HandleReply(purpose == 4 ? std::string("NewCode") : *reply);
  Global.SystemBusy = busy;
}

void ServiceChannel::HandleReply(const std::string& received) {
  BusyWhile busy;
  try {
    // Announced addresses are only recorded: an unauthenticated reply never
    // rewrites where the program finds its host and its packages.
    const std::string reply = ApplyHostAddressesFromReply(received);
    // Asked only while someone is logged in, as the reply may come after a logout.
    if (reply == "Yes") {
      if (Global.LoggedIn) OfferUpdate(true);
    } else if (reply == "NewCode") {
      OfferUpdate(false);
    } else if (reply.starts_with("TS")) {
      HandleTimeReply(reply);
    } else if (reply.starts_with("Blank")) {
      // Ends the address phase: the next cycle turn goes on to the table checks and the wait grows
      // to thirty minutes.
      state_.AddressRequestCount = kChannelRequestLimit;
    } else if (reply.starts_with("FTPIP2")) {
      HandleSecondFTPReply(reply);
    }
  } catch (const std::exception& error) {
    WriteErrorLog("ServiceChannel.HandleReply", error.what(), received);
  }
}

void ServiceChannel::OfferUpdate(bool ask) {
  static const std::string kLabels[] = {"[每旬匯率] "_b5, "[稅則稅率] "_b5, "[通關代碼] "_b5};
  const int kind = state_.CheckKind;
  const std::string label = kind == kRatesCheck    ? kLabels[0]
                            : kind == kTariffCheck ? kLabels[1]
                            : kind == kCodesCheck  ? kLabels[2]
                                                   : std::string();
  // With no check sent yet CheckKind is 0 and matches no label, so such a reply opens nothing.
  if (label.empty()) return;
  if (ask) {
    const std::string question = label +
                                 "有更新資料。\r\n\r\n希望立即自動作更新，請按 [是] 鈕，\r\n"
                                 "稍後自己再手動更新，請按 [否] 鈕。\r\n\r\n"
                                 "如果您選擇 [否] 則下次登入系統，\r\n才會再作是否需要更新的檢查。"_b5;
    const bool now = view_.AskUpdate ? view_.AskUpdate(question)
                                     : ShowMessageBox(question, mtInformation, mbYes | mbNo) == mrYes;
    if (!now) {
      // A No stops further automatic checks of this kind until ReadPendingChecks runs again; the
      // other kinds go on.
      if (kind == kRatesCheck) state_.RatesCheckPending = false;
      if (kind == kTariffCheck) state_.TariffCheckPending = false;
      if (kind == kCodesCheck) state_.CodesCheckPending = false;
      return;
    }
  }
  if (view_.OpenUpdate) view_.OpenUpdate(kind);
}

// The host's time is never set as the machine's clock (that needs the
// administrator and would take the host's UTC as local time): the user is
// shown how far the two are apart.
void ServiceChannel::HandleTimeReply(const std::string& reply) {
  TDateTime date = 0;
  TDateTime time = 0;
  // Reads "TS2024/03/15 04:00:05": the date from position 2, one separator, the time from 13. The
  // size tests keep substr from throwing on a short reply.
  const std::string dateText = Trim(reply.size() > 2 ? reply.substr(2, 10) : std::string());
  const std::string timeText = Trim(reply.size() > 13 ? reply.substr(13, 8) : std::string());
  // An unreadable reply changes nothing, so HostTimeReceived stays false and the periodic request
  // may ask again.
  if (!ParseDateText(dateText, date, false) || !ParseTimeText(timeText, time, false)) return;
  const TDateTime hostUtc = date + time;
  const TDateTime now = Now();
  const long long difference = HostTimeDifference(hostUtc, now, LocalUtcOffsetSeconds(now));
  state_.LastTimeDifference = difference;
  state_.HostTimeReceived = true;
  if (!state_.ShowTimeOnReply) return;
  // The sign becomes a word and the number is shown without it: 5 reads as five seconds slow, -5
  // as five seconds fast.
  const std::string text =
      "系統主機標準時間 (UTC)："_b5 + ChannelDateTimeText(hostUtc) + "\r\n" + "本機時間："_b5 +
      ChannelDateTimeText(now) + "\r\n" +
      (difference == 0 ? "兩者相同。"_b5
                       : "本機時間比主機"_b5 + (difference > 0 ? "慢 "_b5 : "快 "_b5) +
                             std::to_string(difference > 0 ? difference : -difference) + " 秒。"_b5) +
      "\r\n\r\n本系統不更改電腦時鐘，如需校正請由系統管理員設定。"_b5;
  ShowMessageBox(text, mtInformation, mbOK);
}

// A second FTP address is announced the same way as the others and, like
// them, not taken from an unauthenticated reply; the address phase ends.
void ServiceChannel::HandleSecondFTPReply(const std::string&) {
  state_.AddressRequestCount = kChannelRequestLimit;
}

}  // namespace vyr
