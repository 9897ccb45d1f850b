/*
 * Writes one tariff code into a chosen set of item rows. Cleaning up the typed code is a separate
 * step for the caller; the range text becomes a mask that is matched against the rows in a single
 * forward walk.
 */
#include "editors/bodytools/DetailTariffCodes.h"

#include "common/Global.h"
#include "common/datafile/BodyRoutines.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DataSet.h"
#include "platform/text/Trim.h"

namespace vyr {

std::string NormalizeTariffCode(const std::string& typed) {
  std::string digits;
  for (const char c : typed)
    if (c != ' ' && c != '.' && c != '-' && c != '\t') digits += c;
  return FormatCCCCode(digits);
}

int SetDetailTariffCodes(DataSet& body, const std::string& rangeText, const std::string& code) {
  int count = 0;
  std::string mask;
  ParseItemRanges(Trim(rangeText), count, mask);
  if (count == 0) return 0;
  const std::string itemField = Global.Roles.BodyField("IV00");
  const std::string codeField = Global.Roles.BodyField("IV25");
  if (itemField.empty() || codeField.empty() || body.FindField(itemField) == nullptr ||
      body.FindField(codeField) == nullptr)
    return 0;
  int written = 0;
  body.First();
  // Mask position i stands for item i + 1, so "1-3,5" marks positions 0, 1, 2 and 4. The cursor is
  // not rewound between items, so rows out of item order would be missed.
  for (std::size_t i = 0; i < mask.size() && !body.Eof(); ++i) {
    if (mask[i] != '*') continue;
    const int wanted = static_cast<int>(i) + 1;
    for (; !body.Eof(); body.Next()) {
      // An unreadable number becomes -1, below the smallest wanted item 1, so its row is passed
      // over.
      const int itemNo = TextToIntDef(Trim(body.FieldByName(itemField).AsString()), -1);
      if (itemNo > wanted) break;
      if (itemNo != wanted) continue;
      body.Edit();
      body.FieldByName(codeField).SetAsString(code);
      body.Post();
      ++written;
      break;
    }
  }
  return written;
}

}  // namespace vyr
