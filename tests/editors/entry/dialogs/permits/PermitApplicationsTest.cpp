/*
 * Checks that permit applications written as the entry's XML lines are read back with the same
 * content, and that a refused write or renumbering leaves the caller's data as it was. A shared
 * builder makes applications that differ in number and kind alone, so the tests can compare
 * against its fixed details. The writer's lines are handed straight to the reader, with the
 * fixture's folder passed to both.
 */
#include "editors/entry/dialogs/permits/PermitApplications.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class PermitApplicationsTest : public test::ProgramTest {
 protected:
  static PermitApplication Application(const std::string& msgId, const std::string& kind) {
    PermitApplication application;
    application.Set("MsgID", msgId);
    application.Set("eTradeType", kind);
    application.Set("DeclCName", "報驗公司"_b5);
    application.Items = {1, 2, 5};
    // The second row has no name code and so belongs to A: three rows make two groups, A with 1-9
    // and 10-19, B with 1-5.
    application.Marks =
        GroupPermitMarks({{"A", 113, "T", "1", "9"}, {"", 0, "T", "10", "19"}, {"B", 0, "U", "1", "5"}});
    application.Documents.push_back({{"ID", Variant("DOC-1")}, {"Format", Variant("PDF")}});
    application.Consents = {"W123"};
    return application;
  }
};

TEST_F(PermitApplicationsTest, ApplicationsSurviveTheEntrysXmlLines) {
  const std::vector<PermitApplication> written = {Application("SW0001", "NX601"),
                                                  Application("SW0002", "NX301")};
  std::vector<std::string> lines;
  std::string error;
  ASSERT_TRUE(PermitApplicationsToLines(Folder(), written, lines, error)) << error;
  ASSERT_FALSE(lines.empty());
  std::vector<PermitApplication> read;
  std::vector<int> unread;
  ASSERT_TRUE(PermitApplicationsFromLines(Folder(), lines, read, unread, error)) << error;
  EXPECT_TRUE(unread.empty());
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].Text("MsgID"), written[i].Text("MsgID"));
    EXPECT_EQ(read[i].Text("eTradeType"), written[i].Text("eTradeType"));
    EXPECT_EQ(read[i].Text("DeclCName"), "報驗公司"_b5);
    EXPECT_EQ(read[i].Items, (std::vector<int>{1, 2, 5}));
    // Groups are flattened to rows first, so the comparison also covers the order of the ranges
    // inside each group.
    EXPECT_EQ(PermitMarkRows(read[i].Marks), PermitMarkRows(written[i].Marks));
    ASSERT_EQ(read[i].Documents.size(), 1u);
    EXPECT_EQ(read[i].Documents[0].at("ID").AsString(), "DOC-1");
    EXPECT_EQ(read[i].Consents, (std::vector<std::string>{"W123"}));
  }
  // No applications, no lines.
  ASSERT_TRUE(PermitApplicationsToLines(Folder(), {}, lines, error)) << error;
  // The vector still held the two applications' lines, so this also proves that the writer
  // replaces its output and does not append to it.
  EXPECT_TRUE(lines.empty());
}

TEST_F(PermitApplicationsTest, TwoApplicationsOfOneNumberAreRefusedAndNoNumberKeepsTheOldOne) {
  std::vector<std::string> lines = {"kept"};
  std::string error;
  // Two empty numbers count as the same number although the kinds differ. The failed call must
  // leave the caller's old line in place and give a reason.
  EXPECT_FALSE(PermitApplicationsToLines(Folder(), {Application("", "NX601"), Application("", "NX301")},
                                         lines, error));
  EXPECT_EQ(lines, (std::vector<std::string>{"kept"}));
  EXPECT_FALSE(error.empty());

  // Without the counter table no number is issued: the old one stays, the details with it.
  PermitApplication application = Application("SW0001", "NX601");
  EXPECT_FALSE(RenumberPermitApplication(application, "12345678"));
  EXPECT_EQ(application.Text("MsgID"), "SW0001");
  EXPECT_EQ(application.Items.size(), 3u);
}

}  // namespace
}  // namespace vyr
