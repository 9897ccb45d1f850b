/*
 * Reads one body table from a data file and appends its rows to a table in the context's folder.
 * ReadBodyTable sets the order: MapColumn for each name, then StartRow, TakeCell for each column
 * and FinishRow for each row, and FinishTable last. FitCellToColumn adapts a cell to its field's
 * width. What it cuts off waits in the column and goes in front of the next row's cell, or into
 * rows of its own when a new item or the table's end comes first.
 */
#include "formats/datafile/BodyTableReader.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "common/files/ReadWriteLog.h"
#include "common/text/TextWrap.h"
#include "formats/datafile/DataFileInput.h"
#include "formats/datafile/FileTexts.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::datafile {

using namespace literals;

namespace {

bool IsOneOf(const std::string& kind, std::string_view kinds) {
  // An empty kind or one of several characters matches nothing.
  return kind.size() == 1 && kinds.find(kind[0]) != std::string_view::npos;
}

// Removes blanks from the left, at most excess of them; a number without
// blanks left loses its thousands separators instead.
std::string Squeeze(std::string value, const std::string& kind, std::size_t excess, std::size_t width) {
  // Each pass removes the first blank, wherever it stands. With kind R and width 8, "1,234,567"
  // has no blank, so its commas go and "1234567" is padded on the left to 8 again.
  for (std::size_t removed = 0; removed < excess; ++removed) {
    const std::size_t blank = Big5Find(value, " ");
    if (blank != std::string::npos) {
      value.erase(blank, 1);
      continue;
    }
    if (IsOneOf(kind, "Rr")) {
      value = Big5ReplaceAll(value, ",", "");
      if (value.size() < width) value.insert(0, width - value.size(), ' ');
    }
    break;
  }
  return value;
}

// A separator line of "-" or "v" that filled the old width fills the new one.
std::optional<std::string> WidenedSeparator(const std::string& value, int fileWidth, int targetWidth) {
  for (char mark : {'-', 'v'}) {
    // Six dashes from a file column of width 6 become ten in a field of width 10; five dashes
    // there are ordinary text.
    if (value == std::string(static_cast<std::size_t>(fileWidth), mark))
      return std::string(static_cast<std::size_t>(targetWidth), mark);
  }
  return std::nullopt;
}

std::string Widen(const std::string& value, const std::string& kind, int fileWidth, int targetWidth) {
  if (auto separator = WidenedSeparator(value, fileWidth, targetWidth)) return *separator;
  // The caller has checked that the value is not empty and fileWidth is below targetWidth. Without
  // that, this unsigned difference would wrap and value[0] below would have no character to read.
  const auto d = static_cast<std::size_t>(targetWidth - fileWidth);
  if (IsOneOf(kind, "TA")) return std::string(d, ' ') + value;
  if (kind == "R") {
    // A single sign stays at the left edge: "-  12" going from width 5 to 8 gets three blanks
    // after the "-". A doubled sign is not split, so the whole text moves right.
    const char first = value[0];
    const bool sign = (first == '-' || first == '+') && (value.size() < 2 || value[1] != first);
    if (sign) return first + std::string(d, ' ') + value.substr(1);
    return std::string(d, ' ') + value;
  }
  // Half the added width, rounded down: 3 more places put one blank in front.
  if (kind == "C") return std::string(d / 2, ' ') + value;
  return value;
}

// Joins the pieces cut off a value into the text carried to the next row.
std::string JoinCarried(const std::vector<std::string>& pieces) {
  std::string carried;
  for (const std::string& raw : pieces) {
    const std::string piece = Trim(raw);
    if (piece.empty()) continue;
    // Pieces are rejoined with a blank, as between words, except before a Big5 character, which
    // needs none.
    if (!carried.empty() && !IsBig5LeadByte(piece[0])) carried += ' ';
    carried += piece;
  }
  return carried;
}

// The carried text in front of the next row's value.
std::string PrefixCarried(const std::string& carried, const std::string& value) {
  const std::string text = Trim(carried);
  if (value.empty()) return text;
  const std::size_t length = text.size();
  // Leading blanks longer than the carried text are overwritten by it, so the rest keeps its
  // position: "abc" before five blanks and "12" gives "abc", two blanks and "12".
  if (value.size() > length && value.find_first_not_of(' ') > length) return text + value.substr(length);
  if (value[0] == ' ' || static_cast<unsigned char>(value[0]) >= 128) return text + value;
  return text + " " + value;
}

// Carried holds text cut from this column and not stored yet. CarriedRow is the zero-based row it
// was cut from.
struct TargetColumn {
  Field* Target = nullptr;  // nullptr: the file column is dropped
  std::string Kind;
  int FileWidth = 0;
  int TargetWidth = 0;
  std::string Carried;
  long CarriedRow = -1;
};

class BodyTableLoader {
 public:
  // Keeps references, so the table and the context must outlive the loader. stored_ starts with
  // the records already there, so row numbers count from the start of the table.
  BodyTableLoader(Table& table, const BodyReadContext& context) : table_(table), context_(context) {
    stored_ = table_.RecordCount();
  }

