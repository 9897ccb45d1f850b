// The small item body of the editor tests with the sums and the formula
// engine of a line-item editor over it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/Database.h"
#include "platform/text/Trim.h"

namespace vyr::test {

class SumFixture : public BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    sums = std::make_unique<SumTotals>(*editor);
    formula = std::make_unique<BodyFormula>(*editor);
  }
  void TearDown() override {
    formula.reset();
    sums.reset();
    BodyFixture::TearDown();
  }
  // The test folder as the main database (the reference tables).
  void UseFolderAsMainDatabase() {
    Global.DatabasePath = Folder();
    DatabaseParams params;
    params.Folder = Folder();
    RegisterDatabase("VYR", params);
  }
  // The trimmed values of a field, row by row.
  std::vector<std::string> Column(int fieldNo) {
    std::vector<std::string> values;
    for (int row = 1; row <= item->RecordCount(); ++row) values.push_back(Trim(At(row, fieldNo)));
    return values;
  }

  std::unique_ptr<SumTotals> sums;
  std::unique_ptr<BodyFormula> formula;
};

}  // namespace vyr::test
