// The failure of one row of a reply notice, with the message the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace vyr {

class ReplyRowFailure : public std::runtime_error {
 public:
  explicit ReplyRowFailure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vyr
