// Searching a text in the fields of a body ("搜尋資料") and replacing a
// text in one field ("取代資料"), also shortening tariff codes.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class BodyEditor;

// What the search remembers between commands.
struct BodySearchState {
  // The checks of the dialog's field list: entry 0 is "all fields", entry
  // k + 1 the k-th field of the body table. Empty until the first search.
  std::vector<bool> FieldChecks;
  std::string Text;
  bool Next = false;  // go on after the last hit
  int LastHitField = -1;
};

// The dialog's answer to a search.
struct BodySearchAnswer {
  std::vector<bool> FieldChecks;
  std::string Text;
  bool Next = false;
};

// A body of fewer than 2 rows shows "資料須多於一行才會執行 !" and answers
// false.
bool BodyHasRowsToSearch(BodyEditor& editor);

// Finds the text (upper-case copies, anywhere in a value) in the checked
// fields F... of the body, from the first row or after the last hit on the
// current row; not from the top it wraps once to the first row. A hit
// leaves the cursor on its row and answers the field's index in the table;
// without one the cursor returns, "沒有找到 [text] 字串 !" is shown and the
// answer is -1.
int FindBodyText(BodyEditor& editor, BodySearchState& state, bool fromTop);

// Takes the dialog's answer into the state (going on only with the same
// text) and searches.
int SearchBody(BodyEditor& editor, BodySearchState& state, const BodySearchAnswer& answer);

// Where a replacement applies.
enum class ReplaceScope {
  AllRows = 1,       // "從第一行資料開始"
  FromCurrentRow,    // "只取代游標所在位置以下(含)的資料"
  Block,             // "只取代區段內的資料"
  ListedItems,       // "按項次號碼填入 (如：1,3,5-10)"
  ShortenTariffCode  // "縮減稅則號別的長度"
};

struct BodyReplaceRequest {
  // The current field; shortening works on the tariff-code field (role IV25).
  std::string FieldName;
  std::string Find, ReplaceWith;
  std::string ItemList;             // "1,3,5-10"
  int CodeLength = 0;               // digits kept of a tariff code
  bool WithoutPunctuation = false;  // "不含 . 及 - 符號"
  ReplaceScope Scope = ReplaceScope::AllRows;
};

// A tariff code cut after its n-th digit; with withoutPunctuation blanks,
// dots and dashes go first. A code of no more than n characters, or with
// fewer digits, stays whole.
std::string ShortenTariffCode(const std::string& code, int digits, bool withoutPunctuation);

// Replaces in one batch update; the rows of listed items are their item
// rows and the continuation rows under them, never "B", "S" or "T" rows.
// The cursor comes back. Answers the rows changed (0 on a read-only file).
int ReplaceBodyData(BodyEditor& editor, const BodyReplaceRequest& request);

}  // namespace vyr
