#include "platform/db/DataSet.h"

#include <algorithm>
#include <utility>

#include "platform/db/DbError.h"
#include "platform/db/FieldValues.h"
#include "platform/db/ValueText.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// Rows just posted that keep all their values.
constexpr std::size_t kRowsKeptWhole = 16;

// The leading columns a row must hold to take its place in an order on these
// columns.
std::size_t SortPrefix(const std::vector<int>& columns) {
  std::size_t prefix = 0;
  for (int column : columns) prefix = std::max(prefix, static_cast<std::size_t>(column) + 1);
  return prefix;
}

}  // namespace

// Field

DbValueView Field::Stored() const {
  const DataSet& set = owner_;
  // A walk reads each field of a row that stays as viewed: that is kept in
  // line here.
  if (set.cur_ == set.viewedRow_ && set.rows_.Version() == set.viewedVersion_ &&
      set.state_ == DataSetState::Browse && !set.probe_ && set.cur_ != set.streamHead_ &&
      static_cast<std::size_t>(column_) < set.currentViews_.size()) [[likely]]
    return set.currentViews_[static_cast<std::size_t>(column_)];
  return set.CurrentValue(column_);
}
// An empty text reads as blank like a Null one: key columns store blanks as
// empty texts.
bool Field::IsNull() const {
  const DbValueView value = Stored();
  return value.IsNull() || (IsTextKind(def_.Kind) && value.Type == DbType::Text && value.Bytes.empty());
}
// A listing reads every field of every row, most of them Null: those and
// texts are read here without a further call.
[[gnu::flatten]] std::string Field::AsString() const {
  const DbValueView value = Stored();
  if (value.IsNull()) return {};
  if (value.Type == DbType::Text && IsTextKind(def_.Kind)) return Utf8ToBig5(value.Bytes);
  return StoredText(value, def_);
}
Variant Field::Value() const { return FromStoredValue(Stored(), def_); }
std::int64_t Field::AsInteger() const { return Value().AsInteger(); }
double Field::AsFloat() const { return Value().AsFloat(); }
bool Field::AsBoolean() const { return Value().AsBoolean(); }
TDateTime Field::AsDateTime() const {
  const Variant value = Value();
  return value.GetKind() == Variant::Kind::Text ? ParseIsoDateTime(value.AsString()) : value.AsDateTime();
}
void Field::SetValue(const Variant& value) { owner_.SetCurrentValue(column_, ToStoredValue(value, def_)); }
void Field::SetAsString(const std::string& text) {
  if (!IsTextKind(def_.Kind)) {
    SetValue(Variant(text));
    return;
  }
  std::string_view value = text;
  if (def_.Kind == FieldKind::String && def_.Size > 0)
    value = Big5SafeHead(value, static_cast<std::size_t>(def_.Size));
  if (value.empty())
    owner_.SetCurrentValue(column_, DbValue::Null());
  else
    owner_.SetCurrentText(column_, value);
}
void Field::SetAsInteger(std::int64_t value) { SetValue(Variant(value)); }
void Field::SetAsFloat(double value) { SetValue(Variant(value)); }
void Field::SetAsBoolean(bool value) { SetValue(Variant(value)); }
void Field::SetAsDateTime(TDateTime value) {
  SetValue(def_.Kind == FieldKind::Time
               ? Variant::Time(value)
               : (def_.Kind == FieldKind::Date ? Variant::Date(value) : Variant::DateTime(value)));
}
void Field::Clear() { owner_.SetCurrentValue(column_, DbValue::Null()); }

// DataSet

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

void DataSet::CheckActive() const {
  if (state_ == DataSetState::Inactive)
    ThrowDbError(DbErrorKind::General, "Cannot perform this operation on a closed dataset.");
}

void DataSet::CheckBrowseMode() {
  CheckActive();
  // As the original engine did: a row left untouched is dropped, so moving
  // off a new row that nobody typed into adds no empty record.
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
    if (Modified())
      Post();
    else
      Cancel();
  }
}

void DataSet::CheckCanModify() const {
  if (!CanModify()) ThrowDbError(DbErrorKind::ReadOnly);
}

