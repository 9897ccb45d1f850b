// The decisions of the single-instance guard: the per-user name under which
// the first copy listens, the parameters a second start hands over, and the
// message that carries them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vyr {

// The application title the guard is keyed on; the program start sets it
// before the main window is created.
inline constexpr const char* kInstanceTitle = "DAZU";

// The name of the local socket the first copy listens on: one per user, so
// that copies started by different users on one machine never meet. With a
// runtime folder ($XDG_RUNTIME_DIR, owner-only by definition) the socket
// lies there; otherwise the user id is part of the name.
std::string InstanceServerName(std::string_view title, unsigned userId, std::string_view runtimeFolder);

// The parameters a second start hands over: each followed by one blank; the
// text gathered so far is dropped whenever it, upper-cased, holds ".EXE"
// (a program's own path on the command line is never handed on).
std::string JoinHandoverArguments(const std::vector<std::string>& arguments);

// The hand-over message: "1125:" the byte count ":" and the parameters
// (Big5). A second start without parameters sends the message with no text:
// the first copy still comes to the front.
std::string EncodeHandoverMessage(std::string_view parameters);

// Longest hand-over the first copy accepts; a longer one is dropped.
inline constexpr std::size_t kMaxHandoverBytes = 64 * 1024;

enum class HandoverDecode { Incomplete, Complete, Invalid };
// Reads one message from the bytes received so far.
HandoverDecode DecodeHandoverMessage(std::string_view bytes, std::string& parameters);

}  // namespace vyr