  void MapColumn(const std::string& name) {
    TargetColumn column;
    const auto own = std::find_if(context_.Columns.begin(), context_.Columns.end(),
                                  [&](const FileBodyColumn& c) { return c.Name == name; });
    Field* field = table_.FindField(name);
    // A column is loaded only if both the file's column list and the table have its name, spelled
    // exactly the same.
    if (own != context_.Columns.end() && field && field->FieldName() == name) {
      column.Target = field;
      column.Kind = own->Kind;
      column.FileWidth = own->Width;
      column.TargetWidth = field->Size();
    }
    // A dropped column is added too, so that cell number j finds its entry at columns_[j].
    columns_.push_back(column);
  }

  void StartRow() { table_.Append(); }

  void TakeCell(std::size_t j, std::string cell) {
    if (j == 0) {
      const std::string mark = Trim(cell);
      if (carrying_) {
        // A new item starts at any mark other than "B", or at a "B" after a different mark. An
        // empty mark or a repeated "B" continues the item, and its cells take up the carried text.
        const bool itemStarts = (mark != "B" && !mark.empty()) || (mark == "B" && previousMark_ != "B");
        if (itemStarts) {
          // The row just begun is given up and begun again, so the carried rows land before the
          // new item.
          table_.Cancel();
          PlaceCarried();
          table_.Append();
        }
      }
      // Updated only after PlaceCarried, which needs the mark of the item the text belongs to.
      previousMark_ = mark;
    }
    TargetColumn& column = columns_[j];
    if (!column.Target) return;
    if (!column.Carried.empty()) {
      cell = PrefixCarried(column.Carried, cell);
      column.Carried.clear();
    }
    std::vector<std::string> cut;
    std::string value = FitCellToColumn(cell, column.Kind, column.FileWidth, column.TargetWidth, cut);
    if (!cut.empty()) {
      column.Carried = JoinCarried(cut);
      // stored_ grows only in FinishRow, so here it is the zero-based number of the row being
      // filled.
      column.CarriedRow = stored_;
      if (!column.Carried.empty()) carrying_ = true;
    }
    if (value.empty()) return;
    // A value the field refuses is left out; the rest of the row is still stored.
    try {
      column.Target->SetAsString(value);
    } catch (const DbError&) {
    }
  }

  void FinishRow() {
    table_.Post();
    ++stored_;
  }

  void FinishTable() {
    if (carrying_) PlaceCarried();
  }

 private:
  Field* MarkField() {
    // The mark goes to the file's first column, or to the table's first field if that column was
    // dropped.
    if (!columns_.empty() && columns_[0].Target) return columns_[0].Target;
    return table_.FieldCount() > 0 ? &table_.Fields(0) : nullptr;
  }

  // Writes every carried text into the rows after the row it was cut from,
  // editing rows that exist and appending the others.
  void PlaceCarried() {
    for (TargetColumn& column : columns_) {
      if (!column.Target || column.Carried.empty()) continue;
      std::vector<std::string> pieces;
      WrapTextBig5(column.Carried, column.TargetWidth, pieces, true, true, false);
      // Every column starts again below its own row. Cut from row 2 with three rows stored, a
      // first column of two pieces appends rows 3 and 4; a second column's single piece then edits
      // row 3, which is record number 4.
      long row = column.CarriedRow + 1;
      for (const std::string& piece : pieces) {
        try {
          if (row < stored_) {
            table_.SetRecNo(static_cast<int>(row + 1));
            table_.Edit();
          } else {
            table_.Append();
            if (previousMark_ == "B" && !context_.UseOneBigBMark) {
              if (Field* mark = MarkField()) mark->SetAsString("B");
            }
          }
          column.Target->SetAsString(piece);
          const bool appended = row >= stored_;
          table_.Post();
          if (appended) ++stored_;
        } catch (const DbError&) {
          // Ends the failed edit, so the next piece can start from browse state.
          if (table_.State() != DataSetState::Browse) table_.Cancel();
        }
        ++row;
      }
      column.Carried.clear();
    }
    carrying_ = false;
  }

  Table& table_;
  const BodyReadContext& context_;
  std::vector<TargetColumn> columns_;
  std::string previousMark_;
  // Stays true after the carried text was merged into a row; PlaceCarried then finds nothing to
  // write and resets it.
  bool carrying_ = false;
  long stored_ = 0;
};

// Holds the rows of one body table in one transaction of the folder's
// database: posting each row on its own commits (and syncs) every row. The
// rows posted before a failure are committed all the same, as they were kept
// when every row was its own commit.
class PostBatch {
 public:
  explicit PostBatch(const std::string& folder) : db_(FindDatabase(folder)) {
    // Without a database for the folder there is no transaction, and the rows are posted without
    // one.
    if (db_) db_->StartTransaction();
  }
  PostBatch(const PostBatch&) = delete;
  PostBatch& operator=(const PostBatch&) = delete;
  ~PostBatch() {
    // An exception leaving a destructor would end the program.
    try {
      Finish();
    } catch (const std::exception&) {
    }
  }
  void Finish() {
    // Moving db_ out first makes a second call do nothing, even if Commit threw, so the destructor
    // does not commit again.
    if (auto db = std::move(db_)) db->Commit();
  }

