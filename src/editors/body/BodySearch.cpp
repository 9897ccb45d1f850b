// Search and replace over the rows of a body.
#include "editors/body/BodySearch.h"

#include <algorithm>
#include <cctype>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/BodyRoutines.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RowWalk.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The index of the last field F<number> of the table; -1 when none.
int LastNumberedField(DataSet& body) {
  // The scan runs to the end rather than stopping at the first match, so the result is the highest
  // index whose name is F or f followed by a digit. FindBodyText searches from index 0 up to it.
  int last = -1;
  for (int i = 0; i < body.FieldCount(); ++i) {
    const std::string& name = body.Fields(i).FieldName();
    if (name.size() > 1 && (name[0] == 'F' || name[0] == 'f') &&
        std::isdigit(static_cast<unsigned char>(name[1])) != 0)
      last = i;
  }
  return last;
}

// An empty list of checks searches every field. Otherwise entry 0 stands for all fields and field
// index i looks at entry i + 1, so index 2 is decided by entry 3. An entry past the end of the
// list counts as unchecked.
bool SearchFieldChecked(const std::vector<bool>& checks, int index) {
  auto checked = [&](std::size_t entry) { return entry < checks.size() && checks[entry]; };
  return checks.empty() || checked(0) || checked(static_cast<std::size_t>(index) + 1);
}

}  // namespace

bool BodyHasRowsToSearch(BodyEditor& editor) {
  using namespace vyr::literals;
  if (editor.DataTable().RecordCount() >= 2) return true;
  ShowMessageBox("資料須多於一行才會執行 !"_b5, mtInformation, mbOK);
  return false;
}

int FindBodyText(BodyEditor& editor, BodySearchState& state, bool fromTop) {
  using namespace vyr::literals;
  DataSet& body = editor.DataTable();
  // Values typed into the row are posted before the cursor leaves it, so that the search reads
  // them too.
  if (IsEditing(body)) body.Post();
  const int startRow = body.RecNo();
  const std::string needle = Big5UpperCase(state.Text);
  const int lastField = LastNumberedField(body);
  const int rows = body.RecordCount();
  int hitRow = 0, hitField = -1;
  if (!needle.empty() && rows > 0 && lastField >= 0) {
    body.DisableControls();
    int row = fromTop || startRow < 1 ? 1 : startRow;
    // Going on starts in the current row one field behind the last hit: after a hit in field 4 the
    // first field read is 5. Without an earlier hit LastHitField is -1, which gives field 0.
    int field = fromTop || startRow < 1 ? 0 : state.LastHitField + 1;
    // From the top a single pass is enough, so the wrap counts as used up. Otherwise the second
    // pass runs from row 1 to the last row and reads the starting row in full: with 5 rows and the
    // cursor on row 3 the order is 3, 4, 5, then 1 to 5. A sole occurrence is therefore found
    // again.
    bool wrapped = fromTop;
    while (hitField < 0) {
      if (row > rows) {
        if (wrapped) break;
        wrapped = true;
        row = 1;
      }
      body.SetRecNo(row);
      for (int i = field; i <= lastField; ++i) {
        if (!SearchFieldChecked(state.FieldChecks, i)) continue;
        if (Big5Find(Big5UpperCase(body.Fields(i).AsString()), needle) == std::string::npos) continue;
        hitRow = row;
        hitField = i;
        break;
      }
      ++row;
      // The field offset holds for the first row read only; later rows are searched from their
      // first field.
      field = 0;
    }
    body.EnableControls();
  }
  if (hitField >= 0) {
    state.LastHitField = hitField;
    body.SetRecNo(hitRow);
    return hitField;
  }
  if (startRow > 0) body.SetRecNo(startRow);
  ShowMessageBox("沒有找到 ["_b5 + state.Text + "] 字串 !"_b5, mtWarning, mbOK);
  return -1;
}

int SearchBody(BodyEditor& editor, BodySearchState& state, const BodySearchAnswer& answer) {
  state.FieldChecks = answer.FieldChecks;
  // The new text must be compared before the next line overwrites the old one. A changed text
  // searches from the top even when the answer asks to go on.
  state.Next = answer.Next && answer.Text == state.Text;
  state.Text = answer.Text;
  return FindBodyText(editor, state, !state.Next);
}

std::string ShortenTariffCode(const std::string& code, int digits, bool withoutPunctuation) {
  // The limit is compared with all characters of the trimmed code, punctuation included, and
  // before any is removed: "8471.30" with 7 digits comes back with its dot.
  if (digits >= static_cast<int>(Trim(code).size())) return code;
  std::string value = withoutPunctuation ? StripCodePunctuation(code) : code;
  int seen = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(value[i])) == 0) continue;
    // The cut falls right behind the digit that completes the count: "8471.30.0010" with 6 digits
    // gives "8471.30", or "847130" when the punctuation went first.
    if (++seen == digits) return value.substr(0, i + 1);
  }
  return value;
}

int ReplaceBodyData(BodyEditor& editor, const BodyReplaceRequest& request) {
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData) return 0;
  const bool shorten = request.Scope == ReplaceScope::ShortenTariffCode;
  const std::string fieldName = shorten ? Global.Roles.BodyField("IV25") : request.FieldName;
  if (body.FindField(fieldName) == nullptr) return 0;
  if (!shorten && request.Find.empty()) return 0;
  BatchUpdate batch(editor);
  // Declared after the batch, the walk is destroyed before it, while the batch update is still
  // open.
  RowWalk walk(body);
  int first = 1, last = body.RecordCount();
  if (request.Scope == ReplaceScope::Block) {
    if (editor.BlockStart < 1) return 0;
    first = editor.BlockStart;
    last = std::min(editor.BlockEnd, last);
  } else if (request.Scope == ReplaceScope::FromCurrentRow) {
    first = std::max(walk.StartRecNo(), 1);
  }
  int count = 0;
  std::string mask;
  // The mask has one character per item number, item n at position n - 1, and "*" marks a chosen
  // item.
  if (request.Scope == ReplaceScope::ListedItems) ParseItemRanges(request.ItemList, count, mask);
  editor.LoadFieldAttributes(fieldName);
  const std::string& markField = editor.RowMarkField();
  int item = 0;  // the item the rows belong to; 0 under a heading or a total
  int changed = 0;
  for (int row = first; row <= last; ++row) {
    body.SetRecNo(row);
    editor.ShowProgress(row - first + 1, last - first + 1);
    if (request.Scope == ReplaceScope::ListedItems) {
      const std::string mark = GetInheritedFieldValue(body, markField);
      // A mark that is no number, such as "B", turns the item into 0, which is never chosen. An
      // empty mark leaves the item of the rows above in force.
      if (!mark.empty()) item = TextToIntDef(mark, 0);
      const bool chosen = item >= 1 && item <= static_cast<int>(mask.size()) &&
                          mask[static_cast<std::size_t>(item - 1)] == '*';
      if (!chosen) continue;
    }
    const std::string value = editor.GetFieldText(fieldName);
    const std::string result = shorten
                                   ? ShortenTariffCode(value, request.CodeLength, request.WithoutPunctuation)
                                   : Big5ReplaceAll(value, request.Find, request.ReplaceWith);
    // The comparison is made before formatting, so a row without a replacement is neither
    // reformatted nor counted.
    if (result == value) continue;
    body.Edit();
    editor.SetFieldText(fieldName, editor.FormatFieldText(result, fieldName));
    body.Post();
    ++changed;
  }
  editor.ShowProgress(0, 0);
  return changed;
}

}  // namespace vyr
