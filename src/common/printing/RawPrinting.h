// Raw printing to the printer ports of printers that print with their own
// fonts: "LPT1:" to "LPT3:" and "COM1:" to "COM3:". Each port leads where
// the settings say (a device, a serial line or a CUPS raw queue); a port the
// settings do not name is never opened.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vyr {

// Whether the printer on the port can take a job: a parallel port's device
// reports ready, a serial line is set to its parameters at ComBaudRate, a
// CUPS queue's lp program is there. False for any other name (also "LPT4:")
// and for a port the settings do not name.
bool PrinterPortReady(const std::string& portName);

// Sends the text to serial port 0 to 2 (COM1 to COM3) byte by byte; false for
// an empty text, an unconfigured port, or at the first byte the line does not
// take within its time-out.
bool SendTextToComPort(int port, const std::string& text);

// Writes the text unchanged to the port ("LPT1:" or "LPT1" ...): a device
// file, a serial line byte by byte, or one raw CUPS job. False when the port
// is not configured or the write fails.
bool WriteTextToPort(const std::string& portName, const std::string& text);

// The serial speed of the ComBaudRate setting: 9600, 4800 or 2400, any other
// value 1200.
int ComLineSpeed(int comBaudRate);

// Sends the bytes in order; the first that fails ends the sending with
// false. An empty text is false.
bool SendTextByteByByte(const std::string& text, const std::function<bool(std::uint8_t)>& sendByte);

// Reads the port map of this workstation from section "RawPorts" of the
// system settings: keys "LPT1" ... "COM3" with a device path or
// "cups:<queue>", and "LpProgram" (the program that takes raw CUPS jobs).
void ReadRawPortSettings();

}  // namespace vyr
