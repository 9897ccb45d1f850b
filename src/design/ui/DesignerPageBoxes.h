// The edit boxes both designer editors lay out on their pages: the boxes of
// a placed entry and a placed field (the master form's CB23/CB24 and a
// library's CB23L/CB24L alike), of the entry and field dictionaries with
// their list pairs "Data1" to "Data12", and the grid that lays them out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "design/ui/RowEditBoxes.h"

class QHBoxLayout;
class QTabWidget;
class QWidget;

namespace vyr {

// Panel 0 lies above the switched panels; 1 is the main panel, 2 the second.
struct DesignerBoxSpec {
  const char* Column;
  const char* Caption;
  TRowEditBoxes::Kind BoxKind;
  int Panel;
};

const std::vector<DesignerBoxSpec>& FormEntryBoxSpecs();
const std::vector<DesignerBoxSpec>& FormFieldBoxSpecs();
const std::vector<DesignerBoxSpec>& EntryDictionaryBoxSpecs();
// Panels 0 and 1 hold the definition, 2 the switches only the master-form
// editor edits.
const std::vector<DesignerBoxSpec>& FieldDictionaryBoxSpecs();

// Lays the boxes of one panel in rows of three on panel; coded columns take
// the pick lists of codeTable ("CB20", "CB23" ...).
void AddDesignerBoxGrid(TRowEditBoxes& boxes, QWidget* panel, const char* codeTable,
                        const std::vector<DesignerBoxSpec>& specs, int which);

// The list pairs of a dictionary row as twelve tabs "Data1" to "Data12": the
// reference column and the entry (entries) or field that receives it.
// addPick may put a button of its own beside the column's box.
QTabWidget* AddListPairTabs(TRowEditBoxes& boxes, QWidget* parent, bool entries,
                            const std::function<void(QWidget* tab, QHBoxLayout* line, int number)>& addPick);

// The processing switch FI12 of the master form in mainFolder: its FieldNo
// names the fourth decimal, its DoIt says whether the switch is on.
struct FourDigitSwitch {
  int FieldNo = 0;
  bool On = false;
};
FourDigitSwitch ReadFourDigitSwitch(const std::string& mainFolder);

// The font names the boxes offer, read from the installed fonts once.
void EnsureDesignerFontNames();

class DataSet;
// "選擇圖檔": the open dialog for a picture, starting in the folder of the
// row's ImageFile or else the user's picture folder; the file chosen goes
// into ImageFile (the row is put into edit). False when none was chosen.
bool PickImageFileInto(DataSet& row);

}  // namespace vyr
