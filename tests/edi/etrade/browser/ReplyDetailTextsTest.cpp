/*
 * Checks how stored reply codes become readable text. Fixed words come from plain functions that
 * need no database, while other codes are looked up in tables that the fixture creates and fills.
 * Both kinds of text are compared as Big5.
 */
#include "edi/etrade/browser/ReplyDetailTexts.h"

#include <gtest/gtest.h>

#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

TEST(ReplyDetailTextsTest, WordsOfTheStoredCodes) {
  // The word functions share one signature, so a pointer to each can sit beside its code and
  // expected text. Codes outside the known ones end differently: a sampling period gives nothing,
  // a function gives 不明, a platform keeps its code as in "(7)", and an error name is put in
  // capitals.
  const struct {
    std::string (*Word)(const std::string&);
    const char* Code;
    const char* Text;
  } cases[] = {
      {CertificateResultWord, "Y", "合格"},
      {CertificateResultWord, "", "不合格"},
      {InspectionResultWord, "N", "不合格/不同意"},
      {SamplingPeriodWord, "P", "下午"},
      {SamplingPeriodWord, "x", ""},
      {CrossCheckPlatformText, "2", "汎宇電商股份有限公司"},
      {CrossCheckPlatformText, "7", "通關網路業者 (7)"},
      {CrossCheckFunctionWord, "5", "更正"},
      {CrossCheckFunctionWord, "", "不明"},
      {CrossCheckTransportWord, "2", "海運"},
      {CrossCheckDirectionWord, "1", "進口"},
      {CrossCheckCertificateNote, "Y", "已臨時通關/得先行放行"},
      {FormatErrorName, "schema error", "訊息驗證錯誤"},
      {FormatErrorName, "SCHEMA ERR", "訊息驗證錯誤"},
      {FormatErrorName, "ID Error", "資料ID資料欄位錯誤"},
      {FormatErrorName, "tag missing", "TAG MISSING"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Word(c.Code), Utf8ToBig5(c.Text)) << c.Code;
}

class CodeLookupTest : public MainDatabaseTest {
 protected:
  // Row values are stored by position, so they must follow the column order: Code, then XMode if
  // withMode is set, then the text column.
  void AddCodeTable(const char* name, const char* textColumn, bool withMode,
                    std::vector<std::vector<std::string>> rows) {
    TableDef def;
    def.Name = name;
    def.Field("Code", FieldKind::String, 10);
    if (withMode) def.Field("XMode", FieldKind::String, 4);
    def.Field(textColumn, FieldKind::String, 60);
    db->CreateTable(def);
    Table table(name);
    table.Open();
    for (const auto& row : rows) {
      table.Append();
      for (std::size_t column = 0; column < row.size(); ++column)
        table.Fields(static_cast<int>(column)).SetAsString(row[column]);
      table.Post();
    }
  }
};

// The row of the kind wins, any row of the code follows, VYR47 names the
// authority by CName; a quote in the code finds nothing and breaks nothing.
TEST_F(CodeLookupTest, KindFirstThenAnyRow) {
  // A1 has a row for each of two kinds, so asking with X902 must pass over the first one. B2 has
  // an empty XMode and is reached only by the fallback, whether asked with X999 or X901.
  AddCodeTable("X901_3", "Description", true,
               {{"A1", "X901", "by kind"}, {"A1", "X902", "other kind"}, {"B2", "", "only"}});
  db->CreateTable(*TableCatalogue().Find("VYR47"));
  Table authorities("VYR47");
  authorities.Open();
  authorities.Append();
  authorities.FieldByName("Code").SetAsString("AB");
  authorities.FieldByName("CName").SetAsString("經濟部"_b5);
  authorities.Post();
  // The quoted code would match each row if it were pasted into the SQL text, so an empty result
  // shows it was compared as a plain value. X901_5 is not created by this test, and its lookup
  // must give an empty text instead of throwing.
  const struct {
    const char* Table;
    const char* Kind;
    const char* Code;
    std::string Text;
  } cases[] = {
      {"X901_3", "X901", "A1", "by kind"},
      {"X901_3", "X902", "A1", "other kind"},
      {"X901_3", "X999", "B2", "only"},
      {"X901_3", "X901", "B2", "only"},
      {"X901_3", "X901", "C3", ""},
      {"VYR47", "", "AB", "經濟部"_b5},
      {"X901_3", "X901", "A1' or '1'='1", ""},
      {"X901_5", "X901", "A1", ""},
      {"VYRPSW", "", "A1", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LookupCodeText(c.Table, c.Kind, c.Code), c.Text) << c.Table << " " << c.Code;
}

}  // namespace
}  // namespace vyr::test