void DataSet::Open() {
  if (Active()) return;
  Fire(Events.BeforeOpen);
  DoOpen();
  // A streaming cursor filters as it reads, so its fields and filter come
  // first; a plain query learns its columns from its first row.
  const bool layoutKnown = !Columns_.empty();
  auto prepareFields = [this] {
    BuildFields();
    filter_ = FilterExpression::Parse(filterText_, FieldDefs(), filterParams_, filterOptions_);
  };
  if (layoutKnown) prepareFields();
  LoadRows();
  if (!layoutKnown) prepareFields();
  if (stream_)
    FetchNext();
  else
    ApplyFiltersAndOrder();
  state_ = DataSetState::Browse;
  cur_ = 0;
  bof_ = true;
  eof_ = rows_.Empty();
  Fire(Events.AfterOpen);
  Fire(Events.AfterScroll);
  NotifyDetails();
}

void DataSet::Close() {
  if (!Active()) return;
  Fire(Events.BeforeClose);
  if (state_ == DataSetState::Edit) ReleaseEditLock();
  state_ = DataSetState::Inactive;
  expectedCount_ = -1;
  if (stream_) {
    stream_.reset();
    streamHead_ = -1;
    StreamEnded();
  }
  rows_.Clear();
  buffer_.clear();
  fields_.clear();
  DoClose();
  Fire(Events.AfterClose);
  NotifyDetails();
}

void DataSet::BuildFields() {
  fields_.clear();
  for (std::size_t i = 0; i < FieldColumns_.size(); ++i)
    fields_.push_back(
        std::make_unique<Field>(*this, static_cast<int>(i), FieldColumns_[i], Columns_[FieldColumns_[i]]));
}

std::vector<FieldDef> DataSet::FieldDefs() const {
  std::vector<FieldDef> defs;
  for (int column : FieldColumns_) defs.push_back(Columns_[column]);
  return defs;
}

Field& DataSet::Fields(int index) {
  if (index < 0 || index >= FieldCount()) ThrowDbError(DbErrorKind::InvalidName, "Field index out of range");
  return *fields_[index];
}

Field* DataSet::FindField(const std::string& name) {
  for (auto& field : fields_)
    if (SameName(field->FieldName(), name)) return field.get();
  return nullptr;
}

Field& DataSet::FieldByName(const std::string& name) {
  Field* field = FindField(name);
  if (!field) throw DbError(DbErrorKind::InvalidName, 0, "Field '" + name + "' not found");
  return *field;
}

std::string DataSet::FieldTextAt(int row, int fieldIndex) const {
  if (state_ == DataSetState::Inactive || row < 0 || fieldIndex < 0 || fieldIndex >= FieldCount()) return {};
  EnsureRows(static_cast<std::size_t>(row) + 1);
  if (static_cast<std::size_t>(row) >= rows_.Size()) return {};
  const int column = FieldColumns_[fieldIndex];
  if (row == cur_ && state_ == DataSetState::Edit)
    return StoredText(ViewOf(buffer_[column]), Columns_[column]);
  return StoredText(Row(static_cast<std::size_t>(row)).Get(column), Columns_[column]);
}

// Out of line, so that the fields' own check for a viewed row stays small
// enough to be taken in line.
[[gnu::noinline]] const DbValueView DataSet::CurrentValue(int column) const {
  if (probe_) return probe_->Get(column);
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return ViewOf(buffer_[column]);
  if (rows_.Empty() || state_ == DataSetState::Inactive) return {};
  if (cur_ == streamHead_) return stream_->Column(column);
  if (cur_ != viewedRow_ || rows_.Version() != viewedVersion_) ViewCurrentRow();
  return static_cast<std::size_t>(column) < currentViews_.size() ? currentViews_[column] : DbValueView{};
}

void DataSet::ViewCurrentRow() const {
  const RowData& row = Row(cur_);
  currentViews_.resize(Columns_.size());
  row.GetAll(currentViews_.data(), currentViews_.size());
  // Taken after Row, which may have read the row again.
  viewedRow_ = cur_;
  viewedVersion_ = rows_.Version();
}

