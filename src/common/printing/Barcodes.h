// Barcodes of print items: the kind texts of the master forms, the placement
// size of a barcode picture, its symbol encoded into modules (through
// libzint), and the check character of the duty-payment barcode.
#pragma once

#include <string>
#include <vector>

namespace vyr {

enum class Symbology {
  Code39,
  Code39Extended,
  Interleaved2of5,
  Industrial2of5,
  Matrix2of5,
  Code128A,
  Code128B,
  Code128C,
  Code93,
  Code93Extended,
  Msi,
  Postnet,
  Codabar,
  Ean8,
  Ean13,
  UpcA,
  UpcE0,
  UpcE1,
  UpcSupplement2,
  UpcSupplement5,
  Ean128A,
  Ean128B,
  Ean128C,
  QrCode,
};

// The QR encoder's data modes and character encodings.
enum class QrEncoding { Auto, Numeric, Alphanumeric, Iso8859_1, Utf8WithoutBom, Utf8WithBom };

struct BarcodeKind {
  Symbology Symbol = Symbology::Code39;
  QrEncoding Encoding = QrEncoding::Utf8WithoutBom;  // QR codes only
};

// The kind text of a print item, compared upper-cased; for "QRCODE" the
// option after the first comma chooses the encoding (any letter case). Any
// unknown kind draws Code 39.
BarcodeKind ParseBarcodeKind(const std::string& kindText);

// The placement size of a barcode picture in output pixels (size x 300 /
// screen pixels per inch, rounded): a linear barcode 15 high and 80 wide
// when not given, 24 pixels higher with the text under the bars; a QR code
// square, from the larger size (45 when neither is given).
struct BarcodePlacement {
  int Height = 0;
  int Width = 0;
  int BarHeight = 0;  // linear barcodes: the bars without the text line
};
BarcodePlacement BarcodePlacementSize(bool qrCode, double heightIn, double widthIn, bool showText);

// A symbol as modules: a linear barcode is one row of bar modules, a QR code
// its square matrix without quiet zone.
struct BarcodeModules {
  int Width = 0;
  int Height = 0;
  std::vector<bool> Dark;  // row by row
  std::string Text;        // the human-readable text (UTF-8) of a linear barcode
  bool IsDark(int x, int y) const { return Dark[static_cast<std::size_t>(y) * Width + x]; }
};

// Encodes a linear barcode of the text's first line (with a modulo-10 check
// digit when asked) or a QR code of the whole text (lines joined by CR LF);
// the text is Big5. False when the symbology cannot encode the text.
bool EncodeBarcode(const std::string& text, const BarcodeKind& kind, bool checksum, BarcodeModules& modules);

// The modulo-36 check character of a code of digits and capital letters
// ("0"-"9" count 0-9, any other character its code less 55).
char Mod36CheckChar(const std::string& code);

}  // namespace vyr
