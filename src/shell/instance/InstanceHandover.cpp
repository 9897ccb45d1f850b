/*
 * Builds the socket name of the single-instance guard, joins a second start's arguments, and packs
 * and unpacks the message that carries them. The byte count in the message lets the receiver tell
 * a partial message from a whole one, so decoding can be repeated as more bytes arrive.
 */
#include "shell/instance/InstanceHandover.h"

#include <algorithm>
#include <charconv>

#include "platform/text/Big5.h"

namespace vyr {

namespace {

constexpr std::string_view kMessageTag = "1125:";

}  // namespace

std::string InstanceServerName(std::string_view title, unsigned userId, std::string_view runtimeFolder) {
  std::string name;
  if (!runtimeFolder.empty()) {
    name.assign(runtimeFolder);
    if (name.back() != '/') name += '/';
    name += title;
    name += ".instance";
  } else {
    // Title DAZU and user 1000 give "DAZU.instance-1000".
    name.assign(title);
    name += ".instance-" + std::to_string(userId);
  }
  return name;
}

std::string JoinHandoverArguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    text += argument + " ";
    // The whole gathered text is tested, so everything up to and including the program path goes:
    // "/opt/DAZU.EXE", "A", "B" leave "A B ".
    if (Big5Find(Big5UpperCase(text), ".EXE") != std::string_view::npos) text.clear();
  }
  return text;
}

std::string EncodeHandoverMessage(std::string_view parameters) {
  std::string message(kMessageTag);
  message += std::to_string(parameters.size()) + ":";
  message += parameters;
  return message;
}

HandoverDecode DecodeHandoverMessage(std::string_view bytes, std::string& parameters) {
  // Only the bytes received so far are compared with the tag: "11" may still become a message,
  // "12" cannot.
  const std::size_t tagged = std::min(bytes.size(), kMessageTag.size());
  if (bytes.substr(0, tagged) != kMessageTag.substr(0, tagged)) return HandoverDecode::Invalid;
  if (bytes.size() <= kMessageTag.size()) return HandoverDecode::Incomplete;
  const std::size_t colon = bytes.find(':', kMessageTag.size());
  // More than eight bytes without a colon cannot be an accepted count, so waiting ends.
  if (colon == std::string_view::npos)
    return bytes.size() - kMessageTag.size() > 8 ? HandoverDecode::Invalid : HandoverDecode::Incomplete;
  std::size_t length = 0;
  const char* first = bytes.data() + kMessageTag.size();
  const char* last = bytes.data() + colon;
  const auto [end, error] = std::from_chars(first, last, length);
  // The digits must fill the whole field; an empty count or "4x" is refused.
  if (first == last || error != std::errc() || end != last || length > kMaxHandoverBytes)
    return HandoverDecode::Invalid;
  const std::string_view rest = bytes.substr(colon + 1);
  if (rest.size() < length) return HandoverDecode::Incomplete;
  if (rest.size() > length) return HandoverDecode::Invalid;
  // The output is written only for a complete message: "1125:4:A B " gives "A B ".
  parameters.assign(rest);
  return HandoverDecode::Complete;
}

}  // namespace vyr