// Streams.

bool DataSet::StreamAllowed() const {
  return !Sort_.Client && !IdentColumns_.empty() &&
         IdentColumns_.back() == static_cast<int>(IdentColumns_.size()) - 1;
}

bool DataSet::StreamRowPasses() const {
  if (!rangeActive_ && !filtered_) return true;
  const RowData row = ReadRowInto(*stream_, Columns_.size(), streamScratch_);
  return const_cast<DataSet*>(this)->RowPasses(row);
}

bool DataSet::FetchNext() const {
  if (!stream_) return false;
  // The statement narrows the rows as far as the engine can; the range and
  // the filter decide here, row by row, as for rows read at once.
  bool found = false;
  while (stream_->Step())
    if (StreamRowPasses()) {
      found = true;
      break;
    }
  if (found) {
    // A table's row number, the common identity, is kept packed.
    const DbValueView first = stream_->Column(IdentColumns_.front());
    if (IdentColumns_.size() == 1 && first.Type == DbType::Integer) {
      rows_.AppendIdentity(first.Int);
    } else {
      // The identity columns lead the row.
      rows_.AppendRead(*stream_, IdentColumns_.size());
    }
    streamHead_ = static_cast<int>(rows_.Size()) - 1;
    return true;
  }
  stream_.reset();
  streamHead_ = -1;
  StreamEnded();
  return false;
}

void DataSet::FinishStream() const {
  while (FetchNext()) {
  }
}

void DataSet::EnsureRows(std::size_t count) const {
  while (stream_ && rows_.Size() < count) FetchNext();
}

bool DataSet::CountRowsReadSoFar(int firstRows) {
  // Each row is kept whole as the stream passes it, as a grid drawing them
  // in order reads them: a passed row keeps only its identity and would be
  // read again, one statement a row.
  const std::size_t wanted = static_cast<std::size_t>(std::max(firstRows, 0));
  while (stream_ && streamHead_ >= 0) {
    Row(static_cast<std::size_t>(streamHead_));
    if (rows_.Size() >= wanted || !FetchNext()) break;
  }
  if (!stream_) return true;
  expectedCount_ = kCountingRowsRead;
  return false;
}

void DataSet::LoadAllRows() {
  LoadRows();
  if (stream_)
    FinishStream();
  else
    ApplyFiltersAndOrder();
}

const RowData& DataSet::ReadWholeRow(std::size_t i) const {
  if (static_cast<int>(i) == streamHead_) {
    rows_.Replace(i, ReadRow(*stream_, Columns_.size()));
    return rows_[i];
  }
  const RowData& row = rows_[i];
  try {
    rows_.Replace(i, const_cast<DataSet*>(this)->RefetchRow(row));
  } catch (const DbError&) {
    // The row was deleted elsewhere since the cursor passed it: it reads blank.
    ++vanishedRows_;
    std::vector<DbValue> blank(Columns_.size());
    for (std::size_t k = 0; k < IdentColumns_.size(); ++k) blank[k] = row.Get(k).ToValue();
    rows_.Replace(i, RowData(blank));
  }
  return rows_[i];
}

void DataSet::SetCurrentValue(int column, DbValue value) {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) ThrowDbError(DbErrorKind::NotEditing);
  buffer_[column] = std::move(value);
}

void DataSet::SetCurrentText(int column, std::string_view big5) {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) ThrowDbError(DbErrorKind::NotEditing);
  DbValue& slot = buffer_[column];
  slot.Type = DbType::Text;
  slot.Int = 0;
  slot.Real = 0;
  Big5ToUtf8Into(big5, slot.Bytes);
}

bool DataSet::Modified() const {
  if (state_ == DataSetState::Insert) {
    for (std::size_t i = 0; i < buffer_.size() && i < newRow_.size(); ++i)
      if (CompareDbValues(ViewOf(buffer_[i]), ViewOf(newRow_[i])) != 0) return true;
    return false;
  }
  if (state_ != DataSetState::Edit) return false;
  for (std::size_t i = 0; i < buffer_.size(); ++i)
    if (CompareDbValues(ViewOf(buffer_[i]), original_.Get(i)) != 0) return true;
  return false;
}

