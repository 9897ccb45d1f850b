// The main database's unit and conversion tables the formulas read: the
// net weight of a unit of quantity, the tariff codes' statistical units, the
// statistical-quantity ratios and formulas, the wine categories taxed per
// degree and the goods-tax rates of the tariff codes.
#pragma once

#include <memory>

namespace vyr {

class BodyFormula;
class Table;

class FormulaTables {
 public:
  // Opens, read-only, those the main database has; one that fails to open
  // stays away and its statements do nothing, as without the table.
  FormulaTables();
  ~FormulaTables();
  FormulaTables(const FormulaTables&) = delete;
  FormulaTables& operator=(const FormulaTables&) = delete;

  // The formula reads these tables for as long as this object lives.
  void AttachTo(BodyFormula& formula) const;

 private:
  std::unique_ptr<Table> qty2NetW_, ccCode_, cccRatio_, ccc2Stat_, wineTax_, goodsTax_;
};

}  // namespace vyr
