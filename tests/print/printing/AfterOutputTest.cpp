/*
 * Checks what is decided after a form has been output, using neither real files nor a server:
 * whether the form gets a PDF copy and under which name, how an FTP rule's comma-separated text
 * becomes fields, and which form references count as "SO" forms. The PDF tests get their plan from
 * a fixed time and two callbacks that answer from the fixture's own members, so a test sets those
 * members first and then reads the returned plan.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "print/printing/AfterOutput.h"

namespace vyr {
namespace {

using namespace literals;
using Outcome = AutoPdfCopyPlan::Outcome;

class AutoPdfCopyTest : public ::testing::Test {
 protected:
  // The callbacks read files and folderThere during the call, so a change made between two calls
  // shows in the next plan.
  AutoPdfCopyPlan Plan(const std::string& list, const std::string& form) {
    AutoPdfCopyRequest request;
    request.Folder = "/pdf";
    request.FormList = list;
    request.FormRef = form;
    request.BaseName = "N";
    // Time is a fraction of a day: 14:25 is 51900 seconds, divided by 86400. The [TIME] name below
    // depends on it.
    request.Now = EncodeDate(2024, 1, 31) + (14 * 3600 + 25 * 60) / 86400.0;
    return PlanAutoPdfCopy(
        request, [this](const std::string&) { return folderThere; },
        [this](const std::string& name) { return files.count(name) > 0; });
  }
  std::set<std::string> files;
  bool folderThere = true;
};

TEST_F(AutoPdfCopyTest, FormsOfTheListGetACopyWithTheirBackgroundSwitch) {
  struct Case {
    std::string list, form;
    Outcome result;
    bool background;
  };
  // A small [b] counts for its own entry only, while a capital [B] on F2 also switches the
  // background on for F1.
  const Case cases[] = {
      {"F1[b],F2", "F1", Outcome::Write, true},      {"F1[b],F2", "F2", Outcome::Write, false},
      {"F1[b],F2", "F3", Outcome::None, false},      {"F1,F2[B]", "F1", Outcome::Write, true},
      {"LIB.SUB", "LIB.SUB", Outcome::Write, false}, {"", "F1", Outcome::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list + " " + c.form);
    const AutoPdfCopyPlan plan = Plan(c.list, c.form);
    EXPECT_EQ(plan.Result, c.result);
    if (c.result == Outcome::Write) {
      EXPECT_EQ(plan.Background, c.background);
      EXPECT_EQ(plan.FileName, "/pdf/N.pdf");
    }
  }
}

TEST_F(AutoPdfCopyTest, NamesAreNumberedTimedOrOverwritten) {
  files = {"/pdf/N.pdf"};
  EXPECT_EQ(Plan("F1", "F1").FileName, "/pdf/N-1.pdf");
  EXPECT_EQ(Plan("F1[覆寫]"_b5, "F1").FileName, "/pdf/N.pdf");
  EXPECT_EQ(Plan("F2,F1[TIME]", "F1").FileName, "/pdf/N_20240131_142500.pdf");
  EXPECT_TRUE(Plan("F1[詢問]"_b5, "F1").Ask);
  EXPECT_FALSE(Plan("F1", "F1").Ask);
  // N.pdf and N-1 to N-99 are now all taken, so no number is left; overwriting needs none and
  // still goes ahead.
  for (int n = 1; n < 100; ++n) files.insert("/pdf/N-" + std::to_string(n) + ".pdf");
  EXPECT_EQ(Plan("F1", "F1").Result, Outcome::TooManyCopies);
  EXPECT_EQ(Plan("F1[覆寫]"_b5, "F1").Result, Outcome::Write);
  // The names are still used up here, so this also shows that a missing folder is reported ahead
  // of too many copies.
  folderThere = false;
  EXPECT_EQ(Plan("F1", "F1").Result, Outcome::MissingFolder);
}

TEST(XmlFtpRuleTest, FieldsAndTheirAdjustments) {
  XmlFtpRule rule = ReadXmlFtpRule(
      " F1 , X.DTX, A[yyyy].xml, ftp.example.com/in/box, 2121, u, p, 被動式, /xml, no"_b5, "/prog/");
  EXPECT_EQ(rule.FormRef, "F1");
  EXPECT_EQ(rule.Server, "ftp.example.com");
  EXPECT_EQ(rule.RemoteFolder, "in/box");
  EXPECT_EQ(rule.Port, 2121);
  EXPECT_TRUE(rule.Passive);
  EXPECT_EQ(rule.LocalFolder, "/xml/");
  EXPECT_FALSE(rule.DeleteAfter);

  // The port "x" is not a number and falls back to 21, and the empty third field gets the default
  // name pattern.
  rule = ReadXmlFtpRule("F1,X.DTX,,host,x", "/prog/");
  EXPECT_EQ(rule.RemoteFolder, "/");
  EXPECT_EQ(rule.Port, 21);
  EXPECT_FALSE(rule.Passive);
  EXPECT_EQ(rule.Pattern, "沒有定義檔名格式[yyyymmddhhmmss].xml"_b5);
  // No local folder: the program's, and the file goes after the attempt.
  EXPECT_EQ(rule.LocalFolder, "/prog/");
  EXPECT_TRUE(rule.DeleteAfter);

  // A numbered pattern keeps its files in the program's XMLFile folder.
  rule = ReadXmlFtpRule("F1,X.DTX,A[序號].xml,host\\dir"_b5, "/prog/");
  // A backslash parts host and folder just as a slash does.
  EXPECT_EQ(rule.RemoteFolder, "dir");
  EXPECT_EQ(rule.LocalFolder, "/prog/XMLFile/");
  EXPECT_FALSE(rule.DeleteAfter);
}

TEST(XmlFtpRuleTest, SoFormsRunTheirTextExport) {
  // SO must be a whole part between dots, so SOA fails while LIB.SO.* passes.
  for (const auto& [ref, name, expected] :
       std::vector<std::tuple<std::string, std::string, bool>>{{"SO", "SO", true},
                                                               {"SO.A1", "A1", true},
                                                               {"X.SO", "SO", true},
                                                               {"LIB.SO.*", "SO.*", true},
                                                               {"SOA", "SOA", false},
                                                               {"X.Y", "Y", false}})
    EXPECT_EQ(IsSoExportForm(ref, name), expected) << ref;
}

}  // namespace
}  // namespace vyr
