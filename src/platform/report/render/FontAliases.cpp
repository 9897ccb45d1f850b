/*
 * Turns the font names, colours and texts of reports into their Qt counterparts. ReportQFont takes
 * its families from FontFamiliesFor, which answers from a cache or lets ResolveFamilies build the
 * list: the alias's families, then the name itself, then the Chinese fallbacks, as far as they are
 * installed. Qt looks through the families in that order for a character's glyph, so Latin and
 * Chinese text can share one font. The list of installed fonts and the cache last for the whole
 * run, so a font installed meanwhile goes unnoticed.
 */
#include "platform/report/render/FontAliases.h"

#include <QColor>
#include <QFontDatabase>
#include <QHash>
#include <QString>

#include <algorithm>
#include <array>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

// One font name and its substitutes, best first. Unused places are null, and the loops over
// Families must skip them.
struct FontAlias {
  const char* Name;  // UTF-8, compared without regard to case
  std::array<const char*, 3> Families;
};

// Ming (Song) faces go to AR PL UMing, Kai faces to AR PL UKai, the Windows
// sans-serif CJK faces to Noto Sans CJK, the Western faces to DejaVu.
constexpr std::array<FontAlias, 30> kAliases{{
    {"細明體", {"AR PL UMing TW", "Noto Serif CJK TC", nullptr}},
    {"新細明體", {"AR PL UMing TW", "Noto Serif CJK TC", nullptr}},
    {"細明體_HKSCS", {"AR PL UMing HK", "Noto Serif CJK HK", nullptr}},
    {"MingLiU", {"AR PL UMing TW", "Noto Serif CJK TC", nullptr}},
    {"PMingLiU", {"AR PL UMing TW", "Noto Serif CJK TC", nullptr}},
    {"MingLiU_HKSCS", {"AR PL UMing HK", "Noto Serif CJK HK", nullptr}},
    {"標楷體", {"AR PL UKai TW", "Noto Serif CJK TC", nullptr}},
    {"DFKai-SB", {"AR PL UKai TW", "Noto Serif CJK TC", nullptr}},
    {"微軟正黑體", {"Noto Sans CJK TC", "AR PL UMing TW", nullptr}},
    {"Microsoft JhengHei", {"Noto Sans CJK TC", "AR PL UMing TW", nullptr}},
    {"新宋体", {"AR PL UMing CN", "Noto Serif CJK SC", nullptr}},
    {"宋体", {"AR PL UMing CN", "Noto Serif CJK SC", nullptr}},
    {"SimSun", {"AR PL UMing CN", "Noto Serif CJK SC", nullptr}},
    {"NSimSun", {"AR PL UMing CN", "Noto Serif CJK SC", nullptr}},
    {"黑体", {"Noto Sans CJK SC", "AR PL UMing CN", nullptr}},
    {"SimHei", {"Noto Sans CJK SC", "AR PL UMing CN", nullptr}},
    {"Courier New", {"DejaVu Sans Mono", "Liberation Mono", nullptr}},
    {"Courier", {"DejaVu Sans Mono", "Liberation Mono", nullptr}},
    {"Fixedsys", {"DejaVu Sans Mono", "Liberation Mono", nullptr}},
    {"Lucida Console", {"DejaVu Sans Mono", "Liberation Mono", nullptr}},
    {"Consolas", {"DejaVu Sans Mono", "Liberation Mono", nullptr}},
    {"Times New Roman", {"DejaVu Serif", "Liberation Serif", nullptr}},
    {"Times", {"DejaVu Serif", "Liberation Serif", nullptr}},
    {"Arial", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Arial Narrow", {"DejaVu Sans Condensed", "DejaVu Sans", nullptr}},
    {"MS Sans Serif", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Microsoft Sans Serif", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Tahoma", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Verdana", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"System", {"DejaVu Sans", "Liberation Sans", nullptr}},
}};

// Where a name has no alias or its families are missing, Chinese text still
// finds one of these.
constexpr std::array<const char*, 3> kCjkFallbacks{"AR PL UMing TW", "Noto Serif CJK TC", "Noto Sans CJK TC"};

bool Installed(const QString& family) {
  // The database is asked once, at the first call; Qt needs its GUI application object to exist by
  // then.
  static const QStringList families = QFontDatabase::families();
  return families.contains(family, Qt::CaseInsensitive);
}

QStringList ResolveFamilies(const QString& name) {
  QStringList families;
  // Keeps the order of preference and drops repeats, so a fallback that is already there as an
  // alias's family stays at its earlier place.
  auto add = [&](const QString& family) {
    if (!family.isEmpty() && !families.contains(family, Qt::CaseInsensitive) && Installed(family))
      families << family;
  };
  for (const FontAlias& alias : kAliases) {
    if (QString::fromUtf8(alias.Name).compare(name, Qt::CaseInsensitive) != 0) continue;
    for (const char* family : alias.Families)
      if (family != nullptr) add(QString::fromUtf8(family));
  }
  // The name itself comes after its aliases: where both are installed, "Courier New" is set in
  // DejaVu Sans Mono.
  add(name);
  for (const char* family : kCjkFallbacks) add(QString::fromUtf8(family));
  // With nothing installed that fits, the bare name leaves the choice of a substitute to Qt and
  // keeps the list from being empty.
  if (families.isEmpty()) families << name;
  return families;
}

}  // namespace

QStringList FontFamiliesFor(const std::string& big5Name) {
  // Keyed by the Big5 bytes as given, before conversion and trimming, so a repeated name costs one
  // lookup and no decoding.
  static QHash<QByteArray, QStringList> cache;
  const QByteArray key(big5Name.data(), static_cast<qsizetype>(big5Name.size()));
  auto found = cache.constFind(key);
  if (found != cache.constEnd()) return *found;
  const QStringList families = ResolveFamilies(QString::fromStdString(Big5ToUtf8(big5Name)).trimmed());
  cache.insert(key, families);
  return families;
}

// Looks at the name and its alias families without going through FontFamiliesFor, whose list may
// hold fallbacks or an uninstalled name and so cannot tell whether the font is really there.
bool FontAvailable(const std::string& big5Name) {
  const QString name = QString::fromStdString(Big5ToUtf8(big5Name)).trimmed();
  if (Installed(name)) return true;
  for (const FontAlias& alias : kAliases) {
    if (QString::fromUtf8(alias.Name).compare(name, Qt::CaseInsensitive) != 0) continue;
    for (const char* family : alias.Families)
      if (family != nullptr && Installed(QString::fromUtf8(family))) return true;
  }
  return false;
}

QFont ReportQFont(const FontSpec& font, double scale, double deviceDpi) {
  QFont qfont;
  qfont.setFamilies(FontFamiliesFor(font.Name));
  // Qt refuses point sizes of zero or less, so such a setting takes the 10 points that FontSpec
  // starts with.
  const double size = font.Size > 0 ? font.Size : 10;
  // Qt multiplies points by the device's resolution, which is therefore divided out here. 10
  // points at scale 12.5 on a 1200-dpi device stay 10 points; at scale 2 on a 96-dpi screen they
  // become 20.
  qfont.setPointSizeF(size * scale * kDotsPerInch / deviceDpi);
  qfont.setBold(font.Bold);
  qfont.setItalic(font.Italic);
  qfont.setUnderline(font.Underline);
  qfont.setStrikeOut(font.StrikeOut);
  // Hinting would round glyph shapes and advances to the pixels of one device, and lines measured
  // at one size would no longer fit when drawn at another.
  qfont.setHintingPreference(QFont::PreferNoHinting);
  return qfont;
}

QString ReportQText(std::string_view big5) {
  // One byte of 0x80 or more sends the whole text through the converter. The second byte of a Big5
  // character may lie in the ASCII range, but its lead byte does not, so no Chinese text passes as
  // ASCII.
  const bool ascii =
      std::all_of(big5.begin(), big5.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return QString::fromLatin1(big5.data(), static_cast<qsizetype>(big5.size()));
  return QString::fromStdString(Big5ToUtf8(big5));
}

QColor ReportQColor(int color) {
  if (color < 0) return QColor(Qt::black);
  // Red is the lowest byte, the reverse of the usual RRGGBB: 0x0080FF gives red 255, green 128,
  // blue 0.
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace vyr
