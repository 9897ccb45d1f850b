// Where a printer port name ("LPT1", "COM1" ...) leads on this system: a
// device path (a parallel or USB printer device, a serial line, or a plain
// file that collects the output) or a CUPS queue printed to raw.
#pragma once

#include <string>

namespace vyr {

struct RawPortTarget {
  enum class Kind { Device, CupsQueue };
  Kind Target = Kind::Device;
  std::string Path;  // Device: the device or file path (Big5); CupsQueue: the queue name
};

}  // namespace vyr
