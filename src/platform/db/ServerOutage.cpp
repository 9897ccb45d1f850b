/*
 * Keeps the process-wide record of servers that are down and of servers that refuse writes, both
 * keyed by the text of the address. NoteServerDown opens an outage; ServerKnownDown then looks for
 * a greeting through a probe kept in the entry, and drops the entry once one arrives, as
 * NoteServerAnswered does after a success. A busy spell has no probe and lasts until
 * NoteServerTakesWrites or one of the forget calls removes it. One mutex guards both maps, while
 * two atomic flags let the usual "nothing wrong" answer skip it.
 */
#include "platform/db/ServerOutage.h"

#include <mysql.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace vyr {

namespace {

// A look started anew is given this long for the greeting: a server that
// answers greets within milliseconds, and one that does not costs the
// user no more than this once for each look.
constexpr int kFreshLookMs = 200;

// A connection of its own to the server, opened without blocking; the
// server's greeting is its first bytes.
class GreetingProbe {
 public:
  // Nothing means no bytes yet, so the same connection is worth another look; Failed means it is
  // finished and a new one is needed.
  enum class Seen { Nothing, Greeting, Failed };

  GreetingProbe() = default;
  ~GreetingProbe() { Close(); }
  // The probe owns its descriptor; a copy would close the same number twice.
  GreetingProbe(const GreetingProbe&) = delete;
  GreetingProbe& operator=(const GreetingProbe&) = delete;

  bool Open() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // False when the connection failed at once (nothing listens there).
  bool Start(const ServerAddress& address) {
    // A restart gives up the earlier connection first, or its descriptor would leak.
    Close();
    if (!address.Socket.empty()) {
      sockaddr_un target{};
      // The path needs room for its closing zero, so one that exactly fills sun_path is refused
      // too.
      if (address.Socket.size() >= sizeof target.sun_path) return false;
      target.sun_family = AF_UNIX;
      std::memcpy(target.sun_path, address.Socket.c_str(), address.Socket.size() + 1);
      fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd_ < 0) return false;
      // A local connect succeeds or fails at once, so any error ends the try, unlike the network
      // case below.
      if (::connect(fd_, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) Close();
      return Open();
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.Host.c_str(), std::to_string(address.Port).c_str(), &hints, &found) != 0 ||
        found == nullptr)
      return false;
    fd_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // EINPROGRESS is the normal result of a non-blocking connect. A refusal that comes later shows
    // up in Look as Failed.
    if (fd_ >= 0 && ::connect(fd_, found->ai_addr, found->ai_addrlen) != 0 && errno != EINPROGRESS) Close();
    ::freeaddrinfo(found);
    return Open();
  }

  Seen Look(int waitMs) {
    // poll also wakes for an error or a hang-up, though only POLLIN is asked for; the recv below
    // tells these from a greeting. With waitMs 0 it returns at once.
    pollfd watched{fd_, POLLIN, 0};
    if (::poll(&watched, 1, waitMs) <= 0) return Seen::Nothing;
    char first[64];
    const ssize_t got = ::recv(fd_, first, sizeof first, MSG_DONTWAIT);
    // One byte is enough: the content is not examined.
    if (got > 0) return Seen::Greeting;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return Seen::Nothing;
    // Reached when the peer closed the connection (got is 0) or the connect failed, for instance
    // with a refusal.
    return Seen::Failed;
  }

 private:
  int fd_ = -1;
};

// The entry's presence in ByServer is the outage itself. Told and Asked go with it, so the next
// outage starts with both false.
struct Outage {
  GreetingProbe Probe;
  bool Told = false;
  bool Asked = false;
};

// Both flags are written only with Mutex held, next to the change of their map, and mirror whether
// that map has entries.
struct Outages {
  std::mutex Mutex;
  std::map<std::string, Outage> ByServer;
  // Whether any server is known down: asked before every statement, so the
  // usual answer needs no lock.
  std::atomic<bool> Any{false};
  // The busy spells, by server: whether the user was told of each.
  std::map<std::string, bool> BusyTold;
  // Whether any server is known to take no writes: asked before every write.
  std::atomic<bool> AnyBusy{false};
};

