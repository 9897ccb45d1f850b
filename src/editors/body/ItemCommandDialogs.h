// The values of the dialogs behind the line-item editor's item, series,
// carton-number and form-list commands: what is set before each is shown
// and what the user chose. Without an installed form each answers Cancel.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vyr {

// "刪除表身資料": the item range and the field range as typed (a field box
// reads "F12 ..." or "012 ...": its first three characters hold the number).
struct BodyDeleteDialog {
  std::string BodyType;  // in
  bool DeleteAll = false;
  bool DeleteItems = false;
  std::string FromItem, ToItem;
  bool WithHeadings = false;
  bool DeleteFields = false;
  std::string FromField, ToField;
  bool DeleteSubtotals = false;
  bool DeleteBlankRows = false;
};

// Where a series of values starts: the first row, the cursor, after the
// last row, or only the rows of the marked block.
enum class SeriesStart { FirstRow = 0, Cursor = 1, AfterLastRow = 2, BlockOnly = 3 };

// "產生連續數值": numbers from Start to End by Step, with an identifier in
// front (IdPosition 1) or behind (2).
struct FillSequenceDialog {
  std::string IdCode;
  double Start = 1, End = 1, Step = 1;
  int IdPosition = 0;
  int StartPosition = static_cast<int>(SeriesStart::AfterLastRow);
  bool LeadingZeros = false;   // "補前置零"
  bool TrailingZeros = false;  // "小數位補齊"
  bool Overwrite = false;      // over the numbered rows instead of new ones
};

// "產生連續箱號": Step cartons to a row, each row's text prefix + first +
// suffix, with "-" and the last carton for more than one.
struct SetCartonDialog {
  std::string Prefix, Suffix;
  int Start = 1, End = 1, Step = 1;
  int StartPosition = static_cast<int>(SeriesStart::AfterLastRow);
  bool Overwrite = false;
};

// "設定重編箱號的起始值".
struct RenumberCartonsDialog {
  bool BlockMarked = false;  // in: the block-only choice is offered
  int Start = 1;
  bool RestartOnNewExpression = true;  // "不同箱號表示式時則分開算"
  int RestartStart = 1;
  bool RestartAtNo = true;  // "箱號有 '/NO' 時則分開算"
  int NoStart = 1;
  bool FixedAffixesOnly = false;  // "只作固定前/後識別符號的箱號"
  std::string Prefix, Suffix;
  bool BlockOnly = false;
};

// "製作 Break Down": works on the open data file by itself.
struct BreakDownDialog {};

// The temporary form the combined forms make, and how many forms it takes.
inline constexpr int kCombinedFormNo = 88888;
inline constexpr std::size_t kMaxCombinedForms = 30;

// "多重選單": builds the combined form 88888 ("併單", class "標準") in the
// work master form's CB20, CB23 and CB24 from the chosen forms.
struct CombineFormsDialog {
  std::vector<int> FormNos;
  std::string MasterFolder;
};

// "顯示表單說明" over the forms of the list as it shows them; on OK the form
// chosen there.
struct FormDescriptionsDialog {
  int CurrentFormNo = 0;
  bool ListByNumber = true;
  std::string Filter;
  bool Filtered = false;
  std::string Folder;
  std::string TableName = "CB20.DB";
  int ChosenFormNo = 0;  // out
};

// The forms of the list's selection to combine, the first 30 in their
// order, over the work master form; false (nothing to combine) for fewer
// than two.
bool PrepareCombinedForm(const std::vector<int>& selected, CombineFormsDialog& dialog);

int ShowBodyDeleteDialog(BodyDeleteDialog& dialog);
int ShowFillSequenceDialog(FillSequenceDialog& dialog);
int ShowSetCartonDialog(SetCartonDialog& dialog);
int ShowRenumberCartonsDialog(RenumberCartonsDialog& dialog);
int ShowBreakDownDialog(BreakDownDialog& dialog);
int ShowCombineFormsDialog(CombineFormsDialog& dialog);
int ShowFormDescriptionsDialog(FormDescriptionsDialog& dialog);

}  // namespace vyr
