// The failure of one row of a reply notice: the message the user is shown,
// thrown out of the notice's transaction so that it is rolled back whole.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "edi/flat/replies/ReplyReadReport.h"

namespace vyr {

class ReplyRowFailure : public std::runtime_error {
 public:
  explicit ReplyRowFailure(const std::string& message) : std::runtime_error(message) {}
};

// Runs the work on the main database in one transaction. A failure rolls it
// back and is reported: a ReplyRowFailure with its own message, any other
// with the heading and the failure's text. True when committed.
bool StoreNoticeInTransaction(const std::function<void()>& work, const std::string& heading,
                              ReplyReadReport& report);

}  // namespace vyr
