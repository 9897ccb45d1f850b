/*
 * Creates or updates the GoodsTax row of one tariff code and turns a database error into a message
 * and a false result.
 */
#include "editors/bodytools/GoodsTaxRates.h"

#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/text/CodeTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

bool SaveGoodsTaxRate(const GoodsTaxEntry& entry) {
  // Rows are keyed by the code without punctuation, so lookup and new row both use this form.
  const std::string code = StripCodePunctuation(Trim(entry.TariffCode));
  Table goodsTax("GoodsTax", MainDatabaseName());
  try {
    goodsTax.Open();
    if (goodsTax.Locate("CCCode", {Variant(code)})) {
      goodsTax.Edit();
    } else {
      goodsTax.Append();
      goodsTax.FieldByName("CCCode").SetAsString(code);
      // Set for a new row only: "T*" stays "T*", "T " is trimmed to "T". An existing row keeps its
      // mode.
      goodsTax.FieldByName("Mode").SetAsString(Trim(entry.ModeText.substr(0, 2)));
    }
    if (entry.RateChanged) goodsTax.FieldByName("GoodsRate").SetAsFloat(entry.Rate);
    goodsTax.FieldByName("ByQTY").SetAsString(entry.ByQuantity ? "T" : "");
    goodsTax.Post();
    return true;
  } catch (const DbError& error) {
    // Drops a half-made edit or append; when Open itself failed there is none.
    if (goodsTax.Active()) goodsTax.Cancel();
    ShowMessageBox("貨物稅稅率無法存入資料庫 (GoodsTax) !"_b5 + "\r\n" + error.what(), mtWarning, mbOK);
    return false;
  }
}

}  // namespace vyr
