/*
 * Runs texts through OpenCC on code points, because positions matter in both directions. To
 * simplified, the result is compared with the original place by place, so both must have the same
 * length. To Big5, characters go one at a time so that a failed one can be reported by its
 * position. Each direction keeps its own converter in a function-local static, and a converter
 * that did not open leaves the characters unconverted.
 */
#include "common/text/MainlandText.h"

#include <opencc.h>

#include "common/MessageBox.h"
#include "platform/text/CodePageTable.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

// The traditional-to-simplified converter, opened on first use and kept for
// the life of the program.
class Simplifier {
 public:
  explicit Simplifier(const char* config = OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP)
      : handle_(opencc_open(config)) {}
  ~Simplifier() {
    if (IsOpen()) opencc_close(handle_);
  }
  Simplifier(const Simplifier&) = delete;
  Simplifier& operator=(const Simplifier&) = delete;

  // opencc_open reports failure with the handle -1, not null; the destructor and the callers test
  // this before using the handle.
  bool IsOpen() const { return handle_ != reinterpret_cast<opencc_t>(-1); }

  std::u32string Convert(std::u32string_view text) const {
    const std::string utf8 = CodePointsToUtf8(text);
    char* converted = opencc_convert_utf8(handle_, utf8.data(), utf8.size());
    if (converted == nullptr) return std::u32string(text);
    std::u32string result = Utf8ToCodePoints(converted);
    opencc_convert_utf8_free(converted);
    return result;
  }

 private:
  opencc_t handle_;
};

const Simplifier& TheSimplifier() {
  static const Simplifier simplifier;
  return simplifier;
}

bool InGb2312(char32_t cp) {
  std::string bytes;
  return Gb2312Table().EncodeOne(cp, bytes);
}

}  // namespace

std::string SimplifiedForMainland(std::string_view utf8) {
  const Simplifier& simplifier = TheSimplifier();
  if (!simplifier.IsOpen()) return std::string(utf8);
  const std::u32string original = Utf8ToCodePoints(utf8);
  std::u32string converted = simplifier.Convert(original);
  // Phrase rules may change the length of a text; then each character is
  // converted on its own, as the code-page conversion did.
  if (converted.size() != original.size()) {
    // One code point is added per original character, which restores equal lengths; a character
    // that converts to several stays as it was.
    converted.clear();
    for (char32_t cp : original) {
      const std::u32string one = simplifier.Convert(std::u32string(1, cp));
      converted += one.size() == 1 ? one : std::u32string(1, cp);
    }
  }
  // Indexing both texts with i relies on the equal lengths ensured above.
  for (std::size_t i = 0; i < original.size(); ++i) {
    if (converted[i] != original[i] && !InGb2312(converted[i])) converted[i] = original[i];
  }
  return CodePointsToUtf8(converted);
}

std::string Gb2312ToTraditionalBig5(std::string_view gb2312, std::vector<int>& missing) {
  static const Simplifier traditional(OPENCC_DEFAULT_CONFIG_SIMP_TO_TRAD);
  const std::u32string original = Utf8ToCodePoints(Gb2312ToUtf8(gb2312));
  std::string big5;
  for (std::size_t at = 0; at < original.size(); ++at) {
    char32_t cp = original[at];
    if (traditional.IsOpen() && cp >= 0x80) {
      // Character by character, so that each keeps its position.
      const std::u32string one = traditional.Convert(std::u32string(1, cp));
      if (one.size() == 1) cp = one[0];
    }
    // The traditional form is tried first, then the unconverted character; only when both fail is
    // the position recorded.
    if (!Big5Table().EncodeOne(cp, big5) && !Big5Table().EncodeOne(original[at], big5))
      missing.push_back(static_cast<int>(at) + 1);
  }
  return big5;
}

void InstallMainlandTextConversion() { InstallMainlandConversion(SimplifiedForMainland); }

}  // namespace vyr
