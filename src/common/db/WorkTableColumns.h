// Widening text columns of a work table for the page composer, and keeping the
// table under the engine's limit of columns while doing so.
#pragma once

#include <string>

namespace vyr {

// A work table of more than 252 columns loses its housekeeping columns FA and
// F999, to make room for the columns AlterWorkTableColumn adds. database is
// an alias or a folder text. Every failure is ignored.
void TrimWorkTableFields(const std::string& database, const std::string& table);

// Gives firstField (and secondField, when not empty) of the table the text
// widths firstWidth and secondWidth, keeping their values; a field the table
// lacks is created empty. The fields end up as the table's last columns.
// Runs TrimWorkTableFields first. The whole change is one transaction: when
// any step fails, the table is left exactly as it was and the database's
// error (DbError) is passed on. False at once for an empty firstField; true
// when done.
bool AlterWorkTableColumn(const std::string& table, const std::string& database,
                          const std::string& firstField, int secondWidth, int firstWidth,
                          const std::string& secondField = {});

}  // namespace vyr
