// The subtotal and total block: the rows of one marker gathered into
// columns (by each field's HField) so that the layouts print them as a small
// table, with the rule lines the block needs.
#include <algorithm>

#include "common/Global.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormTemplates.h"

namespace vyr {

namespace {

bool IsTotalRuleOf(const std::string& text, char c) {
  const std::string trimmed = Trim(text);
  return !trimmed.empty() && std::all_of(trimmed.begin(), trimmed.end(), [c](char x) { return x == c; });
}

// With "?S" or "?Z" in its mask, an empty value still takes a line in its column.
bool TotalMaskPrintsEmpty(const std::string& mask) {
  return mask.find("?S") != std::string::npos || mask.find("?Z") != std::string::npos;
}

}  // namespace

// Starts at the current row and walks the rows of the marker once for each line number, so a
// column's lines are ordered by VLine first and by row second. The marker's rows must therefore
// stand together, beginning at the current one.
bool FormComposition::BuildTotalBlock(const std::string& marker, bool declarationMode, int lineCount) {
  const FormParameters& p = Templates.Params;
  TotalColumns.assign(Templates.Fields.size() + 1, TotalColumn());
  TotalBlockLineCount = 0;
  Table& rows = Data.Rows();
  if (rows.Eof()) return false;
  const Bookmark first = rows.GetBookmark();
  bool impossible = false;
  const std::string& quantity = Global.Roles.IV[9];
  for (int line = 1; line <= lineCount; ++line) {
    rows.GotoBookmark(first);
    for (; !rows.Eof() && Trim(Data.Field(MarkColumn)) == marker; rows.Next()) {
      for (const BodyFieldParam& field : Templates.Fields) {
        if (field.VLine != line) continue;
        // Outside declaration mode a field without a column makes the whole block unusable: the
        // walk goes on, but the columns are cleared at the end and the result is false.
        if (!declarationMode && field.HField == 0) {
          impossible = true;
          continue;
        }
        const std::string column = "F" + std::to_string(field.FieldNo);
        std::string value = Data.BodyField(field.FieldNo);
        // The marker column prints item numbers only; a marker such as "T" counts as empty.
        if (SameName(column, MarkColumn) && !IsItemMarker(Trim(value))) value.clear();
        if (Trim(value).empty() && !TotalMaskPrintsEmpty(field.Mask)) continue;
        const bool vRule = IsTotalRuleOf(value, 'v');
        if (vRule && !(declarationMode && p.VLinePos && p.PrintV && SameName(column, quantity))) continue;
        if (field.HField < 0) continue;
        if (static_cast<std::size_t>(field.HField) >= TotalColumns.size())
          TotalColumns.resize(field.HField + 1);
        TotalColumn& target = TotalColumns[field.HField];
        const bool dashRule = IsTotalRuleOf(value, '-');
        if (dashRule && (declarationMode || line != 1 || !target.Lines.empty())) break;
        if (field.Attribute == "F") continue;
        if (vRule) target.HasVRule = true;
        // The first real value of a column gets a dash line above it, as long as the stored text.
        // RuleWidth keeps the field's length, or the trimmed text's length when the field has
        // none.
        if (!declarationMode && target.Lines.empty() && !dashRule) {
          const FieldDefinition* def = Templates.FieldDefinitionOf(field.FieldNo);
          const int width =
              def && def->FieldLength > 0 ? def->FieldLength : static_cast<int>(Trim(value).size());
          if (target.RuleWidth < width) {
            target.RuleWidth = width;
            target.Lines.push_back({&field, std::string(value.size(), '-')});
          }
        }
        target.Lines.push_back({&field, value});
      }
    }
  }
  // The caller finds the table on the row where it stood before.
  rows.GotoBookmark(first);
  if (impossible) {
    TotalColumns.clear();
    return false;
  }
  if (!declarationMode) ShapeMultiLineTotalBlock(marker);
  for (const TotalColumn& column : TotalColumns)
    TotalBlockLineCount = std::max(TotalBlockLineCount, static_cast<int>(column.Lines.size()));
  return true;
}

void FormComposition::ShapeMultiLineTotalBlock(const std::string& marker) {
  if (marker == "S") {
    // One-line columns drop out; the others are padded to the longest and
    // closed by their rule.
    std::size_t longest = 0;
    for (TotalColumn& column : TotalColumns) {
      // A column with one line holds no more than a rule or a single value. Clearing it before the
      // longest is taken keeps it out of the padding below.
      if (column.Lines.size() == 1) column.Lines.clear();
      longest = std::max(longest, column.Lines.size());
    }
    for (TotalColumn& column : TotalColumns) {
      if (column.Lines.empty()) continue;
      // Copied, because the resize may move the lines in memory. Columns of 2 and 3 lines both end
      // with 4: padded to 3, then the rule.
      const TotalLine rule = column.Lines.front();
      column.Lines.resize(longest, {rule.Field, std::string()});
      column.Lines.push_back(rule);
    }
  } else if (marker == "T" && Templates.Params.PrintV) {
    for (TotalColumn& column : TotalColumns) {
      if (column.Lines.size() < 2) {
        column.Lines.clear();
        continue;
      }
      // RuleWidth is 0 when the dash line came from the data; its own length then sets the width
      // of the closing line.
      if (column.RuleWidth > 0)
        column.Lines.front().Text = std::string(column.RuleWidth, '-');
      else
        column.RuleWidth = static_cast<int>(column.Lines.front().Text.size());
      // The "v" line closes the column at the same width as the dashes on top.
      column.Lines.push_back({column.Lines.front().Field, std::string(column.RuleWidth, 'v')});
    }
  }
}

}  // namespace vyr
