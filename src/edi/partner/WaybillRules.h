// The rules of the air waybill data (VUCTCOL1 to VUCTCOL7): the grid columns
// of each table, the checks before a row is stored and before a waybill is
// sent, and the key changes and deletes that carry the detail rows along.
#pragma once

#include <string>
#include <vector>

#include "edi/partner/PartnerMessageEntry.h"

namespace vyr {

class DataSet;

// The columns of the T1 grid and of the T2 to T7 grids (index 1 to 7; 1 the
// header).
const std::vector<EntryColumn>& WaybillColumns(int record);

// Surcharges, the commodity item and the further ports may stay empty.
bool IsOptionalWaybillField(const std::string& field);

// The message for the first empty required field of the current row of the
// record's table (T5 to T7 have none), and that column's index; empty when
// the row may be stored.
EntryCheck CheckWaybillRow(int record, DataSet& rows);
// The message naming the choices of a coded header field left empty
// (ShippingType, AirfreightCharges, RateClass, OtherChargePay); empty for
// another field.
std::string CodedWaybillFieldMessage(const std::string& field);

// The choices of the coded header fields (ShippingType, AirfreightCharges,
// RateClass, OtherChargePay); empty for another field.
const std::vector<std::string>& WaybillFieldChoices(const std::string& field);
// Fields whose typed text is stored upper-cased.
bool IsUpperCaseWaybillField(int record, const std::string& field);

// Why the waybill cannot be sent: too many flights or accounting lines, no
// dimension line, or a house waybill without its dimension lines.
SendProblem WaybillSendProblem(const std::string& customer, const std::string& mawbNo);

// Moves every detail row of the waybill (customer, master number) to its new
// key, in one transaction with nothing moved when a statement fails; throws
// DbError then. Nothing happens when the old key is empty or the same.
void MoveWaybillDetails(const std::string& oldCustomer, const std::string& oldMawbNo,
                        const std::string& newCustomer, const std::string& newMawbNo);
// Moves the dimension lines of a house waybill to its new number.
void MoveHouseDimensions(const std::string& customer, const std::string& mawbNo, int oldItem, int newItem);
// Deletes the waybill and all its detail rows in one transaction.
void DeleteWaybill(const std::string& customer, const std::string& mawbNo);
// Deletes a house waybill and its dimension lines in one transaction.
void DeleteHouseWaybill(const std::string& customer, const std::string& mawbNo, int item);

// The next free number of a detail table's rows of the waybill (for T4 of
// the house item too).
int NextWaybillItemNo(int record, const std::string& customer, const std::string& mawbNo, int houseItem = 0);

}  // namespace vyr
