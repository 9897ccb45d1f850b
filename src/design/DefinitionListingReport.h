// The banded report that prints a definition listing: the page title, the
// file line, the date and the page number, the column headings, then one
// detail row a line. Preview, printing and the text export run on it.
#pragma once

#include "design/DefinitionListings.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/RowSource.h"

namespace vyr {

Report BuildDefinitionReport(const DefinitionListing& listing);
// The rows of the report: column "L<layout>C<cell>" holds a cell of a line.
RowListSource DefinitionListingRows(const DefinitionListing& listing);

}  // namespace vyr
