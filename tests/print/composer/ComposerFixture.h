// A master form, a sub-form library and data files made in the test for the
// page composer, with the stand-in text measures and no pictures.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/db/Variant.h"
#include "platform/report/TextMeasurer.h"
#include "print/composer/ComposerGraphics.h"
#include "print/composer/FormPageComposer.h"
#include "support/PdfPageCount.h"
#include "support/TestServices.h"

namespace vyr::test {

using ColumnValues = std::map<std::string, Variant>;

// Pictures of fixed sizes by name; fonts all installed but those named.
class FakeComposerGraphics : public ComposerGraphics {
 public:
  bool LoadPicture(const std::string& name, bool showMessage, PictureInfo& info) override;
  bool MakeBarcode(const std::string& text, const std::string& kind, const std::string& fileName,
                   bool checksum, double height, double width, bool showText, int& rowHeight,
                   int& rowWidth) override;
  bool FontInstalled(const std::string& name) override;

  std::map<std::string, PictureInfo> Pictures;
  std::vector<std::string> MissingFonts;
  std::vector<std::string> Barcodes;  // "kind:text"
};

// Entry numbers of the roles the composer uses.
inline constexpr int kDeclNoEntry = 10010;
inline constexpr int kTotalPagesEntry = 10052;
inline constexpr int kPageOfEntry = 10053;
inline constexpr int kFirmEntry = 10093;
inline constexpr int kExtraPagesEntry = 10140;
inline constexpr int kContinueEntry = 10114;
inline constexpr int kLastPageEntry = 10152;

class ComposerTest : public ProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A folder under the test folder, created.
  std::string SubFolder(const std::string& name) const;
  // A form of the master form (CB20); columns given override the defaults
  // (A4 portrait, body 60 mm, single-line items).
  void AddForm(int formNo, const std::string& name, const ColumnValues& columns = {});
  // An entry placed on a form (CB23) and a body field (CB24).
  void AddEntry(int formNo, int entryNo, const ColumnValues& columns);
  void AddField(int formNo, int fieldNo, const ColumnValues& columns);
  // The item forms INV and PKG, two items a page (5 mm lines, a 9 mm body):
  // the body entry at 100 mm, fields 1 and 2.
  void AddTwoItemForms();
  // The vehicle certificate CAR (form 1, goods names from 100 mm, body
  // numbers in F12) and, with AddThreeCarCertificate, in the work folder
  // one item TOYOTA of the three cars ABC1, ABC2, ABC3.
  void AddCarCertificateForm();
  void AddThreeCarCertificate();
  // A header field of the work folder's data file, and an item row (F1 mark,
  // F2 name, F12 amount).
  void PutEntry(const std::string& folder, int entryNo, const std::string& text);
  std::string EntryText(const std::string& folder, int entryNo);
  void AddItem(const std::string& folder, const std::vector<std::string>& values);
  // Writes the working set of a folder as a data file.
  bool WriteDataFile(const std::string& folder, const std::string& path);
  // A fresh working set (header and bodies) in a folder.
  std::string NewWorkingSet(const std::string& name);

  // The page table's rows as "page:type:data" (descriptions as "page:desc:HPos-VPos"),
  // of one data file and form, in key order.
  std::vector<std::string> PageRows(FormPageComposer& composer, int dataFile = 0, int form = 0);
  // The text rows of one page, trimmed, in key order.
  std::vector<std::string> PageTexts(FormPageComposer& composer, int page, int dataFile = 0, int form = 0);

  std::unique_ptr<FormPageComposer> NewComposer(const std::vector<std::string>& forms);

  std::string master, work, preview, provisional;
  FixedCellTextMeasurer measurer;
  FakeComposerGraphics graphics;

 private:
  int seq_ = 0;  // SEQ of the entries and fields added
};

}  // namespace vyr::test
