// The import/export type (IEType: I, E, T, X, Y) and sea/air side (SeaAir:
// S, A) of a data file and its registry row: captions, the file manager's
// type filter by index, its pick lists and its query condition, and the EDI
// message entry of a type. The registry has the sea/air split when FileMgr
// has the SeaAir column.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/forms/GridColumns.h"
#include "platform/db/DataSet.h"

namespace vyr {

// 進口, 出口, 轉運, 進口快遞, 出口快遞 (快遞 for X with OldExpressType and no
// split); another code in parentheses; empty for empty. Worded.
std::string IETypeCaption(const std::string& code);
// The caption of the current registry row with its side (海運進口, 空出快遞 ...).
std::string SeaAirIETypeCaption(DataSet& row);
// The same of a type and a side read elsewhere.
std::string SeaAirIETypeCaption(const std::string& type, const std::string& side);
// Sets IEType (and SeaAir with the split) of the current row from a caption
// typed or picked in the grid; write errors are ignored.
void SetIETypeFromCaption(const std::string& caption, DataSet& row);
// The captions of the type filter in index order (without 全部).
std::vector<std::string> IETypeFilterCaptions();
// Fills the pick list of the column bound to IEType (when there is one) and
// the combo box items (when given), the latter headed by 全部.
void SetIETypePickList(GridColumns* columns, std::vector<std::string>* comboItems);
// The pick list of the column bound to OPName: the list from its second line.
void SetOperatorPickList(GridColumns* columns, const std::vector<std::string>* list);

// The filter index of the open data file's type (DataIEType).
int CurrentIETypeIndex();
// The filter index of a kind I, E or T (0, 全部, for another): where the
// registry keeps sea and air apart, on the side of the program's mode.
int IETypeFilterIndex(const std::string& type);
// The type of a filter index, or defaultType.
std::string IETypeOfIndex(int index, const std::string& defaultType);
// The type and side of a filter index; other indexes leave both.
void IETypeAndSeaAirOfIndex(int index, std::string& code, std::string& side);

// A condition to append to a registry query ("  and (...)") with its
// parameters; empty text for an index of 0 or less.
struct IETypeCondition {
  std::string Text;
  std::vector<std::pair<std::string, std::string>> Params;  // name, value
};
IETypeCondition IETypeSqlCondition(int index);

// The index of the first item naming the EDI message of the type (5105
// import, 5203 export, 5301 transit); currentIndex when none does.
int IndexOfEDIMessage(const std::string& ieType, const std::vector<std::string>& items, int currentIndex);

}  // namespace vyr
