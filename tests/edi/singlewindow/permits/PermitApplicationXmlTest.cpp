#include "edi/singlewindow/permits/PermitApplicationXml.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/permits/PermitTables.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

// The permit dialog's calls in its order: the tables are created when it
// opens, the entry's lines read in, written back on OK, deleted on close.
class PermitApplicationXmlTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Version("01.24.01");
    std::string error;
    ASSERT_TRUE(CreateDX5105Tables(Folder(), error)) << error;
  }
  void Version(const std::string& version) {
    hooks.Install(&PlugInVersionHooks::Version, [version] { return version; });
  }
  // Reads the UTF-8 lines into fresh tables and writes them back (UTF-8).
  std::vector<std::string> RoundTrip(const std::vector<std::string>& utf8,
                                     std::vector<int>* stray = nullptr) {
    std::vector<std::string> lines, written;
    for (const std::string& line : utf8) lines.push_back(Utf8ToBig5(line));
    std::vector<int> strayLines;
    EXPECT_TRUE(ReadTWApplicationXML(Folder(), lines, strayLines));
    if (stray) *stray = strayLines;
    EXPECT_TRUE(WriteTWApplicationXML(Folder(), written));
    for (std::string& line : written) line = Big5ToUtf8(line);
    return written;
  }
  std::vector<std::string> Column(const std::string& sql) {
    Query query(Folder());
    query.SetSQL(sql);
    query.Open();
    std::vector<std::string> values;
    for (query.First(); !query.Eof(); query.Next()) values.push_back(Big5ToUtf8(query.Fields(0).AsString()));
    return values;
  }
  void Empty() {
    std::string error;
    ASSERT_TRUE(CreateDX5105Tables(Folder(), error)) << error;
  }
  ScopedHooks hooks;
};