// Order, filter, range.

int DataSet::CompareRows(const RowData& a, const RowData& b) const {
  for (int column : Sort_.Columns) {
    int order = CompareDbValues(a.Get(column), b.Get(column), Sort_.CaseInsensitive);
    if (order != 0) return Sort_.Descending ? -order : order;
  }
  return 0;
}

bool DataSet::RowPasses(const RowData& row) {
  if (!ExtraRowFilter(row)) return false;
  if (rangeActive_) {
    for (std::size_t i = 0; i < Sort_.Columns.size(); ++i) {
      const DbValueView value = row.Get(Sort_.Columns[i]);
      if (i < rangeLow_.size() && CompareDbValues(value, ViewOf(rangeLow_[i]), Sort_.CaseInsensitive) < 0)
        return false;
      if (i < rangeHigh_.size() && CompareDbValues(value, ViewOf(rangeHigh_[i]), Sort_.CaseInsensitive) > 0)
        return false;
    }
  }
  if (!filtered_) return true;
  if (!filter_.Empty() && !filter_.Matches([&](int field) { return row.Get(FieldColumns_[field]); }))
    return false;
  if (onFilter_) {
    probe_ = &row;
    bool accepted = false;
    try {
      accepted = onFilter_(*this);
    } catch (...) {
      probe_ = nullptr;
      throw;
    }
    probe_ = nullptr;
    return accepted;
  }
  return true;
}

void DataSet::ApplyFiltersAndOrder() {
  const bool filtering = rangeActive_ || filtered_;
  if (!filtering && !Sort_.Client) return;
  std::vector<RowData> rows = rows_.TakeAll();
  if (filtering) std::erase_if(rows, [this](const RowData& row) { return !RowPasses(row); });
  if (Sort_.Client)
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const RowData& a, const RowData& b) { return CompareRows(a, b) < 0; });
  rows_.Assign(std::move(rows));
}

std::size_t DataSet::SortedPosition(const RowData& row) const {
  // A row kept as its identity and order alone is compared as it stands.
  const std::size_t prefix = SortPrefix(Sort_.Columns);
  auto keys = [&](std::size_t i) -> const RowData& { return rows_[i].Size() >= prefix ? rows_[i] : Row(i); };
  // Appending in order, the common case, needs one comparison.
  if (rows_.Empty() || CompareRows(keys(rows_.Size() - 1), row) <= 0) return rows_.Size();
  std::size_t low = 0, high = rows_.Size();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (CompareRows(row, keys(mid)) < 0)
      high = mid;
    else
      low = mid + 1;
  }
  return low;
}

namespace {

template <typename Get>
std::string RowIdentityText(const std::vector<int>& columns, Get get) {
  std::string identity;
  for (int column : columns) {
    const DbValueView value = get(column);
    identity += static_cast<char>('0' + static_cast<int>(value.Type));
    switch (value.Type) {
      case DbType::Integer: identity += std::to_string(value.Int); break;
      case DbType::Real: identity += FloatText(value.Real); break;
      default: identity += value.Bytes; break;
    }
    identity += '\x1f';
  }
  return identity;
}

}  // namespace

std::string DataSet::IdentityOf(const RowData& row) const {
  return RowIdentityText(IdentColumns_, [&](int column) { return row.Get(column); });
}

std::string DataSet::IdentityOf(const std::vector<DbValue>& row) const {
  return RowIdentityText(IdentColumns_, [&](int column) { return ViewOf(row[column]); });
}

void DataSet::ReloadKeepingPosition() {
  const Bookmark mark = GetBookmark();
  const int oldPos = cur_;
  if (stream_) {
    stream_.reset();
    streamHead_ = -1;
    StreamEnded();
  }
  LoadAllRows();
  cur_ = 0;
  if (!mark.empty() && !rows_.Empty()) {
    const int found = IdentColumns_.empty() ? -1 : FindBookmark(mark);
    cur_ = found >= 0 ? found : std::min(oldPos, static_cast<int>(rows_.Size()) - 1);
  }
  bof_ = rows_.Empty();
  eof_ = rows_.Empty();
}

