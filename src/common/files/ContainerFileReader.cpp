/*
 * Reads strings, raw values and Boolean fields from an open file descriptor. In buffered mode Fill
 * brings the wanted bytes together in block_, where position_ marks the next unread byte and
 * valid_ the end of the data; the read methods then copy from there and advance position_. In
 * direct mode they bypass the window and use ReadFully. BufReadReset has to come before another
 * file is read, or bytes left from the previous file would be delivered first.
 */
#include "common/files/ContainerFileReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "common/Global.h"
#include "common/files/ReadWriteLog.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

std::string ShortReadText(std::size_t got, std::size_t wanted) {
  return "the file ends inside a string (" + std::to_string(got) + " of " + std::to_string(wanted) +
         " bytes)";
}

// Reads until n bytes arrived or the file ended: the count read, or -1 with
// error set.
long ReadFully(FileHandle handle, char* destination, std::size_t n, int& error) {
  // A single read may deliver less than asked for, and a signal may interrupt it, so the loop goes
  // on until n bytes are there. A count below n therefore means the end of the file.
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::read(handle, destination + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long>(done);
}

std::int16_t StringLength(const char* bytes) {
  // Copied byte by byte because the length may lie at an odd address in the window. The type is
  // signed, and callers take a negative length as an empty string.
  std::int16_t length;
  std::memcpy(&length, bytes, sizeof length);
  return length;
}

bool StringReadFailed(bool inLength, const std::string& errorText, bool logErrors) {
  // The result is false in every case, so a caller can report and fail in one return statement.
  if (!logErrors) return false;
  std::string message;
  if (IsMainlandMode()) {
    message = inLength ? "An error occurred while reading the length of the string !"
                       : "An error occurred while reading the string !";
  } else {
    message = inLength ? "讀字串的長度時發生錯誤!"_b5 : "讀字串的資料時發生錯誤!"_b5;
  }
  LogReadWriteError(message + "\r\n" + errorText, true);
  return false;
}

}  // namespace

ContainerFileReader::ContainerFileReader()
    : block_(kContainerStartCapacity), capacity_(kContainerStartCapacity) {}

void ContainerFileReader::BufReadReset(bool direct) {
  valid_ = 0;
  position_ = 0;
  direct_ = direct;
}

bool ContainerFileReader::Fill(FileHandle handle, std::size_t n, int& error) {
  const std::size_t unread = Unread();
  // More than n unread bytes need no system call. With exactly n the window is refilled too.
  if (unread > n) return true;
  // The unread bytes move to the front so that the request can lie in one piece; source and
  // destination may overlap, hence memmove.
  std::memmove(block_.data(), block_.data() + position_, unread);
  if (n > capacity_) {
    // A request of 5000 bytes against a window of 4096 makes it 5100 bytes.
    capacity_ = n + kContainerGrowthMargin;
    block_.resize(capacity_);
  }
  position_ = 0;
  // Set before the read, so that after a system error the window still holds exactly the bytes
  // that were unread before.
  valid_ = unread;
  const long got = ReadFully(handle, block_.data() + unread, capacity_ - unread, error);
  if (got < 0) return false;
  valid_ += static_cast<std::size_t>(got);
  return true;
}

bool ContainerFileReader::BufReadFill(FileHandle handle, int n) {
  int error = 0;
  return n <= 0 || Fill(handle, static_cast<std::size_t>(n), error);
}

std::int64_t ContainerFileReader::BufReadRemaining(FileHandle handle) const {
  struct stat info {};
  if (::fstat(handle, &info) != 0) return -1;
  const off_t position = ::lseek(handle, 0, SEEK_CUR);
  if (position < 0) return -1;
  const std::int64_t rest = info.st_size > position ? info.st_size - position : 0;
  // The file position is already past everything in the window, so its unread part is added. With
  // a file of 10000 bytes, 4096 of them loaded and 96 consumed, this gives 5904 + 4000 = 9904.
  return rest + static_cast<std::int64_t>(direct_ ? 0 : Unread());
}

int ContainerFileReader::BufReadBytes(FileHandle handle, void* destination, int n) {
  if (n <= 0) return 0;
  const auto count = static_cast<std::size_t>(n);
  int error = 0;
  if (direct_) {
    const long got = ReadFully(handle, static_cast<char*>(destination), count, error);
    if (got >= 0) return static_cast<int>(got);
  } else if (Fill(handle, count, error)) {
    if (Unread() < count) return 0;
    std::memcpy(destination, block_.data() + position_, count);
    position_ += count;
    return n;
  }
  LogReadWriteError("讀 DBT/DBD 資料檔時發生錯誤!"_b5 + "\r\n" + SystemErrorText(error), true);
  return -1;
}

bool ContainerFileReader::BufReadString(FileHandle handle, std::string& text) {
  if (direct_) return FileReadString(handle, text, ReadErrorLogging);
  text.clear();
  int error = 0;
  if (!Fill(handle, 2, error)) return StringReadFailed(true, SystemErrorText(error), ReadErrorLogging);
  // Data that ends exactly between two strings is no error: strings missing at the end of a file
  // read as empty.
  if (Unread() == 0) return true;
  if (Unread() == 1) {
    // Uses up the single byte left, so that the next read finds the end of the data and not half a
    // length again.
    position_ = valid_;
    return StringReadFailed(true, ShortReadText(1, 2), ReadErrorLogging);
  }
  const std::int16_t length = StringLength(block_.data() + position_);
  position_ += 2;
  if (length <= 0) return true;
  const auto count = static_cast<std::size_t>(length);
  // Fill may move or reallocate the block, so the address of the text may only be taken after this
  // call.
  if (!Fill(handle, count, error)) return StringReadFailed(false, SystemErrorText(error), ReadErrorLogging);
  if (Unread() < count) {
    const std::size_t got = Unread();
    position_ = valid_;
    return StringReadFailed(false, ShortReadText(got, count), ReadErrorLogging);
  }
  text.assign(block_.data() + position_, count);
  position_ += count;
  return true;
}

bool ContainerFileReader::BufReadBooleanField(FileHandle handle, std::optional<bool>& field) {
  field.reset();
  unsigned char presence = 0;
  const int got = BufReadBytes(handle, &presence, 1);
  if (got < 0) return false;
  // A missing presence byte counts as Null, like a stored 0; only a missing value byte after it is
  // a failure.
  if (got == 0 || presence == 0) return true;
  unsigned char value = 0;
  if (BufReadBytes(handle, &value, 1) != 1) return false;
  field = value != 0;
  return true;
}

bool FileReadString(FileHandle handle, std::string& text, bool logErrors) {
  text.clear();
  char lengthBytes[2];
  int error = 0;
  const long got = ReadFully(handle, lengthBytes, 2, error);
  if (got < 0) return StringReadFailed(true, SystemErrorText(error), logErrors);
  if (got == 0) return true;
  if (got == 1) return StringReadFailed(true, ShortReadText(1, 2), logErrors);
  const std::int16_t length = StringLength(lengthBytes);
  if (length <= 0) return true;
  // Read into a local string, so that text stays empty when the data breaks off.
  std::string bytes(static_cast<std::size_t>(length), ' ');
  const long read = ReadFully(handle, bytes.data(), bytes.size(), error);
  if (read < 0) return StringReadFailed(false, SystemErrorText(error), logErrors);
  if (static_cast<std::size_t>(read) < bytes.size())
    return StringReadFailed(false, ShortReadText(static_cast<std::size_t>(read), bytes.size()), logErrors);
  text = std::move(bytes);
  return true;
}

}  // namespace vyr
