// The printouts of the loaded master form's and sub-form library's
// definitions as listings: the lines each report prints, read from the work
// tables (WorkMainPath, WorkLibraryPath) and decoded into the texts shown.
// Nothing is changed.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// A printed column: its heading, its width in millimetres, right-aligned.
struct ListingColumn {
  std::string Heading;
  double Width = 20;
  bool Right = false;
};

// One printed line: the cells of one of the listing's layouts. A heading
// line prints the headings of its layout.
struct ListingLine {
  int Layout = 0;
  std::vector<std::string> Cells;
  bool NewPage = false;
  // The cells printed instead when the line comes first on a page (a group's
  // number or name left blank under its first line); empty: the same.
  std::vector<std::string> PageFirstCells = {};
  // The layouts whose headings are repeated under the page header when the
  // line begins a page (a list that goes on from the page before).
  std::vector<int> PageHeadings = {};
  // A horizontal line above the line.
  bool RuleAbove = false;
};

struct DefinitionListing {
  std::string FormName;  // the report form's name, "TPrtMainForm"
  std::string Caption;   // the window caption
  std::string PageTitle;
  std::string FileLine;  // empty: none
  bool Landscape = true;
  // The first HeadedLayouts layouts are headed under the page header, one
  // heading line each; a listing of several line kinds heads its layouts
  // with heading lines of its own instead.
  std::vector<std::vector<ListingColumn>> Layouts;
  int HeadedLayouts = 1;
  std::vector<ListingLine> Lines;
  // Columns of lines on a page, the headed layouts over each; with
  // ColumnSeparators a line of the first column draws the rule between the
  // two columns.
  int Columns = 1;
  bool ColumnSeparators = false;
};

enum class DefinitionReport {
  MasterForms,       // TPrtMainForm
  Entries,           // TPrtEntryForm
  EntriesSimple,     // TPrtEntrySimpleForm
  BodyFields,        // TPrtBodyForm
  BodyFieldsSimple,  // TPrtBodySimpleForm
  Forms,             // TPrtFormForm
  FormsSimple,       // TPrtFormSimpleForm
  EntryReference,    // TPrtReferenceForm
  FieldReference,    // TItemReferenceForm
  SubForms,          // TPrtLibForm
  SubFormDetails,    // TPrtLibListForm
  Blocks,            // TPrtBlockForm
  Parameters,        // TPrtParamForm
  Formulas,          // TPrtFormularForm
  FormulaHelp,       // TPrtFormularHelpForm
};

// Which forms the detailed form reports print: all of them, or the keys
// given (form numbers as text for master forms, names for sub-forms), each
// form on a new page or not.
struct ListingSelection {
  bool AllForms = true;
  std::vector<std::string> Keys;
  bool NewPagePerForm = false;
};

// The listing of the report over the work tables; a database error reaches
// the caller.
DefinitionListing BuildDefinitionListing(DefinitionReport report, const ListingSelection& selection = {});

// A length in millimetres as printed: thousands separators, two decimals,
// blank for what prints as 0.00.
std::string ListingMillimetres(double value);

}  // namespace vyr
