/*
 * Checks which registry rows the declaration list shows for a filter, and which messages the user
 * is offered. The fixture fills FileMgr with six rows that differ in the columns a filter looks
 * at, and the first test sends a table of filters through Listed. The other two tests cover the
 * message side: the type behind a message code, the text of a list entry, and the note about
 * messages left off the list.
 */
#include "edi/flat/DeclarationListing.h"

#include <gtest/gtest.h>

#include "edi/flat/FlatEDIFixture.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class DeclarationListingTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    CreateMainTable("FileMgr");
    // F5 has an OKDate and appears in none of the expected lists. F6 has no type and no dates, and
    // its customer code holds a quote.
    struct Row {
      const char *name, *appNo, *type, *customer, *op, *appDate, *okDate;
    } const rows[] = {
        {"F1", "AA1234", "I", "C1", "OP1", "2026/12/01", ""},
        {"F2", "AB1234", "I", "C2", "OP2", "2026/12/10", ""},
        {"F3", "AC0001", "I", "C1", "OP1", "2026/12/10", ""},
        {"F4", "AB9999", "E", "C1", "OP1", "2026/12/10", ""},
        {"F5", "AB5555", "I", "C1", "OP1", "2026/12/10", "2026/12/11"},
        {"F6", "AB7777", "", "C\"1", "OP1", "", ""},
    };
    for (const Row& r : rows) {
      std::vector<std::pair<std::string, std::string>> values = {
          {"FilePath", "/d/"},      {"FileName", r.name}, {"AppNo", r.appNo},     {"IEType", r.type},
          {"Customer", r.customer}, {"OPName", r.op},     {"AppDate", r.appDate}, {"OKDate", r.okDate}};
      PutCode("FileMgr", values);
    }
  }
  // Runs the prepared query against the real table and sorts the names, so the cases do not depend
  // on the order in which the rows come back.
  std::vector<std::string> Listed(const DeclarationListingFilter& filter) {
    Query query;
    PrepareDeclarationListing(query, filter);
    query.Open();
    std::vector<std::string> names;
    for (query.First(); !query.Eof(); query.Next()) names.push_back(query.FieldByName("FileName").AsString());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(DeclarationListingTest, RowsByTheFilter) {
  struct Case {
    const char* label;
    DeclarationListingFilter filter;
    std::vector<std::string> names;
  };
  auto filter = [](auto change) {
    // Starts from an import message without other conditions. A case sets just what it is about,
    // and may replace the message as well.
    DeclarationListingFilter f;
    f.MessageEntry = "5105A Air import";
    change(f);
    return f;
  };
  const Case cases[] = {
      {"every open import", filter([](auto&) {}), {"F1", "F2", "F3"}},
      {"numbers AA to AB take in AB1234",
       filter([](auto& f) {
         // In a plain text comparison AB1234 comes after AB, so the upper bound has to take in the
         // numbers that begin with it. F3 with AC0001 stays out.
         f.AppNoFrom = "AA";
         f.AppNoTo = "AB";
       }),
       {"F1", "F2"}},
      {"only an upper bound", filter([](auto& f) { f.AppNoTo = "AA"; }), {"F1"}},
      {"customer and operator",
       filter([](auto& f) {
         f.Customer = "C1";
         f.Operator = "OP1";
       }),
       {"F1", "F3"}},
      {"dates", filter([](auto& f) { f.FromDate = f.ToDate = "2026/12/10"; }), {"F2", "F3"}},
      {"an unreadable date is no condition",
       filter([](auto& f) { f.FromDate = "2026/13/45"; }),
       {"F1", "F2", "F3"}},
      {"the export message", filter([](auto& f) { f.MessageEntry = "5203A Air export"; }), {"F4"}},
      {"a message of no kind lists the rows without a type",
       filter([](auto& f) { f.MessageEntry = "9999  Other"; }),
       {"F6"}},
      {"a customer code holding a quote",
       filter([](auto& f) {
         // The quote has to reach the database as part of the value; the next case tries the same
         // with text shaped like a condition.
         f.MessageEntry = "9999";
         f.Customer = "C\"1";
       }),
       {"F6"}},
      {"a quote never widens the condition", filter([](auto& f) { f.Customer = "C1\" or \"1\"=\"1"; }), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Listed(c.filter), c.names) << c.label;
}

TEST_F(DeclarationListingTest, MessagesAndTheirTypes) {
  struct Case {
    const char *entry, *type;
  } const cases[] = {{"5105S", "I"}, {"5167S", "I"}, {"5203A", "E"}, {"5135", "X"},
                     {"5205A", "Y"}, {"5301", "T"},  {"5999", ""},   {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(IETypeOfMessage(c.entry), c.type) << c.entry;

  EXPECT_EQ(MessageEntryText("5301", "轉運"_b5, ""), "5301  轉運"_b5);
  // The code takes five characters and a blank, and the file name starts after character 50:
  // "5203A X" is 7 long, so 43 blanks follow. SplitMessageEntry, tested in EDIConversionTest, cuts
  // the entry at the same column.
  EXPECT_EQ(MessageEntryText("5203A", "X", "OUT.TXT"), "5203A X" + std::string(43, ' ') + "OUT.TXT");

  for (const auto& [code, mode] : std::vector<std::pair<std::string, std::string>>{
           {"5105A", "R"}, {"5301", "R"}, {"5203A", "R"}, {"5301A", "A"}, {"5105S", "R"}, {"5205", "R"}})
    PutCode("EDIMsg", {{"EDINo", code}, {"CName", code + " name"}, {"Mode", mode}, {"Reference", "S"}});
  // With the switch on the export list has 5203A and leaves out 5205; with it off the two change
  // places.
  Global.Settings.Switches["AirEDIAMode"] = true;
  EXPECT_EQ(FillMessageList("I"),
            (std::vector<std::string>{"5105A 5105A name", "5301  5301 name", "5301A 5301A name"}));
  EXPECT_EQ(FillMessageList("E"), (std::vector<std::string>{"5203A 5203A name"}));
  Global.Settings.Switches["AirEDIAMode"] = false;
  EXPECT_EQ(FillMessageList("E"), (std::vector<std::string>{"5205  5205 name"}));
}

TEST_F(DeclarationListingTest, TheMessageListSaysWhatItLacks) {
  // A new database: how a layout comes in.
  EXPECT_NE(MessageListNote("I", true).find("[匯入格式]"_b5), std::string::npos);
  EXPECT_EQ(MessageListNote("I", false), "");
  // An imported message the switch keeps off the list is named, with the switch.
  PutCode("EDIMsg", {{"EDINo", "5105"}, {"CName", "Air import"}, {"Mode", "R"}, {"Reference", "S"}});
  Global.Settings.Switches["AirEDIAMode"] = true;
  // With true as the second argument the note has text; with false it is empty in each case tried,
  // whether the switch is on or off.
  const std::string hidden = MessageListNote("I", true);
  EXPECT_NE(hidden.find("[匯入格式]"_b5), std::string::npos);
  EXPECT_NE(hidden.find("已匯入的 [5105] 沒有列出"_b5), std::string::npos) << Big5ToUtf8(hidden);
  EXPECT_NE(hidden.find("[使用轉型空運 EDI]"_b5), std::string::npos);
  EXPECT_EQ(MessageListNote("E", false), "");
  Global.Settings.Switches["AirEDIAMode"] = false;
  EXPECT_EQ(MessageListNote("I", false), "");
}

}  // namespace
}  // namespace vyr
