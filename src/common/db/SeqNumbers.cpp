#include "common/db/SeqNumbers.h"

#include "common/Global.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"

namespace vyr {

namespace {

constexpr const char* kSeqField = "SEQ";

// The scroll, edit and post events are off while the SEQ routines move
// through the table, so the forms' handlers do not run for every row.
class QuietMoves {
 public:
  explicit QuietMoves(DataSet& table) : table_(table), saved_(table.Events) {
    DataSetEvents& events = table.Events;
    events.AfterEdit = events.AfterPost = events.AfterScroll = nullptr;
    events.BeforeEdit = events.BeforePost = events.BeforeScroll = nullptr;
  }
  ~QuietMoves() {
    DataSetEvents& events = table_.Events;
    events.AfterEdit = saved_.AfterEdit;
    events.AfterPost = saved_.AfterPost;
    events.AfterScroll = saved_.AfterScroll;
    events.BeforeEdit = saved_.BeforeEdit;
    events.BeforePost = saved_.BeforePost;
    events.BeforeScroll = saved_.BeforeScroll;
  }
  QuietMoves(const QuietMoves&) = delete;
  QuietMoves& operator=(const QuietMoves&) = delete;

 private:
  DataSet& table_;
  DataSetEvents saved_;
};

class ControlsOff {
 public:
  explicit ControlsOff(DataSet& table) : table_(table) { table_.DisableControls(); }
  ~ControlsOff() { table_.EnableControls(); }
  ControlsOff(const ControlsOff&) = delete;
  ControlsOff& operator=(const ControlsOff&) = delete;

 private:
  DataSet& table_;
};

std::int64_t Seq(DataSet& table) { return table.FieldByName(kSeqField).AsInteger(); }

void SetSeq(DataSet& table, std::int64_t value) {
  if (Seq(table) == value && !table.FieldByName(kSeqField).IsNull()) return;
  table.Edit();
  table.FieldByName(kSeqField).SetAsInteger(value);
  table.Post();
}

}  // namespace

void RenumberSeq(DataSet& table) {
  // Two passes keep the rows in their order at every step, also where SEQ
  // is part of the key: first 1, 2, 3 ... from the top (below every value of
  // the rows still to come), then the tens from the bottom (above every
  // value of the rows before).
  const BusyCursor busy;
  const int count = table.RecordCount();
  table.First();
  for (int value = 1; value <= count && !table.Eof(); ++value) {
    SetSeq(table, value);
    table.Next();
  }
  table.Last();
  for (int value = count * 10; value >= 10; value -= 10) {
    SetSeq(table, value);
    table.Prior();
  }
}

int GetInsertSeqHere(DataSet& table) {
  QuietMoves quiet(table);
  ControlsOff controls(table);
  const int recNo = table.RecNo();
  for (table.First(); !table.Eof(); table.Next()) {
    if (Seq(table) % 10 != 0) {
      RenumberSeq(table);
      break;
    }
  }
  if (recNo > 0) table.SetRecNo(recNo);
  const std::int64_t seq = table.IsEmpty() ? 0 : Seq(table);
  table.Next();
  const bool last = table.Eof();
  if (recNo > 0) table.SetRecNo(recNo);
  return static_cast<int>(last ? seq + 10 : seq - 5);
}

int GetInsertSeqAt(DataSet& table, const std::vector<Variant>&) { return GetInsertSeqHere(table); }

int GetInsertSeqAtKey(Table& table, const std::string& filterText, const std::string& keyFields,
                      const std::vector<Variant>& keyValues, const FilterParams& filterParams) {
  QuietMoves quiet(table);
  if (filterText.empty()) return GetInsertSeqHere(table);
  const int recNo = table.RecNo();
  const std::string oldFilter = table.Filter();
  const FilterParams oldParams = table.FilterParameters();
  const bool oldFiltered = table.Filtered();
  auto findRow = [&] {
    try {
      return !keyFields.empty() && table.Locate(keyFields, keyValues);
    } catch (const DbError&) {
      return false;
    }
  };
  table.Close();
  table.SetFilter(filterText, filterParams);
  table.SetFiltered(true);
  table.Open();
  findRow();
  const int seq = GetInsertSeqHere(table);
  // Renumbering may have changed the row's key: keep it by its bookmark.
  const Bookmark row = table.GetBookmark();
  table.Close();
  table.SetFilter(oldFilter, oldParams);
  table.SetFiltered(oldFiltered);
  table.Open();
  if (!row.empty() && table.BookmarkValid(row)) {
    table.GotoBookmark(row);
  } else if (!findRow() && recNo > 0) {
    table.SetRecNo(recNo);
  }
  return seq;
}

void FetchAllRecords(DataSet& dataset) {
  if (Global.DatabaseMode != 1 || !dataset.Active()) return;
  ControlsOff controls(dataset);
  for (dataset.First(); !dataset.Eof(); dataset.Next()) {
  }
  dataset.First();
}

}  // namespace vyr