void DataSet::Refresh() {
  CheckBrowseMode();
  ReloadKeepingPosition();
  NotifyDetails();
}

void DataSet::SetFilter(const std::string& text, FilterParams params) {
  filterText_ = text;
  filterParams_ = std::move(params);
  if (Active()) {
    filter_ = FilterExpression::Parse(filterText_, FieldDefs(), filterParams_, filterOptions_);
    if (filtered_) {
      Refresh();
      First();
    }
  }
}

void DataSet::SetFiltered(bool filtered) {
  if (filtered_ == filtered) return;
  filtered_ = filtered;
  if (Active()) {
    Refresh();
    First();
  }
}

void DataSet::SetFilterOptions(FilterOptions options) {
  filterOptions_ = options;
  if (Active()) SetFilter(filterText_, filterParams_);
}

void DataSet::SetOnFilterRecord(std::function<bool(DataSet&)> accept) {
  onFilter_ = std::move(accept);
  if (Active() && filtered_) {
    Refresh();
    First();
  }
}

// Navigation.

void DataSet::DoScroll(int position) {
  Fire(Events.BeforeScroll);
  cur_ = position;
  Fire(Events.AfterScroll);
  NotifyDetails();
}

void DataSet::First() {
  CheckBrowseMode();
  DoScroll(0);
  bof_ = true;
  eof_ = rows_.Empty();
}

void DataSet::Last() {
  CheckBrowseMode();
  FinishStream();
  DoScroll(rows_.Empty() ? 0 : static_cast<int>(rows_.Size()) - 1);
  eof_ = true;
  bof_ = rows_.Empty();
}

void DataSet::Next() { MoveBy(1); }
void DataSet::Prior() { MoveBy(-1); }

int DataSet::MoveBy(int distance) {
  CheckBrowseMode();
  if (distance == 0) return 0;
  if (distance > 0) EnsureRows(static_cast<std::size_t>(cur_) + static_cast<std::size_t>(distance) + 1);
  const int count = static_cast<int>(rows_.Size());
  int target = cur_ + distance;
  if (distance > 0) {
    bof_ = false;
    if (target >= count) {
      target = count - 1;
      eof_ = true;
    } else {
      eof_ = false;
    }
  } else {
    eof_ = false;
    if (target < 0) {
      target = 0;
      bof_ = true;
    } else {
      bof_ = false;
    }
  }
  if (count == 0) {
    bof_ = eof_ = true;
    return 0;
  }
  const int moved = target - cur_;
  if (moved != 0) {
    const bool eof = eof_, bof = bof_;
    DoScroll(target);
    eof_ = eof;
    bof_ = bof;
  }
  return moved;
}

int DataSet::RecNo() const {
  if (state_ == DataSetState::Insert || rows_.Empty()) return 0;
  return cur_ + 1;
}

void DataSet::SetRecNo(int recNo) {
  CheckBrowseMode();
  EnsureRows(static_cast<std::size_t>(std::max(recNo, 1)));
  if (rows_.Empty()) return;
  const int target = std::clamp(recNo, 1, static_cast<int>(rows_.Size())) - 1;
  if (target != cur_) DoScroll(target);
  bof_ = false;
  eof_ = false;
}

