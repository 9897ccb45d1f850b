/*
 * Lays out register pages as plain data and composes the registers' SQL. Both page builders store
 * indexes into the caller's list instead of its values, so that list must keep its order while the
 * pages are in use. SetRegisterQuery leaves opening the query to the caller.
 */
#include "refdata/RegisterPaging.h"

#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr int kSummaryRowsPerPage = 25;

}  // namespace

// rowsPerPage must be at least 1, since number advances only in the inner loop. Three items on
// pages of two give rows 1 and 2, then row 3 and an empty row 4.
std::vector<RegisterPage> NumberedRegisterPages(int count, int rowsPerPage) {
  std::vector<RegisterPage> pages;
  int number = 1;
  do {
    RegisterPage page;
    for (int r = 0; r < rowsPerPage; ++r, ++number)
      page.Rows.push_back({number, number <= count ? number - 1 : -1});
    pages.push_back(std::move(page));
  } while (number <= count);
  return pages;
}

std::string AppointBoxOf(const std::string& approvalNumber) {
  return std::string(Big5SafeHead(approvalNumber, 3));
}

// Equal boxes must be adjacent in the input, or a box would get a second group of pages.
std::vector<RegisterPage> AppointSummaryPages(const std::vector<std::string>& approvalNumbers) {
  std::vector<RegisterPage> pages;
  const int count = static_cast<int>(approvalNumbers.size());
  int item = 0;
  do {
    const std::string box = item < count ? AppointBoxOf(approvalNumbers[item]) : std::string();
    int number = 1;
    // A box fills whole pages; the next box starts on a page of its own.
    do {
      RegisterPage page;
      page.Box = box;
      for (int r = 0; r < kSummaryRowsPerPage; ++r, ++number) {
        // item advances only on a match, so after the box's last number the remaining rows stay
        // empty. With 26 numbers in a box, its second page runs from 26 to 50 and fills just row
        // 26.
        const bool mine = item < count && AppointBoxOf(approvalNumbers[item]) == box;
        page.Rows.push_back({number, mine ? item++ : -1});
      }
      pages.push_back(std::move(page));
    } while (item < count && AppointBoxOf(approvalNumbers[item]) == box);
  } while (item < count);
  return pages;
}

std::vector<std::string> AppointApprovalNumbers(const std::string& number, const std::string& box) {
  std::vector<std::string> numbers;
  if (!number.empty() && number != "V" && number != "v") numbers.push_back(number);
  std::size_t from = 0;
  // The "<=" lets the part after the last point be handled; from then passes the end and the loop
  // stops. "A*1. B." yields "A" and "B", the empty last part being dropped.
  while (from <= box.size()) {
    std::size_t dot = Big5Find(box, ".", from);
    if (dot == std::string::npos) dot = box.size();
    std::string part = Trim(std::string_view(box).substr(from, dot - from));
    const std::size_t star = Big5Find(part, "*");
    if (star != std::string::npos) part = Trim(std::string_view(part).substr(0, star));
    if (!part.empty()) numbers.push_back(part);
    from = dot + 1;
  }
  return numbers;
}

std::string RegisterThreeDigits(int n) {
  if (n <= 0) return "0";
  if (n < 10) return "00" + std::to_string(n);
  if (n < 100) return "0" + std::to_string(n);
  return std::to_string(n);
}

int ContainerRegisterPageCount(int count) { return (count + 19) / 20; }

const char* RegisterSortColumn(RegisterSort sort) {
  switch (sort) {
    case RegisterSort::None: return "";
    case RegisterSort::CodeNo: return "CodeNo";
    case RegisterSort::BusinessCode: return "BusinessCode";
    case RegisterSort::CName: return "CName";
    case RegisterSort::BrokerID: return "BrokerID";
    case RegisterSort::Trace: return "Trace";
  }
  return "";
}

void SetRegisterQuery(Query& query, const std::string& firms, RegisterSort sort, bool noValueSkipped,
                      const VanIdRestriction& rule) {
  query.ClearSQL();
  query.AddSQL("Select * From `" + firms + "`");
  // Must run before the value condition, which is joined on with the connector it returns.
  const std::string connector = AddVanIdCondition(query, rule);
  const std::string column = RegisterSortColumn(sort);
  // Without a sort column there is no ordering, and noValueSkipped has no effect.
  if (column.empty()) return;
  if (noValueSkipped)
    query.AddSQL(connector + "((`" + column + "` is not Null) and (`" + column + "` <> ''))");
  query.AddSQL("Order By `" + column + "`");
}

}  // namespace vyr
