// A two-level grouped listing (regions, then customers) of generated rows,
// with amount sums per customer, per region and for the report: the report
// that the engine, the outputs and the benchmark run.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/report/ReportDefinition.h"
#include "platform/report/RowSource.h"

namespace vyr::test {

struct ListingTotals {
  std::map<std::string, double> ByCustomer;
  std::map<std::string, double> ByRegion;
  double Total = 0;
};

// Rows ordered by region and customer: Region, Customer, FileName, Qty,
// Amount, AppDate. Four regions of ten customers share the rows evenly.
std::unique_ptr<RowListSource> MakeListingRows(int rowCount, ListingTotals* totals = nullptr);

// A4 portrait in millimetres: a page header with the title "FILE LISTING"
// and "文件管理報表", column headers, a detail band, a group per region and
// per customer (the customer header reprints on each new page), sums of
// Amount in both group footers and in the summary ("#,##0.00"), and a page
// footer "Page n / N".
Report MakeGroupedListing();

}  // namespace vyr::test
