// Consecutive values and carton numbers of the line-item editor.
#include "editors/body/SeriesFill.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/RoleFields.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/ItemCommandDialogs.h"
#include "editors/body/RowCommands.h"
#include "platform/db/DataSet.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The most carton rows one run writes: more is taken for a mistyped end.
constexpr long long kMostCartonRows = 9999;

// The number of carton rows from start to end, step cartons a row.
long long CartonRowCount(const SetCartonDialog& choices) {
  const long long step = choices.Step > 0 ? choices.Step : 1;
  if (choices.End < choices.Start) return 0;
  return (static_cast<long long>(choices.End) - choices.Start) / step + 1;
}

// Where the values go and which rows count as numbered.
struct SeriesRows {
  SeriesStart Start = SeriesStart::AfterLastRow;
  bool Overwrite = false;
  std::string Field;
  std::string MarkField;
  // Rows written without overwriting, and rows added at the end when
  // overwriting, become note rows "N".
  bool MarkNotes = false;
};

bool IsNumberedSeriesRow(BodyEditor& editor, const std::string& markField) {
  const std::string mark = Trim(editor.GetFieldText(markField));
  return !mark.empty() && mark != "T" && mark != "S" && mark != "B";
}

// Each text on its row: a new one, the current one, or the next numbered
// one. The block choice stops after the block's last row or at the end of
// the table.
void WriteSeries(BodyEditor& editor, const std::vector<std::string>& texts, const SeriesRows& rows) {
  DataSet& body = editor.DataTable();
  const bool blockOnly = rows.Start == SeriesStart::BlockOnly;
  for (const std::string& text : texts) {
    bool note = rows.MarkNotes && !rows.Overwrite;
    if (rows.Overwrite) {
      int found = 0;
      if (rows.Start != SeriesStart::AfterLastRow && !body.IsEmpty()) {
        for (int row = body.RecNo(); row <= body.RecordCount() && found == 0; ++row) {
          if (blockOnly && row > editor.BlockEnd) break;
          body.SetRecNo(row);
          if (IsNumberedSeriesRow(editor, rows.MarkField)) found = row;
        }
      }
      if (found > 0) {
        body.SetRecNo(found);
      } else if (blockOnly) {
        break;
      } else {
        AppendBlankRow(body);
        note = rows.MarkNotes;
      }
    } else if (rows.Start == SeriesStart::AfterLastRow || body.IsEmpty()) {
      AppendBlankRow(body);
    } else if (!blockOnly) {
      const int row = body.RecNo();
      editor.ShiftBlockOnInsert(row);
      body.Insert();
      body.Post();
      body.SetRecNo(row);
    }
    if (note) editor.SetFieldText(rows.MarkField, editor.FormatFieldText("N", rows.MarkField));
    editor.SetFieldText(rows.Field, editor.FormatFieldText(text, rows.Field));
    const int row = body.RecNo();
    if (blockOnly && row >= editor.BlockEnd) break;
    if (row < body.RecordCount()) {
      if (rows.Start != SeriesStart::AfterLastRow || rows.Overwrite) body.SetRecNo(row + 1);
    } else if (blockOnly) {
      break;
    }
  }
}

// Goes to the row the series starts at; false when the block choice has
// no block.
bool PlaceSeriesStart(BodyEditor& editor, SeriesStart start) {
  DataSet& body = editor.DataTable();
  if (start == SeriesStart::BlockOnly) {
    if (editor.BlockStart <= 0 || editor.BlockStart > body.RecordCount()) return false;
    body.SetRecNo(editor.BlockStart);
  } else if (start == SeriesStart::Cursor && body.IsEmpty()) {
    AppendBlankRow(body);
  } else if (start == SeriesStart::FirstRow && !body.IsEmpty()) {
    body.First();
  }
  return true;
}

SeriesStart SeriesStartOf(int position) {
  return position >= 0 && position <= 3 ? static_cast<SeriesStart>(position) : SeriesStart::AfterLastRow;
}

}  // namespace

