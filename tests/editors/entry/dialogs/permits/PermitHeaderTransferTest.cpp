/*
 * Sends a permit application through the header entries and back for each kind that has such
 * entries, and compares what that kind is expected to carry. Export writes to the shared work
 * entries and import reads them, so an import sees the values of the last export and the two calls
 * must name the same kind. The second test uses this order to show that an empty export clears
 * details already present in the importing application, and that a kind without a transfer changes
 * nothing.
 */
#include "editors/entry/dialogs/permits/PermitHeaderTransfer.h"

#include <gtest/gtest.h>

#include "editors/entry/FormulaFixture.h"
#include "editors/entry/dialogs/permits/PermitKindLayouts.h"
#include "platform/system/DateTime.h"

namespace vyr {
namespace {

class PermitHeaderTransferTest : public test::FormulaFixture {
 protected:
  // Gives each text field the value "v" plus its own name, such as vDeclCName, so a value that
  // lands in the wrong field shows up in the comparison.
  static PermitApplication Filled() {
    PermitApplication application;
    for (const char* field :
         {"MsgID",        "PermitID",       "PurposeCode",   "DeclType",       "ElectronicReceipt",
          "ProvedPaper",  "ReturnSample",   "StatementDesc", "ReturnCAddr",    "DeductionSample",
          "BankAccount",  "ContactOffice",  "Payment",       "AppointPeriod",  "ApprovalID",
          "OrgStatement", "AgentID",        "AgentTypeCode", "AgentName",      "AgentAddress",
          "AgentTelNo",   "AgentContacter", "AgentEMail",    "AuthorizedCode", "AuthorizedID",
          "DeclID",       "DeclTypeCode",   "DeclCName",     "DeclEName",      "DeclCAddress",
          "DeclEAddress", "DeclTelNo",      "DeclEMail",     "LocalCName",     "LocalAddress",
          "LocalTelNo",   "PreviousCode",   "PreviousID"})
      application.Set(field, std::string("v") + field);
    // Stored as a date variant and not through Set, because the round trip is expected to return a
    // date value.
    application.Fields["AppointDate"] = Variant::Date(EncodeDate(2026, 12, 20));
    // The ID is 40 characters long on purpose: the NX201 kinds keep 35 of them and the other kinds
    // that compare it keep all 40.
    application.Documents = {{{"ID", Variant(std::string(40, 'D'))},
                              {"TypeCode", Variant("T1")},
                              {"AgencyID", Variant("AG")},
                              {"Format", Variant("PDF")},
                              {"eType", Variant("E1")},
                              {"FileName", Variant("/scans/a.pdf")},
                              {"Content", Variant("CONTENT")}}};
    application.Marks = GroupPermitMarks({{"A", 113, "T", "1", "9"}, {"", 0, "T", "10", "19"}});
    return application;
  }
};

TEST_F(PermitHeaderTransferTest, ExportThenImportGivesBackEveryFieldButTheMessageNumber) {
  const struct {
    const char* Kind;
    // Lists differ by kind because each is checked for a sample of its own fields. A field absent
    // here is not compared, which says nothing about whether it is transferred.
    std::vector<const char*> Fields;  // compared after the round trip
    std::vector<const char*> DocumentFields;
    // Number of leading ID characters expected back. It is 0 for NX301_DN, whose document fields
    // do not include the ID, so the value is never used there.
    std::size_t IdLength;
  } cases[] = {
      {"NX201_01",
       {"DeclType", "AgentName", "AgentContacter", "DeclEAddress", "DeclTelNo"},
       {"TypeCode", "ID"},
       35},
      {"NX201_07", {"DeclType", "AgentID", "AgentAddress", "DeclTypeCode"}, {"TypeCode", "ID"}, 35},
      {"NX301",
       {"PermitID", "AgentID", "AgentTypeCode", "ApprovalID", "DeclEMail", "AppointDate"},
       {"TypeCode", "AgencyID", "ID", "Format", "eType", "FileName"},
       40},
      {"NX301_AX",
       {"PurposeCode", "AgentTypeCode", "AgentEMail", "ProvedPaper", "AppointDate"},
       {"TypeCode", "AgencyID", "ID", "Format", "eType", "FileName"},
       40},
      {"NX301_DN",
       {"ReturnCAddr", "BankAccount", "AuthorizedCode", "PreviousID", "AgentTelNo"},
       {"TypeCode", "AgencyID"},
       0},
      {"NX401",
       {"OrgStatement", "AuthorizedID", "AgentName", "AgentAddress", "AppointDate"},
       {"AgencyID", "ID", "Content", "Format", "eType", "FileName"},
       40},
      {"NX601",
       {"DeductionSample", "ReturnSample", "LocalTelNo", "AgentEMail", "AppointDate"},
       {"TypeCode", "AgencyID", "ID", "Format", "eType", "FileName"},
       40},
      {"NX603",
       {"DeclType", "ElectronicReceipt", "DeclCAddress", "AgentTypeCode", "AppointDate"},
       {"TypeCode", "AgencyID", "ID", "Format", "eType", "FileName"},
       40},
  };
  const PermitApplication exported = Filled();
  for (const auto& c : cases) {
    // The cases share one set of work entries, so each kind exports again before its own import. A
    // failed assertion here ends the whole test, and later kinds are not tried.
    ASSERT_TRUE(ExportPermitApplication(exported, c.Kind)) << c.Kind;
    PermitApplication imported;
    ASSERT_TRUE(ImportPermitApplication(imported, c.Kind)) << c.Kind;
    // The exported number was vMsgID. Import leaves it empty, so an application filled from the
    // header does not take over another one's number.
    EXPECT_EQ(imported.Text("MsgID"), "") << c.Kind;
    for (const char* field : c.Fields) {
      if (std::string(field) == "AppointDate")
        EXPECT_EQ(imported.Fields["AppointDate"].AsDateTime(), EncodeDate(2026, 12, 20)) << c.Kind;
      else
        EXPECT_EQ(imported.Text(field), exported.Text(field)) << c.Kind << " " << field;
    }
    ASSERT_EQ(imported.Documents.size(), 1u) << c.Kind;
    for (const char* field : c.DocumentFields) {
      std::string expected = exported.Documents[0].at(field).AsString();
      // For NX201_01 the 40 letters become the first 35, while for NX301 substr(0, 40) leaves the
      // text whole.
      if (std::string(field) == "ID") expected = expected.substr(0, c.IdLength);
      EXPECT_EQ(imported.Documents[0].at(field).AsString(), expected) << c.Kind << " " << field;
    }
    // Marks are compared for NX301 alone; the other cases make no statement about them.
    if (std::string(c.Kind) == "NX301") {
      EXPECT_EQ(PermitMarkRows(imported.Marks), PermitMarkRows(exported.Marks));
    }
  }
}

TEST_F(PermitHeaderTransferTest, AnEmptyListRemovesTheDocumentsAndOtherKindsAreLeftAlone) {
  PermitApplication application = Filled();
  // The bare application overwrites the entries with nothing, and the filled one then imports that
  // emptiness: its one document goes and its agent type changes from vAgentTypeCode to the
  // default.
  PermitApplication bare;
  ASSERT_TRUE(ExportPermitApplication(bare, "NX601"));
  ASSERT_TRUE(ImportPermitApplication(application, "NX601"));
  EXPECT_TRUE(application.Documents.empty());
  // The agent type defaults to 58 where the entries hold none.
  EXPECT_EQ(application.Text("AgentTypeCode"), "58");

  // Both calls must return false before touching the application, so the document and the
  // declarant's name are still those of the builder.
  PermitApplication untouched = Filled();
  EXPECT_FALSE(ExportPermitApplication(untouched, "NX5105"));
  EXPECT_FALSE(ImportPermitApplication(untouched, "NX5105"));
  EXPECT_EQ(untouched.Documents.size(), 1u);
  EXPECT_EQ(untouched.Text("DeclCName"), "vDeclCName");
}

}  // namespace
}  // namespace vyr
