#include "app/ProgramOptions.h"

#include "common/Global.h"
#include "platform/text/TextCodec.h"

namespace vyr {

StartAction ChooseStartAction(const std::vector<std::string>& arguments) {
  for (const auto& argument : arguments) {
    if (argument == "--version") return StartAction::PrintVersion;
    if (argument == "--help" || argument == "-h") return StartAction::PrintHelp;
  }
  return StartAction::RunProgram;
}

std::string VersionText() { return Big5ToUtf8(Global.ProductTitle) + " " + VYR_VERSION + "\n"; }

std::string HelpText() {
  return "Usage: vyr [-KEY:value ...]\n"
         "\n"
         "Prepares, checks, prints and transmits import and export declarations.\n"
         "\n"
         "Options:\n"
         "  --help     show this text and exit\n"
         "  --version  show the program's version and exit\n";
}

}  // namespace vyr
