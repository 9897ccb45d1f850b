// What the line-item editor carries over a visit to the header editor (its
// button "表頭尾"), offscreen over the starter import master form.
#include <gtest/gtest.h>

#include <QPushButton>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/RefLookup.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"

namespace vyr {
namespace {

class HeaderVisitFormTest : public test::StarterFormTest {
 protected:
  void SetHeader(const std::string& code, const std::string& text) {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    WriteEntryField(entry, Global.Roles.EntryField(code), text);
  }
  // The price field of the items shows its default unit, the currency,
  // after its name.
  void ShowCurrencyInPriceTitle(const std::string& currency) {
    Table defs("CB22D", Global.WorkDataPath);
    defs.Open();
    const std::string field = Global.Roles.BodyField("IV02");
    ASSERT_TRUE(defs.Locate("Type;FieldNo", {Variant("I"), Variant(std::stoi(field.substr(1)))}, {}));
    defs.Edit();
    defs.FieldByName("UnitPosition").SetAsString("L");
    defs.FieldByName("UnitLength").SetAsInteger(3);
    defs.FieldByName("DefaultUnit").SetAsString(currency);
    defs.Post();
  }
  std::string PriceTitle(TEditBodyFrm& form) {
    for (const TMKGridColumn& column : form.findChild<TMKGrid*>("DataMKGrid")->Columns())
      if (column.FieldName == Global.Roles.BodyField("IV02")) return column.Title;
    return "(no column)";
  }
};

// Shown wide, the items hand the header editor the declaration-style screen
// and take it back after; a currency changed there reaches the price title;
// the answers for all tariffs are forgotten, and the use-for-all switch
// goes back to its setting.
TEST_F(HeaderVisitFormTest, TheVisitSwitchesTheScreenModeTitlesAndAnswers) {
  test::ScopedHooks hooks;
  SetHeader("EY00", "USD");
  ShowCurrencyInPriceTitle("USD");
  std::vector<bool> modes;
  hooks.Install(&BodyToolHooks::OpenEntryEditor, [&] {
    modes.push_back(Global.EditBodyFixForm);
    SetHeader("EY00", "EUR");
    return 0;
  });
  Global.EditBodyFixForm = false;
  Global.Settings.Switches["EDILDCSDefaultTax"] = true;
  TEditBodyFrm form;
  form.WideGridMode = true;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  ASSERT_NE(form.Tables().Editor(), nullptr);
  const std::string before = PriceTitle(form);
  ASSERT_NE(Big5Find(before, "USD"), std::string::npos) << before;
  RefLookupSession& session = LookupSessionOf(*form.Tables().Editor());
  EXPECT_TRUE(session.AllUsePreference);
  session.AnsweredForAll = true;
  session.AllUsePreference = false;
  form.Tables().Editor()->OldPTSelect.push_back({"8501100000", "VN", false});

  form.findChild<QPushButton*>("EditEntrySBtn")->click();
  EXPECT_EQ(modes, std::vector<bool>{true});
  EXPECT_FALSE(Global.EditBodyFixForm);
  ASSERT_NE(form.Tables().Editor(), nullptr);
  std::string expected = before;
  expected.replace(Big5Find(before, "USD"), 3, "EUR");
  EXPECT_EQ(PriceTitle(form), expected);
  const RefLookupSession& after = LookupSessionOf(*form.Tables().Editor());
  EXPECT_FALSE(after.AnsweredForAll);
  EXPECT_TRUE(after.AllUsePreference);
  EXPECT_EQ(form.Tables().Editor()->OldPTSelect.size(), 1u);
  form.close();
}

// The answers for all tariffs hold while the editor's tables are closed
// for another tool and opened again.
TEST_F(HeaderVisitFormTest, AnswersHoldWhileTheTablesReopen) {
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  ASSERT_NE(form.Tables().Editor(), nullptr);
  RefLookupSession& session = LookupSessionOf(*form.Tables().Editor());
  session.AnsweredForAll = session.AllUsePreference = true;
  form.Tables().Close();
  ASSERT_TRUE(form.LoadLayoutTables());
  ASSERT_NE(form.Tables().Editor(), nullptr);
  const RefLookupSession& back = LookupSessionOf(*form.Tables().Editor());
  EXPECT_TRUE(back.AnsweredForAll);
  EXPECT_TRUE(back.AllUsePreference);
}

}  // namespace
}  // namespace vyr
