#include "common/tables/CodeTables.h"

#include <string>

#include "platform/db/Catalogue.h"

namespace vyr {
namespace {

TableDef TariffTable() {
  TableDef def{"CCCode", {}, {}};
  def.Field("CCCode", FieldKind::String, 11, true)
      .Field("StartDate", FieldKind::Date, 0, true)
      .Field("EndDate", FieldKind::Date)
      .Field("QUnit", FieldKind::String, 3)
      .Field("SQUnit", FieldKind::String, 3)
      .Field("SWUnit", FieldKind::String, 3);
  for (const char* rate : {"SpecialPriceDutyRate", "SpecialQTYDutyRate", "SecondPriceDutyRate",
                           "SecondQTYDutyRate", "NormalPriceDutyRate", "NormalQTYDutyRate",
                           "FloatSpecialPriceDutyRate", "FloatSpecialQTYDutyRate", "FloatSecondPriceDutyRate",
                           "FloatSecondQTYDutyRate", "FloatNormalPriceDutyRate", "FloatNormalQTYDutyRate"}) {
    def.Field(rate, FieldKind::Float);
  }
  def.Field("FloatStartDate", FieldKind::Date)
      .Field("FloatEndDate", FieldKind::Date)
      .Field("Mode", FieldKind::String, 10);
  for (const char* side : {"Import", "Export"}) {
    for (int i = 1; i <= 6; ++i)
      def.Field(std::string(side) + "Control" + std::to_string(i), FieldKind::String, 4);
  }
  for (const char* side : {"Import", "Export"}) {
    for (int i = 1; i <= 6; ++i)
      def.Field(std::string(side) + "Area" + std::to_string(i), FieldKind::String, 5);
  }
  def.PrimaryKey("CCCode;StartDate");
  return def;
}

TableDef NameTable(const char* name) {
  TableDef def{name, {}, {}};
  def.Field("CCCode", FieldKind::String, 11, true)
      .Field("CName", FieldKind::String, 250)
      .PrimaryKey("CCCode");
  return def;
}

}  // namespace

void RegisterCodeTables(Catalogue& catalogue) {
  catalogue.Add(TariffTable());
  catalogue.Add(NameTable("CCCName"));
  catalogue.Add(NameTable("OldCName"));

  TableDef english{"CCEName", {}, {}};
  english.Field("CCCode", FieldKind::String, 11, true)
      .Field("EName1", FieldKind::String, 250)
      .Field("EName2", FieldKind::String, 250)
      .PrimaryKey("CCCode");
  catalogue.Add(english);

  // Second-column rates per 8-digit code; several rows share a code and a
  // start date (one per rate), so the table keeps its stored order.
  TableDef second{"CCCode2d", {}, {}};
  second.Field("CCCode", FieldKind::String, 11)
      .Field("StartDate", FieldKind::Date)
      .Field("EndDate", FieldKind::Date)
      .Field("Mode", FieldKind::String, 4)
      .Field("PriceDutyRate", FieldKind::Float)
      .Field("QtyDutyRate", FieldKind::Float)
      .Field("LowCountry", FieldKind::String, 255)
      .Index("CCCode", "CCCode;StartDate");
  catalogue.Add(second);

  // The second-column rates of one code, country by country, as the tariff
  // form lists them; a scratch table of the work folder.
  TableDef countries{"CCCode2dA", {}, {}};
  countries.Field("Country", FieldKind::String, 2, true)
      .Field("StartDate", FieldKind::Date, 0, true)
      .Field("EndDate", FieldKind::Date)
      .Field("Mode", FieldKind::String, 4)
      .Field("ByPrice", FieldKind::Float)
      .Field("ByQTY", FieldKind::Float)
      .PrimaryKey("Country;StartDate;EndDate;Mode");
  catalogue.Add(countries);

  // Textile codes whose duty goes by weight in grams, kept in step with the
  // Chinese descriptions; Mode1 and Mode2 mark rows an import added or changed.
  TableDef weight{"CCWeight", {}, {}};
  weight.Field("CCCode", FieldKind::String, 11, true)
      .Field("CName", FieldKind::String, 250)
      .Field("Mode1", FieldKind::String, 2)
      .Field("Mode2", FieldKind::String, 2)
      .PrimaryKey("CCCode");
  catalogue.Add(weight);

  // The user-defined characters of the loaded master forms, two Big5 bytes each.
  TableDef bigMap{"DXBigMap", {}, {}};
  bigMap.Field("Big5", FieldKind::String, 2);
  catalogue.Add(bigMap);

  TableDef currency{"Currency", {}, {}};
  currency.Field("Currency", FieldKind::String, 3, true)
      .Field("Code", FieldKind::String, 10)
      .Field("ChnName", FieldKind::String, 40)
      .Field("EngName", FieldKind::String, 40)
      .Field("DecName", FieldKind::String, 40)
      .PrimaryKey("Currency");
  catalogue.Add(currency);

  TableDef pool{"CurrPool", {}, {}};
  pool.Field("Currency", FieldKind::String, 3, true)
      .Field("SDate", FieldKind::Date, 0, true)
      .Field("EDate", FieldKind::Date)
      .Field("BasicRate", FieldKind::Float)
      .Field("BuyingRate", FieldKind::Float)
      .Field("SellingRate", FieldKind::Float)
      .PrimaryKey("Currency;SDate");
  catalogue.Add(pool);

  TableDef goodsTax{"GoodsTax", {}, {}};
  goodsTax.Field("CCCode", FieldKind::String, 11, true)
      .Field("Mode", FieldKind::String, 10)
      .Field("GoodsRate", FieldKind::Float)
      .Field("ByQTY", FieldKind::String, 1)
      .Field("Updated", FieldKind::String, 1)
      .PrimaryKey("CCCode");
  catalogue.Add(goodsTax);

  // The conversion tables users import with, listed by operator and name.
  TableDef transfer{"Transfer", {}, {}};
  // The clerk's whole name, as wide as the user table holds it.
  transfer.Field("OPName", FieldKind::String, 20, true)
      .Field("CName", FieldKind::String, 20, true)
      .Field("FilePath", FieldKind::String, 255)
      .Field("ExtName", FieldKind::String, 20)
      .Field("DataPath", FieldKind::String, 255)
      .Field("VANID", FieldKind::String, 10)
      .PrimaryKey("OPName;CName");
  catalogue.Add(transfer);
}

}  // namespace vyr
