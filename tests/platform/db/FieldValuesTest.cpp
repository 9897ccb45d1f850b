// How stored dates read as text: read and written again in the layer's own
// date text, or in the program's where one is installed.
#include "platform/db/FieldValues.h"

#include <gtest/gtest.h>

#include "common/CommonServices.h"
#include "platform/db/ValueText.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class FieldValuesTest : public test::ProgramTest {};

TEST_F(FieldValuesTest, StoredDatesReadAsTheirIsoText) {
  // The layer's own date text; the program installs its own.
  SetFieldDateText(nullptr);
  FieldDef date;
  date.Name = "Day";
  date.Kind = FieldKind::Date;
  // Stored text, the text it reads as.
  const char* const cases[][2] = {{"2026-12-13", "2026-12-13"},
                                  {"2024-02-29", "2024-02-29"},
                                  {"0001-01-01", "0001-01-01"},
                                  {"9999-12-31", "9999-12-31"},
                                  {"1899-12-30", "1899-12-30"},
                                  {"2026-1-13", "2026-01-13"},
                                  {"2026/12/13", "2026-12-13"},
                                  {" 2026-12-13", "2026-12-13"},
                                  {"2026-12-13 08:00:00", "2026-12-13"},
                                  {"2026-12-1x", "2026-12-01"},
                                  // No such day: the day count 0.
                                  {"2026-02-29", "1899-12-30"},
                                  {"2026-13-01", "1899-12-30"},
                                  {"0000-01-01", "1899-12-30"},
                                  {"2026-12-x1", "1899-12-30"},
                                  {"", "1899-12-30"}};
  for (const auto& [stored, shown] : cases) {
    const DbValueView value{DbType::Text, 0, 0, stored};
    EXPECT_EQ(StoredText(value, date), shown) << stored;
    EXPECT_EQ(StoredText(value, date), IsoDateText(ParseIsoDateTime(stored))) << stored;
  }
  // The program's own date text applies to every date.
  SetFieldDateText([](FieldKind, TDateTime value) { return "d" + IsoDateText(value); });
  EXPECT_EQ(StoredText(DbValueView{DbType::Text, 0, 0, "2026-12-13"}, date), "d2026-12-13");
  EXPECT_TRUE(StoredText(DbValueView{}, date).empty());
  // Back to the program's, as the fixture found it.
  InstallCommonServices();
}

}  // namespace
}  // namespace vyr
