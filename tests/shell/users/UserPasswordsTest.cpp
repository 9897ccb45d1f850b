/*
 * Checks the stored forms of a password and the team letters derived from a typed team. The older
 * scrambled form can be decoded, a hash can only be compared, and PasswordMatches accepts either,
 * the scrambled one also as "Hex$" text. The plain tests need no database; the last one reads rows
 * of VYRPSW on either engine.
 */
#include "shell/users/UserPasswords.h"

#include <gtest/gtest.h>

#include "common/system/PasswordRules.h"
#include "platform/text/TextCodec.h"
#include "shell/users/UserTableFixture.h"
#include "shell/users/UserTeams.h"

namespace vyr {
namespace {

using namespace literals;

// The stored form is 16 bytes whatever the input. "ABCDEFGHIJ" with "1234567890" comes back as
// "ABCDEFGH" and "12345678", and trailing spaces are lost, so "pw  " returns as "pw".
TEST(UserPasswordsTest, TheOlderScrambledFormDecodesBackCutToEightBytes) {
  struct Case {
    std::string id, password, wantId, wantPassword;
  } cases[] = {
      {"MARY", "m1", "MARY", "m1"},
      {"ABCDEFGH", "12345678", "ABCDEFGH", "12345678"},
      {"ABCDEFGHIJ", "1234567890", "ABCDEFGH", "12345678"},
      {"BOB", "pw  ", "BOB", "pw"},
      {"EMPTY", "", "EMPTY", ""},
      {"許先生"_b5, "密碼"_b5, "許先生"_b5, "密碼"_b5},
  };
  for (const Case& c : cases) {
    const std::string stored = EncodeUserPassword(c.id, c.password);
    ASSERT_EQ(stored.size(), 16u);
    std::string id, password;
    DecodeUserPassword(stored, id, password);
    EXPECT_EQ(id, c.wantId);
    EXPECT_EQ(password, c.wantPassword) << c.id;
  }
  EXPECT_NE(EncodeUserPassword("MARY", "m1"), EncodeUserPassword("MARY", "m2"));
}

TEST(UserPasswordsTest, HashesAreSaltedAndCheckedNeverRead) {
  // HashUserPassword takes its cost from Global, so low values keep the test quick.
  // ResetGlobalState at the end puts them back for later tests.
  Global.PasswordHashOps = 1;
  Global.PasswordHashMemory = 8192;
  const std::string a = HashUserPassword("a longer pass phrase 20");
  const std::string b = HashUserPassword("a longer pass phrase 20");
  EXPECT_TRUE(IsPasswordHash(a));
  EXPECT_NE(a, b) << "salted";
  EXPECT_TRUE(PasswordMatches(a, "a longer pass phrase 20"));
  // Differs in the 23rd character alone, so the hash covers far more than the eight bytes of the
  // older form.
  EXPECT_FALSE(PasswordMatches(a, "a longer pass phrase 2"));
  EXPECT_FALSE(PasswordMatches("", "")) << "a row without a credential matches nothing";
  // The older forms are checked too: the raw bytes and the "Hex$" text.
  const std::string raw = EncodeUserPassword("JOE", "secret");
  EXPECT_TRUE(PasswordMatches(raw, "secret"));
  EXPECT_FALSE(PasswordMatches(raw, "Secret"));
  EXPECT_TRUE(PasswordMatches(test::HexForm(raw), "secret"));
  ResetGlobalState();
}

// Letters are put in upper case and others dropped, so "X1y" gives "XY". A range needs two letters
// in rising order: "C..A" and "A..1" give nothing, while "b..b" gives one letter.
TEST(UserPasswordsTest, TeamLettersFromTheTypedTeam) {
  struct Case {
    const char* typed;
    const char* team;
  } cases[] = {{"a..c", "ABC"}, {"C..A", ""}, {"X1y", "XY"}, {"A..1", ""}, {"", ""}, {"b..b", "B"}};
  for (const Case& c : cases) EXPECT_EQ(DeriveTeamStr(c.typed), c.team) << c.typed;
}

class UserPasswordDecoderTest : public test::UserTableTest {};

TEST_P(UserPasswordDecoderTest, TheHexTextDecodesLikeTheRawBytesThroughThePasswordRules) {
  // The last argument stores the scrambled form as "Hex$" text.
  AddUser({"KIM", "k9", "Kim", "", true});
  Table users("VYRPSW");
  users.Open();
  ASSERT_TRUE(users.Locate("ID", {Variant("KIM")}));
  std::string id, password;
  ReadUserPassword(users, id, password);
  EXPECT_EQ(id, "KIM");
  EXPECT_EQ(password, "k9");
  // A hashed row gives nothing back.
  AddUser({"LEE", "l1", "Lee"});
  users.Refresh();
  ASSERT_TRUE(users.Locate("ID", {Variant("LEE")}));
  // Both strings still hold KIM's values here, so finding them empty shows that ReadUserPassword
  // clears them.
  ReadUserPassword(users, id, password);
  EXPECT_TRUE(id.empty() && password.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, UserPasswordDecoderTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