const std::vector<std::string> kFullApplication = {
    "<Declaration>",
    "    <tw_Application>",
    "        <tw_FunctionalReferenceID>2209913100261213000B</tw_FunctionalReferenceID>",
    "        <mk_eTradeType>NX301</mk_eTradeType>",
    "        <tw_ID>P123</tw_ID>",
    "        <tw_PurposeCode>01</tw_PurposeCode>",
    "        <tw_TypeCode>A1</tw_TypeCode>",
    "        <AdditionalDocument>",
    "            <ID>DOC-1</ID>",
    "            <tw_Content>發票</tw_Content>",
    "            <tw_ImageFileFormat>PDF</tw_ImageFileFormat>",
    "            <mk_FileCategory>01</mk_FileCategory>",
    "            <tw_ImageFileName>/home/broker/inv.pdf</tw_ImageFileName>",
    "            <TypeCode>B8</TypeCode>",
    "            <ResponsibleGovernmentAgency>",
    "                <ID>20</ID>",
    "            </ResponsibleGovernmentAgency>",
    "        </AdditionalDocument>",
    "        <AdditionalInformation>",
    "            <StatementDescription>A &amp; B &amp;lt;C&gt;</StatementDescription>",
    "            <tw_ElectronicReceipt>Y</tw_ElectronicReceipt>",
    "            <Address>",
    "                <tw_ChineseLine>台北市</tw_ChineseLine>",
    "            </Address>",
    "        </AdditionalInformation>",
    "        <Agent>",
    "            <ID>22099131</ID>",
    "            <Name>AGENT</Name>",
    "            <tw_TypeCode>58</tw_TypeCode>",
    "            <Address>",
    "                <tw_ChineseLine>新北市</tw_ChineseLine>",
    "            </Address>",
    "            <Communication>",
    "                <ID>02-1234</ID>",
    "                <TypeID>TE</TypeID>",
    "            </Communication>",
    "            <Communication>",
    "                <ID>a@b.tw</ID>",
    "                <TypeID>MA</TypeID>",
    "            </Communication>",
    "            <Contact>",
    "                <Name>ANN</Name>",
    "            </Contact>",
    "        </Agent>",
    "        <BankAccount>",
    "            <ID>0011</ID>",
    "        </BankAccount>",
    "        <Payment>",
    "            <MethodCode>1</MethodCode>",
    "        </Payment>",
    "        <ResponsibleGovernmentAgency>",
    "            <ID>20</ID>",
    "        </ResponsibleGovernmentAgency>",
    "        <tw_Appointment>",
    "            <tw_ReservationDate>2024-03-05</tw_ReservationDate>",
    "            <tw_ReservationPeriodCode>A</tw_ReservationPeriodCode>",
    "        </tw_Appointment>",
    "        <tw_AuthorizedInformation>",
    "            <tw_AuthorizedTypeCode>1</tw_AuthorizedTypeCode>",
    "            <AdditionalDocument>",
    "                <ID>AUTH1</ID>",
    "            </AdditionalDocument>",
    "        </tw_AuthorizedInformation>",
    "        <tw_Declarer>",
    "            <tw_ChineseName>甲公司</tw_ChineseName>",
    "            <tw_ID>12345678</tw_ID>",
    "            <Address>",
    "                <Line>1 ROAD</Line>",
    "            </Address>",
    "            <Communication>",
    "                <ID>d@e.tw</ID>",
    "                <TypeID>MA</TypeID>",
    "            </Communication>",
    "        </tw_Declarer>",
    "        <tw_ItemGroupReference>",
    "            <tw_SequenceNumeric>1</tw_SequenceNumeric>",
    "        </tw_ItemGroupReference>",
    "        <tw_ItemGroupReference>",
    "            <tw_SequenceNumeric>2</tw_SequenceNumeric>",
    "        </tw_ItemGroupReference>",
    "        <tw_Label>",
    "            <Status>",
    "                <NameCode>A</NameCode>",
    "            </Status>",
    "            <tw_LabelDetail>",
    "                <tw_EndNumber>100</tw_EndNumber>",
    "                <tw_StartNumber>1</tw_StartNumber>",
    "                <tw_Year>2024</tw_Year>",
    "            </tw_LabelDetail>",
    "            <tw_LabelDetail>",
    "                <tw_EndNumber>200</tw_EndNumber>",
    "            </tw_LabelDetail>",
    "            <tw_LabelDetail>",
    "                <tw_Track>T1</tw_Track>",
    "            </tw_LabelDetail>",
    "        </tw_Label>",
    "        <tw_Label>",
    "            <Status>",
    "                <NameCode>B</NameCode>",
    "            </Status>",
    "            <tw_LabelDetail>",
    "                <tw_StartNumber>5</tw_StartNumber>",
    "            </tw_LabelDetail>",
    "        </tw_Label>",
    "        <tw_LocalManufacturer>",
    "            <tw_ChineseName>乙廠</tw_ChineseName>",
    "            <Communication>",
    "                <ID>03-555</ID>",
    "                <TypeID>TE</TypeID>",
    "            </Communication>",
    "        </tw_LocalManufacturer>",
    "        <tw_Quarantine>",
    "            <AdditionalInformation>",
    "                <StatementDescription>ORIGIN</StatementDescription>",
    "            </AdditionalInformation>",
    "        </tw_Quarantine>",
    "        <tw_Wine>",
    "            <AdditionalDocument>",
    "                <ID>W1</ID>",
    "            </AdditionalDocument>",
    "            <AdditionalDocument>",
    "                <ID>W2</ID>",
    "            </AdditionalDocument>",
    "            <GovernmentProcedure>",
    "                <PreviousCode>1</PreviousCode>",
    "            </GovernmentProcedure>",
    "            <PreviousDocument>",
    "                <ID>PREV1</ID>",
    "            </PreviousDocument>",
    "        </tw_Wine>",
    "    </tw_Application>",
    "</Declaration>",
};

// Read and written back, the lines come out as they went in, and each
// value sits in its own column.
TEST_F(PermitApplicationXmlTest, ApplicationsRoundTripThroughTheTables) {
  std::vector<int> stray;
  EXPECT_EQ(RoundTrip(kFullApplication, &stray), kFullApplication);
  EXPECT_TRUE(stray.empty());
  EXPECT_EQ(Column("Select `SEQ` From `DX5105D` Order By `NameCode`, `SEQ`"),
            (std::vector<std::string>{"10", "20", "30", "10"}));
  EXPECT_EQ(Column("Select `AddDOCID` From `DX5105E`"), (std::vector<std::string>{"W1", "W2"}));
  const std::vector<std::string> columns = {"AgentTelNo",   "AgentEMail",   "DeclEMail",
                                            "LocalTelNo",   "PreviousID",   "StatementDesc",
                                            "OrgStatement", "AuthorizedID", "AgencyID"};
  const std::vector<std::string> expected = {"02-1234",      "a@b.tw", "d@e.tw", "03-555", "PREV1",
                                             "A & B &lt;C>", "ORIGIN", "AUTH1",  "20"};
  for (std::size_t i = 0; i < columns.size(); ++i)
    EXPECT_EQ(Column("Select `" + columns[i] + "` From `DX5105`"), std::vector<std::string>{expected[i]})
        << columns[i];
  EXPECT_EQ(Column("Select `AgencyID` From `DX5105A`"), std::vector<std::string>{"20"});
  std::string error;
  EXPECT_TRUE(DeleteDX5105Tables(Folder(), error)) << error;
  EXPECT_FALSE(FindDatabase(Folder())->TableExists("DX5105"));
}

