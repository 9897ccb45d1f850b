/*
 * Runs one notice's database work in a transaction and turns a standard exception into a report
 * entry and false; the heading is added only when the failure is not a ReplyRowFailure, which
 * brings its own text.
 */
#include "edi/flat/replies/ReplyRowFailure.h"

#include "platform/db/Database.h"

namespace vyr {

bool StoreNoticeInTransaction(const std::function<void()>& work, const std::string& heading,
                              ReplyReadReport& report) {
  try {
    FindDatabase("")->RunInTransaction(work);
    return true;
  } catch (const ReplyRowFailure& failure) {
    report.Fail(failure.what());
  } catch (const std::exception& failure) {
    report.Fail(heading + "\r\n\r\n" + failure.what());
  }
  return false;
}

}  // namespace vyr
