// Setting one tariff code on the items of a range ("設定報單細項稅則"), the
// work behind the tariff dialog of the line-item editor.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// The code as typed, blanks, dots and dashes dropped, written with dots.
std::string NormalizeTariffCode(const std::string& typed);

// Writes the code into the tariff field (role IV25) of the items of the
// range ("1-3,5"), walking the rows once from the top in item order: an
// item number (role IV00) above the one sought ends its search, so items
// that are missing are skipped. Gives the number of rows written.
int SetDetailTariffCodes(DataSet& body, const std::string& rangeText, const std::string& code);

}  // namespace vyr