// The label year and the return address follow the plug-in's version.
TEST_F(PermitApplicationXmlTest, VersionDecidesYearTagAndReturnAddress) {
  const struct {
    const char* Version;
    bool YearNumeric, Address;
  } cases[] = {{"01.09.06", true, false}, {"01.09.07", false, false}, {"01.20.01", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    Empty();
    Version(c.Version);
    const std::vector<std::string> lines =
        RoundTrip({"<tw_Application>", "<tw_FunctionalReferenceID>M1</tw_FunctionalReferenceID>",
                   "<AdditionalInformation>", "<tw_ProvedPaper>Y</tw_ProvedPaper>", "<Address>",
                   "<tw_ChineseLine>台北市</tw_ChineseLine>", "</Address>", "</AdditionalInformation>",
                   "<NameCode>A</NameCode>", "<tw_LabelDetail>", "<tw_YearNumeric>2024</tw_YearNumeric>",
                   "</tw_LabelDetail>", "</tw_Application>"});
    const std::string text = ::testing::PrintToString(lines);
    EXPECT_EQ(text.find("<tw_YearNumeric>2024</tw_YearNumeric>") != std::string::npos, c.YearNumeric);
    EXPECT_EQ(text.find("<tw_Year>2024</tw_Year>") != std::string::npos, !c.YearNumeric);
    EXPECT_EQ(text.find("台北市") != std::string::npos, c.Address);
    EXPECT_NE(text.find("<tw_ProvedPaper>Y</tw_ProvedPaper>"), std::string::npos);
  }
}

// Without its kind, an application takes it from its agency code.
TEST_F(PermitApplicationXmlTest, KindComesFromTheAgencyCode) {
  const std::pair<const char*, const char*> cases[] = {{"20", "NX301"}, {"DH", "NX603"}, {"ZZ", "NX5105"}};
  for (const auto& [agency, kind] : cases) {
    SCOPED_TRACE(agency);
    Empty();
    RoundTrip({"<tw_Application>", "<tw_FunctionalReferenceID>M1</tw_FunctionalReferenceID>",
               "<ResponsibleGovernmentAgency>", std::string("<ID>") + agency + "</ID>",
               "</ResponsibleGovernmentAgency>", "</tw_Application>"});
    EXPECT_EQ(Column("Select `eTradeType` From `DX5105`"), std::vector<std::string>{kind});
  }
}

// Nothing read gives nothing written, and a date kept 1911 years ahead is
// written in the common era.
TEST_F(PermitApplicationXmlTest, EmptyTablesAndShiftedYears) {
  EXPECT_TRUE(RoundTrip({}).empty());
  Table app(kDX5105Table, Folder());
  app.Open();
  app.Append();
  app.FieldByName("MsgID").SetAsString("M1");
  app.FieldByName("AppointDate").SetAsDateTime(EncodeDate(3935, 3, 5));
  app.Post();
  app.Close();
  std::vector<std::string> lines;
  ASSERT_TRUE(WriteTWApplicationXML(Folder(), lines));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "            <tw_ReservationDate>2024-03-05</tw_ReservationDate>"),
            lines.end());
}

// A value line outside the element its row belongs to is reported and
// never lands in another row.
TEST_F(PermitApplicationXmlTest, StrayValuesAreReportedNotStored) {
  std::vector<int> stray;
  RoundTrip({"<tw_Application>", "<tw_FunctionalReferenceID>M1</tw_FunctionalReferenceID>",
             "<AdditionalDocument>", "<ID>D1</ID>", "</AdditionalDocument>", "<TypeCode>B8</TypeCode>",
             "<tw_Track>T1</tw_Track>", "<Agent>", "<Communication>", "<ID>02-1</ID>"},
            &stray);
  EXPECT_EQ(stray, (std::vector<int>{6, 7, 10, 10}));
  EXPECT_EQ(Column("Select `TypeCode` From `DX5105A`"), std::vector<std::string>{""});
  EXPECT_TRUE(Column("Select `MsgID` From `DX5105`").empty()) << "an application without its end is not kept";
}

// A set the folder cannot hold in full is not left behind in part.
TEST_F(PermitApplicationXmlTest, FailedCreationLeavesNoTables) {
  std::string error;
  ASSERT_TRUE(DeleteDX5105Tables(Folder(), error)) << error;
  Query view(Folder());
  view.SetSQL("Create View `DX5105B` As Select 1 As `x`");
  view.ExecSQL();
  EXPECT_FALSE(CreateDX5105Tables(Folder(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(FindDatabase(Folder())->TableExists("DX5105"));
  EXPECT_FALSE(FindDatabase(Folder())->TableExists("DX5105A"));
}

}  // namespace
}  // namespace vyr::test
