/*
 * Takes single fields from the buffered reader and turns a short read into an error text. The
 * required fields go through Bytes, so they share its distinction between an unreadable file and
 * one that ends too early.
 */
#include "formats/datafile/DataFileInput.h"

#include <vector>

namespace vyr::datafile {

bool DataFileInput::Bytes(void* destination, int n) {
  if (n <= 0) return true;
  const int got = reader_.BufReadBytes(handle_, destination, n);
  if (got == n) return true;
  error_ = got < 0 ? "the file could not be read"
                   : "the file ends inside a field (" + std::to_string(n) + " bytes wanted)";
  return false;
}

bool DataFileInput::Holds(std::int64_t count, std::int64_t bytesEach) {
  // A negative remainder lets the count pass, and the field reads then find the end themselves. A
  // negative count passes too, so callers test for it first.
  const std::int64_t remaining = reader_.BufReadRemaining(handle_);
  // Counts are 32-bit and records a few bytes, so the product cannot overflow.
  if (remaining < 0 || count * bytesEach <= remaining) return true;
  error_ = "a count of " + std::to_string(count) + " runs past the end of the file";
  return false;
}

bool DataFileInput::Int(std::int32_t& value) { return Bytes(&value, sizeof value); }

bool DataFileInput::String(std::string& text) {
  text.clear();
  std::uint16_t length = 0;
  if (!Bytes(&length, 2)) return false;
  if (length == 0) return true;
  // The 16-bit length limits this allocation to 65535 bytes.
  text.resize(length);
  return Bytes(text.data(), length);
}

bool DataFileInput::Flag(bool& value) {
  unsigned char byte = 0;
  if (!Bytes(&byte, 1)) return false;
  value = byte != 0;
  return true;
}

bool DataFileInput::OptionalString(std::string& text) {
  if (!reader_.BufReadString(handle_, text)) {
    error_ = "the file could not be read";
    return false;
  }
  return true;
}

}  // namespace vyr::datafile
