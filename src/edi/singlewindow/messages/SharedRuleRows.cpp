/*
 * Builds lists of check rows as plain data: field, caption, kind of check, code table, columns and
 * condition. Nothing is checked here except by AnyFieldValue, which reads the run when it is
 * called.
 */
#include "edi/singlewindow/messages/SharedRuleRows.h"

#include "edi/singlewindow/messages/XmlValues.h"

namespace vyr {

// Stops at the first filled field; an empty list gives false.
bool AnyFieldValue(DXWorkSet& run, std::initializer_list<int> fields) {
  for (const int field : fields)
    if (HasFieldValue(run, field)) return true;
  return false;
}

std::vector<CheckRuleRow> JoinRuleRows(std::initializer_list<std::vector<CheckRuleRow>> parts) {
  std::vector<CheckRuleRow> rows;
  // Duplicates are kept, and empty parts add nothing.
  for (const auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

std::vector<CheckRuleRow> AttachedImageRows(int entry, RuleCondition documents) {
  using R = RuleCheck;
  // The columns 119, 125 and 128 are those WriteAttachedDocuments cuts from the same kind of line,
  // so a change must be made in both places.
  return {
      {.Field = entry,
       .Caption = "檢附影像文件格式",
       .Check = R::ColumnLines,
       .Min = 0,
       .Max = 5,
       .Text = "/GIF/JPG/PDF/",
       .From = 119,
       .Length = 5,
       .When = documents},
      {.Field = entry,
       .Caption = "檢附影像文件類別",
       .Check = R::CodeColumnLines,
       .Text = "VYR101N",
       .From = 125,
       .Length = 2,
       .When = documents},
      {.Field = entry,
       .Caption = "檢附影像文件名稱",
       .Check = R::ColumnLines,
       .Min = 0,
       .Max = 200,
       .From = 128,
       .Length = 200,
       .When = documents},
  };
}

std::vector<CheckRuleRow> AttachedKindRows(int entry, const char* key, RuleCondition documents,
                                           bool kindRequired) {
  using R = RuleCheck;
  // Only the first row takes key and kindRequired; the agency code is looked up without a key and
  // is not marked required.
  return {
      {.Field = entry,
       .Caption = "檢附文件種類",
       .Check = R::CodeColumnLines,
       .Required = kindRequired,
       .Text = "VYR101",
       .Key = key,
       .From = 1,
       .Length = 2,
       .When = documents},
      {.Field = entry,
       .Caption = "核發機關代碼",
       .Check = R::CodeColumnLines,
       .Text = "VYR47",
       .From = 4,
       .Length = 2,
       .When = documents},
      {.Field = entry,
       .Caption = "檢附影像文件名稱",
       .Check = R::Attachments,
       .From = 128,
       .Length = 200,
       .When = documents},
  };
}

std::vector<CheckRuleRow> OfficeAndPaymentRows(int officeField, int paymentField, const char* key) {
  using R = RuleCheck;
  // Both rows are required and carry no condition, unlike the attachment rows.
  return {
      {.Field = officeField,
       .Caption = "受理單位",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR48",
       .Key = key},
      {.Field = paymentField,
       .Caption = "繳款方式代碼",
       .Check = R::Code,
       .Required = true,
       .Text = "VYR116",
       .Key = key},
  };
}

}  // namespace vyr
