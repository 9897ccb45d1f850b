/*
 * Checks how the program's arguments become the values in Global.CommandLine and the automation
 * state. Read passes the same arguments first to the early keys and then to the main reading, with
 * a string stream in place of standard input so that a typed password can be scripted. The outcome
 * is spread over Global and the caption of X_Btn in the window state.
 */
#include "mainwindow/MainCommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/Global.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class MainCommandLineTest : public test::ProgramTest {
 protected:
  void Read(const std::vector<std::string>& arguments, const std::string& input = {}) {
    std::istringstream standardInput(input);
    ReadEarlyCommandLineKeys(arguments);
    ReadMainCommandLine(state, arguments, standardInput);
  }
  MainWindowState state;
};

TEST(GetParamValueTest, KeysMatchWithTheirColonInAnyCaseAndTheFirstWins) {
  // The colon is part of the match, so ALIASX is not taken for ALIAS, and a key without a colon or
  // without its dash gives an empty value. Spaces around a value are trimmed: " VYR2 " becomes
  // "VYR2".
  const struct {
    std::vector<std::string> Arguments;
    const char* Key;
    const char* Value;
  } kCases[] = {
      {{"-alias:Test"}, "ALIAS", "Test"},
      {{"-ALIASX:Other"}, "ALIAS", ""},
      {{"-ALIASX:Other", "-Alias: VYR2 "}, "ALIAS", "VYR2"},
      {{"-DBD:a.DBD", "-DBD:b.DBD"}, "DBD", "a.DBD"},
      {{"-DBD"}, "DBD", ""},
      {{"DBD:a.DBD"}, "DBD", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(GetParamValue(c.Arguments, c.Key), c.Value) << c.Arguments.front();
}

TEST_F(MainCommandLineTest, PositionalArgumentsComeFirstAndNamedValuesFillTheRest) {
  // The places are folder, password, customer, I/E type, DBT and DBD. The third and fifth hold
  // arguments beginning with a dash, so they count as empty and are filled from the named values,
  // where C02 wins over the later C09.
  Read({"/data/", "secret", "-CUSTOMER:C02", "E", "-x", "b.DBD", "-customer:C09", "-DBT:a.DBT", "-NO:11200",
        "-MODE:item"});
  const CommandLineValues& values = Global.CommandLine;
  EXPECT_EQ(values.Password, "secret");
  EXPECT_EQ(values.Customer, "C02") << "a positional customer that is a named value is no customer";
  EXPECT_EQ(Global.CurrentCustomer, "C02");
  EXPECT_EQ(values.IE, "E");
  EXPECT_EQ(values.DBT, "a.DBT") << "a positional argument beginning with - is none";
  EXPECT_EQ(values.DBD, "b.DBD");
  EXPECT_EQ(values.NO, "11200");
  EXPECT_EQ(values.Mode, "item");
  EXPECT_EQ(Global.AutomationState, 0);
  EXPECT_TRUE(state.Entry("X_Btn").Caption.empty());
}

TEST_F(MainCommandLineTest, PasswordForms) {
  // Two quotes stand for an empty password, and a single dash takes the first line of the input
  // without its line end.
  const struct {
    std::vector<std::string> Arguments;
    const char* Input;
    const char* Password;
  } kCases[] = {
      {{"/data/", "-x", "-PSW:\"\""}, "", ""},
      {{"/data/", "\"\""}, "", ""},
      {{"/data/", "-x", "-PSW:"}, "", ""},
      {{"/data/", "-x", "-psw:abc"}, "", "abc"},
      {{"/data/", "-x", "-PSW:-"}, "typed\r\nmore", "typed"},
  };
  for (const auto& c : kCases) {
    // Global outlives each case, so a password left from the one before could hide a failure.
    Global.CommandLine = {};
    Read(c.Arguments, c.Input);
    EXPECT_EQ(Global.CommandLine.Password, c.Password) << c.Arguments.back();
  }
}

TEST_F(MainCommandLineTest, AnAutomationArgumentIgnoresEverythingButAliasAndSettingsFolder) {
  // The data file followed by -IF gives mode 2 with type I. The customer is given both by place
  // and by name, and neither may get through.
  Read({"/work/job.DBD", "-IF", "C01", "-CUSTOMER:C02", "-ID:mary", "-ALIAS:VYR2", "-VYRINI:/etc/vyr/"});
  EXPECT_EQ(Global.AutomationState, 2);
  EXPECT_EQ(Global.AutomationIEType, "I");
  EXPECT_TRUE(Global.CommandLine.Customer.empty());
  EXPECT_TRUE(Global.CommandLine.ID.empty());
  EXPECT_TRUE(Global.CurrentCustomer.empty());
  EXPECT_EQ(Global.CommandLine.Alias, "VYR2");
  EXPECT_EQ(Global.CommandLine.VYRIni, "/etc/vyr/");
  EXPECT_EQ(state.Entry("X_Btn").Caption, "確認回應     <X>"_b5);
}

}  // namespace
}  // namespace vyr
