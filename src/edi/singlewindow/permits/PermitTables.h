// The seven work tables in which the permit application dialog edits the
// permit applications of a declaration: one row per application (DX5105),
// its attached documents (A), item references (B), labels (C), label number
// ranges (D), ranges being edited (DD, no message id) and wine documents
// (E). They live in a work folder for as long as the dialog is open; the
// detail rows of an application are found by its MsgID (and the ranges of
// a label by MsgID and NameCode).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

class Table;

inline constexpr const char* kDX5105Table = "DX5105";
inline constexpr const char* kDX5105DocumentsTable = "DX5105A";
inline constexpr const char* kDX5105ItemsTable = "DX5105B";
inline constexpr const char* kDX5105LabelsTable = "DX5105C";
inline constexpr const char* kDX5105RangesTable = "DX5105D";
inline constexpr const char* kDX5105EditedRangesTable = "DX5105DD";
inline constexpr const char* kDX5105WineTable = "DX5105E";

// The definitions in creation order.
const std::vector<TableDef>& DX5105Definitions();

// Creates the seven tables empty in the folder, replacing old ones. When
// one cannot be made, none is left behind: false with the reason.
bool CreateDX5105Tables(const std::string& folder, std::string& error);
// Deletes the seven tables that exist; the first failure stops and is given back.
bool DeleteDX5105Tables(const std::string& folder, std::string& error);

// The tables of one read or write, open on the folder.
struct DX5105Tables {
  std::string Folder;
  std::unique_ptr<Table> Applications, Documents, Items, Labels, Ranges, Wine;
  DX5105Tables();
  ~DX5105Tables();
  DX5105Tables(const DX5105Tables&) = delete;
  DX5105Tables& operator=(const DX5105Tables&) = delete;
};
// Opens the six linked tables (not DX5105DD); false when one is missing.
bool OpenDX5105Tables(DX5105Tables& tables, const std::string& folder, bool readOnly);
void CloseDX5105Tables(DX5105Tables& tables);

}  // namespace vyr
