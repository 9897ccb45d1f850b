// The proposal of the customs reply picker from the VAN client's reply
// table: the latest reply of a known type decides, the declaration number is
// compared as a value, and replies of other declarations or types are passed.
#include "exchange/export/CustomsReplyProposal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "support/DbaseFixture.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

struct Reply {
  std::string DeclNo, Type, DatePrep, TimePrep, DtmDate;
};

class CustomsReplyProposalTest : public test::ProgramTest {
 protected:
  void WriteReplies(const std::vector<Reply>& replies) {
    const std::string edi = Folder() + "van client/";
    std::filesystem::create_directories(ToFsPath(edi + "Main/"));
    Global.CompanyEdiCount = 1;
    Global.CompanyEdiPaths[0].Folder = edi;
    const std::vector<test::DbfColumn> columns = {{"DECL_NO", 'C', 14},
                                                  {"DOC_TYPE", 'C', 6},
                                                  {"DATE_PREP", 'C', 8},
                                                  {"TIME_PREP", 'C', 6},
                                                  {"DTM_DATE", 'C', 12}};
    std::vector<std::string> rows;
    for (const Reply& reply : replies)
      rows.push_back(" " + Padded(reply.DeclNo, 14) + Padded(reply.Type, 6) + reply.DatePrep +
                     reply.TimePrep + Padded(reply.DtmDate, 12));
    std::ofstream(ToFsPath(edi + "Main/RSPNDOCS.DBF"), std::ios::binary)
        << test::DbfBytes(0x03, columns, rows);
  }
  std::string status = "001", time = "OLD TIME", release = "OLD DATE";
};

TEST_F(CustomsReplyProposalTest, TheLatestReplyOfAKnownTypeDecides) {
  WriteReplies({{"AA/12/345", "5116S", "20261201", "080000", "2612010830"},
                {"AA/12/345", "5106", "20261202", "090000", "2612020915"},
                {"AA/12/345", "9999", "20261203", "090000", "2612031000"},
                {"BB/99/999", "5204S", "20261205", "090000", "2612051000"}});
  // An error reply prepared after the release wins; the unknown type after
  // it is passed over; the release date stays as it was.
  ASSERT_TRUE(ReadLatestCustomsReply("AA/12/345", status, time, release));
  EXPECT_EQ(status, "002");
  EXPECT_EQ(time, "202612020915");
  EXPECT_EQ(release, "OLD DATE");

  // A release reply proposes "20" + the first six characters as the date.
  ASSERT_TRUE(ReadLatestCustomsReply("BB/99/999", status, time, release));
  EXPECT_EQ(status, "003");
  EXPECT_EQ(time, "202612051000");
  EXPECT_EQ(release, "20261205");
}

TEST_F(CustomsReplyProposalTest, NothingChangesWithoutAReplyOfTheDeclaration) {
  WriteReplies({{"AA/12/345", "5116S", "20261201", "080000", "261201"}});
  // A number written to break out of a query is only a value that matches no row.
  for (const char* declNo : {"CC/00/000", "\") OR (\"1\"=\"1", "AA/12/34"}) {
    EXPECT_FALSE(ReadLatestCustomsReply(declNo, status, time, release)) << declNo;
    EXPECT_EQ(status, "001");
  }
  // A short DTM_DATE gives a shorter time.
  ASSERT_TRUE(ReadLatestCustomsReply("AA/12/345", status, time, release));
  EXPECT_EQ(time, "20261201");
  Global.CompanyEdiCount = 0;
  status = "001";
  EXPECT_FALSE(ReadLatestCustomsReply("AA/12/345", status, time, release));
  EXPECT_EQ(status, "001");
}

}  // namespace
}  // namespace vyr
