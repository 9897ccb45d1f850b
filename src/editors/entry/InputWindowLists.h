// The lists two input windows of header entries edit: the invoices (number and
// amount) and the containers (number, type, loading method, quantity) of a
// declaration, read from and written back to the entry's lines in their fixed
// columns, with the container window's options and checks.
#pragma once

#include <array>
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

// The invoices of the entry's non-blank lines, short ones included: the
// number is columns 1-12 trimmed, the amount columns 14-25 read as a number
// (0 when it is no number or blank). A number listed twice stays
// twice, for the window to report (DuplicateInvoice), so that no line is lost
// unseen. Sorted by number.
std::vector<InvoiceRow> ReadInvoiceLines(const std::vector<std::string>& lines);
// The lines of the invoices in number order: the number padded to 12, a
// blank, the amount text padded to 12 (blanks for no amount). Nothing is cut.
std::vector<std::string> InvoiceLines(std::vector<InvoiceRow> rows);
// The first number that two rows share, trimmed; empty when there is none.
std::string DuplicateInvoice(const std::vector<InvoiceRow>& rows);

// One container; text fields hold at most the bytes noted, numbers are 0
// when empty.
struct ContainerRow {
  std::string Container{};  // 12
  std::string Style{};      // 4, the type code
  std::string By{};         // 1, the loading method
  double Qty = 0;
  std::string QtyUnit{};  // 8
  std::string SOUnit{};   // 8, the shipping order's unit
  std::string Kind{};     // 4
  double Weight = 0;
  std::string WUnit{};  // 3
  double Volume = 0;
  std::string VUnit{};     // 3
  std::string CASealNo{};  // 16, the carrier's seal
  std::string CUSealNo{};  // 16, the customs seal
  double Temp = 0;
  std::array<std::string, 10> SealNo{};  // 17 each
  double GWeight = 0;                    // verified gross mass: the cargo,
  double EWeight = 0;                    // the empty container
  double VGMWeight = 0;                  // and the total
  std::string VGM{};                     // 1, the method
  // Looked up in the code tables, not kept: the type's short code and the
  // loading method's Chinese and English descriptions.
  std::string StyleShort{};
  std::string StyleCName{};
  std::string ByCName{};
  std::string ByEName{};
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
  int Describe = 0;           // EZ05: loading method described 0 not, 1 Chinese, 2 English
  bool PrintQty = true;       // EZ64
  bool OutStyle = false;      // EZ73: the list shows the type's short code
  bool SIContainer = false;   // 10844: shipping-order details
  bool SealNos = false;       // 10889: seal numbers
  bool VGM = false;           // 10887: verified gross mass
};

// Read from, and written to, Entry of the work data folder. Options whose
// role the master form lacks keep their defaults and are not written.
ContainerOptions ReadContainerOptions();
void WriteContainerOptions(const ContainerOptions& options);

// The containers of the entry's lines (longer than 10 characters): number in
// columns 1-12, type 14-17 (with OutStyle a short code, turned back into its
// type code), loading method 19, and with QtyUnit the first word from column
// 20 split into quantity and unit. Sorted by the options (stable: equal
// numbers keep their order).
std::vector<ContainerRow> ReadContainerLines(const std::vector<std::string>& lines,
                                             const ContainerOptions& options);
void SortContainers(std::vector<ContainerRow>& rows, const ContainerOptions& options);
// Lays the details the derived entries keep (EZ98, 10937, EZ99, 10936) over
// the rows of the same number; a row is touched only by a line that carries
// something.
void ReadContainerDetails(std::vector<ContainerRow>& rows);
// Fills the looked-up names of the rows from the code tables of the main
// database (VYR37, or VYR37A for XML master forms, and VYR36).
void LookUpContainerNames(std::vector<ContainerRow>& rows);
// The list lines: number padded to 12, blank, type padded to 4, blank, method
// padded to 1, blank, and with QtyUnit (when a row has a quantity or unit) the
// quantity right-aligned to the widest and the unit padded to the widest plus
// one, then the loading method's description (EZ05). Rows whose line is blank
// are left out. The names must have been looked up.
std::vector<std::string> ContainerListLines(const std::vector<ContainerRow>& rows,
                                            const ContainerOptions& options);

// The checks of OK, each through a warning: a number failing its check digit
// (with CheckNumbers), a number listed twice (OK stops, Ignore goes on, No to
// all ends the search), a count field that differs from the rows (with
// CheckCount; empty or bad text counts as -1). False when the window must
// stay open. Without CheckCount the count becomes the number of rows.
bool CheckContainerRows(const std::vector<ContainerRow>& rows, ContainerOptions& options);

// Writes the entries derived from the list in their fixed columns: the list
// lines with the first seal (10938), the details (EZ98, 10937, EZ99, the
// verified masses 10936), under switch FI63 the list with weights (10858)
// and the check of the totals against 11546, 11548 and 11550, the bare
// numbers (10939), a printable summary (10984) and the count per type (10893,
// at most 31 types). Gives the list lines.
std::vector<std::string> SaveContainerEntries(std::vector<ContainerRow> rows,
                                              const ContainerOptions& options);

}  // namespace vyr
