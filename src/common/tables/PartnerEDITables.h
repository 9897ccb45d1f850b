// The EDI conversion tables of the partner EDI files (one row per segment
// header or data element, read in SerialNo order) and EDIWQSNo, the serial
// numbers those files draw per day and in total, all of the main database.
#pragma once

#include <array>

namespace vyr {

class Catalogue;
struct TableDef;

// The conversion tables the program's exports name; every one has the same
// columns.
inline constexpr std::array<const char*, 7> kEDIConversionTables = {
    "EDI210", "EDI214", "EDI310", "SI_95A", "EDI304", "EDI304Pemrak", "EDI304Ruvo"};
inline constexpr const char* kEDISerialTable = "EDIWQSNo";

// The definition of a conversion table of that name.
TableDef EDIConversionTableDef(const char* name);

void RegisterPartnerEDITables(Catalogue& catalogue);

}  // namespace vyr
