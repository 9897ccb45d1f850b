// The command line: the automation mode in which another program starts
// this one to do one job on a data file, the named values "-KEY:value",
// and the start of the separate flow program.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "common/Global.h"

namespace vyr {

// Stores the first two arguments and reads the automation form of the
// second, "-" + type letter (I or E) + mode letter (E, F, S, P, U for the
// jobs 1 to 5); true when a job was set.
bool ReadAutomationMode(const std::vector<std::string>& arguments);

// The named values' keys and where each is kept, ALIAS and VYRINI first.
struct CommandLineKey {
  const char* Name;
  std::string CommandLineValues::*Value;
};
const std::vector<CommandLineKey>& CommandLineKeys();

// The named values of the arguments ("-ALIAS:VYR2"); keys are matched
// exactly, an argument of another form is passed over. The password may be
// given as "-PSW:secret" or, since other users of the machine see the
// command line, read from standard input ("-PSW:-") or from the first line
// of a file that only its owner may read ("-PSWFILE:path"); a file open to
// others is refused with a warning and gives no password.
CommandLineValues ParseCommandLineValues(const std::vector<std::string>& arguments,
                                         std::istream& standardInput);

// The first line of a password file; false when it cannot be read or when
// its group or other users have any access to it.
bool ReadPasswordFile(const std::string& path, std::string& password);
// ReadPasswordFile; a file that cannot be used is warned about.
bool ReadPasswordFileOrWarn(const std::string& path, std::string& password);

// The first line of a stream without its line end (the password typed for
// "-PSW:-").
std::string FirstInputLine(std::istream& input);

// Starts "prjFlowTo.EXE" of the program folder with this program's
// arguments from the third on; true when it started.
bool RunFlowToProgram();

}  // namespace vyr
