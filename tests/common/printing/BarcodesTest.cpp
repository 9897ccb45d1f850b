/*
 * Checks the way from a barcode's kind text and data to a symbol ready for printing. The kind text
 * is parsed into a symbology and a QR encoding, the size is worked out in pixels at 300 dpi, and
 * the parsed kind then decides how the data becomes modules. A separate check covers the modulo-36
 * check character.
 */
#include "common/printing/Barcodes.h"

#include <gtest/gtest.h>

#include "common/printing/PrintUnits.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class BarcodesTest : public test::ProgramTest {};

TEST_F(BarcodesTest, KindTexts) {
  // Case does not matter in a kind text. An unknown or empty name falls back to Code39, and an
  // unknown QR option such as Kanji to UTF-8 without BOM.
  const struct {
    const char* kind;
    Symbology symbol;
    QrEncoding encoding;
  } cases[] = {
      {"CODE128B", Symbology::Code128B, QrEncoding::Utf8WithoutBom},
      {"code_2_5_interleaved", Symbology::Interleaved2of5, QrEncoding::Utf8WithoutBom},
      {"CodeEAN13", Symbology::Ean13, QrEncoding::Utf8WithoutBom},
      {"CODEUPC_E1", Symbology::UpcE1, QrEncoding::Utf8WithoutBom},
      {"CODEEAN128C", Symbology::Ean128C, QrEncoding::Utf8WithoutBom},
      {"SOMETHING", Symbology::Code39, QrEncoding::Utf8WithoutBom},
      {"", Symbology::Code39, QrEncoding::Utf8WithoutBom},
      {"CODE128B,numeric", Symbology::Code128B,
       QrEncoding::Utf8WithoutBom},  // the option is not part of the name
      {"QRCODE", Symbology::QrCode, QrEncoding::Utf8WithoutBom},
      {"QRCODE,numeric", Symbology::QrCode, QrEncoding::Numeric},
      {"qrcode,Alphanumeric", Symbology::QrCode, QrEncoding::Alphanumeric},
      {"QRCODE,iso-8859-1", Symbology::QrCode, QrEncoding::Iso8859_1},
      {"QRCODE,UTF-8 with BOM", Symbology::QrCode, QrEncoding::Utf8WithBom},
      {"QRCODE,Auto", Symbology::QrCode, QrEncoding::Auto},
      {"QRCODE,Kanji", Symbology::QrCode, QrEncoding::Utf8WithoutBom},
  };
  for (const auto& c : cases) {
    const BarcodeKind kind = ParseBarcodeKind(c.kind);
    EXPECT_EQ(kind.Symbol, c.symbol) << c.kind;
    EXPECT_EQ(kind.Encoding, c.encoding) << c.kind;
  }
}

TEST_F(BarcodesTest, PlacementSizesAreOutputPixelsAt300Dpi) {
  // Not given: 15 by 80 screen pixels at 96 pixels an inch.
  BarcodePlacement linear = BarcodePlacementSize(false, 0, -3, false);
  EXPECT_EQ(linear.BarHeight, 47);  // 15 x 300 / 96 = 46.875
  EXPECT_EQ(linear.Height, 47);
  EXPECT_EQ(linear.Width, 250);
  // 32 x 300 / 96 = 100 for the bars and 96 x 300 / 96 = 300 for the width; the true at the end
  // adds 24 to the height but not to the bars.
  linear = BarcodePlacementSize(false, 32, 96, true);
  EXPECT_EQ(linear.BarHeight, 100);
  EXPECT_EQ(linear.Height, 124);
  EXPECT_EQ(linear.Width, 300);

  // A QR code is square: 64 x 300 / 96 = 200 on both sides, and the true at the end adds nothing.
  const BarcodePlacement qr = BarcodePlacementSize(true, 20, 64, true);
  EXPECT_EQ(qr.Height, 200);
  EXPECT_EQ(qr.Width, 200);
  EXPECT_EQ(BarcodePlacementSize(true, 0, 0, false).Width, 141);  // 45 x 300 / 96

  InstallScreenResolution([] { return 150; });
  // The same 45 screen pixels at 150 an inch: 45 x 300 / 150 = 90.
  EXPECT_EQ(BarcodePlacementSize(true, 0, 0, false).Width, 90);
  InstallScreenResolution(nullptr);
}

TEST_F(BarcodesTest, EncodesModules) {
  BarcodeModules modules;
  ASSERT_TRUE(EncodeBarcode("ABC123\r\nsecond line", ParseBarcodeKind("CODE128B"), false, modules));
  EXPECT_EQ(modules.Height, 1);
  EXPECT_EQ(modules.Text, "ABC123");  // the first line only
  EXPECT_TRUE(modules.IsDark(0, 0));  // no quiet zone: the symbol starts with a bar

  // Interleaved 2 of 5 codes digits in pairs, so the check digit also brings the seven digits to
  // an even eight.
  ASSERT_TRUE(EncodeBarcode("1234567", ParseBarcodeKind("CODE_2_5_INTERLEAVED"), true, modules));
  EXPECT_EQ(modules.Text, "12345670");  // modulo-10 check digit: 3x(7+5+3+1) + (6+4+2) = 60

  ASSERT_TRUE(EncodeBarcode("ABC", ParseBarcodeKind("QRCODE"), false, modules));
  EXPECT_EQ(modules.Width, 21);  // version 1
  EXPECT_EQ(modules.Height, 21);

  EXPECT_FALSE(EncodeBarcode("", ParseBarcodeKind("CODE39"), false, modules));
  // EAN-13 takes digits only, so the letters make the encoding fail.
  EXPECT_FALSE(EncodeBarcode("12AB", ParseBarcodeKind("CODEEAN13"), false, modules));
}

TEST_F(BarcodesTest, Mod36CheckChar) {
  // Digits count as themselves and letters from A = 10 to Z = 35; the sum modulo 36 is turned back
  // into a character.
  EXPECT_EQ(Mod36CheckChar("611R0"), 'Z');  // 6 + 1 + 1 + 27 + 0 = 35
  EXPECT_EQ(Mod36CheckChar("ABC"), 'X');    // 10 + 11 + 12 = 33
  EXPECT_EQ(Mod36CheckChar("99999"), '9');  // 45 mod 36
  EXPECT_EQ(Mod36CheckChar(""), '0');
}

}  // namespace
}  // namespace vyr
