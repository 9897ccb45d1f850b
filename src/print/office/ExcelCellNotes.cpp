/*
 * Carries the extras of a sheet's cells: hyperlinks, comments, validations and the filter range.
 * MoveExcelCellNotes keeps them on their cells when a row is inserted, and the two writing
 * functions hand them to libxlsxwriter, apart from the filter, which is only moved here. Rows and
 * columns count from 1 in ExcelSheet and from 0 in the writer, so one is subtracted at each call.
 * The writer takes C strings, and the texts behind a validation rule are kept in local storage
 * until its calls are done.
 */
#include "print/office/ExcelCellNotes.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// The writer's names of a validation's kinds, operators and error styles.
std::uint8_t ValidationType(const std::string& type) {
  // The formula variants are used because the limits arrive as formula text, not as numbers or
  // dates. A kind not listed here, an empty one included, becomes "any".
  static const std::map<std::string, std::uint8_t> types = {
      {"whole", LXW_VALIDATION_TYPE_INTEGER_FORMULA}, {"decimal", LXW_VALIDATION_TYPE_DECIMAL_FORMULA},
      {"list", LXW_VALIDATION_TYPE_LIST_FORMULA},     {"date", LXW_VALIDATION_TYPE_DATE_FORMULA},
      {"time", LXW_VALIDATION_TYPE_TIME_FORMULA},     {"textLength", LXW_VALIDATION_TYPE_LENGTH_FORMULA},
      {"custom", LXW_VALIDATION_TYPE_CUSTOM_FORMULA}};
  const auto found = types.find(type);
  return found == types.end() ? static_cast<std::uint8_t>(LXW_VALIDATION_TYPE_ANY) : found->second;
}
std::uint8_t ValidationCriteria(const std::string& name) {
  static const std::map<std::string, std::uint8_t> criteria = {
      {"notBetween", LXW_VALIDATION_CRITERIA_NOT_BETWEEN},
      {"equal", LXW_VALIDATION_CRITERIA_EQUAL_TO},
      {"notEqual", LXW_VALIDATION_CRITERIA_NOT_EQUAL_TO},
      {"greaterThan", LXW_VALIDATION_CRITERIA_GREATER_THAN},
      {"lessThan", LXW_VALIDATION_CRITERIA_LESS_THAN},
      {"greaterThanOrEqual", LXW_VALIDATION_CRITERIA_GREATER_THAN_OR_EQUAL_TO},
      {"lessThanOrEqual", LXW_VALIDATION_CRITERIA_LESS_THAN_OR_EQUAL_TO}};
  // An empty or unknown operator counts as "between", which has no entry of its own in the table.
  const auto found = criteria.find(name);
  return found == criteria.end() ? static_cast<std::uint8_t>(LXW_VALIDATION_CRITERIA_BETWEEN) : found->second;
}
std::uint8_t ValidationErrorType(const std::string& style) {
  if (style == "warning") return LXW_VALIDATION_ERROR_TYPE_WARNING;
  if (style == "information") return LXW_VALIDATION_ERROR_TYPE_INFORMATION;
  return LXW_VALIDATION_ERROR_TYPE_STOP;
}

// A text the writer keeps while the sheet is written: nullptr for none.
char* WriterText(std::deque<std::string>& kept, const std::string& text) {
  // The result points into the kept string, so the container has to outlive the writer's call. A
  // deque is needed: adding at its end leaves earlier strings in place, whereas a growing vector
  // would move them and break pointers already handed out.
  if (text.empty()) return nullptr;
  kept.push_back(text);
  return kept.back().data();
}

}  // namespace

