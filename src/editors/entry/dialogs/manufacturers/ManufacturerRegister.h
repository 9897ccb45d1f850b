// The manufacturer register (X101TWCO of the main database): the numbering
// of an applicant's rows, the export of a manufacturer list into it and the
// picking of its rows back into a list.
#pragma once

#include <string>
#include <vector>

#include "editors/entry/dialogs/manufacturers/ManufacturerRows.h"

namespace vyr {

// The SEQ of the applicant's next row: its largest SEQ rounded down to ten,
// plus ten; 10 for an applicant without rows. The empty applicant's rows are
// those without a customer.
int NextRegisterSeq(const std::string& customer);

// Creates the register from the catalogue when the main database lacks it.
// false when it is still missing; a failure of the creation is reported.
bool CreateManufacturerRegister();

// The applicant of the declaration: header entry 15252, else 13090. Shown is
// how the export question names it ("<15252> code", or "[空白]").
struct RegisterApplicant {
  std::string Code;
  std::string Shown;
};
RegisterApplicant ReadRegisterApplicant();

// True for a user who may change the register, as any reference table: the
// CanDBase right or a supervisor.
bool RegisterWritable();

// Writes the rows into the register under the customer (empty: every
// applicant): a row of the same customer and names is updated, another one
// appended with the customer's next SEQ. Rows whose post fails are left out
// and the others go on. Returns the rows written; needs RegisterWritable
// (none written and a message shown without it).
// With withTypeCode the identity type goes in too, where the register has it.
int ExportRowsToRegister(const std::vector<ManufacturerRow>& rows, const std::string& customer,
                         bool withTypeCode = false);

// Whether the register exists and keeps the identity type of a code.
bool RegisterHasTypeCode();

// One row of the picker: its text is the SEQ right-aligned to the width of
// the largest listed SEQ, ".", "[customer]" when there is one, and the name
// (Chinese, else English).
struct RegisterPickItem {
  std::string Customer;
  int Seq = 0;
  std::string Text;
};
// The register rows of the applicant and those without customer, nameless
// rows left out, in the register's order.
std::vector<RegisterPickItem> RegisterPickList(const std::string& applicant);
// The customer and SEQ an item text names; false when it names none.
bool ParseRegisterPickText(const std::string& text, std::string& customer, int& seq);

// The rows of the chosen items still in the register; Chinese or English
// names and addresses emptied when not wanted.
std::vector<ManufacturerRow> ReadPickedRegisterRows(const std::vector<RegisterPickItem>& chosen, bool chinese,
                                                    bool english);

// Puts picked rows into a manufacturer list: a row of the same names is
// replaced, another one appended. With identity types (the single-window
// certificate) a code written "#..." becomes the plain code of type 58, any
// other code gets type 160 when the row it replaces has none (a replaced
// row keeps its type otherwise).
void MergePickedManufacturers(std::vector<ManufacturerRow>& list, const std::vector<ManufacturerRow>& picked,
                              bool identityTypes);

// A whole register row, for its maintenance window.
struct RegisterRecord {
  std::string Customer;
  int Seq = 0;
  ManufacturerRow Row{};
};
std::vector<RegisterRecord> ReadRegisterRecords();
// Writes the record over the row of the old key (appended when there is no
// such row); false with the reason shown when the database refuses it (a
// second row of one key, say). Needs RegisterWritable.
bool WriteRegisterRecord(const std::string& oldCustomer, int oldSeq, const RegisterRecord& record);
bool DeleteRegisterRecord(const std::string& customer, int seq);

}  // namespace vyr
