// What the partner data forms share: their grid columns as data, the
// required-field test and its message, the input rules of coded and date
// fields, the delete question, and the record filter.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

class DataSet;

// A column of a partner data grid: the field, its title (empty: the field's
// name stands as title) and the choices its editor offers.
struct EntryColumn {
  std::string Field;
  std::string Title;
  std::vector<std::string> PickList{};
  const std::string& Caption() const { return Title.empty() ? Field : Title; }
};

// Why a row may not be stored: the message and the column (index into the
// grid's columns) to go to; an empty message lets the row be stored.
struct EntryCheck {
  int Column = -1;
  std::string Message;
};

// "[" title "] 欄位必須輸入資料。"
std::string RequiredFieldMessage(const std::string& caption);

// The first column (index into columns) whose field is empty in the
// cursor's current row, passing over those skip names; -1 when all are filled.
int FirstEmptyColumn(DataSet& rows, const std::vector<EntryColumn>& columns,
                     const std::function<bool(const std::string& field)>& skip = {});

// The typed text upper-cased when it is one of the choices, else empty.
std::string KeepChoice(const std::string& typed, const std::vector<std::string>& choices);

// A typed date: false (nothing to store) when it does not read as one; a
// date after 1 January 3000 is a year of the Republic typed with 1911 too
// many and loses those 4,019 days' worth of years.
bool ReadEntryDate(const std::string& text, TDateTime& date);

// The question asked before a row is deleted.
std::string DeleteRowQuestion();

// Why a waybill or shipment cannot be sent, and the grid to put the focus on.
struct SendProblem {
  std::string Message;  // empty: none
  int FocusGrid = 1;    // the record number of the grid (1: T1, 2: T2 ...)
  explicit operator bool() const { return !Message.empty(); }
};

}  // namespace vyr
