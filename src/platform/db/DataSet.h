// The cursor of the database layer: the rows of a table or of a query in a
// chosen order, walked with First/Next/..., searched with Locate, filtered,
// marked with bookmarks and changed with Edit/Insert/Append/Post/Cancel/
// Delete, with the events the forms and routines hang their work on.
// Table and Query derive from it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DbValue.h"
#include "platform/db/Engine.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FilterText.h"
#include "platform/db/RowList.h"
#include "platform/db/Variant.h"

namespace vyr {

class DataSet;
class Field;

using DataSetEvent = std::function<void(DataSet&)>;

// Every event can be detached (DetachEvents) while a routine walks the rows,
// and restored afterwards (RestoreEvents).
struct DataSetEvents {
  DataSetEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  DataSetEvent BeforeScroll, AfterScroll;
  DataSetEvent BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, OnNewRecord;
  DataSetEvent BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
};

enum class DataSetState { Inactive, Browse, Edit, Insert };

struct LocateOptions {
  bool CaseInsensitive = false;
  bool PartialKey = false;
};

// Names a row of the cursor for GotoBookmark; empty when there was no row.
using Bookmark = std::string;

// A field of the current row.
class Field {
 public:
  Field(DataSet& owner, int index, int column, FieldDef def)
      : owner_(owner), index_(index), column_(column), def_(std::move(def)) {}

  const std::string& FieldName() const { return def_.Name; }
  FieldKind DataType() const { return def_.Kind; }
  // Byte width of a text or bytes field, 0 for the others.
  int Size() const { return def_.Size; }
  bool Required() const { return def_.Required; }
  // 0-based position among the cursor's fields.
  int Index() const { return index_; }
  const FieldDef& Def() const { return def_; }

  bool IsNull() const;
  std::string AsString() const;
  std::int64_t AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  TDateTime AsDateTime() const;
  Variant Value() const;

  // Only in edit or insert state (DbError NotEditing otherwise). Texts longer
  // than the field are cut Big5-safely; an empty text is stored as Null.
  void SetAsString(const std::string& text);
  void SetAsInteger(std::int64_t value);
  void SetAsFloat(double value);
  void SetAsBoolean(bool value);
  void SetAsDateTime(TDateTime value);
  void SetValue(const Variant& value);
  void Clear();

  DbValueView Stored() const;

 private:
  DataSet& owner_;
  int index_;
  int column_;  // position in the row
  FieldDef def_;
};

class DataSet {
 public:
  DataSet();
  virtual ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  void Open();
  void Close();
  bool Active() const { return state_ != DataSetState::Inactive; }
  DataSetState State() const { return state_; }
  // Reads the rows again and returns to the current row (or the nearest).
  void Refresh();

  void First();
  void Last();
  void Next();
  void Prior();
  // Moves up to distance rows (negative: backwards); returns the rows moved.
  int MoveBy(int distance);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return rows_.Empty(); }
  // 1-based; 0 when there is no row (or while inserting).
  int RecNo() const;
  void SetRecNo(int recNo);
  // A streaming cursor with an expected count gives that count until its
  // stream has passed as many rows, instead of reading on to the end.
  int RecordCount() const {
    if (stream_ && expectedCount_ == kCountingRowsRead) return static_cast<int>(rows_.Size()) + 1;
    if (stream_ && expectedCount_ > static_cast<int>(rows_.Size())) return expectedCount_;
    FinishStream();
    return static_cast<int>(rows_.Size());
  }
  // The number of rows the open cursor will hold, as the engine counted them
  // (negative: not known): a grid sizes itself by it while the rows are read
  // as it scrolls. It lapses when the cursor closes; the stream's own count
  // wins once it reaches its end.
  void ExpectRecordCount(int count) { expectedCount_ = count; }
  // While the engine's count is still to come, a streaming cursor reads its
  // first rows now and then gives the rows read so far, and one more while
  // its stream goes on, as its count instead of reading on to the end: a
  // grid sized by it shows a screen at once and grows as it scrolls, until
  // ExpectRecordCount. True when the rows read are all there are
  // (RecordCount is then exact and no count is needed).
  bool CountRowsReadSoFar(int firstRows);

