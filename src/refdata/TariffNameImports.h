// The tariff description files of the customs authority (UTF-8, one code a
// line): the Chinese file rebuilds CCCName, keeps the earlier descriptions of
// codes that lost theirs in OldCName and the textile weight list CCWeight in
// step; the English file rebuilds CCEName.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "refdata/TariffImports.h"

namespace vyr {

// A description converted to Big5: full-width letters, digits and signs to
// ASCII, and every character of the user-defined areas (which other
// workstations cannot show) to "？".
std::string TariffDescriptionText(const std::string& utf8);

struct TariffNameLine {
  std::string Code;         // 11 characters: the file's 10 digits and the check digit
  std::string Description;  // Big5, from column 12, trimmed
};
// False for a line whose first 10 characters are no number, or whose code is
// not 10 characters or holds "<".
bool ParseTariffNameLine(const std::string& utf8Line, TariffNameLine& out);
// The English description: first "<BR>" removed, XML entities as
// characters, cut into 250 characters and the next 250.
void SplitEnglishDescription(std::string description, std::string& first, std::string& second);

// The earlier descriptions kept after a Chinese import: the old ones
// overwritten by the descriptions the table held, then only codes that
// CCCode still has and the new descriptions lack.
std::map<std::string, std::string> KeptOldNames(std::map<std::string, std::string> oldNames,
                                                const std::map<std::string, std::string>& previous,
                                                const std::map<std::string, std::string>& fresh,
                                                const std::vector<std::string>& tariffCodes);

// A row of CCWeight.
struct TextileWeightRow {
  std::string CName, Mode1, Mode2;
};
// The weight list after a Chinese import: codes of chapters 51 to 55 whose
// description mentions grams, added or changed rows marked "**"; rows whose
// code lost its description go. changed tells whether anything moved.
std::map<std::string, TextileWeightRow> UpdatedTextileWeights(std::map<std::string, TextileWeightRow> weights,
                                                              const std::map<std::string, std::string>& fresh,
                                                              bool& changed);

TariffImportReport ImportChineseNameFile(const std::shared_ptr<Database>& db,
                                         const std::vector<std::string>& lines);
TariffImportReport ImportEnglishNameFile(const std::shared_ptr<Database>& db,
                                         const std::vector<std::string>& lines);

}  // namespace vyr
