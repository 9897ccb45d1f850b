/*
 * Sends text to the printer behind a port name and tells whether that printer can be reached.
 * ReadRawPortSettings fills Global.RawPorts, and ConfiguredPort looks each name up there, so a
 * port without an entry is refused before anything is opened. SendToPort then picks the route by
 * target: a CUPS queue, a serial line written byte by byte, or a device file. PrinterPortReady
 * takes the same three routes without sending text.
 */
#include "common/printing/RawPrinting.h"

#include <array>
#include <string_view>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "platform/rawport/CupsRawQueue.h"
#include "platform/rawport/DevicePort.h"
#include "platform/rawport/SerialPort.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

constexpr std::array<std::string_view, 6> kPortNames = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3"};
constexpr std::string_view kCupsPrefix = "cups:";

bool IsPortName(std::string_view name) {
  for (const std::string_view port : kPortNames) {
    if (name == port) return true;
  }
  return false;
}

// The prefix is enough because callers pass names that ConfiguredPort has already matched against
// kPortNames.
bool IsSerialPort(std::string_view name) { return name.starts_with("COM"); }

// The settings' target of a port name without its colon; nullptr when the
// port is not configured.
const RawPortTarget* ConfiguredPort(const std::string& name) {
  if (!IsPortName(name)) return nullptr;
  const auto found = Global.RawPorts.find(name);
  if (found == Global.RawPorts.end() || found->second.Path.empty()) return nullptr;
  return &found->second;
}

SerialLineSettings CurrentLineSettings() {
  SerialLineSettings settings;
  // Read at each opening, so a changed ComBaudRate applies to the next text sent.
  settings.BaudRate = ComLineSpeed(Global.ComBaudRate);
  return settings;
}

bool SendToSerialLine(const std::string& path, const std::string& text) {
  if (text.empty()) return false;
  SerialPort line;
  if (!line.Open(path, CurrentLineSettings())) return false;
  return SendTextByteByByte(text, [&line](std::uint8_t byte) { return line.WriteByte(byte); });
}

bool SendToPort(const std::string& name, const std::string& text) {
  const RawPortTarget* target = ConfiguredPort(name);
  if (!target) return false;
  // The target kind is tested before the name, so a COM port mapped to a queue is not opened as a
  // serial line.
  if (target->Target == RawPortTarget::Kind::CupsQueue) {
    return !text.empty() && SendToCupsQueue(Global.RawPrintProgram, target->Path, text);
  }
  if (IsSerialPort(name)) return SendToSerialLine(target->Path, text);
  return WriteDevicePort(target->Path, text);
}

}  // namespace

bool PrinterPortReady(const std::string& portName) {
  // Here the colon is required, while WriteTextToPort takes the name with or without it.
  if (!portName.ends_with(':')) return false;
  const std::string name = portName.substr(0, portName.size() - 1);
  const RawPortTarget* target = ConfiguredPort(name);
  if (!target) return false;
  if (target->Target == RawPortTarget::Kind::CupsQueue)
    return CupsQueueReady(Global.RawPrintProgram, target->Path);
  if (!IsSerialPort(name)) return DevicePortReady(target->Path);
  SerialPort line;
  return line.Open(target->Path, CurrentLineSettings());
}

bool SendTextToComPort(int port, const std::string& text) {
  if (port < 0 || port > 2) return false;
  return SendToPort("COM" + std::to_string(port + 1), text);
}

bool WriteTextToPort(const std::string& portName, const std::string& text) {
  return SendToPort(portName.ends_with(':') ? portName.substr(0, portName.size() - 1) : portName, text);
}

int ComLineSpeed(int comBaudRate) {
  return comBaudRate == 9600 || comBaudRate == 4800 || comBaudRate == 2400 ? comBaudRate : 1200;
}

bool SendTextByteByByte(const std::string& text, const std::function<bool(std::uint8_t)>& sendByte) {
  if (text.empty()) return false;
  for (const char byte : text) {
    if (!sendByte(static_cast<std::uint8_t>(byte))) return false;
  }
  return true;
}

void ReadRawPortSettings() {
  // Emptied first so that a port taken out of the settings stops being configured on a reread.
  Global.RawPorts.clear();
  for (const std::string_view port : kPortNames) {
    const std::string value = Trim(ReadSystemINI("RawPorts", std::string(port)));
    if (value.empty()) continue;
    RawPortTarget target;
    if (value.starts_with(kCupsPrefix)) {
      target.Target = RawPortTarget::Kind::CupsQueue;
      target.Path = Trim(value.substr(kCupsPrefix.size()));
    } else {
      target.Path = value;
    }
    // A bare "cups:" leaves an empty path and is not stored.
    if (!target.Path.empty()) Global.RawPorts[std::string(port)] = target;
  }
  const std::string program = Trim(ReadSystemINI("RawPorts", "LpProgram"));
  // Unlike the port map, the program keeps its earlier value when the setting is empty.
  if (!program.empty()) Global.RawPrintProgram = program;
}

}  // namespace vyr