  // For grids, which draw the rows around the current one without moving the
  // cursor: the text of a field in a row (0-based, in the cursor's order;
  // empty past the end); the row being edited reads from the edit buffer.
  std::string FieldTextAt(int row, int fieldIndex) const;
  // The 0-based row the record being inserted will take; -1 when not inserting.
  int InsertRow() const { return state_ == DataSetState::Insert ? insertAt_ : -1; }

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  Field& Fields(int index);
  // DbError InvalidName when the cursor has no such field.
  Field& FieldByName(const std::string& name);
  Field* FindField(const std::string& name);
  std::vector<FieldDef> FieldDefs() const;

  // fields "A;B"; values one per field.
  bool Locate(const std::string& fields, const std::vector<Variant>& values, LocateOptions options = {});

  // The filter: text in the original engine's syntax (values from data as
  // :name parameters) and/or a callback; both apply while Filtered is on.
  void SetFilter(const std::string& text, FilterParams params = {});
  const std::string& Filter() const { return filterText_; }
  const FilterParams& FilterParameters() const { return filterParams_; }
  void SetFiltered(bool filtered);
  bool Filtered() const { return filtered_; }
  void SetFilterOptions(FilterOptions options);
  void SetOnFilterRecord(std::function<bool(DataSet&)> accept);

  Bookmark GetBookmark() const;
  bool BookmarkValid(const Bookmark& bookmark) const;
  // DbError General ("Record not found") when the row is gone.
  void GotoBookmark(const Bookmark& bookmark);

  void Edit();
  // A new row before the current one (at the end of an empty cursor).
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  virtual bool CanModify() const { return false; }
  // A row being edited differs from the stored one; a new row differs from
  // the row as its new-record handlers left it.
  bool Modified() const;

  DataSetEvents Events;
  DataSetEvents DetachEvents();
  void RestoreEvents(DataSetEvents events);
  void DisableControls() { ++controlsDisabled_; }
  void EnableControls() {
    if (controlsDisabled_ > 0) --controlsDisabled_;
  }
  bool ControlsDisabled() const { return controlsDisabled_ > 0; }

 protected:
  friend class Field;
  friend class Table;
  friend class Query;

  // The order of the rows: by row columns, or (no columns) as loaded.
  struct SortSpec {
    std::vector<int> Columns;
    bool CaseInsensitive = false;
    bool Descending = false;
    // True when the rows must be sorted here (the engine cannot order them
    // the way the index does).
    bool Client = false;
  };

  // Fills the layout (Columns_, FieldColumns_, IdentColumns_, OrderColumn_)
  // and loads rows_ in the engine's order; the base applies filter, range
  // and client sorting afterwards.
  virtual void DoOpen() = 0;
  virtual void DoClose() {}
  virtual void LoadRows() = 0;
  // Writes of a live cursor; row holds the stored values of every column and
  // receives the identity (and order) of a new row.
  virtual void WriteInsert(std::vector<DbValue>& row, const RowData* before, const RowData* after);
  virtual void WriteUpdate(const RowData& original, std::vector<DbValue>& row,
                           const std::vector<bool>& changed);
  virtual void WriteDelete(const RowData& row);
  // Record locks and the fresh copy of a row taken when editing starts.
  virtual void LockRow(const RowData&) {}
  virtual void UnlockRow(const RowData&) {}
  virtual RowData RefetchRow(const RowData& row) { return row; }
  // True when row is still as this cursor last wrote or read it, so that
  // editing it need not read it again.
  virtual bool RowStillAsRead(const RowData&) { return false; }
  // Fills link fields of a new row; throws MasterMissing when there is no master row.
  virtual void PrepareNewRow(std::vector<DbValue>&) {}
  virtual bool ExtraRowFilter(const RowData&) const { return true; }
  virtual void CheckCanModify() const;

