// The reader of the container files on its own. The first byte of the input
// chooses direct or buffered reading and where the sequence of reads starts;
// the rest is the file. Reads follow each other as the format readers mix
// them (strings, Boolean fields, integers, numbers, runs of bytes whose
// length the last integer gave) until one fails or the file is used up. One
// reader serves every input, as one serves many files in the program, so its
// grown window carries over.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "common/files/ContainerFileReader.h"
#include "platform/system/FileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  if (size == 0) return 0;
  fuzz::StartInput();
  const std::uint8_t control = data[0];
  const std::string path =
      fuzz::WriteScratchFile("FUZZ.BIN", std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  const int handle = ::open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) return 0;
  static ContainerFileReader reader;
  reader.BufReadReset((control & 1) != 0);
  reader.ReadErrorLogging = (control & 2) != 0;
  std::int32_t count = 0;
  std::vector<char> bytes;
  bool ok = true;
  // Every read that succeeds takes at least one byte, except a string or a
  // run read at the end, so the file bounds the number of reads.
  for (std::size_t step = control >> 2; ok && step < (control >> 2) + size + 4; ++step) {
    switch (step % 5) {
      case 0: {
        std::string text;
        ok = reader.BufReadString(handle, text);
        break;
      }
      case 1: {
        std::optional<bool> field;
        ok = reader.BufReadBooleanField(handle, field);
        break;
      }
      case 2: ok = reader.BufReadBytes(handle, &count, 4) == 4; break;
      case 3: {
        double number = 0;
        ok = reader.BufReadBytes(handle, &number, 8) == 8;
        break;
      }
      default: {
        const int n = count & 0xFFFF;
        bytes.resize(static_cast<std::size_t>(n));
        ok = reader.BufReadFill(handle, n) && reader.BufReadBytes(handle, bytes.data(), n) >= 0;
        break;
      }
    }
  }
  ::close(handle);
  // The writer's peek at the head of an existing file reads without a window.
  const int again = ::open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (again < 0) return 0;
  std::string text;
  for (std::size_t i = 0; i < 8 && FileReadString(again, text, (control & 2) != 0); ++i) {
  }
  ::close(again);
  return 0;
}
