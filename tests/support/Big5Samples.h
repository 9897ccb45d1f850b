// Big5 texts the tests share: a plain two-byte character, and texts whose
// trail byte is a backslash or a bar, the bytes a format that splits or
// escapes on those characters must carry through unchanged.
#pragma once

#include <string>

namespace vyr::test {

inline const std::string kZhong = "\xA4\xA4";             // 中
inline const std::string kXuKe = "\xb3\x5c\xa5\x69";      // 許可
inline const std::string kGongNeng = "\xa5\x5c\xaf\xe0";  // 功能
inline const std::string kYi = "\xa4\x7c";                // 弋
inline const std::string kMingTi = "\xb2\xd3\xa9\xfa\xc5\xe9";

}  // namespace vyr::test
