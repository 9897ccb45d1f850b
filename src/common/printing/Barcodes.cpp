/*
 * Turns a print item's kind text, sizes and Big5 text into a barcode that can be drawn as dark and
 * light modules. ParseBarcodeKind picks the symbology, BarcodePlacementSize works out the
 * picture's size, and EncodeBarcode prepares the data, lets libzint render it to a bitmap at one
 * pixel a module and samples that bitmap into BarcodeModules. Drawing is left to the caller, who
 * scales the modules to the placement. Mod36CheckChar stands apart and needs none of the others.
 */
#include "common/printing/Barcodes.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "common/printing/PrintUnits.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

// The texts must be upper case, because ParseBarcodeKind compares them with an upper-cased name.
// Plain Code 39 has no entry: it is what BarcodeKind starts with.
const std::pair<const char*, Symbology> kKinds[] = {
    {"CODE_2_5_INTERLEAVED", Symbology::Interleaved2of5},
    {"CODE_2_5_INDUSTRIAL", Symbology::Industrial2of5},
    {"CODE_2_5_MATRIX", Symbology::Matrix2of5},
    {"CODE39EXTENDED", Symbology::Code39Extended},
    {"CODE128A", Symbology::Code128A},
    {"CODE128B", Symbology::Code128B},
    {"CODE128C", Symbology::Code128C},
    {"CODE93", Symbology::Code93},
    {"CODE93EXTENDED", Symbology::Code93Extended},
    {"CODEMSI", Symbology::Msi},
    {"CODEPOSTNET", Symbology::Postnet},
    {"CODECODABAR", Symbology::Codabar},
    {"CODEEAN8", Symbology::Ean8},
    {"CODEEAN13", Symbology::Ean13},
    {"CODEUPC_A", Symbology::UpcA},
    {"CODEUPC_E0", Symbology::UpcE0},
    {"CODEUPC_E1", Symbology::UpcE1},
    {"CODEUPC_SUPP2", Symbology::UpcSupplement2},
    {"CODEUPC_SUPP5", Symbology::UpcSupplement5},
    {"CODEEAN128A", Symbology::Ean128A},
    {"CODEEAN128B", Symbology::Ean128B},
    {"CODEEAN128C", Symbology::Ean128C},
    {"QRCODE", Symbology::QrCode},
};

// The option is compared whole and untrimmed, so "QRCODE, NUMERIC" with a space matches nothing
// and keeps UTF-8 without a byte order mark.
const std::pair<const char*, QrEncoding> kQrOptions[] = {
    {"AUTO", QrEncoding::Auto},
    {"NUMERIC", QrEncoding::Numeric},
    {"ALPHANUMERIC", QrEncoding::Alphanumeric},
    {"ISO-8859-1", QrEncoding::Iso8859_1},
    {"UTF-8 WITHOUT BOM", QrEncoding::Utf8WithoutBom},
    {"UTF-8 WITH BOM", QrEncoding::Utf8WithBom},
};

