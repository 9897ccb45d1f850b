// The rows of the three power-of-attorney and container registers, read
// from the domestic firms chosen in the firm selection, and the own
// company's values their headers and footers print.
#pragma once

#include <string>
#include <vector>

#include "platform/system/Clock.h"
#include "refdata/RegisterPaging.h"

namespace vyr {

class DataSet;

// One approval number of the power-of-attorney summary.
struct AppointSummaryRow {
  std::string Appoint, CName, BanCode, BossName;
  TDateTime StartDate = 0, EndDate = 0;
};

// The summary's rows from the firms of the open cursor: every firm when all
// are chosen, else the chosen codes; a firm counts when its print dates
// match the filter (0: any). Sorted by approval number and name, one row
// for each pair.
std::vector<AppointSummaryRow> CollectAppointSummaryRows(DataSet& firms,
                                                         const std::vector<std::string>& codes,
                                                         bool allChosen, TDateTime startFilter,
                                                         TDateTime endFilter);

// One firm of the long-term or the container-tracking register.
struct RegisterFirmRow {
  std::string CodeNo, CName, BusinessCode, BrokerID;
  TDateTime StartDate = 0, EndDate = 0;
};

// The register's firms: the query's rows whose code is one of the chosen,
// in the query's order. hasCodeNo tells whether the table has CodeNo.
struct RegisterFirms {
  std::vector<RegisterFirmRow> Rows;
  bool HasCodeNo = true;
  bool HasTrace = true;
};
RegisterFirms CollectRegisterFirms(const std::vector<std::string>& codes, RegisterSort sort,
                                   bool noValueSkipped);

// Whether table TWCO has the column (CodeNo and Trace are optional).
bool RegisterFirmsHaveColumn(const char* column);

// The own company's values the registers print (first row of Company).
struct RegisterCompany {
  std::string Name, BusinessID, BrokerBox, TelNo;
};
RegisterCompany ReadRegisterCompany();

// The setting AppointCustoms, "基隆關" while it is empty.
std::string AppointCustomsText();
// Keeps a changed customs text in section "System" of the settings.
void SaveAppointCustomsText(const std::string& text);

// A register date as "eee/mm/dd" (ROC year), empty for none; written here,
// leaving the program's date format as it is.
std::string RegisterDateText(TDateTime date);

}  // namespace vyr
