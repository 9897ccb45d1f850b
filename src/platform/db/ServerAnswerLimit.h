// How long the program waits for the server of a shared database where a
// user waits with it: a save that has put its data file on disk and only has
// the registry left to write must not hold the window for the connector's
// minute-long read time-out.
#pragma once

#include <cstdint>

#include "platform/db/ServerOutage.h"

namespace vyr {

// How long a connection to the server is tried: a connection's handshake is
// a few packets, so a server silent for this long is taken as down. Where no
// limit rules, as within one.
int ServerConnectSeconds();

// While it lives, on its thread: a connection to the server is tried for at
// most ConnectSeconds, a statement waits at most Seconds for the server's
// answer (then its connection is cut and counts as lost), and once the
// server failed to answer, later statements and connections in the scope are
// not tried at all (they throw the no-connection error at once). Scopes
// nest; the innermost one rules. The counts record the path taken.
class ServerAnswerLimit {
 public:
  // A scope inside one that found the server failed starts so.
  explicit ServerAnswerLimit(int seconds);
  ~ServerAnswerLimit();
  ServerAnswerLimit(const ServerAnswerLimit&) = delete;
  ServerAnswerLimit& operator=(const ServerAnswerLimit&) = delete;

  // The innermost scope of this thread; none outside every scope.
  static ServerAnswerLimit* Active();

  int Seconds() const { return seconds_; }
  int ConnectSeconds() const;
  bool ServerFailed() const { return failed_; }
  // True when a wait the limit cut was for a server that still greeted a
  // new connection: busy (a backup holding every table, say), not gone.
  bool ServerBusy() const { return busy_; }
  // Connections and statements sent to the server, statements the limit
  // cut, and those not tried since the server failed.
  int Tries() const { return tries_; }
  int Cut() const { return cut_; }
  int Skipped() const { return skipped_; }

  // For the engine; each note counts in the enclosing scopes too (they are
  // parts of one step of the user's).
  void NoteTry();
  void NoteCut();
  void NoteSkip();
  void NoteFailure();
  void NoteBusy();

 private:
  int seconds_;
  bool failed_;
  bool busy_ = false;
  int tries_ = 0;
  int cut_ = 0;
  int skipped_ = 0;
  ServerAnswerLimit* outer_;
};

// Watches one wait for the server: once seconds pass before it is destroyed,
// the socket is shut down, so that the connector's read returns at once
// with a lost connection. With an address to look at, the server is first
// asked for a greeting on a connection of its own: one that greets is busy
// (a long statement, a row lock), and the wait goes on for further seconds;
// one that does not is cut. Where the wait is bounded (a user waits for a
// save), the socket is cut either way and the look only tells which it was.
// The address must outlive the watch. A negative socket or no seconds watch
// nothing.
// One watcher thread of the process serves every watch.
class AnswerDeadline {
 public:
  AnswerDeadline(int socket, int seconds, const ServerAddress* lookFirst = nullptr, bool bounded = false);
  ~AnswerDeadline() { End(); }
  AnswerDeadline(const AnswerDeadline&) = delete;
  AnswerDeadline& operator=(const AnswerDeadline&) = delete;
  // Ends the watch; true when its time had passed and the socket was cut.
  bool End();
  // After End: true when the cut socket's server still greeted the look.
  bool Greeted() const { return greeted_; }

 private:
  std::uint64_t ticket_ = 0;
  bool greeted_ = false;
};

}  // namespace vyr
