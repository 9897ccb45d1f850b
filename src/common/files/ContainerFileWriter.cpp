/*
 * Collects small values in a memory block and writes them to the file in larger pieces. The typed
 * writers all end in BufWriteBytes, which has BufWriteFlush make room and then copies the bytes in
 * at count_. Data stays in memory until a later value does not fit or BufWriteFlush is called with
 * -1, so leaving out that last call, or calling BufWriteClear first, loses the end of the file.
 */
#include "common/files/ContainerFileWriter.h"

#include "common/text/Wording.h"

#include <cstring>
#include <string>

#include "common/files/ReadWriteLog.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

std::string SaveErrorMessage() { return LocalizeWording("在儲存檔案時發生錯誤!"_b5); }

}  // namespace

ContainerFileWriter::ContainerFileWriter() : capacity_(kContainerStartCapacity) {}

void ContainerFileWriter::BufWriteInit() {
  block_.assign(capacity_, 0);
  count_ = 0;
}

void ContainerFileWriter::BufWriteClear() {
  block_ = std::vector<char>();
  count_ = 0;
}

int ContainerFileWriter::BufWriteFlush(FileHandle handle, int n) {
  // With 4090 of 4096 bytes used, 6 more still fit and 7 cause a write. The size comparison
  // catches a block that was never set up or was released: the code goes on to BufWriteInit
  // instead of copying into an empty vector.
  if (n != -1 && count_ + static_cast<std::size_t>(n) <= capacity_ && block_.size() == capacity_) return 0;
  const std::size_t written = count_;
  if (written > 0 && !WriteAllBytes(handle, block_.data(), written)) return -1;
  // Grown only after the old bytes are written, since BufWriteInit then replaces the block. A
  // single value of 5000 bytes gives a capacity of 5100.
  if (n > 0 && static_cast<std::size_t>(n) > capacity_)
    capacity_ = static_cast<std::size_t>(n) + kContainerGrowthMargin;
  BufWriteInit();
  return static_cast<int>(written);
}

int ContainerFileWriter::BufWriteBytes(FileHandle handle, const void* bytes, int n) {
  if (n <= 0) return 0;
  if (BufWriteFlush(handle, n) < 0) return -1;
  std::memcpy(block_.data() + count_, bytes, static_cast<std::size_t>(n));
  count_ += static_cast<std::size_t>(n);
  return n;
}

bool ContainerFileWriter::BufWriteString(FileHandle handle, std::string_view text) {
  // Has to come before the cast to 16 bits: 40000 would become -25536, which the reader takes as
  // an empty string.
  if (text.size() > static_cast<std::size_t>(kMaxContainerStringBytes)) {
    LogReadWriteError(SaveErrorMessage() + "\r\n" + "a text of " + std::to_string(text.size()) +
                          " bytes is longer than the 32767 bytes a string field holds",
                      true);
    return false;
  }
  const auto length = static_cast<std::int16_t>(text.size());
  // Length and text are two writes, so a failure of the second can leave a length without its text
  // in the file.
  if (BufWriteBytes(handle, &length, 2) < 0) return false;
  return length == 0 || BufWriteBytes(handle, text.data(), length) >= 0;
}

bool ContainerFileWriter::BufWriteInt(FileHandle handle, std::int32_t value) {
  return BufWriteBytes(handle, &value, sizeof value) >= 0;
}

bool ContainerFileWriter::BufWriteDouble(FileHandle handle, double value) {
  return BufWriteBytes(handle, &value, sizeof value) >= 0;
}

bool ContainerFileWriter::BufWriteByte(FileHandle handle, std::uint8_t value) {
  return BufWriteBytes(handle, &value, 1) >= 0;
}

bool ContainerFileWriter::BufWriteBooleanField(FileHandle handle, const std::optional<bool>& field) {
  if (!field) return BufWriteByte(handle, 0);
  const std::uint8_t bytes[2] = {1, static_cast<std::uint8_t>(*field ? 1 : 0)};
  return BufWriteBytes(handle, bytes, 2) >= 0;
}

}  // namespace vyr
