// The templates the page composer lays a form out from: which master form or
// sub-form library a form reference names, the form's parameters (paper,
// body, switches), its placed entries and body fields, and the body field
// definitions of the data file.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {

class DataSet;
class Query;
class ComposerGraphics;

// A header, footer or body-area entry placed on a form (a CB23 or CB23L row).
struct EntryTemplate {
  int Seq = 0;
  int EntryNo = 0;
  int RefEntryNo = 0;
  std::string Type, Attribute, Adjust;
  bool VDepend = false;
  bool VPosSet = false;  // VPos neither blank nor 0
  double VPos = 0, HPos = 0, PrintWidth = 0, PrintHeight = 0, LineHeight = 0, HOffset = 0;
  double ImageWidth = 0, ImageHeight = 0;
  std::string FontName;
  int FontSize = 0, FontStyle = 0, FontColor = 0;
  bool Underline = false, Combine = false, WordWrap = false;
  std::string Character, ImageFile, Mask, Note, EntryName;
};

// The lists of a form's entries, each kept by its attribute and type.
enum class EntryView {
  Header,     // H with E, B, F, D, K
  Footer,     // T with E, B, F, D, K
  ShipMark,   // S or s, E
  Container,  // C or c, E
  HDetail,    // D, E, at a fixed place
  NEntry,     // N, E, at a fixed place: overflow on the next pages
  TDetail,    // D, E, after the items
  MDetail,    // M or m, E
  SDetail,    // A a P p Q q R r, E: moved after the body when too long
  LDetail,    // L, E or B, after the body and the marks
  TotalMark,  // C: totals and notes
  Body,       // B with I, P, S, X, T
};
// True when the entry belongs to the list. An entry whose Adjust is "*" is
// never printed and belongs to none.
bool InEntryView(const EntryTemplate& entry, EntryView view);

// A body field placed on a form (a CB24 or CB24L row whose Adjust is not "*").
struct BodyFieldParam {
  int Seq = 0, FieldNo = 0, RecordIndex = 0, VLine = 0, HField = 0;
  double HPos = 0, VPos = 0;
  int PrintDec = -1;  // -1: no value in the template
  std::string FieldName, Attribute;
  double PrintWidth = 0;
  bool WordWrap = false, Underline = false, PrintLines = false;
  int WidthUnit = 0;
  std::string Adjust, Part;
  int FixField = 0;
  std::string Condition;
  std::string FontName;
  int FontSize = 0, FontStyle = 0, FontColor = 0;
  int PrintHeight = 0;
  std::string Mask, Note, AddedPrintColumn, AddedPrintNote;
  double ImageWidth = 0, ImageHeight = 0;
  int PrintNo = 0;
  // Values already printed, for a field that prints repeats as a ditto mark:
  // the previous item's values over its rows, and how the current item
  // compared with them (0 same, 1 different, 2 both empty, 3 not compared).
  std::vector<std::string> DittoValues;
  int DittoState = 3;
};

// A body field as the data file defines it (a CB22D row of the form's type).
struct FieldDefinition {
  int FieldNo = 0, FieldLength = 0, UnitLength = 0;
  std::string UnitPosition, DefaultUnit;
  int Decimal = 0;
  std::string Attribute;
  bool Summed = false;
  // The form field's print width in whole characters, and the longest
  // printed length over all rows and over total and subtotal rows.
  int PrintChars = 0, MaxLength = 0, MaxTotalLength = 0;
  std::string FormAttribute, FormAdjust;  // of the first form field printing it
  bool Measured = false;
  bool UnitShown = false;  // the unit was printed on this page
};
inline constexpr int kMaxFieldDefinitions = 301;

// The fourteen added-print switches in the order of the added-print choice.
enum AddedPrint {
  kAddBySEQ,
  kCombineD,
  kAddBrand,
  kAddModelNo,
  kAddSpecific,
  kAddGoodsNo,
  kAddCountry,
  kAddOrgName,
  kAddDeclNo,
  kAddBondedNo,
  kCombineA,
  kCombineE,
  kCombineB,
  kCombineC,
  kAddedPrintCount
};
// The third state of CombineB: left blank in the form.
inline constexpr int kSwitchGrey = 2;

struct FormParameters {
  int FormNo = 0;
  std::string FormName;
  double FormWidth = 0, FormHeight = 0, BodyHeight = 0;
  double HOffset = 0, VOffset = 0, BHOffset = 0, BVOffset = 0;
  bool Landscape = false;
  std::string TitleType, TailerType, FormType, BodyPrintMode, NextFormName, ImageFile;
  std::string FontName;
  int FontSize = 11;
  double LineHeight = 0;
  bool Continued = false, PMValue = false;
  int SpaceLines = 0;
  bool ToNext = false, SpaceLine = false, BSpaceLine = false, NotSpace = false, VLinePos = false;
  bool AddDashLine = false, Print1Line = false;
  int PrintLines = 0, AddItemLineNo = 0, AddBodyLineNo = 0;
  bool PrintTotal = false, PrintV = false;
  int NullCondition = 0;
  std::string NullConditionField;  // "F" + NullCondition, empty when none
  bool OnListPlus = false, OnListMinus = false, PrintS = false;
  // 0 off, 1 on, kSwitchGrey (CombineB only) blank.
  std::array<int, kAddedPrintCount> Added{};
  int PageWidthPx = 0, PageHeightPx = 0;
};

