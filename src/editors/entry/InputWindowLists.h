// The lists two input windows of header entries edit: the invoices (number and
// amount) and the containers (number, type, loading method, quantity) of a
// declaration, read from and written back to the entry's lines in their fixed
// columns, with the container window's options and checks.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vyr {

// One invoice: the number (at most 12 bytes) and the amount (none when the
// user left it empty).
struct InvoiceRow {
  std::string Invoice;
  std::optional<double> Amount;
};

// The invoices of the entry's lines: lines of 10 characters or fewer are
// dropped, the number is columns 1-12 trimmed, the amount columns 14-25 read
// as a number (0 when it is no number, none when blank); a number already
// listed is dropped. Sorted by number.
std::vector<InvoiceRow> ReadInvoiceLines(const std::vector<std::string>& lines);
// The lines of the invoices in number order: the number padded to 12, a
// blank, the amount text padded to 12 (blanks for no amount). Nothing is cut.
std::vector<std::string> InvoiceLines(std::vector<InvoiceRow> rows);
// The first number that two rows share, trimmed; empty when there is none.
std::string DuplicateInvoice(const std::vector<InvoiceRow>& rows);

struct ContainerRow {
  std::string Container;  // 12
  std::string Style;      // 4, the type code
  std::string By;         // 1, the loading method
  double Qty = 0;
  std::string QtyUnit;  // 8
};

// The container window's options, kept in header entries of the data file.
struct ContainerOptions {
  bool Ascending = true;      // EZ01
  bool Descending = false;    // 10842, wins over EZ01
  bool QtyUnit = false;       // EZ26: the list carries quantities
  bool CheckNumbers = false;  // EZ54: check digits on OK
  bool ElevenOnly = true;     // 10843: numbers of 11 characters only
  bool CheckCount = false;    // EZ65: the count field must match
  std::string Count;          // EZ66: the count field
};

// Read from, and written to, Entry of the work data folder. Options whose
// role the master form lacks keep their defaults and are not written.
ContainerOptions ReadContainerOptions();
void WriteContainerOptions(const ContainerOptions& options);

// The containers of the entry's lines (longer than 10 characters): number in
// columns 1-12, type 14-17, loading method 19, and with QtyUnit the first word
// from column 20 split into quantity and unit. Sorted by the options (stable:
// equal numbers keep their order).
std::vector<ContainerRow> ReadContainerLines(const std::vector<std::string>& lines,
                                             const ContainerOptions& options);
void SortContainers(std::vector<ContainerRow>& rows, const ContainerOptions& options);
// The list lines: number padded to 12, blank, type padded to 4, blank, method
// padded to 1, blank, and with QtyUnit (when a row has a quantity or unit) the
// quantity right-aligned to the widest and the unit padded to the widest plus
// one. Rows whose line is blank are left out.
std::vector<std::string> ContainerListLines(const std::vector<ContainerRow>& rows,
                                            const ContainerOptions& options);

// The checks of OK, each through a warning: a number failing its check digit
// (with CheckNumbers), a number listed twice (OK stops, Ignore goes on, No to
// all ends the search), a count field that differs from the rows (with
// CheckCount; empty or bad text counts as -1). False when the window must
// stay open. Without CheckCount the count becomes the number of rows.
bool CheckContainerRows(const std::vector<ContainerRow>& rows, ContainerOptions& options);

// Writes the entries derived from the list: the bare numbers (10939), the
// list lines again (10938) and the count per type (10893, at most 31 types).
void SaveContainerEntries(const std::vector<ContainerRow>& rows, const ContainerOptions& options);

}  // namespace vyr
