// An import and an export master form whose field maps point at each other,
// and the loading of one of them with a fresh working set, for the tests of
// the data exchange and of its window.
#pragma once

#include <string>
#include <vector>

#include "common/Global.h"
#include "exchange/import/customers/CustomerImportFixture.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormSource.h"
#include "formats/masterform/MasterFormTables.h"

namespace vyr::test {

// An import and an export master form that map their header entry and two
// item fields onto each other: the import form's 20-byte text F2 is the
// export form's F3, its 10-byte amount F3 the export form's F2.
class ExchangeFormsTest : public CustomerImportTest {
 protected:
  void SetUp() override {
    CustomerImportTest::SetUp();
    Global.WorkTempDBTPath = Sub("tempdbt/");
    importForm = Form("VYRI.DBT", 10001, 20001, {{1, 5, "T", 1}, {2, 20, "X", 3}, {3, 10, "R", 2}});
    exportForm = Form("VYRE.DBT", 20001, 10001, {{1, 5, "T", 1}, {2, 10, "R", 3}, {3, 20, "X", 2}});
  }
  struct Field {
    int No, Length;
    const char* Attribute;
    int SourceNo;
  };
  std::string Form(const std::string& name, int entryNo, int sourceNo, const std::vector<Field>& fields) {
    std::string text = "[Entry]\nEntryNo = " + std::to_string(entryNo) + "\nEntryName = E" +
                       std::to_string(entryNo) + "\nSourceNo = " + std::to_string(sourceNo) + "\n";
    for (const Field& f : fields)
      text += "[Field]\nType = I\nFieldNo = " + std::to_string(f.No) + "\nFieldName = F" +
              std::to_string(f.No) + "\nFieldLength = " + std::to_string(f.Length) +
              "\nAttribute = " + f.Attribute + "\nSourceNo = " + std::to_string(f.SourceNo) + "\n";
    const std::string source = WriteFile(name + ".txt", text);
    const std::string target = Folder() + name;
    std::string error;
    EXPECT_TRUE(MakeMasterFormFile(source, target, Sub("make/"), error)) << error;
    return target;
  }
  void Load(const std::string& form, const std::string& type) {
    CreateDBTTables(Global.WorkMainPath);
    FillCB2F0Defaults(Global.WorkMainPath);
    ASSERT_TRUE(ReadDBTFile(form, Global.WorkMainPath, false, false));
    Global.IEType = type;
    ASSERT_TRUE(datafile::MakeWorkTables(Global.WorkDataPath, false, false));
  }
  std::string importForm, exportForm;
};

}  // namespace vyr::test
