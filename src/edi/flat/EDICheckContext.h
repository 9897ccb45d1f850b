// The check context of one flat EDI run over one declaration: the header
// values the writer reads at the start, the values the rules remember as
// their fields pass by, and the outcome. One object is handed to the writer
// and to the rules; the caller owns it and the check-message list.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

struct EDICheckContext {
  // Read by the writer from the header at the start of each run.
  std::string CurDeclNo;
  std::string CurBrokerBox;
  std::string CurBrokerStaffID;
  double HeaderFOBValue = 0;
  std::string CurDeclType;
  std::string HeaderCurrency;
  std::string CurPayMethod;
  std::string CurStoragePlace;
  std::string CurMasterAWBNo;
  std::string CurSellerSupervisionNo;
  bool EY54Blank = true, EY55Blank = true, EY56Blank = true, EY57Blank = true, EY58Blank = true;
  std::string FirstEarlierDeclNo;

  // The layout row under test.
  int CurrentFieldNo = 0;
  std::string FieldFormat;
  int CurrentItemNo = 0;

  // Remembered by the rules.
  double ItemFOBTotal = 0;
  std::string FailureText;
  bool AllPassed = true;
  // The import/export type the generic declaration-type and payment rules
  // pair the code with: the caller sets the type of the declaration checked.
  std::string PairIEType;
  TDateTime CurDeclDate = 0;
  std::string VYR10Code;
  std::string CurPermitNo;
  std::string BondedRefNo;
  std::string SellerCountry;
  std::string BuyerCountry;
  std::string BuyerIDKind;
  std::string SellerIDKind;
  std::string ExporterIDKind;
  std::string CurTariffCode;
  std::string CurStatUnit;
  bool VehicleItem = false;
  bool MarkY = false;
  double CurGrossWeight = -1;
  std::string CurContainerNo;
  bool EarlierEntryMayBeBlank = true;
  // An original declaration number (or its first blank row) was seen.
  bool OrigDeclSeen = false;
  std::string FactoryIDState = "none";
  std::string FactorySupervisionState = "none";
  std::string OutWarehouseCodeState = "none";
  std::string OutWarehouseIDState = "none";

  // The failure lines of the run, in the order the fields were checked.
  std::vector<std::string> CheckMessages;
  // The header fields of the run (entry number to its lines, a first mask
  // line dropped) for the rules that read other header fields themselves.
  std::map<int, std::vector<std::string>> HeaderFields;
};

// What the conversion does before each data file: every member back to its
// start (counters, remembered values, the four bonded states, every rule
// passed), so that no rule of one file reads what the rules of the file
// before left. The failure lines stay.
void ResetCheckContext(EDICheckContext& context);

}  // namespace vyr