std::vector<std::string> SequenceTexts(const FillSequenceDialog& choices, int limit) {
  const double step = choices.Step > 0 ? choices.Step : 1;
  // Each value from the start, not a running sum, so that a step such as
  // 0.1 reaches the end it names.
  const double tolerance = step * 1e-9;
  std::vector<std::string> plain;
  for (int i = 0; limit < 0 || i < limit; ++i) {
    const double value = choices.Start + i * step;
    if (value > choices.End + tolerance) break;
    plain.push_back(FloatToPlainText(value));
  }
  std::size_t intWidth = 0, fracWidth = 0;
  for (const std::string& text : plain) {
    const std::size_t point = text.find('.');
    intWidth = std::max(intWidth, point == std::string::npos ? text.size() : point);
    fracWidth = std::max(fracWidth, point == std::string::npos ? 0 : text.size() - point - 1);
  }
  std::vector<std::string> texts;
  for (std::string text : plain) {
    std::size_t point = text.find('.');
    const std::size_t whole = point == std::string::npos ? text.size() : point;
    // The zeros go after a minus sign: -05, not 0-5.
    if (choices.LeadingZeros && whole < intWidth) text.insert(text[0] == '-' ? 1 : 0, intWidth - whole, '0');
    if (choices.TrailingZeros && fracWidth > 0) {
      point = text.find('.');
      if (point == std::string::npos) {
        text += '.';
        point = text.size() - 1;
      }
      text.append(fracWidth - (text.size() - point - 1), '0');
    }
    if (choices.IdPosition == 1) text = choices.IdCode + text;
    if (choices.IdPosition == 2) text += choices.IdCode;
    texts.push_back(std::move(text));
  }
  return texts;
}

std::vector<std::string> CartonTexts(const SetCartonDialog& choices) {
  const int step = choices.Step > 0 ? choices.Step : 1;
  std::vector<std::string> texts;
  for (long long first = choices.Start; first <= choices.End; first += step) {
    const long long last = std::min<long long>(first + step - 1, choices.End);
    std::string text = choices.Prefix + std::to_string(first) + choices.Suffix;
    if (first < last) text += "-" + choices.Prefix + std::to_string(last) + choices.Suffix;
    texts.push_back(std::move(text));
  }
  return texts;
}

bool FillSequence(BodyEditor& editor, const FillSequenceDialog& choices) {
  DataSet& body = editor.DataTable();
  const SeriesStart start = SeriesStartOf(choices.StartPosition);
  const std::string field = editor.CurFieldName;
  if (editor.ReadOnlyData || body.FindField(field) == nullptr) return false;
  if (start == SeriesStart::BlockOnly && editor.BlockStart <= 0) return false;
  BatchUpdate batch(editor);
  editor.LoadFieldAttributes(field);
  if (!PlaceSeriesStart(editor, start)) return false;
  // On the block one value a row, up to the block's end or the table's.
  int limit = -1;
  if (start == SeriesStart::BlockOnly)
    limit = std::min(editor.BlockEnd, body.RecordCount()) - editor.BlockStart + 1;
  SeriesRows rows;
  rows.Start = start;
  rows.Overwrite = choices.Overwrite;
  rows.Field = field;
  rows.MarkField = editor.RowMarkField();
  WriteSeries(editor, SequenceTexts(choices, limit), rows);
  if (start == SeriesStart::BlockOnly) body.SetRecNo(editor.BlockStart);
  return true;
}

bool SetCartonNumbers(BodyEditor& editor, const SetCartonDialog& choices) {
  DataSet& body = editor.DataTable();
  const SeriesStart start = SeriesStartOf(choices.StartPosition);
  const std::string carton = Global.Roles.BodyField("PK01");
  const std::string item = Global.Roles.BodyField("PK00");
  if (editor.ReadOnlyData || body.FindField(carton) == nullptr || body.FindField(item) == nullptr)
    return false;
  if (start == SeriesStart::BlockOnly && editor.BlockStart <= 0) return false;
  if (const long long count = CartonRowCount(choices); count > kMostCartonRows) {
    ShowMessageBox("箱號 "_b5 + std::to_string(choices.Start) + " 至 "_b5 + std::to_string(choices.End) +
                       " 要產生 "_b5 + std::to_string(count) + " 行，超過 "_b5 +
                       std::to_string(kMostCartonRows) + " 行的上限 !"_b5 + "\r\n" +
                       "請檢查起始箱號、截止箱號及間隔箱數。"_b5,
                   mtWarning, mbOK);
    return false;
  }
  BatchUpdate batch(editor);
  editor.LoadFieldAttributes(carton);
  if (!PlaceSeriesStart(editor, start)) return false;
  SeriesRows rows;
  rows.Start = start;
  rows.Overwrite = choices.Overwrite;
  rows.Field = carton;
  rows.MarkField = item;
  rows.MarkNotes = true;
  WriteSeries(editor, CartonTexts(choices), rows);
  if (start == SeriesStart::BlockOnly) body.SetRecNo(editor.BlockStart);
  return true;
}

}  // namespace vyr