bool DataSet::Locate(const std::string& fields, const std::vector<Variant>& values, LocateOptions options) {
  CheckBrowseMode();
  const std::vector<std::string> names = SplitFieldList(fields);
  if (names.size() != values.size()) ThrowDbError(DbErrorKind::General, "Locate: one value per field");
  struct Wanted {
    int Column;
    DbValue Value;
    bool Text;
  };
  std::vector<Wanted> wanted;
  for (std::size_t i = 0; i < names.size(); ++i) {
    Field& field = FieldByName(names[i]);
    const bool text = IsTextKind(field.DataType());
    DbValue value;
    if (text) {
      const std::string big5 = values[i].AsString();
      if (!big5.empty()) value = DbValue::Text(Big5ToUtf8(big5));
    } else {
      FieldDef def = field.Def();
      value = ToStoredValue(values[i], def);
    }
    wanted.push_back({FieldColumns_[field.Index()], std::move(value), text});
  }
  // A streaming cursor is searched as it reads on: the row at the head of
  // the stream is compared in place, without a copy or a second read.
  for (std::size_t row = 0;; ++row) {
    EnsureRows(row + 1);
    if (row >= rows_.Size()) break;
    bool match = true;
    for (const Wanted& want : wanted) {
      // A row kept as its identity and order alone is compared as it
      // stands when it holds the column.
      const DbValueView have = static_cast<int>(row) == streamHead_ ? stream_->Column(want.Column)
                               : rows_[row].Size() > static_cast<std::size_t>(want.Column)
                                   ? rows_[row].Get(want.Column)
                                   : Row(row).Get(want.Column);
      if (want.Value.IsNull() || have.IsNull()) {
        match = want.Value.IsNull() && (have.IsNull() || (want.Text && have.Bytes.empty()));
      } else if (want.Text) {
        std::string_view bytes = have.Bytes;
        if (options.PartialKey) bytes = bytes.substr(0, want.Value.Bytes.size());
        match = CompareDbValues(DbValueView{DbType::Text, 0, 0, bytes}, ViewOf(want.Value),
                                options.CaseInsensitive) == 0;
      } else {
        match = CompareDbValues(have, ViewOf(want.Value)) == 0;
      }
      if (!match) break;
    }
    if (match) {
      DoScroll(static_cast<int>(row));
      bof_ = eof_ = false;
      return true;
    }
  }
  return false;
}

// Bookmarks.

Bookmark DataSet::GetBookmark() const {
  if (!Active() || rows_.Empty()) return {};
  if (IdentColumns_.empty()) {
    Bookmark mark = "#";
    mark += std::to_string(cur_);
    return mark;
  }
  Bookmark mark = IdentityOf(rows_[cur_]);
  NoteBookmarkPlace(mark, cur_);
  return mark;
}

void DataSet::NoteBookmarkPlace(const Bookmark& bookmark, int row) const {
  for (BookmarkPlace& place : bookmarkPlaces_)
    if (place.Mark == bookmark) {
      place.Row = row;
      return;
    }
  bookmarkPlaces_[nextBookmarkPlace_] = {bookmark, row};
  nextBookmarkPlace_ = (nextBookmarkPlace_ + 1) % bookmarkPlaces_.size();
}

int DataSet::FindBookmark(const Bookmark& bookmark) const {
  if (bookmark.empty()) return -1;
  FinishStream();
  const int count = static_cast<int>(rows_.Size());
  if (IdentColumns_.empty()) {
    const int target = std::stoi(bookmark.substr(1));
    return target < count ? target : -1;
  }
  // Rows move when others are inserted, deleted or sorted anew, so a noted
  // place only counts when its row still carries the bookmark.
  for (const BookmarkPlace& place : bookmarkPlaces_)
    if (place.Mark == bookmark && place.Row >= 0 && place.Row < count &&
        IdentityOf(rows_[static_cast<std::size_t>(place.Row)]) == bookmark)
      return place.Row;
  for (int i = 0; i < count; ++i)
    if (IdentityOf(rows_[static_cast<std::size_t>(i)]) == bookmark) {
      NoteBookmarkPlace(bookmark, i);
      return i;
    }
  return -1;
}

bool DataSet::BookmarkValid(const Bookmark& bookmark) const {
  if (bookmark.empty() || !Active()) return false;
  return FindBookmark(bookmark) >= 0;
}

void DataSet::GotoBookmark(const Bookmark& bookmark) {
  CheckBrowseMode();
  const int target = FindBookmark(bookmark);
  if (target < 0) ThrowDbError(DbErrorKind::General, "Record not found.");
  DoScroll(target);
  bof_ = eof_ = false;
}

// Changes.

