#include "platform/db/ServerAnswerLimit.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vyr {
namespace {

// A failure found in an inner scope holds for the whole step; a scope
// opened after it starts failed; the counts add up outwards.
TEST(ServerAnswerLimitTest, AFailureAndTheCountsReachTheEnclosingScopes) {
  EXPECT_EQ(ServerAnswerLimit::Active(), nullptr);
  ServerAnswerLimit step(8);
  EXPECT_EQ(step.ConnectSeconds(), 3);
  {
    ServerAnswerLimit lock(4);
    EXPECT_EQ(ServerAnswerLimit::Active(), &lock);
    lock.NoteTry();
    lock.NoteCut();
    lock.NoteFailure();
  }
  EXPECT_EQ(ServerAnswerLimit::Active(), &step);
  EXPECT_TRUE(step.ServerFailed());
  EXPECT_EQ(step.Tries(), 1);
  EXPECT_EQ(step.Cut(), 1);
  ServerAnswerLimit later(8);
  EXPECT_TRUE(later.ServerFailed());
}

// A read that waits for an answer that never comes returns once the limit
// passes; a watch ended in time leaves the socket as it was.
TEST(ServerAnswerLimitTest, TheDeadlineCutsAWaitingReadAndNothingElse) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  {
    AnswerDeadline early(ends[0], 60);
    EXPECT_FALSE(early.End());
  }
  ASSERT_EQ(::write(ends[1], "x", 1), 1);
  char byte = 0;
  EXPECT_EQ(::read(ends[0], &byte, 1), 1);

  AnswerDeadline deadline(ends[0], 1);
  EXPECT_EQ(::read(ends[0], &byte, 1), 0) << "the cut socket reads as ended";
  EXPECT_TRUE(deadline.End());
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace
}  // namespace vyr
