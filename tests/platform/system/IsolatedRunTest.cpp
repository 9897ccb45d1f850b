#include "platform/system/IsolatedRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>

namespace vyr {
namespace {

// What the child puts out comes back; a child that fails, throws or faults
// gives nothing back and the caller goes on.
TEST(IsolatedRunTest, OnlyAChildThatEndsWellGivesItsBytes) {
  std::string out;
  const std::string big(300000, 'x');  // more than a pipe holds at once
  EXPECT_TRUE(RunIsolated([&big](std::string& bytes) { return bytes = big, true; }, out));
  EXPECT_EQ(out, big);
  EXPECT_FALSE(RunIsolated([](std::string& bytes) { return bytes = "partial", false; }, out));
  EXPECT_FALSE(RunIsolated([](std::string&) -> bool { throw std::runtime_error("damaged"); }, out));
  EXPECT_FALSE(RunIsolated(
      [](std::string& bytes) {
        bytes = "never sent";
        std::raise(SIGSEGV);
        return true;
      },
      out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace vyr
