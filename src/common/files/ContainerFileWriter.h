// The writer of the container files: strings, 32-bit integers, numbers, bytes
// and Boolean fields, gathered in a buffer and written in blocks of at least
// 4096 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/files/ContainerFile.h"

namespace vyr {

// One writer writes one file at a time: BufWriteInit, the primitives,
// BufWriteFlush(handle, -1), BufWriteClear, then the caller closes the file.
// The caller writes to a temporary file and puts it in place itself. The
// buffer starts at 4096 bytes and grows to the largest single write plus 100
// bytes; it keeps that size for the next file written with the same writer.
class ContainerFileWriter {
 public:
  ContainerFileWriter();

  // A fresh, empty buffer of the current capacity.
  void BufWriteInit();
  // Releases the buffer; the capacity stays.
  void BufWriteClear();

  // Writes the buffered bytes when n more would not fit, or always when n is
  // -1. Returns the count written, 0 when nothing was due, -1 when the system
  // write failed (nothing is shown; the caller sees the failure).
  int BufWriteFlush(FileHandle handle, int n);
  // Appends n bytes: n, or -1 when the flush before them failed.
  int BufWriteBytes(FileHandle handle, const void* bytes, int n);

  // One primitive each; false when any part of it failed. A text longer than
  // 32767 bytes cannot be stored: nothing is written, and the failure is
  // logged and shown as a save error.
  bool BufWriteString(FileHandle handle, std::string_view text);
  bool BufWriteInt(FileHandle handle, std::int32_t value);
  bool BufWriteDouble(FileHandle handle, double value);
  bool BufWriteByte(FileHandle handle, std::uint8_t value);
  // 0 for Null, otherwise 1 and the value as 1 or 0.
  bool BufWriteBooleanField(FileHandle handle, const std::optional<bool>& field);

  std::size_t Capacity() const { return capacity_; }

 private:
  std::vector<char> block_;
  std::size_t capacity_;
  std::size_t count_ = 0;
};

}  // namespace vyr
