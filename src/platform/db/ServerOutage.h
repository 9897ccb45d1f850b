// The servers of shared databases known not to answer. Once a server let a
// connection or a statement wait out its time, the program's later uses of
// it fail at once with the no-connection error instead of each waiting
// again; a look at the server that costs no wait (a connection of its own,
// opened without blocking, which a server that answers greets at once)
// tells when it is back, and the next use then connects as usual. Besides,
// the servers that answer but take no writes for a while (a backup).
#pragma once

#include <cstdint>
#include <string>

#include "platform/db/Database.h"

namespace vyr {

// Where a connection to the server goes: its local socket, or host and port
// (the connector's defaults filled in).
struct ServerAddress {
  std::string Socket;
  std::string Host;
  unsigned Port = 0;
};

ServerAddress ServerAddressOf(const DatabaseParams& params);

// True while the server of the alias's params is known not to answer: it
// failed to answer a connection or a statement, and has not greeted the
// look at it since. Costs no wait (at most a short one when the look has to
// start anew), so callers may ask before each use.
bool ServerKnownDown(const DatabaseParams& params);
bool ServerKnownDown(const ServerAddress& address);

// For the engine: the server failed to answer; true when that begins an
// outage. A connection that succeeds ends it.
bool NoteServerDown(const ServerAddress& address);
void NoteServerAnswered(const ServerAddress& address);
// Whether the user was told of the present outage; marking it told is left
// to the one who told.
bool OutageTold(const ServerAddress& address);
void NoteOutageTold(const ServerAddress& address);
// Whether a save (which asks a server known down once, where other uses do
// not ask at all) has asked in the present outage; the asker marks it.
bool OutageAsked(const ServerAddress& address);
void NoteOutageAsked(const ServerAddress& address);

// The servers known to take no writes: a write waited out the busy wait
// while the server still answered (a backup holds every table for reading
// with its global read lock). Reads go on; until the server takes writes
// again, a write asks it first without waiting and fails at once while it
// still refuses, so that a backup costs one wait, not one a statement.
// NoteServerTakesNoWrites is true when that begins a busy spell.
bool NoteServerTakesNoWrites(const ServerAddress& address);
bool ServerTakesNoWrites(const ServerAddress& address);
void NoteServerTakesWrites(const ServerAddress& address);
// Whether the user was told of the present busy spell; marking it told is
// left to the one who told.
bool BusySpellTold(const ServerAddress& address);
void NoteBusySpellTold(const ServerAddress& address);

// Forgets what is known of the server (an outage, a busy spell), so that the
// next use tries it: the user asked to try again. ForgetServerOutages
// forgets every server (tests, and a program that starts over).
void ForgetServerOutage(const DatabaseParams& params);
void ForgetServerOutages();

// Counts of the process, for tests and logs: connections tried (each may
// wait up to the connection time-out), uses not tried because the server
// was known down, statements cut because the server had fallen silent,
// writes that waited out the busy wait, and writes not tried because the
// server was known to take none.
struct ServerUseCounts {
  std::uint64_t ConnectTries = 0;
  std::uint64_t NotTried = 0;
  std::uint64_t SilenceCuts = 0;
  std::uint64_t BusyWaits = 0;
  std::uint64_t WritesNotTried = 0;
};
ServerUseCounts CurrentServerUseCounts();
void CountConnectTry();
void CountNotTried();
void CountSilenceCut();
void CountBusyWait();
void CountWriteNotTried();

// Waits at most waitMs for the server to greet a new connection of its own
// (the first bytes a server sends); true when it did. Used where a
// statement has waited long: a server that greets is busy, not gone.
bool ServerGreets(const ServerAddress& address, int waitMs);

}  // namespace vyr