// Makes room for a new row at the given number and gives it the comments and validations of
// formatRow, which is numbered as before the insertion. A formatRow of 0 copies nothing.
// Hyperlinks are moved but not copied.
void MoveExcelCellNotes(ExcelSheet& sheet, int row, int formatRow) {
  // The model row's number after the insertion, because the loops below compare it with rows
  // already moved. Inserting at 5 with model row 5 gives 6; with model row 4 it stays 4.
  const int from = formatRow >= row ? formatRow + 1 : formatRow;
  for (ExcelHyperlink& link : sheet.Hyperlinks)
    if (link.Row >= row) ++link.Row;
  // A first row of 0 means that there is no filter. Inserting at row 5 turns a filter over rows 3
  // to 10 into 3 to 11, while inserting at row 3 moves it to 4 to 11.
  if (ExcelMerge& filter = sheet.AutoFilter; filter.FirstRow > 0) {
    if (filter.FirstRow >= row) ++filter.FirstRow;
    if (filter.LastRow >= row) ++filter.LastRow;
  }
  // Copies are gathered apart, since adding to sheet.Comments inside the loop could reallocate it
  // and invalidate the iteration.
  std::vector<ExcelComment> copies;
  for (ExcelComment& comment : sheet.Comments) {
    if (comment.Row >= row) ++comment.Row;
    if (formatRow > 0 && comment.Row == from) {
      copies.push_back(comment);
      copies.back().Row = row;
    }
  }
  sheet.Comments.insert(sheet.Comments.end(), copies.begin(), copies.end());
  for (ExcelValidation& validation : sheet.Validations) {
    std::vector<ExcelMerge> added;
    for (ExcelMerge& range : validation.Ranges) {
      if (range.FirstRow >= row) ++range.FirstRow;
      if (range.LastRow >= row) ++range.LastRow;
      // A range that spans the new row has already grown to cover it, so only one that holds the
      // model row without the new row needs an addition. For an insertion at 5 modelled on row 4,
      // a range of 3 to 8 becomes 3 to 9 and is done, but 3 to 4 needs row 5 added.
      if (formatRow > 0 && range.FirstRow <= from && from <= range.LastRow &&
          !(range.FirstRow <= row && row <= range.LastRow))
        added.push_back({row, range.FirstColumn, row, range.LastColumn});
    }
    // A run of added rows makes one range.
    for (const ExcelMerge& range : added) {
      // Looks for a range with the same columns that ends just above the new row: 3 to 4 is
      // extended to 3 to 5. With none, as when 5 to 8 has moved down to 6 to 9, row 5 becomes a
      // range of its own.
      const auto above =
          std::find_if(validation.Ranges.begin(), validation.Ranges.end(), [&](const ExcelMerge& r) {
            return r.LastRow == range.FirstRow - 1 && r.FirstColumn == range.FirstColumn &&
                   r.LastColumn == range.LastColumn;
          });
      if (above != validation.Ranges.end())
        above->LastRow = range.LastRow;
      else
        validation.Ranges.push_back(range);
    }
  }
}

void WriteExcelHyperlinks(lxw_worksheet* worksheet, const ExcelSheet& sheet) {
  for (const ExcelHyperlink& link : sheet.Hyperlinks) {
    // The writer's row and column types are unsigned, so a 0 here would wrap round to a huge
    // number after the subtraction.
    if (link.Row < 1 || link.Column < 1) continue;
    // The writer takes web and mail addresses as they are, files as
    // "external:" and places in the workbook as "internal:".
    std::string url;
    // With no target the link points into this workbook. Otherwise a location follows the target
    // after "#": "Prices.xls" with "Sheet2!A1" becomes "external:Prices.xls#Sheet2!A1".
    if (link.Target.empty())
      url = "internal:" + link.Location;
    else if (link.Target.find("://") != std::string::npos || link.Target.rfind("mailto:", 0) == 0)
      url = link.Target + (link.Location.empty() ? "" : "#" + link.Location);
    else
      url = "external:" + link.Target + (link.Location.empty() ? "" : "#" + link.Location);
    // The writer sets the cell's string together with the link, so the cell's own text is passed
    // along; given nullptr, it shows the address instead.
    const ExcelCell* cell = sheet.Find(link.Row, link.Column);
    const std::string shown = cell && !cell->IsNumber && !cell->Text.empty() ? Big5ToUtf8(cell->Text) : "";
    worksheet_write_url_opt(
        worksheet, static_cast<lxw_row_t>(link.Row - 1), static_cast<lxw_col_t>(link.Column - 1), url.c_str(),
        nullptr, shown.empty() ? nullptr : shown.c_str(), link.Tip.empty() ? nullptr : link.Tip.c_str());
  }
}

