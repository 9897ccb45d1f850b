/*
 * Checks how trade kinds, agency codes and declaration types are turned into message codes, trade
 * kinds and reply kinds. The listed agencies answer from fixed maps, while "FT" asks a look-up
 * with the declaration type, which a test has to install first and remove afterwards.
 */
#include "common/messages/SingleWindowCodes.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(SingleWindowCodesTest, MessageCodesOfKinds) {
  EXPECT_EQ(ETradeKindToMessageCode("NX301_AX", "?"), "N3AX");
  EXPECT_EQ(ETradeKindToMessageCode("NX5105", "?"), "5105");
  EXPECT_EQ(ETradeKindToMessageCode("X101", "?"), "X101");
  EXPECT_EQ(ETradeKindToMessageCode("nx301", "N999"), "N999");  // exact comparison
}

TEST(SingleWindowCodesTest, AgencyMaps) {
  struct Case {
    const char* agency;
    const char* message;
    const char* kind;
    const char* reply;
  };
  // The "ZZ" row shows the fallback: an agency without an entry gives no message code, the kind
  // NX5105 and its own code as the reply kind.
  const Case cases[] = {
      {"2Q", "N301", "NX301", "NX301"},    {"AX", "N3AX", "NX301_AX", "NX3AX"},
      {"DN", "N3DN", "NX301_DN", "NX3DN"}, {"VP", "N401", "NX401", "NX401"},
      {"CD", "N601", "NX601", "NX601"},    {"DH", "N603", "NX603", "NX603"},
      {"CU", "5105", "NX5105", "NXEDI"},   {"ZZ", "", "NX5105", "ZZ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DocCodeToMessageCode(c.agency, ""), c.message) << c.agency;
    EXPECT_EQ(DocCodeToETradeKind(c.agency, ""), c.kind) << c.agency;
    EXPECT_EQ(DocCodeToReplyKind(c.agency, ""), c.reply) << c.agency;
  }
}

TEST(SingleWindowCodesTest, FoodAgencyFollowsTheDeclarationType) {
  int lookups = 0;
  InstallDeclTypeKindLookup([&lookups](const std::string& declType) {
    ++lookups;
    return declType == "A1"   ? std::string("NX101")
           : declType == "B2" ? std::string("NX201_7")
                              : std::string();
  });
  EXPECT_EQ(DocCodeToMessageCode("FT", "A1"), "N101");
  EXPECT_EQ(DocCodeToETradeKind("FT", "A1"), "NX101");
  EXPECT_EQ(DocCodeToReplyKind("FT", "A1"), "NX101");
  EXPECT_EQ(DocCodeToMessageCode("FT", "B2"), "N201");
  // The trade kind for B2 is NX201_01, while the reply kind below keeps the look-up's own NX201_7.
  EXPECT_EQ(DocCodeToETradeKind("FT", "B2"), "NX201_01");
  EXPECT_EQ(DocCodeToReplyKind("FT", "B2"), "NX201_7");
  EXPECT_EQ(DocCodeToReplyKind("FT", "C3"), "NX201");
  // Three calls with A1, three with B2 and one with C3: repeated types are looked up again.
  EXPECT_EQ(lookups, 7);
  EXPECT_EQ(DocCodeToReplyKind("FT", ""), "NX201");  // no type given: no look-up
  EXPECT_EQ(DocCodeToMessageCode("CU", "A1"), "5105");
  EXPECT_EQ(lookups, 7);
  // The look-up refers to the local counter, so it must be gone before the test returns.
  InstallDeclTypeKindLookup(nullptr);
  EXPECT_EQ(DeclTypeETradeKind("A1"), "");
}

}  // namespace
}  // namespace vyr
