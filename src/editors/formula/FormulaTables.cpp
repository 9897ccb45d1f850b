/*
 * Opens the formulas' lookup tables when the object is built and lends them to a BodyFormula as
 * plain pointers. The object keeps ownership, and a table that is absent or fails to open is
 * handed over as null.
 */
#include "editors/formula/FormulaTables.h"

#include <string>

#include "common/db/TableRoutines.h"
#include "editors/formula/BodyFormula.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace vyr {

namespace {

std::unique_ptr<Table> OpenFormulaTable(const char* name) {
  if (!DbTableExists(name)) return nullptr;
  auto table = std::make_unique<Table>(name, MainDatabaseName());
  table->SetOpenMode(OpenMode::ReadOnly);
  try {
    table->Open();
  } catch (const DbError&) {
    return nullptr;
  }
  return table;
}

}  // namespace

FormulaTables::FormulaTables()
    : qty2NetW_(OpenFormulaTable("Qty2NetW")),
      ccCode_(OpenFormulaTable("CCCode")),
      cccRatio_(OpenFormulaTable("CCCRatio")),
      ccc2Stat_(OpenFormulaTable("CCC2Stat")),
      wineTax_(OpenFormulaTable("WineTax")),
      goodsTax_(OpenFormulaTable("GoodsTax")) {}

// Defined here, where Table is a complete type: the unique_ptr members need it to delete their
// tables, and the header only declares it.
FormulaTables::~FormulaTables() = default;

void FormulaTables::AttachTo(BodyFormula& formula) const {
  formula.Qty2NetWTable = qty2NetW_.get();
  formula.CCCodeTable = ccCode_.get();
  formula.CCCRatioTable = cccRatio_.get();
  formula.CCC2StatTable = ccc2Stat_.get();
  formula.WineTaxTable = wineTax_.get();
  formula.GoodsTaxTable = goodsTax_.get();
}

}  // namespace vyr
