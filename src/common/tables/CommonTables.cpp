/*
 * Collects the table definitions of the shared routines in the catalogue that TableCatalogue()
 * returns. One function fetches it and passes it to the register function of one theme after
 * another; those shown build each TableDef locally and hand it to Catalogue::Add. A new theme
 * therefore needs its header included and its call added here.
 */
#include "common/tables/CommonTables.h"

#include "common/tables/CodeTables.h"
#include "common/tables/ConversionTables.h"
#include "common/tables/CustomsCodeTables.h"
#include "common/tables/CustomsReplyTables.h"
#include "common/tables/DataSetTables.h"
#include "common/tables/ETradeTables.h"
#include "common/tables/EnvironmentTables.h"
#include "common/tables/ExportDBaseTables.h"
#include "common/tables/ExportTables.h"
#include "common/tables/FileToolTables.h"
#include "common/tables/FirmTables.h"
#include "common/tables/FlatEDITables.h"
#include "common/tables/FormTables.h"
#include "common/tables/HolidayTables.h"
#include "common/tables/HouseWaybillTables.h"
#include "common/tables/MailFtpTables.h"
#include "common/tables/ManufacturerRegisterTables.h"
#include "common/tables/NumberingTables.h"
#include "common/tables/PartnerEDITables.h"
#include "common/tables/PartnerMessageTables.h"
#include "common/tables/ReferenceTables.h"
#include "common/tables/RegistryTables.h"
#include "common/tables/ReplyTables.h"
#include "common/tables/ReportTables.h"
#include "common/tables/SearchTables.h"
#include "common/tables/TradeReplyTables.h"
#include "common/tables/UpgradeTables.h"
#include "common/tables/X601SplitTables.h"
#include "common/tables/XmlTables.h"
#include "platform/db/Catalogue.h"

namespace vyr {

// Keeps no record of having run: a second call would run all the registrations again, so the
// caller sees to it that this happens once.
void RegisterCommonTables() {
  // Must stay a reference; a copy would collect the definitions and lose them on return.
  Catalogue& catalogue = TableCatalogue();
  RegisterEnvironmentTables(catalogue);
  RegisterDataSetTables(catalogue);
  RegisterCodeTables(catalogue);
  RegisterCustomsCodeTables(catalogue);
  RegisterConversionTables(catalogue);
  RegisterRegistryTables(catalogue);
  RegisterReferenceTables(catalogue);
  RegisterHolidayTables(catalogue);
  RegisterExportTables(catalogue);
  RegisterXmlTables(catalogue);
  RegisterETradeTables(catalogue);
  RegisterReplyTables(catalogue);
  RegisterTradeReplyTables(catalogue);
  RegisterCustomsReplyTables(catalogue);
  RegisterFormTables(catalogue);
  RegisterSearchTables(catalogue);
  RegisterExportDBaseTables(catalogue);
  RegisterUpgradeTables(catalogue);
  RegisterNumberingTables(catalogue);
  RegisterFlatEDITables(catalogue);
  RegisterX601SplitTables(catalogue);
  RegisterManufacturerRegisterTables(catalogue);
  RegisterMailFtpTables(catalogue);
  RegisterPartnerEDITables(catalogue);
  RegisterPartnerMessageTables(catalogue);
  RegisterReportTables(catalogue);
  RegisterFileToolTables(catalogue);
  RegisterFirmTables(catalogue);
  // The breakdown's SOrder, SOrder4 and POStyle have no call in this list, because
  // EnsureBreakDownTables makes them on first need.
  RegisterHouseWaybillTables(catalogue);
}

}  // namespace vyr
