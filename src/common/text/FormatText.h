// The program's format routine for texts of print patterns: "%" [-] [width]
// [.precision] type, with the types d, u (whole numbers), f, g, n, m
// (floating-point numbers) and s (texts); "%%" is a percent sign.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vyr {

using FormatArg = std::variant<std::string, std::int64_t, double>;

// False when a place has no argument, the argument's kind does not suit the
// place (a floating-point value for d, a whole number for f) or the place is
// malformed; out is then unchanged. Arguments beyond the places are ignored.
bool TryFormatText(std::string_view format, const std::vector<FormatArg>& args, std::string& out);

}  // namespace vyr