void WriteExcelCellNotes(lxw_worksheet* worksheet, const ExcelSheet& sheet) {
  for (const ExcelComment& comment : sheet.Comments) {
    if (comment.Row < 1 || comment.Column < 1) continue;
    // Declared inside the loop so that the author's text lives until the call for this comment has
    // returned.
    std::deque<std::string> kept;
    lxw_comment_options options{};
    options.visible = comment.Visible ? LXW_COMMENT_DISPLAY_VISIBLE : LXW_COMMENT_DISPLAY_DEFAULT;
    options.author = WriterText(kept, Big5ToUtf8(comment.Author));
    worksheet_write_comment_opt(worksheet, static_cast<lxw_row_t>(comment.Row - 1),
                                static_cast<lxw_col_t>(comment.Column - 1), Big5ToUtf8(comment.Text).c_str(),
                                &options);
  }
  for (const ExcelValidation& validation : sheet.Validations) {
    // The writer asks for the formulas of the kinds that need them.
    if (!validation.Type.empty() && validation.Formula1.empty()) continue;
    std::deque<std::string> kept;
    lxw_data_validation rule{};
    rule.validate = ValidationType(validation.Type);
    const bool between = validation.Operator.empty() || validation.Operator == "between" ||
                         validation.Operator == "notBetween";
    // Only the between kinds compare with two limits; a list or custom rule has one formula
    // whatever its operator says.
    const bool twoFormulas = between && validation.Type != "list" && validation.Type != "custom";
    // For the kinds left out here the criteria stays at zero, as they compare nothing.
    if (rule.validate != LXW_VALIDATION_TYPE_ANY && rule.validate != LXW_VALIDATION_TYPE_LIST_FORMULA &&
        rule.validate != LXW_VALIDATION_TYPE_CUSTOM_FORMULA)
      rule.criteria = ValidationCriteria(validation.Operator);
    // A list written out ("A,B,C") goes as its items: the writer keeps no
    // copy of its own of such a formula.
    std::vector<char*> items;
    const std::string& list = validation.Formula1;
    // Only a quoted list is split; an unquoted one, such as a cell range, falls through to
    // value_formula below.
    if (validation.Type == "list" && list.size() >= 2 && list.front() == '"' && list.back() == '"') {
      rule.validate = LXW_VALIDATION_TYPE_LIST;
      std::size_t start = 1;
      // For "A,B,C" in its quotes the closing quote is at 6: the items start at 1, 3 and 5, the
      // last ends at the quote, and start becomes 7, which ends the loop. Allowing start to equal
      // the quote's position keeps the empty item after a trailing comma.
      while (start <= list.size() - 1) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos || comma > list.size() - 1) comma = list.size() - 1;
        kept.push_back(list.substr(start, comma - start));
        items.push_back(kept.back().data());
        start = comma + 1;
      }
      // The writer finds the end of the list by this null pointer. It must be added before data()
      // is taken, since adding may move the array.
      items.push_back(nullptr);
      rule.value_list = items.data();
    } else if (twoFormulas) {
      // When the second limit is missing, the first serves as both, so "between" with only 5
      // accepts just 5.
      rule.minimum_formula = WriterText(kept, validation.Formula1);
      rule.maximum_formula =
          WriterText(kept, validation.Formula2.empty() ? validation.Formula1 : validation.Formula2);
    } else {
      rule.value_formula = WriterText(kept, validation.Formula1);
    }
    rule.ignore_blank = validation.AllowBlank ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF;
    rule.show_input = validation.ShowInput ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF;
    rule.show_error = validation.ShowError ? LXW_VALIDATION_ON : LXW_VALIDATION_OFF;
    // Inverted, because the sheet records that the arrow is hidden while the writer asks whether
    // to show it.
    rule.dropdown = validation.HideDropDown ? LXW_VALIDATION_OFF : LXW_VALIDATION_ON;
    rule.error_type = ValidationErrorType(validation.ErrorStyle);
    rule.input_title = WriterText(kept, Big5ToUtf8(validation.PromptTitle));
    rule.input_message = WriterText(kept, Big5ToUtf8(validation.Prompt));
    rule.error_title = WriterText(kept, Big5ToUtf8(validation.ErrorTitle));
    rule.error_message = WriterText(kept, Big5ToUtf8(validation.Error));
    // One rule serves all its ranges, so kept and items must stay alive until this loop ends.
    for (const ExcelMerge& range : validation.Ranges)
      worksheet_data_validation_range(worksheet, static_cast<lxw_row_t>(range.FirstRow - 1),
                                      static_cast<lxw_col_t>(range.FirstColumn - 1),
                                      static_cast<lxw_row_t>(range.LastRow - 1),
                                      static_cast<lxw_col_t>(range.LastColumn - 1), &rule);
  }
}

}  // namespace vyr
