/*
 * Fills Global.CommandLine in two passes that share one search for "-KEY:value". The early pass
 * sets Alias and VYRIni, which have to be known first. The main pass then takes the automation
 * mode, or else the positional values, and after them the named ones for whatever is still empty.
 * The password gets its special forms at the end, once both ways of giving it have been tried.
 */
#include "mainwindow/MainCommandLine.h"

#include "common/Global.h"
#include "common/system/AutomationCommandLine.h"
#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/MainWindowState.h"

namespace vyr {

using namespace literals;

std::string GetParamValue(const std::vector<std::string>& arguments, const std::string& key) {
  const std::string prefix = "-" + key + ":";
  for (const std::string& argument : arguments) {
    if (argument.size() < prefix.size()) continue;
    // Only the prefix is compared in capitals, so the value keeps its case: "-alias: Test " gives
    // "Test" for the key ALIAS. The first match wins, even with an empty value.
    if (Big5UpperCase(argument.substr(0, prefix.size())) == prefix)
      return Trim(argument.substr(prefix.size()));
  }
  return {};
}

void ReadEarlyCommandLineKeys(const std::vector<std::string>& arguments) {
  Global.CommandLine.Alias = GetParamValue(arguments, "ALIAS");
  Global.CommandLine.VYRIni = GetParamValue(arguments, "VYRINI");
}

void ReadMainCommandLine(MainWindowState& state, const std::vector<std::string>& arguments,
                         std::istream& standardInput) {
  if (ReadAutomationMode(arguments)) {
    state.Entry("X_Btn").Caption = LocalizeWording("確認回應     <X>"_b5);
    return;
  }
  CommandLineValues& values = Global.CommandLine;
  std::string* const positional[] = {&values.Password, &values.Customer, &values.IE, &values.DBT,
                                     &values.DBD};
  for (std::size_t i = 0; i < std::size(positional); ++i) {
    // Element 0 is skipped: Password takes arguments[1] and DBD, the last, arguments[5].
    const std::size_t index = i + 1;
    *positional[i] = index < arguments.size() ? arguments[index] : std::string();
    // A named argument standing in a positional place is dropped here, so that the loop below can
    // still fill the member by its key.
    if (!positional[i]->empty() && (*positional[i])[0] == '-') positional[i]->clear();
  }
  bool passwordNamed = false;
  // ALIAS and VYRINI were read before the database was opened.
  for (const auto& [key, member] : CommandLineKeys()) {
    if (member == &CommandLineValues::Alias || member == &CommandLineValues::VYRIni) continue;
    // A positional value wins over the named one.
    if (!(values.*member).empty()) continue;
    values.*member = GetParamValue(arguments, key);
    if (member == &CommandLineValues::Password) passwordNamed = true;
  }
  if (passwordNamed && values.Password == "-") values.Password = FirstInputLine(standardInput);
  if (values.Password.empty())
    if (const std::string file = GetParamValue(arguments, "PSWFILE"); !file.empty())
      ReadPasswordFileOrWarn(file, values.Password);
  // This comes last on purpose: until here the two quotes count as a password given, so neither
  // "-PSW:" nor the password file replaces them.
  if (values.Password == "\"\"") values.Password.clear();
  if (!values.Customer.empty()) Global.CurrentCustomer = values.Customer;
}

}  // namespace vyr
