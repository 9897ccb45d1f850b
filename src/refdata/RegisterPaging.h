// The printed registers of the domestic firms as plain pages: which firm
// (or an empty numbered row) stands on which row of which page, the
// approval numbers a firm's power of attorney gives, and the queries of the
// long-term and container-tracking registers with their values bound.
#pragma once

#include <string>
#include <vector>

#include "refdata/VanIdRestriction.h"

namespace vyr {

class Query;

// One numbered row of a register page; Item is the index of the firm (or
// summary row) it shows, -1 for an empty row.
struct RegisterRow {
  int Number = 0;
  int Item = -1;
};
struct RegisterPage {
  std::string Box;  // the power-of-attorney summary's box number
  std::vector<RegisterRow> Rows;
};

// Pages of rowsPerPage rows numbered on through the report; the last page
// is filled with empty numbered rows and an empty register prints one page.
std::vector<RegisterPage> NumberedRegisterPages(int count, int rowsPerPage);

// The summary: the rows (sorted by approval number) grouped by box number,
// the first three characters of the number; each box starts a new page
// with number 1 and fills its last page with empty rows to 25.
std::vector<RegisterPage> AppointSummaryPages(const std::vector<std::string>& approvalNumbers);
std::string AppointBoxOf(const std::string& approvalNumber);

// The approval numbers of a firm's print power of attorney: the number
// unless empty or "V", then each "."-separated part of the box text cut
// before its "*", trimmed, when not empty.
std::vector<std::string> AppointApprovalNumbers(const std::string& number, const std::string& box);

// A count or sequence number as the container register writes it: "00"
// before 1 to 9, "0" before 10 to 99, the plain number above, "0" for none.
std::string RegisterThreeDigits(int n);
// Its pages (20 firms each: ten on the left, ten on the right).
int ContainerRegisterPageCount(int count);

// The columns a register may be sorted by.
enum class RegisterSort { None, CodeNo, BusinessCode, CName, BrokerID, Trace };
const char* RegisterSortColumn(RegisterSort sort);

// Sets the query of the long-term and the container-tracking registers over
// table firms: only the firms the VAN-id rule lets the user see, only firms
// with a value in the sort column when noValueSkipped, ordered by it.
void SetRegisterQuery(Query& query, const std::string& firms, RegisterSort sort, bool noValueSkipped,
                      const VanIdRestriction& rule);

}  // namespace vyr