 private:
  std::shared_ptr<Database> db_;
};

bool Failed(const std::string& message, const std::string& errorText) {
  LogReadWriteError(message + "\r\n" + errorText, true);
  return false;
}

std::string CellText(std::string cell, const BodyReadContext& context) {
  cell = ToLocaleText(cell, context.FileCountryCode);
  if (context.Utf8File && !cell.empty()) cell = Utf8ToBig5(cell);
  return cell;
}

}  // namespace

std::string FitCellToColumn(const std::string& value, const std::string& fileKind, int fileWidth,
                            int targetWidth, std::vector<std::string>& cut) {
  cut.clear();
  if (targetWidth <= 0) return value;
  const auto width = static_cast<std::size_t>(targetWidth);
  if (value.size() > width) {
    // Separator lines are returned whole, longer than the field, instead of being wrapped.
    if (value.compare(0, 2, "--") == 0 || value.compare(0, 2, "vv") == 0) return value;
    std::string fitted = value;
    if (IsOneOf(fileKind, "RmrTAC")) {
      fitted = Squeeze(value, fileKind, value.size() - width, width);
      if (fitted.size() <= width) return fitted;
      // A number too long even after squeezing is marked with "?" in front of its original text,
      // then wrapped like any other text.
      if (IsOneOf(fileKind, "Rmr")) fitted = "?" + value;
    }
    static const std::string frame = "│"_b5;
    // The frame character takes two bytes in Big5 and cannot fit a field of width 1, so a plain
    // bar replaces it.
    if (width == 1 && (fitted == frame || fitted == "?" + frame)) return "|";
    std::vector<std::string> pieces;
    WrapTextBig5(fitted, targetWidth, pieces, true, true, false);
    if (pieces.empty()) return std::string();
    cut.assign(pieces.begin() + 1, pieces.end());
    return pieces.front();
  }
  if (value.size() < width && !value.empty() && fileWidth < targetWidth)
    return Widen(value, fileKind, fileWidth, targetWidth);
  return value;
}

bool ReadBodyTable(DataFileInput& input, const std::string& tableName, const BodyReadContext& context) {
  std::int32_t rows = 0, columns = 0;
  if (!input.Int(rows)) return Failed("讀表身行數時發生錯誤!"_b5, input.Error());
  if (!input.Int(columns)) return Failed("讀表身欄數時發生錯誤!"_b5, input.Error());
  if (rows < 0 || columns < 0) return Failed("讀表身欄數時發生錯誤!"_b5, "negative count");
  // Every column name and cell takes at least its two length bytes. Rows
  // without columns would take none, so a table without columns holds no row.
  if (columns == 0 && rows > 0) return Failed("讀表身欄數時發生錯誤!"_b5, "rows without columns");
  // Counts the names as one more row: 3 rows of 4 columns are 16 strings, at least 32 bytes. The
  // 64-bit product cannot overflow, and a false count is refused before any table is opened.
  if (!input.Holds((static_cast<std::int64_t>(rows) + 1) * columns, 2))
    return Failed("讀表身行數時發生錯誤!"_b5, input.Error());
  try {
    std::optional<Table> table;
    // With a blank name or a table that does not exist there is no loader, but the strings below
    // are still read so the input moves past this body.
    if (!Trim(tableName).empty()) {
      table.emplace(tableName, context.Folder);
      if (table->Exists())
        table->Open();
      else
        table.reset();
    }
    std::optional<BodyTableLoader> loader;
    // Declared after the table, so it is destroyed first and commits while the table still exists,
    // on early returns too.
    std::optional<PostBatch> batch;
    if (table) {
      batch.emplace(context.Folder);
      loader.emplace(*table, context);
    }
    std::string text;
    for (std::int32_t j = 0; j < columns; ++j) {
      if (!input.String(text)) return Failed("讀表身資料時發生錯誤!"_b5, input.Error());
      if (loader) loader->MapColumn(text);
    }
    for (std::int32_t r = 0; r < rows; ++r) {
      if (loader) loader->StartRow();
      for (std::int32_t j = 0; j < columns; ++j) {
        if (!input.String(text)) {
          // The half-filled row is dropped; rows posted before it are committed when batch is
          // destroyed.
          if (table && table->State() != DataSetState::Browse) table->Cancel();
          return Failed("讀表身資料時發生錯誤!"_b5, input.Error());
        }
        if (loader) loader->TakeCell(static_cast<std::size_t>(j), CellText(text, context));
      }
      if (!loader) continue;
      try {
        loader->FinishRow();
      } catch (const DbError& error) {
        table->Cancel();
        return Failed("讀表身資料(Post)時發生錯誤!"_b5, error.what());
      }
    }
    // Text cut from the last row has no following row to join, so it is written before the commit.
    if (loader) loader->FinishTable();
    if (batch) batch->Finish();
    return true;
  } catch (const std::exception& error) {
    return Failed("讀表身資料時發生錯誤!"_b5, error.what());
  }
}

}  // namespace vyr::datafile
