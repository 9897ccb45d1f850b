/*
 * Checks the parser of release messages on segment lines held in memory, without files or a
 * database. ParseReleaseMessage reads the one message whose head stands at the given index, while
 * ParseReleaseMessages goes through all lines and picks the messages of its own kinds. The tests
 * cover which segment and qualifier fill which field, the date formats and the limit on
 * containers.
 */
#include "edi/flat/replies/ReleaseNotices.h"

#include <gtest/gtest.h>

#include "edi/flat/replies/SegmentLines.h"
#include "platform/system/DateTime.h"

namespace vyr {
namespace {

using test::MessageHead;
using test::Segment;

// The code list says what the qualifier means: with 120 it is the way C2, with 925 a release
// status or a further condition code.
std::string Gis(const std::string& qualifier, const std::string& codeList) {
  return Segment({{1, "GIS"}, {6, qualifier}, {9, codeList}});
}

TEST(ReleaseMessageTest, ReadsTheSegmentTable) {
  const std::vector<std::string> lines = {
      Segment({{1, "UNB"}}),
      MessageHead("REF00000000001", "5204A"),
      Segment({{1, "BGM"},
               {6, "932"},
               {44, "204"},
               {47, "1512011230"},
               {59, "201"},
               {65, "ABT"},
               {68, "AA  BB12345678"}}),
      Segment({{1, "NAD"}, {6, "CB"}, {9, "1234"}}),
      Segment({{1, "NAD"}, {6, "IM"}, {9, "12345678"}, {26, "ID"}, {207, "ACME TRADING"}}),
      Segment({{1, "LOC"}, {6, "18"}, {9, "KELA01"}}),
      Gis("23", "105"),
      Gis("C2", "120"),
      Gis("1", "925"),
      Gis("4", "925"),
      Gis("7", "925"),
      Gis("EMN", "109"),
      Segment({{1, "FTX"}, {6, "AAH"}, {21, "RELEASED"}}),
      Segment({{1, "FTX"}, {6, "PAC"}, {21, "MARK  ONE   TWO"}}),
      Segment({{1, "PCI"}, {9, "N/M"}}),
      Segment({{1, "PAC"}, {6, "10"}, {23, "CTN"}, {74, "D"}}),
      Segment({{1, "PAC"}, {6, "8"}, {23, "CTN"}, {74, "R"}}),
      Segment({{1, "PAC"}, {6, "2"}, {23, "CTN"}, {74, "N"}}),
      Segment({{1, "PAC"}, {6, "99"}, {23, "PLT"}, {74, "X"}}),  // another kind: ignored
      Segment({{1, "MEA"}, {6, "WT"}, {21, "12.5"}}),
      Segment({{1, "MEA"}, {6, "WT"}, {21, "0"}}),  // no weight: the earlier one stays
      Segment({{1, "RFF"}, {6, "MWB"}, {9, "MAWB0001"}}),
      Segment({{1, "EQD"}, {9, "ABCU1234567"}, {79, "E"}}),
      Segment({{1, "DTM"}, {6, "204"}, {9, "1512020800"}, {44, "203"}}),  // 203: no date
      Segment({{1, "UNT"}}),
      Segment({{1, "RFF"}, {6, "ABT"}, {9, "ZZ  ZZ99999999"}}),  // after UNT: not this message's
  };
  const ReleaseNotice n = ParseReleaseMessage(lines, 1);
  EXPECT_EQ(n.RCVRefNo, "REF00000000001");
  EXPECT_EQ(n.EDIType, "5204A");
  EXPECT_EQ(n.AppNo, "AA  BB12345678");
  EXPECT_DOUBLE_EQ(n.ReleaseDate, EncodeDate(2015, 12, 1) + EncodeTime(12, 30, 0, 0))
      << "the DTM of format 203 reads no date and leaves the BGM's";
  EXPECT_EQ(n.BrokerID, "1234");
  EXPECT_EQ(n.IEMan, "12345678");
  EXPECT_EQ(n.IEManCode, "ID");
  EXPECT_EQ(n.IEManName, "ACME TRADING");
  EXPECT_EQ(n.LocPos, "KELA01");
  EXPECT_EQ(n.IEType, "I");
  EXPECT_EQ(n.AppWay, "C2");
  EXPECT_EQ(n.ReleaseStatus, "1");
  // Of the three GIS segments with list 925 the first gives the status 1; the later ones, 4 and 7,
  // are put in brackets behind the text.
  EXPECT_EQ(ReleaseTextOf(n), "RELEASED[47]");
  EXPECT_EQ(n.EMN, "EMN");
  EXPECT_EQ(n.STN, "");
  // Pairs of blanks are taken out: the two between MARK and ONE vanish, and of the three before
  // TWO one is left. The N/M of the PCI segment follows with no blank between.
  EXPECT_EQ(n.Remarks, "MARKONE TWON/M");
  // The letter at position 74 chooses the quantity: D declared, R released, N not released. The 99
  // PLT with X changes none of them.
  EXPECT_EQ(n.Declared.Quantity, 10);
  EXPECT_EQ(n.Released.Quantity, 8);
  EXPECT_EQ(n.NotReleased.Quantity, 2);
  EXPECT_EQ(n.NotReleased.Unit, "CTN");
  EXPECT_EQ(n.GrossWeight, 12.5);
  EXPECT_EQ(n.AWBNo, "MAWB0001");
  ASSERT_EQ(n.Containers.size(), 1u);
  EXPECT_EQ(n.Containers[0].Status, "E");
}

// The format code sets how the digits are read: 101 is a date, 201 adds hours and minutes, 202
// also seconds. Format 102 with its four-digit year is not read and leaves the date at 0.
TEST(ReleaseMessageTest, TheBgmDateFollowsItsFormat) {
  const TDateTime day = EncodeDate(2015, 12, 1);
  const struct {
    const char* Text;
    const char* Format;
    TDateTime Expected;
  } cases[] = {{"151201", "101", day},
               {"1512011230", "201", day + EncodeTime(12, 30, 0, 0)},
               {"151201123045", "202", day + EncodeTime(12, 30, 45, 0)},
               {"20151201", "102", 0}};
  // With no BGM date to fall back on, the DTM of format 203 leaves 0, which confirms that it sets
  // nothing by itself.
  const std::vector<std::string> dtmOnly = {
      MessageHead("R1", "5204"), Segment({{1, "DTM"}, {6, "204"}, {9, "1512020800"}, {44, "203"}})};
  EXPECT_DOUBLE_EQ(ParseReleaseMessage(dtmOnly, 0).ReleaseDate, 0);
  for (const auto& c : cases) {
    const std::vector<std::string> lines = {
        MessageHead("R1", "5116"),
        Segment({{1, "BGM"}, {6, "932"}, {44, "204"}, {47, c.Text}, {59, c.Format}})};
    EXPECT_DOUBLE_EQ(ParseReleaseMessage(lines, 0).ReleaseDate, c.Expected) << c.Format;
  }
}

TEST(ReleaseMessageTest, KindsOfTheReaderAndTheContainerLimit) {
  // The blank behind 5110 must not hide the kind. The second message has no UNT, so it runs to the
  // end of the lines and still counts.
  std::vector<std::string> lines = {MessageHead("R1", "5110 "), Segment({{1, "UNT"}}),
                                    MessageHead("R2", "5302"),
                                    Segment({{1, "RFF"}, {6, "ABT"}, {9, "AA  BB00000001"}})};
  // One container more than the limit of 100: C101 is dropped and C100 stays the last.
  for (int i = 1; i <= 101; ++i) lines.push_back(Segment({{1, "EQD"}, {9, "C" + std::to_string(i)}}));
  const std::vector<ReleaseNotice> notices = ParseReleaseMessages(lines);
  ASSERT_EQ(notices.size(), 1u) << "a 5110 message is the duty reader's";
  EXPECT_EQ(notices[0].RCVRefNo, "R2");
  EXPECT_EQ(notices[0].AppNo, "AA  BB00000001");
  ASSERT_EQ(notices[0].Containers.size(), kMaxReleaseContainers);
  EXPECT_EQ(notices[0].Containers.back().Container, "C100");
}

}  // namespace
}  // namespace vyr
