/*
 * Checks how picture names are turned into files on disk, how a missing picture is reported, how a
 * bitmap's declared resolution is read and which font printing uses. The fixture makes the test's
 * temporary folder the user picture folder, so bare names resolve against files the tests write
 * there. Global.MissingPictureName is the shared state: lookups compare with it and update it, so
 * the order of calls inside a test matters.
 */
#include "common/files/PictureFiles.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "common/Global.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class PictureFilesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    test::ProgramTest::SetUp();
    Global.UserImagePath = Folder();
  }
  // The head of a BMP file declaring the resolution in pixels per metre.
  static std::string BitmapHead(std::uint32_t perMeter) {
    // 54 bytes are the 14-byte file header plus the 40-byte info header; offsets 38 and 42 hold
    // the horizontal and vertical pixels per metre.
    std::string bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Both fields are little-endian, lowest byte first: 11811 is 0x2E23 and is stored as 23 2E 00
    // 00.
    for (int i = 0; i < 4; ++i) bytes[38 + i] = bytes[42 + i] = static_cast<char>(perMeter >> (8 * i));
    return bytes;
  }
};

TEST_F(PictureFilesTest, TwinWithTheOtherExtension) {
  const std::string tif = WriteFile("scan.TIF");
  EXPECT_EQ(FindImageFileAltExt(Folder() + "scan.BMP"), tif);
  EXPECT_EQ(FindImageFileAltExt(tif), tif);
  // Only BMP and TIF stand in for each other: scan.TIF exists, yet the PNG name comes back
  // unchanged.
  EXPECT_EQ(FindImageFileAltExt(Folder() + "scan.PNG"), Folder() + "scan.PNG");
  EXPECT_EQ(FindImageFileAltExt(Folder() + "none.BMP"), Folder() + "none.BMP");
}

TEST_F(PictureFilesTest, ResolveLooksInThePictureFolder) {
  EXPECT_EQ(ResolveImageFile(""), "");
  const std::string logo = WriteFile("logo.TIF");
  EXPECT_EQ(ResolveImageFile("logo"), logo);
  EXPECT_EQ(ResolveImageFile("logo.BMP"), logo);
  // A bare name with no file still gives a full path, with .BMP as the default extension.
  EXPECT_EQ(ResolveImageFile("missing"), Folder() + "missing.BMP");
  EXPECT_EQ(ResolveImageFile("/elsewhere/x.TIF"), "/elsewhere/x.TIF");

  // A picture found by its own name ends the silence about the last missing one.
  Global.MissingPictureName = "old.BMP";
  EXPECT_EQ(ResolveImageFile(logo), logo);
  EXPECT_EQ(Global.MissingPictureName, logo);
}

// The name found is the file that exists: the other extension, or a
// lower-case one as pictures copied from other systems carry.
TEST_F(PictureFilesTest, LocateGivesTheNameThatExists) {
  const std::string scan = WriteFile("scan.bmp");
  const std::string seal = WriteFile("seal.TIF");
  const std::string stamp = WriteFile("stamp.tif");
  EXPECT_EQ(LocateImageFile("scan", true), scan);
  EXPECT_EQ(LocateImageFile("scan.BMP", true), scan);
  EXPECT_EQ(LocateImageFile("seal", true), seal);
  EXPECT_EQ(LocateImageFile("stamp", true), stamp);
  EXPECT_EQ(LocateImageFile("stamp.bmp", true), stamp);
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(PictureFilesTest, MissingPictureIsReportedOnceInARow) {
  const std::string form = WriteFile("form.BMP");
  EXPECT_EQ(LocateImageFile("form", true), form);
  EXPECT_EQ(LocateImageFile("", true), "");

  EXPECT_EQ(LocateImageFile("gone", true), "");
  EXPECT_EQ(LocateImageFile("gone.BMP", true), "");  // the same picture: no second message
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "圖檔 [" + Big5ToUtf8(Folder()) + "gone.BMP] 找不到 !");
  EXPECT_EQ(ui->Messages()[0].DialogType, mtError);

  EXPECT_EQ(LocateImageFile("other", false), "");  // remembered without a message
  // Only the last missing name is remembered. "other" replaced "gone" without a message, so "gone"
  // counts as new again and brings the second message.
  EXPECT_EQ(LocateImageFile("gone", true), "");    // another picture went missing in between
  EXPECT_EQ(ui->Texts().size(), 2u);
}

TEST_F(PictureFilesTest, ReportBackgroundPicture) {
  EXPECT_EQ(ReportImageFile("Decl"), "");
  const std::string tif = WriteFile("Decl.TIF");
  EXPECT_EQ(ReportImageFile("Decl"), tif);
  // Once both files exist the BMP is preferred over the TIF.
  const std::string bmp = WriteFile("Decl.BMP");
  EXPECT_EQ(ReportImageFile("Decl"), bmp);
}

TEST_F(PictureFilesTest, ResolutionDeclaredByABitmapFile) {
  // The result is rounded, not cut off: 11811 * 0.0254 is 299.9994 and must give 300.
  EXPECT_EQ(DeclaredBitmapDPI(WriteFile("a.bmp", BitmapHead(11811))), 300);
  EXPECT_EQ(DeclaredBitmapDPI(WriteFile("b.bmp", BitmapHead(94488))), 2400);  // beyond 16 bits
  EXPECT_EQ(DeclaredBitmapDPI(WriteFile("c.bmp", BitmapHead(0))), 0);
  EXPECT_EQ(DeclaredBitmapDPI(WriteFile("d.tif", "II*\0" + std::string(60, '\0'))), 0);
  // A file too short to hold the resolution fields gives 0, as does a missing file.
  EXPECT_EQ(DeclaredBitmapDPI(WriteFile("e.bmp", "BM")), 0);
  EXPECT_EQ(DeclaredBitmapDPI(Folder() + "none.bmp"), 0);
}

TEST_F(PictureFilesTest, PrintFont) {
  EXPECT_EQ(PrintFontName(), "細明體"_b5);
  Global.DefaultPrintFontName = "標楷體"_b5;
  EXPECT_EQ(PrintFontName(), "標楷體"_b5);
}

}  // namespace
}  // namespace vyr