void DataSet::Edit() {
  CheckActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  CheckCanModify();
  FinishStream();
  if (rows_.Empty()) {
    Insert();
    return;
  }
  Fire(Events.BeforeEdit);
  LockRow(rows_[cur_]);
  // Another user may have changed the row since it was read: it is read
  // again, unless this cursor wrote or read it lately and nobody could have
  // changed it since.
  if (rows_[cur_].Size() < Columns_.size() || !RowStillAsRead(rows_[cur_])) {
    try {
      rows_.Replace(cur_, RefetchRow(rows_[cur_]));
    } catch (...) {
      UnlockRow(rows_[cur_]);
      throw;
    }
  }
  original_ = rows_[cur_];
  // Into the buffer's own storage: an import edits thousands of rows.
  buffer_.resize(original_.Size());
  for (std::size_t i = 0; i < buffer_.size(); ++i) {
    const DbValueView value = original_.Get(i);
    DbValue& slot = buffer_[i];
    slot.Type = value.Type;
    slot.Int = value.Int;
    slot.Real = value.Real;
    slot.Bytes.assign(value.Bytes);
  }
  state_ = DataSetState::Edit;
  Fire(Events.AfterEdit);
}

void DataSet::Insert() { BeginInsert(false); }
void DataSet::Append() { BeginInsert(true); }

void DataSet::BeginInsert(bool atEnd) {
  CheckBrowseMode();
  CheckCanModify();
  FinishStream();
  Fire(Events.BeforeInsert);
  // The buffer keeps its storage from row to row, its texts' too: an
  // import appends thousands of rows through it.
  buffer_.resize(Columns_.size());
  for (DbValue& value : buffer_) {
    value.Type = DbType::Null;
    value.Int = 0;
    value.Real = 0;
    value.Bytes.clear();
  }
  PrepareNewRow(buffer_);
  insertAt_ = atEnd ? static_cast<int>(rows_.Size()) : (rows_.Empty() ? 0 : cur_);
  state_ = DataSetState::Insert;
  Fire(Events.OnNewRecord);
  newRow_ = buffer_;
  Fire(Events.AfterInsert);
}

void DataSet::ReleaseEditLock() {
  if (state_ == DataSetState::Edit && original_.Size() > 0) UnlockRow(original_);
}

void DataSet::Post() {
  CheckActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  Fire(Events.BeforePost);
  for (int column : FieldColumns_) {
    const FieldDef& def = Columns_[column];
    if (def.Required && def.Kind != FieldKind::AutoInc && buffer_[column].IsNull())
      ThrowDbError(DbErrorKind::RequiredMissing, "Field '" + def.Name + "' must have a value.");
  }
  const std::size_t prefix = SortPrefix(Sort_.Columns);
  auto keys = [&](std::size_t i) -> const RowData& { return rows_[i].Size() >= prefix ? rows_[i] : Row(i); };
  if (state_ == DataSetState::Insert) {
    // The row before matters only for a row put between two others.
    const RowData* after = insertAt_ < static_cast<int>(rows_.Size()) ? &Row(insertAt_) : nullptr;
    const RowData* before = after && insertAt_ > 0 ? &Row(insertAt_ - 1) : nullptr;
    WriteInsert(buffer_, before, after);
    RowData row(buffer_);
    // The buffer keeps its texts' storage for the next row.
    state_ = DataSetState::Browse;
    if (RowPasses(row)) {
      const std::size_t at = SortedPosition(row);
      rows_.InsertAt(at, std::move(row));
      cur_ = static_cast<int>(at);
      // The row posted a few rows before this one keeps only what places
      // it, as the rows a stream passed do, and is read again when wanted: a
      // run of appends keeps one small entry a row, not every row's values.
      // The last few keep their values, since an import goes back to the
      // rows of the line it is on.
      const std::size_t keep =
          std::max({prefix, IdentColumns_.size(), static_cast<std::size_t>(OrderColumn_ + 1)});
      if (at >= kRowsKeptWhole && StreamAllowed() && rows_[at - kRowsKeptWhole].Size() > keep) {
        const RowData& old = rows_[at - kRowsKeptWhole];
        RowData::Builder stub(keep);
        for (std::size_t c = 0; c < keep; ++c) stub.Add(old.Get(c));
        rows_.Replace(at - kRowsKeptWhole, stub.Finish());
      }
    } else {
      cur_ = std::min(insertAt_, static_cast<int>(rows_.Size()) - 1);
      if (cur_ < 0) cur_ = 0;
    }
  } else {
    std::vector<bool> changed(buffer_.size());
    bool any = false;
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
      const DbValueView old = original_.Get(i);
      changed[i] = CompareDbValues(ViewOf(buffer_[i]), old) != 0 || buffer_[i].IsNull() != old.IsNull();
      any = any || changed[i];
    }
    if (any) WriteUpdate(original_, buffer_, changed);
    RowData row(buffer_);
    ReleaseEditLock();
    state_ = DataSetState::Browse;
    const std::size_t here = static_cast<std::size_t>(cur_);
    const bool passes = RowPasses(row);
    // A row that keeps its place is replaced where it stands: moving every
    // row behind it would make a walk that edits each row quadratic.
    if (passes && (here == 0 || CompareRows(keys(here - 1), row) <= 0) &&
        (here + 1 >= rows_.Size() || CompareRows(row, keys(here + 1)) <= 0)) {
      rows_.Replace(here, std::move(row));
    } else {
      rows_.EraseAt(static_cast<std::size_t>(cur_));
      if (passes) {
        const std::size_t at = SortedPosition(row);
        rows_.InsertAt(at, std::move(row));
        cur_ = static_cast<int>(at);
      } else if (cur_ >= static_cast<int>(rows_.Size())) {
        cur_ = std::max(0, static_cast<int>(rows_.Size()) - 1);
      }
    }
  }
  bof_ = eof_ = rows_.Empty();
  Fire(Events.AfterPost);
  NotifyDetails();
}

