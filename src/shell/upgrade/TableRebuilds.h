// Whole-table rebuilds of the start-up pass (with the setting
// AutoUpgradeTable): tables of the local database whose structure is too old
// are rebuilt with their rows, and the firm tables TWCO and UNCO get their
// missing columns on both engines.
#pragma once

#include <string>

#include "shell/upgrade/UpgradePass.h"

namespace vyr {

class Database;

// Kinds 0 to 9 rebuild Company, FileMgr, TWCO, Transfer, Customer, Qty2NetW,
// SayUnits, Complex, ExpMsg and ExpApp (local tables only); kind 10 adds the
// missing columns of TWCO, kind 11 those of UNCO.
struct RebuildRule {
  int Kind = 0;
  std::string Table;
  std::string ProbeColumn;
  int MinColumns = 0;
  std::string WidthColumn;  // empty: no width test
  int ExpectedWidth = 0;
};

// Asks, checks that nobody holds the table and rebuilds it when its column
// count is below the minimum (or the width column has another width). False
// when the table cannot be tested or its repair copy is missing. Throws
// UpgradeAborted when the user declines or the table is in use (the
// application has been told to end).
bool RebuildTableIfNeeded(UpgradePass& pass, const RebuildRule& rule);

// The firm tables' missing columns, each added by its own statement.
void AddTWCOColumns(UpgradePass& pass, Database& db);
void AddUNCOColumns(UpgradePass& pass, Database& db);

// The rebuild step of the full pass: kinds 0 to 9 on the local tables (with
// the repair folder's customer table and the registry archive), then kinds
// 10 and 11. minExpMsgColumns is 5 with the freight edition's program, else 4.
void RunTableRebuilds(UpgradePass& pass, int minExpMsgColumns);

// The repair folder of the local database ("Repair/" in the database folder).
std::string RepairFolder(const UpgradePass& pass);

}  // namespace vyr
