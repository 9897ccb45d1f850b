#include "common/tables/MailFtpTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterMailFtpTables(Catalogue& catalogue) {
  using K = FieldKind;
  // Type "E" for a mail address, "F" for an FTP site whose Address is the host
  // and an optional start folder, and whose Note may name a "Port:".
  TableDef book{"EMailFTP", {}, {}};
  book.Field("VANID", K::String, 10)
      .Field("Code", K::String, 8, true)
      .Field("Type", K::String, 1)
      .Field("Mode", K::String, 1)
      .Field("Address", K::String, 40)
      .Field("UserID", K::String, 40)
      .Field("Password", K::String, 40)
      .Field("Note", K::String, 40)
      .Index("ByCode", "Code;Type");
  catalogue.Add(book);

  TableDef log{"EmailLog", {}, {}};
  log.Field("VANID", K::String, 10)
      .Field("Type", K::String, 1)
      .Field("SendDateTime", K::DateTime)
      .Field("Code", K::String, 8)
      .Field("Address", K::String, 120)
      .Field("Sender", K::String, 40)
      .Field("FileName", K::String, 254)
      .Field("Note", K::String, 60)
      .Index("BySendDateTime", "SendDateTime");
  catalogue.Add(log);
}

}  // namespace vyr