// What a form reference resolved to.
struct ResolvedForm {
  std::string FormName;  // the form, or the sub-form of a library
  std::string FormDesc;
  bool Library = false;        // the templates are a sub-form library's
  std::string TemplateFolder;  // WorkMainPath or WorkPreviewPath
  int ExtraPages = 0;
  std::string ExcelDefinition;
  std::vector<std::string> Devices;  // batch-print devices behind the reference
};

// The added-print choice asked of the user before a goods form is composed:
// given the work folder, the data file's name, the fourteen checks (as the
// form has them) and which may be changed, it answers -1 to keep the form's
// switches, or 1 with the checks to take. The added-print dialog installs
// it; the default keeps the form's switches.
struct ComposerChoiceHooks {
  std::function<int(const std::string& workFolder, const std::string& dataFileName,
                    std::array<int, kAddedPrintCount>& checks,
                    const std::array<bool, kAddedPrintCount>& enabled)>
      ChooseAddedPrint;
  // Sums the columns of the total block of a body table again, without a
  // window (bodyType "I", "P", ...; table the print data in workFolder).
  std::function<void(const std::string& bodyType, const std::string& workFolder, const std::string& table)>
      RecomputePrintTotals;
  // The cars of a vehicle certificate to print: given the caption and the
  // cars' body numbers, marks the chosen ones in selected and sets whether
  // each car's sequence number prints; false when the user cancels. The
  // car picker installs it; without it every car prints.
  std::function<bool(const std::string& caption, const std::vector<std::string>& bodyNumbers,
                     std::vector<bool>& selected, bool& printSequence)>
      ChooseVehicles;
};
template <>
HookSet<ComposerChoiceHooks>& HooksOf<ComposerChoiceHooks>();

// The file of a sub-form library: "EXTRA" and "EXTRA." name EXTRA.DBL; a
// name with its own extension stays.
std::string LibraryFileName(std::string name);

// The form templates of one composition and the form last read.
class FormTemplates {
 public:
  explicit FormTemplates(ComposerGraphics& graphics) : graphics_(graphics) {}

  // Resolves a form-list line against the caller's form table (CB20 or
  // CB20L in sourceFolder): the form of the master form, or its sub-form in
  // the library it names, read into WorkPreviewPath. False, after an error
  // box naming the reason, when the form, the library or the sub-form is
  // missing. The form's templates are then ready for ReadParameters.
  bool Resolve(const std::string& formLine, const std::string& sourceFolder, const std::string& sourceTable,
               const std::string& workFolder);

  // Reads the named form of the resolved templates: parameters, entries and
  // body fields. False when the form is not there. A second reading of the
  // form last read is skipped. pageCount is the pages composed so far (1:
  // the form's first page). showPictureMessage reports a missing picture.
  bool ReadParameters(const std::string& formName, int pageCount, bool previewJob);
  // Fills the field definitions from CB22D of the work folder.
  void LoadFieldDefinitions(const std::string& workFolder);

  // Forgets the form last read and the per-form state before a form.
  void ResetForForm();
  // Forgets only which form was read last, so that it is read again.
  void ResetLastRead() { lastRead_.clear(); }

  ResolvedForm Form;
  FormParameters Params;
  std::vector<EntryTemplate> Entries;  // the entries of the form last read
  std::vector<BodyFieldParam> Fields;  // its printed body fields
  // The form's fields marked "*" (not printed), whose masks and notes the
  // goods-name joins still read.
  std::vector<BodyFieldParam> NonPrintedFields;
  std::vector<FieldDefinition> FieldDefs;
  bool HasAddedPrintBlocks = false;
  bool FirstAddedPrintReading = true;
  // Fonts the system lacks, each once; the check stops after the first form.
  std::vector<std::string> MissingFonts;
  bool FontCheck = true;

  std::vector<const EntryTemplate*> View(EntryView view) const;
  // Opens the rows of table (CB23, CB24, or their library tables) that
  // belong to the form of Params (FormNo, or FormName in a library), in the
  // form's order and then order.
  void OpenFormRows(Query& rows, const std::string& table, const std::string& order) const;

  const FieldDefinition* FieldDefinitionOf(int fieldNo) const;
  FieldDefinition* FieldDefinitionOf(int fieldNo);

 private:
  void NoteMissingFont(const std::string& font, const std::string& text);
  void ReadSwitches(DataSet& row);
  void ChooseAddedPrint();
  void SizePaper(bool previewJob);
  void LoadEntries();
  void LoadFields(int pageCount);

  ComposerGraphics& graphics_;
  std::string workFolder_;
  std::string lastRead_;
};

// The default body-height rule and the page size rule, shared with tests:
// the body loses one default line to the to-be-continued text except in the
// layouts that place it themselves.
bool LayoutReservesContinuationLine(const std::string& bodyPrintMode);

}  // namespace vyr
