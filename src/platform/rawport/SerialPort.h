// A serial printer line through termios: opened and set to the line
// parameters of the printer (7 data bits, even parity, 1 stop bit at the
// given speed, no flow control, raw output), then written byte by byte with
// a bounded wait for each byte.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace vyr {

struct SerialLineSettings {
  int BaudRate = 1200;  // 1200, 2400, 4800 or 9600
  std::chrono::milliseconds ByteTimeout{5000};
};

// The line as the printer wants it, made from the terminal's current
// settings: raw bytes both ways, 7 data bits, even parity, 1 stop bit, no
// flow control, at the speed (any other than 2400, 4800 and 9600 is 1200).
termios PrinterLine(const termios& current, const SerialLineSettings& settings);

class SerialPort {
 public:
  SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  ~SerialPort();

  // Opens the terminal device and sets the line; false when the path is no
  // terminal or the line cannot be set.
  bool Open(const std::string& path, const SerialLineSettings& settings);
  bool IsOpen() const { return fd_ >= 0; }
  // Sends one byte, waiting at most the byte time-out for the line to take it.
  bool WriteByte(std::uint8_t byte);
  void Close();

 private:
  int fd_ = -1;
  std::chrono::milliseconds timeout_{5000};
};

}  // namespace vyr