Outages& TheOutages() {
  // Never destroyed: a connection may be closed while the program ends.
  static Outages* outages = new Outages;
  return *outages;
}

// Host "db1" with port 3307 gives "db1:3307"; a local socket gives its path. Two spellings of one
// host count as two servers.
std::string KeyOf(const ServerAddress& address) {
  return address.Socket.empty() ? address.Host + ":" + std::to_string(address.Port) : address.Socket;
}

// These counters stand apart from the mutex, so counting never waits for a look at a server.
std::atomic<std::uint64_t> connectTries{0};
std::atomic<std::uint64_t> notTried{0};
std::atomic<std::uint64_t> silenceCuts{0};
std::atomic<std::uint64_t> busyWaits{0};
std::atomic<std::uint64_t> writesNotTried{0};

}  // namespace

ServerAddress ServerAddressOf(const DatabaseParams& params) {
  ServerAddress address;
  // The connector reaches "localhost" (and no host at all) through its
  // local socket.
  if (!params.Socket.empty())
    address.Socket = params.Socket;
  else if (params.Host.empty() || params.Host == "localhost")
    address.Socket = MARIADB_UNIX_ADDR;
  else
    address.Host = params.Host;
  // Host "localhost" with port 3307 and no socket path goes to the local socket, and the port
  // stays 0, unused.
  if (address.Socket.empty()) address.Port = params.Port == 0 ? MARIADB_PORT : params.Port;
  return address;
}

bool ServerKnownDown(const DatabaseParams& params) { return ServerKnownDown(ServerAddressOf(params)); }

