/*
 * Checks the text side of handing a second start's parameters to the running copy: joining the
 * arguments, naming the server for each user, and packing the text into a message that the
 * receiver can recognise as unfinished, whole or invalid. No socket is opened here.
 */
#include "shell/instance/InstanceHandover.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(InstanceHandoverTest, ParametersAreJoinedWithABlankAfterEachAndProgramPathsDropTheTextBefore) {
  const struct {
    std::vector<std::string> Arguments;
    std::string Expected;
  } cases[] = {
      {{}, ""},
      {{"A", "B"}, "A B "},
      {{"X.exe", "A"}, "A "},
      {{"A", "X.EXE"}, ""},
      {{"A", "b.Exe", "C", "D"}, "C D "},
      {{"/data/報單.DBD"}, "/data/報單.DBD "},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinHandoverArguments(c.Arguments), c.Expected) << c.Expected;
}

TEST(InstanceHandoverTest, ServerNameIsPerUser) {
  EXPECT_EQ(InstanceServerName("DAZU", 1000, "/run/user/1000"), "/run/user/1000/DAZU.instance");
  EXPECT_EQ(InstanceServerName("DAZU", 1000, "/run/user/1000/"), "/run/user/1000/DAZU.instance");
  // Without a runtime folder the user's number goes into the name, which keeps two users apart.
  EXPECT_EQ(InstanceServerName("DAZU", 1000, ""), "DAZU.instance-1000");
  EXPECT_NE(InstanceServerName("DAZU", 1000, ""), InstanceServerName("DAZU", 1001, ""));
}

TEST(InstanceHandoverTest, MessageRoundTripsAndIsReadOnlyWhenWhole) {
  const std::string message = EncodeHandoverMessage("A B ");
  // The message is a fixed mark, the length in bytes and the text: "A B " has 4 bytes, counting
  // the last blank.
  EXPECT_EQ(message, "1125:4:A B ");
  std::string parameters = "old";
  // Tries each shorter beginning, from no bytes up to all but the last. They must read as
  // unfinished and leave the output untouched, since a socket may deliver a message in pieces.
  for (std::size_t cut = 0; cut < message.size(); ++cut)
    EXPECT_EQ(DecodeHandoverMessage(message.substr(0, cut), parameters), HandoverDecode::Incomplete) << cut;
  EXPECT_EQ(parameters, "old");
  ASSERT_EQ(DecodeHandoverMessage(message, parameters), HandoverDecode::Complete);
  EXPECT_EQ(parameters, "A B ");
  ASSERT_EQ(DecodeHandoverMessage(EncodeHandoverMessage(""), parameters), HandoverDecode::Complete);
  EXPECT_EQ(parameters, "");
}

TEST(InstanceHandoverTest, ForeignOrOversizedMessagesAreRefused) {
  std::string parameters;
  // Refused are a foreign start, a length that is no number or is empty, and more text than
  // announced. An overlong length is refused before its colon arrives, and a length over the limit
  // before any text does, so the receiver does not go on waiting.
  for (const std::string& bytes :
       std::vector<std::string>{"GET / HTTP/1.1", "1125:x:", "1125::", "1125:2:abc", "1125:123456789012",
                                "1125:" + std::to_string(kMaxHandoverBytes + 1) + ":"})
    EXPECT_EQ(DecodeHandoverMessage(bytes, parameters), HandoverDecode::Invalid) << bytes;
}

}  // namespace
}  // namespace vyr
