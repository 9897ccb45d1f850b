/*
 * Decides from the command line whether the program prints a text, sets up an alias or starts
 * normally, and builds the two texts. The choice reads nothing but the arguments, so main can make
 * it before the application object exists.
 */
#include "app/ProgramOptions.h"

#include "common/Global.h"
#include "platform/text/TextCodec.h"

namespace vyr {

StartAction ChooseStartAction(const std::vector<std::string>& arguments) {
  // Counts as the first argument alone; a later --help then belongs to the alias command.
  if (!arguments.empty() && arguments.front() == "--set-alias") return StartAction::SetAlias;
  // The first match wins: "--version --help" prints the version. Anything unknown, such as
  // -ALIAS:NAME, falls through to the normal start.
  for (const auto& argument : arguments) {
    if (argument == "--version") return StartAction::PrintVersion;
    if (argument == "--help" || argument == "-h") return StartAction::PrintHelp;
  }
  return StartAction::RunProgram;
}

// main calls this before ResetGlobalState, so the title is the one Global received at static
// initialisation.
std::string VersionText() { return Big5ToUtf8(Global.ProductTitle) + " " + VYR_VERSION + "\n"; }

std::string HelpText() {
  return "Usage: vyr [-KEY:value ...]\n"
         "\n"
         "Prepares, checks, prints and transmits import and export declarations.\n"
         "\n"
         "Options:\n"
         "  --help     show this text and exit\n"
         "  --version  show the program's version and exit\n"
         "  --set-alias NAME ADDRESS\n"
         "             point a database alias (VYR: the program's own) at a shared\n"
         "             MariaDB database, mariadb://user@host[:port]/database, or at a\n"
         "             folder; an export target may be an SQL Server database,\n"
         "             mssql://user@host[:port]/database; asks for the password and exits\n"
         "  -ALIAS:NAME  start on that alias instead of VYR\n";
}

}  // namespace vyr