void DataSet::Cancel() {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  Fire(Events.BeforeCancel);
  ReleaseEditLock();
  state_ = DataSetState::Browse;
  buffer_.clear();
  Fire(Events.AfterCancel);
}

void DataSet::Delete() {
  CheckActive();
  if (state_ == DataSetState::Insert) {
    Cancel();
    return;
  }
  if (rows_.Empty()) ThrowDbError(DbErrorKind::General, "Cannot perform this operation on an empty dataset.");
  CheckCanModify();
  FinishStream();
  if (state_ == DataSetState::Edit) Cancel();
  Fire(Events.BeforeDelete);
  const RowData row = rows_[cur_];
  LockRow(row);
  try {
    WriteDelete(row);
  } catch (...) {
    UnlockRow(row);
    throw;
  }
  UnlockRow(row);
  rows_.EraseAt(static_cast<std::size_t>(cur_));
  if (cur_ >= static_cast<int>(rows_.Size())) cur_ = std::max(0, static_cast<int>(rows_.Size()) - 1);
  bof_ = eof_ = rows_.Empty();
  Fire(Events.AfterDelete);
  Fire(Events.AfterScroll);
  NotifyDetails();
}

void DataSet::WriteInsert(std::vector<DbValue>&, const RowData*, const RowData*) {
  ThrowDbError(DbErrorKind::ReadOnly);
}
void DataSet::WriteUpdate(const RowData&, std::vector<DbValue>&, const std::vector<bool>&) {
  ThrowDbError(DbErrorKind::ReadOnly);
}
void DataSet::WriteDelete(const RowData&) { ThrowDbError(DbErrorKind::ReadOnly); }

DataSetEvents DataSet::DetachEvents() { return std::exchange(Events, DataSetEvents{}); }
void DataSet::RestoreEvents(DataSetEvents events) { Events = std::move(events); }

void DataSet::NotifyDetails() {
  for (DataSet* detail : details_) {
    if (detail->Active()) {
      detail->ReloadKeepingPosition();
      detail->cur_ = 0;
      detail->bof_ = true;
      detail->eof_ = detail->rows_.Empty();
      detail->Fire(detail->Events.AfterScroll);
      detail->NotifyDetails();
    }
  }
}

}  // namespace vyr
