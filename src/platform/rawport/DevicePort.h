// A printer device opened as a file: the parallel and USB printer devices,
// or a plain file standing in for one. Only paths given by the settings are
// opened, and never created.
#pragma once

#include <string>

namespace vyr {

// True when the device opens for writing and, where the driver reports a
// printer status, the printer is not busy, selected, with paper and without
// error.
bool DevicePortReady(const std::string& path);

// Writes the bytes unchanged (appended to a plain file); false when the
// device cannot be opened or a write fails.
bool WriteDevicePort(const std::string& path, const std::string& bytes);

}  // namespace vyr
