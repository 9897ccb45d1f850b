// The reader of the container files: strings, 32-bit integers, numbers, bytes
// and Boolean fields, read through a window of the file so that a file of
// thousands of small fields costs few system calls, or straight from the file
// in direct mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/files/ContainerFile.h"

namespace vyr {

// One reader reads one file at a time. Its window starts at 4096 bytes and
// grows to the largest single request plus 100 bytes; it keeps that size for
// the next file read with the same reader.
class ContainerFileReader {
 public:
  ContainerFileReader();

  // Starts reading a new file: forgets the window and sets direct mode.
  void BufReadReset(bool direct);
  // In direct mode the file position follows the reads, so the caller can
  // compare it with the file size to find a truncated file.
  bool IsDirectRead() const { return direct_; }

  // Copies the next n bytes (integers and numbers go straight into their
  // variable). Returns n; in buffered mode 0 when fewer than n bytes are left
  // (nothing is consumed), in direct mode the count the system read; -1 after
  // a system error, which is logged and shown.
  int BufReadBytes(FileHandle handle, void* destination, int n);
  // Makes n unread bytes available in the window when the file still has
  // them. False after a system error (nothing is shown).
  bool BufReadFill(FileHandle handle, int n);
  // The bytes still to be read: the window's and the rest of the file's;
  // -1 when the system cannot tell.
  std::int64_t BufReadRemaining(FileHandle handle) const;

  // Reads one string. At the end of the data the string is empty and the read
  // succeeds; a file that ends inside a string, or a system error, fails the
  // read (logged and shown while ReadErrorLogging is on).
  bool BufReadString(FileHandle handle, std::string& text);
  // Reads a Boolean field: Null, or true or false. False when the file ends
  // inside the field or a system error occurred; the field is then Null.
  bool BufReadBooleanField(FileHandle handle, std::optional<bool>& field);

  // The data-file reader turns this on while it reads a data file.
  bool ReadErrorLogging = false;

  std::size_t Capacity() const { return capacity_; }

 private:
  std::size_t Unread() const { return valid_ - position_; }
  bool Fill(FileHandle handle, std::size_t n, int& error);

  std::vector<char> block_;
  std::size_t capacity_;
  std::size_t valid_ = 0;
  std::size_t position_ = 0;
  bool direct_ = false;
};

// Reads one string straight from the file, without any window: the data-file
// writer peeks at the head of an existing file with it. At the end of the
// data the string is empty and the read succeeds; a short read or a system
// error fails it, logged and shown when logErrors is true.
bool FileReadString(FileHandle handle, std::string& text, bool logErrors = false);

}  // namespace vyr
