/*
 * Checks how a report laid out for A4 is fitted to the paper chosen in Global: the printed width
 * stays that of A4 and is centred by new side margins. A last test covers the neighbouring path
 * helpers, which depend on whether the database lies on a network share.
 */
#include "common/printing/ReportPaper.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/system/NetworkPaths.h"
#include "platform/report/ReportDefinition.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ReportPaperTest : public test::ProgramTest {
 protected:
  // Paper and title stay at their defaults; only the name, orientation and side margins are set.
  static Report A4Report(PageOrientation orientation, double side) {
    Report report;
    report.Name = "QRInvoice";
    report.Page.Orientation = orientation;
    report.Page.LeftMargin = side;
    report.Page.RightMargin = side;
    return report;
  }
};

TEST_F(ReportPaperTest, A4LeavesThePageAlone) {
  Report report = A4Report(PageOrientation::Portrait, 20);
  ApplyReportPaperSize(report);
  EXPECT_EQ(report.Title, "QRInvoice");
  EXPECT_EQ(report.Page.Paper, PaperKind::A4);
  EXPECT_EQ(report.Page.LeftMargin, 20);
  // The report's name fills in only an empty title; one already set is kept.
  report.Title = "Invoice";
  ApplyReportPaperSize(report);
  EXPECT_EQ(report.Title, "Invoice");
}

TEST_F(ReportPaperTest, LetterCentresTheA4Width) {
  Global.PaperSize = "letter";
  Global.TopMargin = 12;
  Global.BottomMargin = 18;
  Report report = A4Report(PageOrientation::Portrait, 20);
  ApplyReportPaperSize(report);
  EXPECT_EQ(report.Page.Paper, PaperKind::Letter);
  const double width = PaperSizeOf(PaperKind::Letter).Width;
  // A4 is 210 mm wide, so margins of 20 leave 170 to print. On Letter's 215.9 mm each side becomes
  // 22.95.
  EXPECT_NEAR(report.Page.LeftMargin, (width - 170) / 2, 1e-9);
  EXPECT_NEAR(report.Page.RightMargin, (width - 170) / 2, 1e-9);
  EXPECT_EQ(report.Page.TopMargin, 12);
  EXPECT_EQ(report.Page.BottomMargin, 18);
}

TEST_F(ReportPaperTest, LegalInLandscapeKeepsTenMillimetreMargins) {
  Global.PaperSize = "LEGAL";
  Report report = A4Report(PageOrientation::Landscape, 10);
  ApplyReportPaperSize(report);
  EXPECT_EQ(report.Page.Paper, PaperKind::Legal);
  // Sizes are stored upright, so in landscape the height runs across the page. A4 gives 297 - 20 =
  // 277 mm, and Legal's 355.6 leaves 39.3 on each side.
  const double length = PaperSizeOf(PaperKind::Legal).Height;
  EXPECT_NEAR(report.Page.LeftMargin + report.Page.RightMargin, length - 277, 1e-9);
  EXPECT_NEAR(report.Page.LeftMargin, (length - 277) / 2, 1e-9);
  EXPECT_EQ(report.Page.TopMargin, 10);
  EXPECT_EQ(report.Page.BottomMargin, 10);
}

TEST_F(ReportPaperTest, DriveFoldersBecomeSharesOnlyForANetworkDatabase) {
  Global.ComputerName = "pc1";
  Global.DatabasePath = "/srv/vyr/Database/";
  EXPECT_FALSE(IsCurrentDatabaseUNC());
  EXPECT_EQ(DriveFolderToUNC("D:\\DATA\\"), "D:\\DATA\\");
  Global.DatabasePath = "//server/vyr/";
  EXPECT_TRUE(IsCurrentDatabaseUNC());
  Global.DatabaseIsUNC = true;
  // No such share on this machine: the folder stays.
  EXPECT_EQ(DriveFolderToUNC("D:\\DATA\\"), "D:\\DATA\\");
  // A folder without a drive letter comes back unchanged.
  EXPECT_EQ(DriveFolderToUNC(Folder()), Folder());

  const DataFilePathParts parts = SplitDataFilePath(Folder() + "IMP001.DBD");
  EXPECT_EQ(parts.FullPath, Folder() + "IMP001.DBD");
  EXPECT_EQ(parts.Folder, Folder());
  EXPECT_EQ(parts.Name, "IMP001");
}

}  // namespace
}  // namespace vyr