// Output pixels of a size given in screen pixels: pictures are drawn for
// 300 dots an inch.
int OutputPixels(double size) { return static_cast<int>(std::lround(size * 300 / ScreenPixelsPerInch())); }

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The modulo-10 check digit of the EAN/UPC and 2-of-5 scheme: weights 3 and 1
// from the right. Only a text of digits has one.
std::string WithCheckDigit(const std::string& text) {
  if (!AllDigits(text)) return text;
  int sum = 0;
  int weight = 3;
  for (auto c = text.rbegin(); c != text.rend(); ++c) {
    sum += (*c - '0') * weight;
    // Swaps the weight between 3 and 1.
    weight = 4 - weight;
  }
  // "12345" gives 15+4+9+2+3 = 33 and so the digit 7. The outer remainder turns the 10 of a sum
  // such as 60 into 0.
  return text + static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Several symbologies share one libzint code. The EAN sizes and supplements are told apart by the
// length of the data, and UPC-E1 by the leading digit that LinearData adds.
int ZintSymbology(Symbology symbol) {
  switch (symbol) {
    case Symbology::Code39: return BARCODE_CODE39;
    case Symbology::Code39Extended: return BARCODE_EXCODE39;
    case Symbology::Interleaved2of5: return BARCODE_C25INTER;
    case Symbology::Industrial2of5: return BARCODE_C25IND;
    case Symbology::Matrix2of5: return BARCODE_C25STANDARD;
    case Symbology::Code128B: return BARCODE_CODE128B;
    case Symbology::Code128A:
    case Symbology::Code128C: return BARCODE_CODE128;
    case Symbology::Code93:
    case Symbology::Code93Extended: return BARCODE_CODE93;
    case Symbology::Msi: return BARCODE_MSI_PLESSEY;
    case Symbology::Postnet: return BARCODE_POSTNET;
    case Symbology::Codabar: return BARCODE_CODABAR;
    case Symbology::Ean8:
    case Symbology::Ean13:
    case Symbology::UpcSupplement2:
    case Symbology::UpcSupplement5: return BARCODE_EANX;
    case Symbology::UpcA: return BARCODE_UPCA;
    case Symbology::UpcE0:
    case Symbology::UpcE1: return BARCODE_UPCE;
    case Symbology::Ean128A:
    case Symbology::Ean128B:
    case Symbology::Ean128C: return BARCODE_GS1_128;
    case Symbology::QrCode: return BARCODE_QRCODE;
  }
  return BARCODE_CODE39;
}

// For these symbologies the checksum flag has no effect: LinearData passes the line on without
// adding a modulo-10 digit.
bool HasOwnCheckDigit(Symbology symbol) {
  switch (symbol) {
    case Symbology::Ean8:
    case Symbology::Ean13:
    case Symbology::UpcA:
    case Symbology::UpcE0:
    case Symbology::UpcE1:
    case Symbology::UpcSupplement2:
    case Symbology::UpcSupplement5:
    case Symbology::Ean128A:
    case Symbology::Ean128B:
    case Symbology::Ean128C:
    case Symbology::QrCode: return true;
    default: return false;
  }
}

// The data of a linear barcode as the symbology takes it.
std::string LinearData(const std::string& line, Symbology symbol, bool checksum) {
  // The check digit must come before the Codabar guards, since a text with letters gets none:
  // "12345" becomes "123457" and then "A123457B".
  std::string data = checksum && !HasOwnCheckDigit(symbol) ? WithCheckDigit(line) : line;
  if (symbol == Symbology::Codabar) {
    // Codabar needs start and stop characters; a text without them gets A and B.
    const auto isGuard = [](char c) { return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'); };
    // The empty test comes first because front and back need a character. A guard at one end alone
    // does not count, and both are then added.
    if (data.empty() || !isGuard(data.front()) || !isGuard(data.back())) data = "A" + data + "B";
  }
  // Six digits lack the number system digit, so "123456" becomes "1123456"; other lengths pass
  // unchanged.
  if (symbol == Symbology::UpcE1 && data.size() == 6) data = "1" + data;
  return data;
}

// The QR code's bytes: the whole text as characters, in the chosen encoding.
std::string QrData(const std::string& text, QrEncoding encoding) {
  if (encoding == QrEncoding::Iso8859_1) {
    std::string bytes;
    // Latin-1 ends at 0xFF, so a Chinese character becomes "?".
    for (const char16_t c : Big5ToUtf16(text)) bytes += c <= 0xFF ? static_cast<char>(c) : '?';
    return bytes;
  }
  const std::string utf8 = Big5ToUtf8(text);
  // Auto, Numeric and Alphanumeric also take this path and give plain UTF-8.
  return encoding == QrEncoding::Utf8WithBom ? "\xEF\xBB\xBF" + utf8 : utf8;
}

// The symbol owns its bitmap, so it has to be freed by libzint's own function rather than by
// delete.
struct ZintDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

BarcodeKind ParseBarcodeKind(const std::string& kindText) {
  const std::string upper = Big5UpperCase(kindText);
  const std::size_t comma = upper.find(',');
  const std::string name = upper.substr(0, comma);
  BarcodeKind kind;
  for (const auto& [text, symbol] : kKinds) {
    if (name == text) kind.Symbol = symbol;
  }
  // An option after another kind is ignored: "CODE93,AUTO" is simply Code 93.
  if (kind.Symbol == Symbology::QrCode && comma != std::string::npos) {
    const std::string option = upper.substr(comma + 1);
    for (const auto& [text, encoding] : kQrOptions) {
      if (option == text) kind.Encoding = encoding;
    }
  }
  return kind;
}

// At 96 screen pixels an inch the default linear barcode is 250 wide with bars 47 high, and the
// default QR code has sides of 141. The 24 for the text line is already in output pixels and is
// not scaled.
BarcodePlacement BarcodePlacementSize(bool qrCode, double heightIn, double widthIn, bool showText) {
  BarcodePlacement placement;
  if (qrCode) {
    const double side = std::max(heightIn, widthIn);
    placement.Height = placement.Width = OutputPixels(side > 0 ? side : 45);
    return placement;
  }
  placement.BarHeight = OutputPixels(heightIn > 0 ? heightIn : 15);
  placement.Width = OutputPixels(widthIn > 0 ? widthIn : 80);
  placement.Height = placement.BarHeight + (showText ? 24 : 0);
  return placement;
}

// The modules are cleared first and filled after the last failure test, so false leaves them
// empty.
bool EncodeBarcode(const std::string& text, const BarcodeKind& kind, bool checksum, BarcodeModules& modules) {
  modules = {};
  const bool qr = kind.Symbol == Symbology::QrCode;
  std::string data;
  if (qr) {
    data = QrData(text, kind.Encoding);
  } else {
    data = LinearData(text.substr(0, text.find_first_of("\r\n")), kind.Symbol, checksum);
  }
  if (data.empty()) return false;

  std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
  if (!symbol) return false;
  symbol->symbology = ZintSymbology(kind.Symbol);
  symbol->scale = 0.5f;  // one pixel a module
  // Keeps the readable text out of the bitmap, where its pixels would count as bars; it is taken
  // from symbol->text instead.
  symbol->show_hrt = 0;
  symbol->output_options = BARCODE_NO_QUIET_ZONES;
  // The bytes are encoded as they stand, because QrData has already chosen their encoding.
  symbol->input_mode = DATA_MODE;
  if (symbol->symbology == BARCODE_GS1_128) {
    // Application identifiers in brackets, or in parentheses as printed.
    symbol->input_mode = data.front() == '(' ? (GS1_MODE | GS1PARENS_MODE) : GS1_MODE;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // Results below ZINT_ERROR are warnings, and the symbol is still used.
  if (ZBarcode_Encode(symbol.get(), bytes, static_cast<int>(data.size())) >= ZINT_ERROR) return false;
  if (ZBarcode_Buffer(symbol.get(), 0) >= ZINT_ERROR || !symbol->bitmap) return false;

  const int width = symbol->bitmap_width;
  const int rows = symbol->bitmap_height;
  const auto darkAt = [&](int x, int y) {
    // The bitmap holds three bytes a pixel, row by row; the first one decides. At width 10, pixel
    // (2, 1) starts at byte 36.
    return symbol->bitmap[(static_cast<std::size_t>(y) * width + x) * 3] < 128;
  };
  modules.Width = width;
  if (qr) {
    modules.Height = rows;
    modules.Dark.resize(static_cast<std::size_t>(width) * rows);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < width; ++x) modules.Dark[static_cast<std::size_t>(y) * width + x] = darkAt(x, y);
    }
    return true;
  }
  // A linear barcode's bars, whatever their heights (guard bars, postal codes).
  modules.Height = 1;
  modules.Dark.assign(static_cast<std::size_t>(width), false);
  for (int x = 0; x < width; ++x) {
    // A column is dark as soon as one of its pixels is, and the scan of that column stops there.
    for (int y = 0; y < rows && !modules.Dark[x]; ++y) modules.Dark[x] = darkAt(x, y);
  }
  modules.Text = reinterpret_cast<const char*>(symbol->text);
  return true;
}

// "A1Z" sums to 10 + 1 + 35 = 46, remainder 10, and gives "A"; an empty code gives "0".
char Mod36CheckChar(const std::string& code) {
  int sum = 0;
  for (const char c : code) sum += (c >= '0' && c <= '9') ? c - '0' : static_cast<unsigned char>(c) - 55;
  // A character below code 55 that is no digit counts negative, so 36 is added to keep the value
  // in 0 to 35: "-" counts -10 and gives 26, "Q".
  const int value = ((sum % 36) + 36) % 36;
  return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

}  // namespace vyr
