// Block re-wrap of a word-wrapped body field.
#include "editors/body/BlockRewrap.h"

#include <algorithm>
#include <vector>

#include "common/text/TextWrap.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RowCommands.h"
#include "editors/body/RowWalk.h"
#include "platform/db/DataSet.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr const char* kWrapMark = "x";

void WriteRowField(DataSet& body, int row, const std::string& field, const std::string& text) {
  body.SetRecNo(row);
  body.Edit();
  body.FieldByName(field).SetAsString(text);
  body.Post();
}

// Rows first..last of one item, joined and wrapped anew.
void RewrapGroup(BodyEditor& editor, const std::string& field, int width, int first, int last) {
  DataSet& body = editor.DataTable();
  const std::string markField = editor.RowMarkField();
  std::string joined;
  std::vector<std::string> marks;  // the marks of rows first+1..last before the wrap
  for (int row = first; row <= last; ++row) {
    body.SetRecNo(row);
    const std::string text = TrimRight(body.FieldByName(field).AsString());
    if (!text.empty()) joined += text + " ";
    if (row == first) continue;
    const std::string mark = Trim(body.FieldByName(markField).AsString());
    marks.push_back(mark);
    body.Edit();
    if (!IsItemNumberMark(mark)) body.FieldByName(markField).SetAsString(kWrapMark);
    body.FieldByName(field).SetAsString("");
    body.Post();
  }
  std::vector<std::string> lines;
  WrapTextBig5(TrimRight(joined), width, lines, true, false, false);
  if (lines.empty()) lines.emplace_back();
  // More lines than rows: new rows before the next item, never over it.
  int end = last;
  editor.EnsureItemRows(first, end, static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = first + static_cast<int>(i);
    WriteRowField(body, row, field, lines[i]);
    if (i == 0 || i > marks.size()) continue;
    // A row that keeps a line keeps the mark it had.
    body.Edit();
    body.FieldByName(markField).SetAsString(marks[i - 1]);
    body.Post();
  }
  for (int row = end; row > first; --row) {
    body.SetRecNo(row);
    if (Trim(body.FieldByName(markField).AsString()) != kWrapMark) continue;
    body.Edit();
    body.FieldByName(markField).SetAsString("");
    body.Post();
    if (IsBlankRow(body)) body.Delete();
  }
}

}  // namespace

bool RewrapFieldBlock(BodyEditor& editor, const std::string& field, int blockStart, int blockEnd) {
  DataSet& body = editor.DataTable();
  if (body.FindField(field) == nullptr || blockStart < 1 || blockEnd < blockStart) return false;
  const int width = editor.LoadFieldAttributes(field).FieldLength;
  if (width <= 0) return false;
  blockEnd = std::min(blockEnd, body.RecordCount());
  BatchUpdate batch(editor);
  RowWalk walk(body);
  // The items of the block, rewrapped from the bottom so that rows added or
  // deleted below never move an item still to come.
  std::vector<std::pair<int, int>> groups;
  int first = blockStart;
  for (int row = blockStart + 1; row <= blockEnd; ++row) {
    body.SetRecNo(row);
    if (!IsItemNumberMark(Trim(body.FieldByName(editor.RowMarkField()).AsString()))) continue;
    groups.emplace_back(first, row - 1);
    first = row;
  }
  groups.emplace_back(first, blockEnd);
  for (auto group = groups.rbegin(); group != groups.rend(); ++group)
    if (group->second > group->first) RewrapGroup(editor, field, width, group->first, group->second);
  return true;
}

bool RewrapMarkedBlock(BodyEditor& editor, const std::string& field) {
  DataSet& body = editor.DataTable();
  int start = editor.BlockStart, end = editor.BlockEnd;
  if (start < 1 || end < 1) {
    start = body.RecNo();
    if (start < 1 || start >= body.RecordCount()) return false;
    end = start + 1;
  }
  const bool done = RewrapFieldBlock(editor, field, std::min(start, end), std::max(start, end));
  editor.BlockStart = editor.BlockEnd = -1;
  if (body.RecordCount() > 0) body.SetRecNo(std::min(std::min(start, end), body.RecordCount()));
  return done;
}

}  // namespace vyr
