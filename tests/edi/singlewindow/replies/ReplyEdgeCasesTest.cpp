// Replies the program leaves where they are: those of a kind without a
// reader.
#include <gtest/gtest.h>

#include "edi/singlewindow/replies/TradeReplyFetch.h"
#include "edi/singlewindow/replies/TradeReplyFixture.h"

namespace vyr::test {
namespace {

class ReplyEdgeCasesTest : public TradeReplyTest {};

// Replies to a permit's cancellation or extension have no reader: when
// XMLApp names their root they are recognised, fail and stay for a later
// program.
TEST_P(ReplyEdgeCasesTest, CancellationRepliesStayUnread) {
  AppRows("X2SP", "X2SPMsg", {{"MsgID", "MsgID"}});
  Settings("eTradeVANID=1\r\neTradeTVByVYR=NO\r\n");
  Reply("sp.xml", "<X2SPMsg>\n<MsgID>S1</MsgID>\n</X2SPMsg>\n");
  const ReplyFetchResult result = FetchAndReadReplies(true);
  EXPECT_EQ(result.Read, 0);
  EXPECT_EQ(result.Failed, std::vector<std::string>{"sp.xml"});
  EXPECT_TRUE(Waiting("sp.xml"));
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"讀取 [sp.xml] 沒有成功 !\r\nX2SP 回覆訊息尚無讀取程式",
                                                   "沒有新的回覆訊息 !"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ReplyEdgeCasesTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
