/*
 * Renumbers the rows of a certificate table and starts a new item wherever the goods description
 * in F4 would grow to the limit. One pass walks the table: heading rows, then the item row, then
 * its continuation rows, until a T row or the end. length_ holds the running length of the current
 * piece, and saved_ the fields that a further piece copies, so it has to be filled before a piece
 * is started. Rows are changed in place; none are added.
 */
#include "edi/singlewindow/messages/LongGoodsItems.h"

#include <array>

#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/db/DataSet.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// A certificate item's description may not reach this many characters.
constexpr int kDescriptionLimit = 512;
// The printing tariff code, the HS code, the other classification, the
// quantity, the unit and the manufacturer go with every piece of an item.
constexpr std::array<const char*, 6> kCarriedFields = {"F144", "F9", "F146", "F17", "F267", "F188"};

class GoodsSplitter {
 public:
  explicit GoodsSplitter(DataSet& table) : table_(table) {}

  void Run() {
    const int rows = table_.RecordCount();
    SaveFromNextSequenced(table_.RecNo() > 0 ? table_.RecNo() : 1);
    int row = 1;
    while (row >= 1 && row <= rows) {
      length_ = 0;
      bool pieceStarted = false;
      // Heading part.
      for (; row <= rows; ++row) {
        const std::string mark = Mark(row);
        if (mark == "T") return Finish();
        if (mark == "S") continue;
        if (mark == "B") {
          if (!pieceStarted) {
            // Has to come before StartPiece, which writes F194 into this row: the search would
            // then stop here instead of at the item below.
            SaveFromNextSequenced(row);
            StartPiece(row);
            pieceStarted = true;
          } else if (length_ + RowLength(row) >= kDescriptionLimit && maySplit_) {
            StartPiece(row);
          } else {
            // The heading goes on in the same piece, so its B mark is cleared and the row gets no
            // number.
            Write(row, {{"F1", ""}});
            length_ += RowLength(row);
          }
          continue;
        }
        // A blank first row is an item row of its own: it takes the counters once.
        if (!mark.empty() || (row == 1 && !pieceStarted)) break;
        if (length_ + RowLength(row) >= kDescriptionLimit && maySplit_) {
          StartPiece(row);
        } else {
          length_ += RowLength(row);
        }
      }
      if (row > rows) break;
      TakeItemRow(row);
      // Continuation rows up to the next marked row.
      for (++row; row <= rows && Mark(row).empty(); ++row) {
        if (length_ + RowLength(row) >= kDescriptionLimit && maySplit_) {
          StartPiece(row);
        } else {
          length_ += RowLength(row);
        }
      }
    }
    Finish();
  }

 private:
  std::string Text(int row, const char* name) const {
    const Field* field = table_.FindField(name);
    return field ? table_.FieldTextAt(row - 1, field->Index()) : std::string();
  }
  std::string Mark(int row) const { return Trim(Text(row, "F1")); }
  // A row counts one more than its characters, so blank rows add to the length too.
  int RowLength(int row) const { return Big5CharCount(Text(row, "F4")) + 1; }
  bool Sequenced(int row) const { return TextToFloatOrDefault(Trim(Text(row, "F194")), 0) > 0; }

  // Moves the table's cursor, which does not disturb the walk because that reads by row number.
  // Fields the table lacks are passed over.
  void Write(int row, const std::vector<std::pair<std::string, std::string>>& values) {
    table_.SetRecNo(row);
    table_.Edit();
    for (const auto& [name, value] : values) {
      if (Field* field = table_.FindField(name)) field->SetAsString(value);
    }
    table_.Post();
  }

  void Save(int row) {
    for (std::size_t i = 0; i < kCarriedFields.size(); ++i) saved_[i] = Text(row, kCarriedFields[i]);
    // An extra item carries the unit of the quantity, not the quantity.
    saved_[3] = "0" + FormatXmlValue(saved_[3], "U");
  }
  void SaveFromNextSequenced(int from) {
    for (int row = from; row <= table_.RecordCount(); ++row) {
      if (Sequenced(row)) {
        Save(row);
        return;
      }
    }
  }

  // Makes the row an item of its own, overwriting its carried fields with the saved ones; the
  // length starts again with this row.
  void StartPiece(int row) {
    ++items_;
    ++sequence_;
    std::vector<std::pair<std::string, std::string>> values = {{"F194", std::to_string(sequence_)},
                                                               {"F1", std::to_string(items_)}};
    for (std::size_t i = 0; i < kCarriedFields.size(); ++i) values.emplace_back(kCarriedFields[i], saved_[i]);
    Write(row, values);
    length_ = RowLength(row);
  }

  void TakeItemRow(int row) {
    Save(row);
    ++items_;
    std::vector<std::pair<std::string, std::string>> values = {{"F1", std::to_string(items_)}};
    // Read before Write renumbers F194. An item with a blank F194 gets a number in F1 only, and
    // its continuation rows are not cut.
    maySplit_ = !Trim(Text(row, "F194")).empty();
    if (maySplit_) values.emplace_back("F194", std::to_string(++sequence_));
    Write(row, values);
    length_ = RowLength(row);
  }

  void Finish() { table_.First(); }

  DataSet& table_;
  int items_ = 0;
  int sequence_ = 0;
  bool maySplit_ = true;
  int length_ = 0;
  std::array<std::string, kCarriedFields.size()> saved_{};
};

}  // namespace

void SplitLongGoodsItems(DataSet& table) { GoodsSplitter(table).Run(); }

}  // namespace vyr
