#include "common/tables/ReferenceTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterReferenceTables(Catalogue& catalogue) {
  TableDef customer{"Customer", {}, {}};
  customer.Field("Code", FieldKind::String, 8, true)
      .Field("CName", FieldKind::String, 60)
      .Field("User", FieldKind::String, 255)
      .Field("VANID", FieldKind::String, 20)
      // The customer's batch-print list and work notes.
      .Field("ToDoList", FieldKind::Memo)
      .PrimaryKey("Code");
  catalogue.Add(customer);

  TableDef sayUnits{"SayUnits", {}, {}};
  sayUnits.Field("Unit", FieldKind::String, 8, true)
      .Field("FullUnit", FieldKind::String, 30)
      .Field("Note", FieldKind::String, 30)
      .PrimaryKey("Unit");
  catalogue.Add(sayUnits);

  TableDef recovery{"Recovery", {}, {}};
  recovery.Field("CCCode", FieldKind::String, 11, true)
      .Field("Recovery", FieldKind::String, 1)
      .Field("Goods", FieldKind::String, 1)
      .PrimaryKey("CCCode");
  catalogue.Add(recovery);

  // Control codes of the authorities per import/export kind, with the text
  // of the regulation the single-window result list shows as a hint.
  TableDef product{"PRODUCT", {}, {}};
  product.Field("IEType", FieldKind::String, 1)
      .Field("CODE", FieldKind::String, 4)
      .Field("Summary", FieldKind::String, 255)
      .Field("Description", FieldKind::Memo);
  catalogue.Add(product);

  // Mode letters of tariff codes.
  TableDef modes{"CR", {}, {}};
  modes.Field("CODE", FieldKind::String, 4).Field("DESCRIPTION", FieldKind::String, 255);
  catalogue.Add(modes);

  // Contact persons of the domestic firms, per import/export kind; Customer
  // holds the firm's code, as wide as the firm key.
  TableDef contact{"Contact", {}, {}};
  contact.Field("Customer", FieldKind::String, 20)
      .Field("IEType", FieldKind::String, 8)
      .Field("Contact", FieldKind::String, 20)
      .Field("Department", FieldKind::String, 20)
      .Field("Title", FieldKind::String, 20)
      .Field("TelNo", FieldKind::String, 20)
      .Field("FaxNo", FieldKind::String, 20)
      .Field("CellNo", FieldKind::String, 20)
      .Field("EMail", FieldKind::String, 60)
      .Field("Note", FieldKind::String, 60)
      .Index("ByCustomer", "Customer");
  catalogue.Add(contact);
}

}  // namespace vyr
