/*
 * Checks how the total page count of a data file is found and how the file is rendered to PDF. A
 * count stored in the Entry table is used as it is; otherwise the forms listed in CB20 are
 * composed and their pages counted. A fake composer, handed out by the installed factory, takes
 * the place of page composing, and the fixture keeps the last request for the tests to look at.
 */
#include "common/printing/PageCounts.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// A composer that remembers what it was given and fills a fixed number of pages.
struct FakeComposer : PageComposer {
  explicit FakeComposer(int pages, bool ok) : Pages(pages), Ok(ok) {}
  bool ComposePages() override {
    ++Composed;
    return Ok;
  }
  int PageCount() const override { return Pages; }
  bool ExportPagesToFile(const std::string& fileName, int kind) override {
    Exported = fileName;
    ExportKind = kind;
    return true;
  }
  int Pages;
  bool Ok;
  // Static, because the factory gives the composer away and it may be gone by the time a test
  // looks at what it did.
  inline static int Composed = 0;
  inline static std::string Exported;
  inline static int ExportKind = 0;
};

class PageCountsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder();
    // Entry field 16900 holds the stored page count, and 16000 is the form number taken when a
    // caller passes 0.
    Global.Roles.EY[52] = 16900;
    Global.Roles.AF[0] = 16000;
    // Static values outlast a test, so the count and file name of the one before are cleared.
    FakeComposer::Composed = 0;
    FakeComposer::Exported.clear();
    test::CreateEntry(Folder());
    TableDef cb20;
    cb20.Name = "CB20";
    cb20.Field("FormNo", FieldKind::Integer).Field("FormName", FieldKind::Memo);
    test::CreateWorkTable(Folder(), cb20);
    Table forms("CB20", Folder());
    forms.Open();
    // The memo names one form on each line, which gives the two entries seen later in FormNames.
    test::AppendRow(forms, {{"FormNo", 16000}, {"FormName", "DECL\r\nDECL.CONT"}});
    InstallPageComposerFactory([this](const PageComposerRequest& request) {
      seen = request;
      return std::make_unique<FakeComposer>(5, composeOk);
    });
  }
  void TearDown() override {
    // The factory holds a pointer to this fixture, so it must not stay installed after the test.
    InstallPageComposerFactory(nullptr);
    ProgramTest::TearDown();
  }
  PageComposerRequest seen;
  bool composeOk = true;
};

TEST_F(PageCountsTest, StoredPageCountWins) {
  Table entry("Entry", Folder());
  entry.Open();
  WriteEntryField(entry, 16900, "3");
  std::string pages;
  ComputeTotalPages("D", Folder(), "/data/A.DBD", 0, pages);
  EXPECT_EQ(pages, "3");
  // The fake would have given 5 pages; the 3 was read without composing.
  EXPECT_EQ(FakeComposer::Composed, 0);
  // Kind "A" always composes.
  ComputeTotalPages("A", Folder(), "/data/A.DBD", 0, pages);
  EXPECT_EQ(pages, "5");
  EXPECT_EQ(seen.FormNames, (std::vector<std::string>{"DECL", "DECL.CONT"}));
  EXPECT_EQ(seen.DataFilePath, "/data/A.DBD");
  EXPECT_EQ(seen.DataFolder, Folder());
}

TEST_F(PageCountsTest, ComposedWhenNothingIsStored) {
  std::string pages;
  ComputeTotalPages("D", Folder(), "/data/A.DBD", 16000, pages);
  EXPECT_EQ(pages, "5");
  // The factory reads this flag when it makes a composer, so it counts from the next call on. A
  // failed composing gives "0", although the fake still reports 5 pages.
  composeOk = false;
  ComputeTotalPages("D", Folder(), "/data/A.DBD", 16000, pages);
  EXPECT_EQ(pages, "0");
  // A form the master form lacks composes nothing.
  composeOk = true;
  ComputeTotalPages("D", Folder(), "/data/A.DBD", 11200, pages);
  EXPECT_EQ(pages, "0");
  // The two calls for form 16000 composed, the failed one included; form 11200 has no CB20 row and
  // added nothing.
  EXPECT_EQ(FakeComposer::Composed, 2);
  // Without a factory the count is "0", even for kind "A".
  InstallPageComposerFactory(nullptr);
  ComputeTotalPages("A", Folder(), "/data/A.DBD", 16000, pages);
  EXPECT_EQ(pages, "0");
}

TEST_F(PageCountsTest, PdfThroughTheComposer) {
  // The form names are passed in directly here, and the request asks for the background picture.
  EXPECT_TRUE(RenderDataFileToPdf("/data/A.DBD", Folder() + "A.pdf", {"DECL"}));
  EXPECT_TRUE(seen.BackgroundPicture);
  EXPECT_EQ(FakeComposer::Exported, Folder() + "A.pdf");
  EXPECT_EQ(FakeComposer::ExportKind, kComposerOutputPdf);
  composeOk = false;
  // Pages that cannot be composed make the rendering return false.
  EXPECT_FALSE(RenderDataFileToPdf("/data/A.DBD", Folder() + "B.pdf", {"DECL"}));
}

}  // namespace
}  // namespace vyr