bool ServerKnownDown(const ServerAddress& address) {
  Outages& outages = TheOutages();
  if (!outages.Any.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(outages.Mutex);
  const auto found = outages.ByServer.find(KeyOf(address));
  // The flag may have been set for some other server.
  if (found == outages.ByServer.end()) return false;
  GreetingProbe& probe = found->second.Probe;
  // A probe left open by an earlier call is only polled, without waiting. Just a newly started one
  // gets the 200 ms, and the mutex is held meanwhile, so other users of the record wait as well.
  int waitMs = 0;
  if (!probe.Open()) {
    if (!probe.Start(address)) return true;
    waitMs = kFreshLookMs;
  }
  switch (probe.Look(waitMs)) {
    case GreetingProbe::Seen::Greeting:
      // Erasing destroys the probe and closes its connection, so the probe reference must not be
      // used after this.
      outages.ByServer.erase(found);
      outages.Any = !outages.ByServer.empty();
      return false;
    // Closed so that the next call starts a new connection; this one can bring no greeting any
    // more.
    case GreetingProbe::Seen::Failed: probe.Close(); return true;
    case GreetingProbe::Seen::Nothing: return true;
  }
  return true;
}

bool NoteServerDown(const ServerAddress& address) {
  Outages& outages = TheOutages();
  std::lock_guard lock(outages.Mutex);
  outages.Any = true;
  // try_emplace leaves an existing entry alone, so a repeated failure keeps the open probe and the
  // Told and Asked marks, and returns false.
  return outages.ByServer.try_emplace(KeyOf(address)).second;
}

void NoteServerAnswered(const ServerAddress& address) {
  Outages& outages = TheOutages();
  if (!outages.Any.load(std::memory_order_acquire)) return;
  std::lock_guard lock(outages.Mutex);
  outages.ByServer.erase(KeyOf(address));
  outages.Any = !outages.ByServer.empty();
}

bool OutageTold(const ServerAddress& address) {
  Outages& outages = TheOutages();
  std::lock_guard lock(outages.Mutex);
  const auto found = outages.ByServer.find(KeyOf(address));
  return found != outages.ByServer.end() && found->second.Told;
}

void NoteOutageTold(const ServerAddress& address) {
  Outages& outages = TheOutages();
  std::lock_guard lock(outages.Mutex);
  // find rather than operator[], which would add an entry and so declare an outage that nobody
  // noted.
  if (const auto found = outages.ByServer.find(KeyOf(address)); found != outages.ByServer.end())
    found->second.Told = true;
}

bool OutageAsked(const ServerAddress& address) {
  Outages& outages = TheOutages();
  std::lock_guard lock(outages.Mutex);
  const auto found = outages.ByServer.find(KeyOf(address));
  return found != outages.ByServer.end() && found->second.Asked;
}

void NoteOutageAsked(const ServerAddress& address) {
  Outages& outages = TheOutages();
  std::lock_guard lock(outages.Mutex);
  if (const auto found = outages.ByServer.find(KeyOf(address)); found != outages.ByServer.end())
    found->second.Asked = true;
}

bool NoteServerTakesNoWrites(const ServerAddress& address) {
  Outages& outages = TheOutages();
  std::lock_guard lock(outages.Mutex);
  outages.AnyBusy = true;
  // A new spell starts as not told; a repeated note keeps the present mark and returns false.
  return outages.BusyTold.try_emplace(KeyOf(address), false).second;
}

bool ServerTakesNoWrites(const ServerAddress& address) {
  Outages& outages = TheOutages();
  if (!outages.AnyBusy.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(outages.Mutex);
  // Presence alone counts; the mapped value only says whether the user was told.
  return outages.BusyTold.count(KeyOf(address)) != 0;
}

void NoteServerTakesWrites(const ServerAddress& address) {
  Outages& outages = TheOutages();
  if (!outages.AnyBusy.load(std::memory_order_acquire)) return;
  std::lock_guard lock(outages.Mutex);
  outages.BusyTold.erase(KeyOf(address));
  outages.AnyBusy = !outages.BusyTold.empty();
}

bool BusySpellTold(const ServerAddress& address) {
  Outages& outages = TheOutages();
  std::lock_guard lock(outages.Mutex);
  const auto found = outages.BusyTold.find(KeyOf(address));
  return found != outages.BusyTold.end() && found->second;
}

void NoteBusySpellTold(const ServerAddress& address) {
  Outages& outages = TheOutages();
  std::lock_guard lock(outages.Mutex);
  if (const auto found = outages.BusyTold.find(KeyOf(address)); found != outages.BusyTold.end())
    found->second = true;
}

void ForgetServerOutage(const DatabaseParams& params) {
  const ServerAddress address = ServerAddressOf(params);
  NoteServerAnswered(address);
  NoteServerTakesWrites(address);
}

// Both maps and both flags change under one lock, so no caller that takes it sees a half-cleared
// record.
void ForgetServerOutages() {
  Outages& outages = TheOutages();
  std::lock_guard lock(outages.Mutex);
  outages.ByServer.clear();
  outages.Any = false;
  outages.BusyTold.clear();
  outages.AnyBusy = false;
}

ServerUseCounts CurrentServerUseCounts() {
  // The order must match the members of ServerUseCounts. Each counter is loaded on its own, so the
  // five need not belong to one instant.
  return {connectTries.load(), notTried.load(), silenceCuts.load(), busyWaits.load(), writesNotTried.load()};
}
void CountConnectTry() { ++connectTries; }
void CountNotTried() { ++notTried; }
void CountSilenceCut() { ++silenceCuts; }
void CountBusyWait() { ++busyWaits; }
void CountWriteNotTried() { ++writesNotTried; }

// Works on a probe of its own, closed on return, and touches neither the record nor its mutex; a
// greeting seen here ends no outage.
bool ServerGreets(const ServerAddress& address, int waitMs) {
  GreetingProbe probe;
  return probe.Start(address) && probe.Look(waitMs) == GreetingProbe::Seen::Greeting;
}

}  // namespace vyr
