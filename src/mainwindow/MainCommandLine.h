// The main window's reading of the command line: the named values
// "-KEY:value", the positional arguments 2 to 6 and the automation mode.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace vyr {

struct MainWindowState;

// The value of the first argument that begins with "-" + key + ":" (the
// argument compared in capitals, the key given in capitals), trimmed; empty
// when no argument has it. "-ALIASX:..." is no value of ALIAS.
std::string GetParamValue(const std::vector<std::string>& arguments, const std::string& key);

// The keys read before the database is opened: ALIAS and VYRINI.
void ReadEarlyCommandLineKeys(const std::vector<std::string>& arguments);

// The automation mode (ReadAutomationMode); in an automation mode X_Btn reads
// "確認回應     <X>" and nothing more is read. Otherwise the positional
// arguments 2 to 6 (password, customer, IE type, master form, data file;
// one beginning with "-" is none), then the named values still empty. A
// password of two double quotes is empty. Since other users of the machine
// see the command line, "-PSW:-" reads the password from standard input and
// "-PSWFILE:path" from an owner-only file. The customer becomes
// CurrentCustomer.
void ReadMainCommandLine(MainWindowState& state, const std::vector<std::string>& arguments,
                         std::istream& standardInput);

}  // namespace vyr