  int CompareRows(const RowData& a, const RowData& b) const;
  // Row i with all its columns (rows passed by a stream are kept as their
  // identity only and read again when needed). A walk reads each field of
  // each row through here, so the common case stays in line.
  const RowData& Row(std::size_t i) const {
    const RowData& row = rows_[i];
    return row.Size() >= Columns_.size() ? row : ReadWholeRow(i);
  }
  const RowData& ReadWholeRow(std::size_t i) const;
  // A cursor that walks its rows once, front to back, need not copy them:
  // LoadRows may leave the running statement in stream_ instead of filling
  // rows_; rows are then taken from it as the cursor moves on, and the
  // current row is read in place.
  bool StreamAllowed() const;
  // Reads on to the next row the range and the filter accept.
  bool FetchNext() const;
  bool StreamRowPasses() const;
  void FinishStream() const;
  void LoadAllRows();
  virtual void StreamEnded() const {}
  bool RowPasses(const RowData& row);
  // The parsed filter text (applies while Filtered is on).
  const FilterExpression& CurrentFilter() const { return filter_; }
  std::string IdentityOf(const RowData& row) const;
  std::string IdentityOf(const std::vector<DbValue>& row) const;
  // The 0-based row a bookmark names, -1 when it is gone. The places of the
  // last few bookmarks taken or found are tried first, so that going back to
  // a noted row (as every walk that restores the position does) reads one
  // identity instead of one per row.
  int FindBookmark(const Bookmark& bookmark) const;
  void NoteBookmarkPlace(const Bookmark& bookmark, int row) const;
  void ApplyFiltersAndOrder();
  void ReloadKeepingPosition();
  void NotifyDetails();
  void DoScroll(int position);
  void CheckActive() const;
  void CheckBrowseMode();
  void Fire(const DataSetEvent& event) {
    if (event) event(*this);
  }

  // Layout of a row: every column the cursor reads.
  std::vector<FieldDef> Columns_;
  std::vector<int> FieldColumns_;  // row column of each visible field
  std::vector<int> IdentColumns_;  // row columns that identify a row in its table
  int OrderColumn_ = -1;           // the hidden order column, when the table has one
  SortSpec Sort_;
  mutable RowList rows_;
  mutable std::unique_ptr<Statement> stream_;
  mutable int streamHead_ = -1;
  // How many rows read again were found deleted elsewhere (they read blank).
  mutable std::uint64_t vanishedRows_ = 0;
  // Where a streamed row is read to be checked against the range and filter.
  mutable std::string streamScratch_;
  std::vector<DataSet*> details_;

  // Ranges on the sort columns (a prefix of them).
  std::vector<DbValue> rangeLow_, rangeHigh_;
  bool rangeActive_ = false;

 private:
  const DbValueView CurrentValue(int column) const;
  // Reads the current row's values into currentViews_, once for all its fields.
  void ViewCurrentRow() const;
  void EnsureRows(std::size_t count) const;
  void SetCurrentValue(int column, DbValue value);
  // A Big5 text into the edit buffer, in the storage the column held.
  void SetCurrentText(int column, std::string_view big5);
  void BuildFields();
  std::size_t SortedPosition(const RowData& row) const;
  void ReleaseEditLock();
  void BeginInsert(bool atEnd);

  DataSetState state_ = DataSetState::Inactive;
  int cur_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  std::vector<std::unique_ptr<Field>> fields_;
  std::vector<DbValue> buffer_;
  std::vector<DbValue> newRow_;  // the new row as Insert/Append prepared it
  RowData original_;
  int insertAt_ = 0;
  const RowData* probe_ = nullptr;
  std::string filterText_;
  FilterParams filterParams_;
  FilterOptions filterOptions_;
  FilterExpression filter_;
  bool filtered_ = false;
  std::function<bool(DataSet&)> onFilter_;
  int controlsDisabled_ = 0;
  static constexpr int kCountingRowsRead = -2;
  int expectedCount_ = -1;
  struct BookmarkPlace {
    Bookmark Mark;
    int Row = -1;
  };
  // The current row's values as the fields read them in browse state: the
  // row viewedRow_ of rows_ while it stays at viewedVersion_.
  mutable std::vector<DbValueView> currentViews_;
  mutable int viewedRow_ = -1;
  mutable std::uint64_t viewedVersion_ = 0;
  mutable std::array<BookmarkPlace, 4> bookmarkPlaces_;
  mutable std::size_t nextBookmarkPlace_ = 0;
};

}  // namespace vyr
