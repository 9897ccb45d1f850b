#include "common/tables/ManufacturerRegisterTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterManufacturerRegisterTables(Catalogue& catalogue) {
  // Customer is the applicant (empty: every applicant may pick the row); SEQ
  // numbers an applicant's rows in steps of 10. A code written with a
  // leading "#" is a business number of identity type 58.
  TableDef register_{"X101TWCO", {}, {}};
  register_.Field("Customer", FieldKind::String, 10)
      .Field("SEQ", FieldKind::Integer, 0, true)
      .Field("CName", FieldKind::String, 220)
      .Field("EName", FieldKind::String, 220)
      .Field("CAddress", FieldKind::String, 220)
      .Field("EAddress", FieldKind::String, 220)
      .Field("Code", FieldKind::String, 50)
      .Field("TelNo", FieldKind::String, 20)
      .Field("FaxNo", FieldKind::String, 20)
      .Field("EMail", FieldKind::String, 50)
      .Field("Master", FieldKind::String, 1)
      .Field("TypeCode", FieldKind::String, 3)
      .PrimaryKey("Customer;SEQ");
  catalogue.Add(register_);
}

}  // namespace vyr
