/*
 * Checks how raw printer text reaches a port through the three routes a port name can be mapped
 * to: a plain device file, a serial line, or a CUPS queue fed through an lp program. Each test
 * first fills the shared port map in Global, then calls the readiness check and the write
 * functions, and reads back what arrived. Ordinary files stand in for parallel ports, a
 * pseudo-terminal for a serial line and a small shell script for lp. The last test builds the map
 * from an INI file instead.
 */
#include "common/printing/RawPrinting.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/rawport/SerialPort.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class RawPrintingTest : public test::ProgramTest {
 protected:
  // Map keys carry no colon ("LPT1"), while the program's callers name the port as "LPT1:".
  void Configure(const std::string& port, const std::string& path,
                 RawPortTarget::Kind kind = RawPortTarget::Kind::Device) {
    Global.RawPorts[port] = RawPortTarget{kind, path};
  }
  std::string Contents(const std::string& file) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(file, bytes));
    return bytes;
  }
};

// A serial line standing in for a printer's: the program writes to the
// terminal side, the test reads on the other.
class PseudoTerminal {
 public:
  // If no terminal can be opened the path stays empty, which the test asserts against before using
  // it. The slave side stays open for the object's lifetime: it lets Line() read the settings, and
  // keeps the master readable after the program has closed its own handle.
  PseudoTerminal() {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0) path_ = ::ttyname(slave_);
  }
  ~PseudoTerminal() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  const std::string& Path() const { return path_; }
  termios Line() const {
    termios line{};
    ::tcgetattr(slave_, &line);
    return line;
  }
  // The bytes that arrived, once as many as expected are there.
  std::string Received(std::size_t expected) const {
    std::string bytes;
    pollfd waiting{master_, POLLIN, 0};
    // Each wait lasts at most 5 seconds, so bytes that never come end in a short result and a
    // failed comparison rather than a hang. A read may also bring more than expected, and the
    // surplus is returned too, so an exact comparison catches extra bytes.
    while (bytes.size() < expected && ::poll(&waiting, 1, 5000) > 0) {
      char buffer[64];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

TEST_F(RawPrintingTest, ParallelPortWritesToItsConfiguredFile) {
  // The file must exist beforehand, because a write does not create a missing one.
  const std::string capture = WriteFile("lpt1.prn", "");
  Configure("LPT1", capture);
  EXPECT_TRUE(PrinterPortReady("LPT1:"));
  EXPECT_TRUE(WriteTextToPort("LPT1:", "FIRST\r\n"));
  // Writing accepts the name without its colon, unlike the readiness check below, and the second
  // text lands after the first.
  EXPECT_TRUE(WriteTextToPort("LPT1", "SECOND\f"));
  EXPECT_EQ(Contents(capture), "FIRST\r\nSECOND\f");
  EXPECT_FALSE(PrinterPortReady("LPT1"));  // only the six names with their colon

  // A configured device that is not there is not ready, and is not made.
  Configure("LPT2", Folder() + "absent.prn");
  EXPECT_FALSE(PrinterPortReady("LPT2:"));
  EXPECT_FALSE(WriteTextToPort("LPT2:", "X"));
  EXPECT_FALSE(LocalFileExists(Folder() + "absent.prn"));
}

// LPT4 is configured but is not a port name the program knows; LPT3 and COM1 are known but not
// configured; "lpt1:" fails on its lower case although LPT1 is configured. Both configured entries
// share one capture file, so a stray write to either would show in it.
TEST_F(RawPrintingTest, UnconfiguredAndUnknownPortsAreRefusedWithoutTouchingAnything) {
  const std::string capture = WriteFile("other.prn", "");
  Configure("LPT4", capture);  // not a port of the program, whatever the settings say
  Configure("LPT1", capture);
  for (const char* port : {"LPT4:", "LPT3:", "COM1:", "PRN:", "", "lpt1:"}) {
    EXPECT_FALSE(PrinterPortReady(port)) << port;
    EXPECT_FALSE(WriteTextToPort(port, "X")) << port;
  }
  // COM ports are numbered from 0 here: 0 is COM1, which has no entry, while 3 and -1 lie outside
  // the three ports.
  EXPECT_FALSE(SendTextToComPort(0, "X"));
  EXPECT_FALSE(SendTextToComPort(3, "X"));
  EXPECT_FALSE(SendTextToComPort(-1, "X"));
  EXPECT_EQ(Contents(capture), "");
}

TEST_F(RawPrintingTest, SerialPortIsSetToSevenBitsEvenParityAtTheSettingsSpeed) {
  PseudoTerminal line;
  ASSERT_FALSE(line.Path().empty());
  Configure("COM2", line.Path());

  // A setting outside the four supported speeds falls back to 1200, as 19200 and 0 show.
  const struct {
    int setting;
    speed_t speed;
  } speeds[] = {{9600, B9600}, {4800, B4800}, {2400, B2400}, {1200, B1200}, {19200, B1200}, {0, B1200}};
  for (const auto& s : speeds) {
    Global.ComBaudRate = s.setting;
    // The readiness check itself programs the line, so the settings can be read back without
    // sending anything.
    ASSERT_TRUE(PrinterPortReady("COM2:")) << s.setting;
    const termios set = line.Line();
    EXPECT_EQ(cfgetospeed(&set), s.speed) << s.setting;
    EXPECT_FALSE(set.c_oflag & OPOST);  // bytes go out as they are
    EXPECT_FALSE(set.c_iflag & IXON);
  }
  // A pseudo-terminal keeps 8 bits without parity whatever it is told, so the
  // character format is checked on the line the port asks for.
  const termios asked = PrinterLine(line.Line(), SerialLineSettings{9600});
  // CSIZE masks a field of several bits, so the masked value is compared with CS7 instead of being
  // tested as a flag.
  EXPECT_EQ(asked.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
  EXPECT_TRUE(asked.c_cflag & PARENB);
  EXPECT_FALSE(asked.c_cflag & PARODD);
  EXPECT_FALSE(asked.c_cflag & CSTOPB);
  EXPECT_FALSE(asked.c_cflag & CRTSCTS);
  EXPECT_EQ(cfgetospeed(&asked), static_cast<speed_t>(B9600));

  Global.ComBaudRate = 4800;
  // Index 1 is COM2. The six bytes are A, B, CR, LF, ESC and @, and they must arrive without any
  // newline translation.
  EXPECT_TRUE(SendTextToComPort(1, "AB\r\n\x1B@"));
  EXPECT_EQ(line.Received(6), "AB\r\n\x1B@");
  // Empty text counts as a failure and puts nothing on the line: the next read gets exactly the
  // three bytes of the following write.
  EXPECT_FALSE(SendTextToComPort(1, ""));
  EXPECT_TRUE(WriteTextToPort("COM2:", "C\r\n"));
  EXPECT_EQ(line.Received(3), "C\r\n");
}

// A regular file can be opened but has no line settings, so the port is refused before a byte is
// written to it.
TEST_F(RawPrintingTest, SerialPortThatIsNoTerminalIsNotReady) {
  Configure("COM1", WriteFile("com1.prn", ""));
  EXPECT_FALSE(PrinterPortReady("COM1:"));
  EXPECT_FALSE(SendTextToComPort(0, "AB"));
  EXPECT_EQ(Contents(Folder() + "com1.prn"), "");
}

TEST_F(RawPrintingTest, SendingStopsAtTheFirstByteThatFails) {
  std::string sent;
  // Accepts one byte and refuses any call made while that byte is still recorded.
  const auto failSecond = [&sent](std::uint8_t byte) {
    if (!sent.empty()) return false;
    sent += static_cast<char>(byte);
    return true;
  };
  EXPECT_FALSE(SendTextByteByByte("AB", failSecond));
  EXPECT_EQ(sent, "A");
  sent.clear();
  // With the record cleared, a call would have stored a byte, so the empty record below shows that
  // the callback was not run.
  EXPECT_FALSE(SendTextByteByByte("", failSecond));
  EXPECT_EQ(sent, "");
}

TEST_F(RawPrintingTest, CupsQueueGetsOneRawJobThroughLp) {
  // A stand-in lp that records its arguments and the job it was given.
  const std::string lp = WriteFile("lp",
                                   "#!/bin/sh\n"
                                   "printf '%s\\n' \"$@\" > \"" +
                                       Folder() +
                                       "args.txt\"\n"
                                       "for last; do :; done\n"
                                       "cat \"$last\" > \"" +
                                       Folder() +
                                       "job.bin\"\n"
                                       "exit ${LP_EXIT:-0}\n");
  std::filesystem::permissions(ToFsPath(lp), std::filesystem::perms::owner_all);
  Global.RawPrintProgram = lp;
  // The queue name holds blanks and a semicolon on purpose: it has to reach lp as one argument,
  // not be read by a shell.
  Configure("LPT3", "Epson; rm -rf x", RawPortTarget::Kind::CupsQueue);
  Configure("COM3", "Serial_Queue", RawPortTarget::Kind::CupsQueue);

  EXPECT_TRUE(PrinterPortReady("LPT3:"));
  ASSERT_TRUE(WriteTextToPort("LPT3:", "PAGE 1\r\n\f"));
  const std::string args = Contents(Folder() + "args.txt");
  EXPECT_TRUE(args.starts_with("-d\nEpson; rm -rf x\n-o\nraw\n")) << args;
  EXPECT_EQ(Contents(Folder() + "job.bin"), "PAGE 1\r\n\f");
  // The job file is gone once lp has taken it.
  const std::string jobFile = args.substr(args.rfind('\n', args.size() - 2) + 1);
  // The job file is the last argument. Searching back from size - 2 skips the final newline, so
  // the substring is the last line with its newline, which is cut off here.
  EXPECT_FALSE(std::filesystem::exists(jobFile.substr(0, jobFile.size() - 1)));

  // Index 2 is COM3: a COM port mapped to a queue takes the same route through lp, with no serial
  // line to set up.
  EXPECT_TRUE(SendTextToComPort(2, "AB"));
  EXPECT_EQ(Contents(Folder() + "job.bin"), "AB");

  // The queue is still configured, but without a program to run the port is not ready.
  Global.RawPrintProgram = Folder() + "no-lp";
  EXPECT_FALSE(PrinterPortReady("LPT3:"));
  EXPECT_FALSE(WriteTextToPort("LPT3:", "X"));
}

// The job counts as written only if lp exits with 0.
TEST_F(RawPrintingTest, LpRefusingTheJobIsAFailure) {
  const std::string lp = WriteFile("lp", "#!/bin/sh\nexit 1\n");
  std::filesystem::permissions(ToFsPath(lp), std::filesystem::perms::owner_all);
  Global.RawPrintProgram = lp;
  Configure("LPT1", "Office", RawPortTarget::Kind::CupsQueue);
  EXPECT_FALSE(WriteTextToPort("LPT1:", "X"));
}

TEST_F(RawPrintingTest, PortMapComesFromTheSettings) {
  Global.WindowsPath = Folder();
  // A "cups:" prefix selects a queue; the blanks around the value and the text after the semicolon
  // are dropped.
  std::ofstream(ToFsPath(Folder() + "VYR.INI")) << "[RawPorts]\r\n"
                                                   "LPT1=/dev/usb/lp0\r\n"
                                                   "LPT2= cups:Epson_LQ ; the office printer\r\n"
                                                   "COM1=/dev/ttyUSB0\r\n"
                                                   "COM4=/dev/ttyS3\r\n"
                                                   "LPT3=cups:\r\n"
                                                   "LpProgram=/opt/cups/bin/lp\r\n";
  ReadRawPortSettings();
  // Three entries remain of five: COM4 is not a known port, and "cups:" without a queue name is
  // ignored.
  ASSERT_EQ(Global.RawPorts.size(), 3u);
  EXPECT_EQ(Global.RawPorts["LPT1"].Target, RawPortTarget::Kind::Device);
  EXPECT_EQ(Global.RawPorts["LPT1"].Path, "/dev/usb/lp0");
  EXPECT_EQ(Global.RawPorts["LPT2"].Target, RawPortTarget::Kind::CupsQueue);
  EXPECT_EQ(Global.RawPorts["LPT2"].Path, "Epson_LQ");
  EXPECT_EQ(Global.RawPorts["COM1"].Path, "/dev/ttyUSB0");
  EXPECT_EQ(Global.RawPrintProgram, "/opt/cups/bin/lp");
}

}  // namespace
}  // namespace vyr
