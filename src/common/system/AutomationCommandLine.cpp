/*
 * Turns the program's arguments into settings: an automation mode kept in Global, and named values
 * returned to the caller. The named values are matched through one table of keys and member
 * pointers, while a password may also come from standard input or an owner-only file, both through
 * the same first-line reader. The flow program is started with the arguments after the first two.
 */
#include "common/system/AutomationCommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <utility>

#include "common/MessageBox.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

// Drops one trailing carriage return, so a line ended by CR LF gives the same password as one
// ended by LF.
std::string FirstInputLine(std::istream& input) {
  std::string line;
  std::getline(input, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// A second argument that fails the form checks returns before the type is changed; "-EF" stores
// type E and state 2.
bool ReadAutomationMode(const std::vector<std::string>& arguments) {
  Global.CommandArg1 = arguments.size() > 0 ? arguments[0] : std::string();
  Global.CommandArg2 = arguments.size() > 1 ? arguments[1] : std::string();
  const std::string& mode = Global.CommandArg2;
  if (mode.size() < 2 || mode[0] != '-') return false;
  if (mode[1] != 'I' && mode[1] != 'E') return false;
  Global.AutomationIEType = std::string(1, mode[1]);
  static const std::pair<char, int> kStates[] = {{'E', 1}, {'F', 2}, {'S', 3}, {'P', 4}, {'U', 5}};
  if (mode.size() > 2)
    for (const auto& [letter, state] : kStates)
      if (mode[2] == letter) Global.AutomationState = state;
  return Global.AutomationState > 0;
}

bool ReadPasswordFile(const std::string& path, std::string& password) {
  struct stat info {};
  if (::stat(ToFsPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Mode 0640 leaves 040 under this mask and is refused, while 0600 leaves 0. The effective user
  // must own the file, and password is untouched on refusal.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 || info.st_uid != ::geteuid()) return false;
  std::ifstream file(ToFsPath(path), std::ios::binary);
  if (!file) return false;
  password = FirstInputLine(file);
  return true;
}

const std::vector<CommandLineKey>& CommandLineKeys() {
  static const std::vector<CommandLineKey> kKeys = {
      {"ALIAS", &CommandLineValues::Alias},
      {"VYRINI", &CommandLineValues::VYRIni},
      {"ID", &CommandLineValues::ID},
      {"PSW", &CommandLineValues::Password},
      {"CUSTOMER", &CommandLineValues::Customer},
      {"IE", &CommandLineValues::IE},
      {"DBT", &CommandLineValues::DBT},
      {"DBD", &CommandLineValues::DBD},
      {"OK", &CommandLineValues::OK},
      {"NO", &CommandLineValues::NO},
      {"MODE", &CommandLineValues::Mode},
      {"MGR", &CommandLineValues::Mgr},
  };
  return kKeys;
}

bool ReadPasswordFileOrWarn(const std::string& path, std::string& password) {
  if (ReadPasswordFile(path, password)) return true;
  ShowMessageBox("密碼檔 ["_b5 + path + "] 無法讀取，或其他使用者也可以讀取 (只能由擁有者讀寫，0600) !"_b5,
                 mtWarning, mbOK);
  return false;
}

CommandLineValues ParseCommandLineValues(const std::vector<std::string>& arguments,
                                         std::istream& standardInput) {
  CommandLineValues values;
  for (const std::string& argument : arguments) {
    const auto colon = argument.find(':');
    if (argument.size() < 2 || argument[0] != '-' || colon == std::string::npos) continue;
    // The first colon splits, so a value may hold more of them: in "-ALIAS:VYR2" it is at 6, and
    // the key is the 5 characters from 1.
    const std::string key = argument.substr(1, colon - 1);
    const std::string value = argument.substr(colon + 1);
    if (key == "PSWFILE") {
      std::string password;
      if (ReadPasswordFileOrWarn(value, password)) values.Password = password;
      continue;
    }
    for (const auto& [name, member] : CommandLineKeys()) {
      if (key != name) continue;
      values.*member = value;
      // The dash itself was just stored as the password, and the input line replaces it.
      if (key == "PSW" && value == "-") values.Password = FirstInputLine(standardInput);
    }
  }
  return values;
}

bool RunFlowToProgram() {
  ProcessRequest request;
  request.Program = Global.ProgramPath + "prjFlowTo.EXE";
  const std::vector<std::string>& arguments = Global.ProgramArguments;
  // The size check keeps begin() + 2 within the list; with two arguments or fewer, none are passed
  // on.
  if (arguments.size() > 2) request.Arguments.assign(arguments.begin() + 2, arguments.end());
  request.Wait = false;
  return CurrentProcessLauncher().Run(request).Started;
}

}  // namespace vyr
