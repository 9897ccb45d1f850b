// The body-field parameter dialog's rules: the code lists its combo boxes
// show (unit position, sum mode, attribute, decimals), the data file's
// net-weight split code, and the header entries its OK writes.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// A letter code and its item text (UTF-8). The item is the index in the list.
struct FieldParameterCode {
  const char* Code;
  const char* Text;
};

const std::vector<FieldParameterCode>& UnitPositionCodes();
const std::vector<FieldParameterCode>& SumModeCodes();
const std::vector<FieldParameterCode>& AttributeCodes();

// The item of a letter code (exact, case-sensitive); -1 for an empty code or
// one outside the list. The code of an item; "" when no item is chosen.
int LetterCodeItem(const std::vector<FieldParameterCode>& codes, const std::string& code);
std::string LetterCodeOfItem(const std::vector<FieldParameterCode>& codes, int item);

// The decimals list (UTF-8 texts). Without switch FI12 the last item, the
// three decimals with a rule for the fourth, is dropped, unless the switch's
// parameter is 110, which brings it back as "四位入"; parameter 100 names it
// "四位45".
std::vector<std::string> DecimalItems(bool fi12On, int fi12Parameter);
// Item of a stored Decimal code (-1: none); a stored 191 shows as "3 位"
// while FI12 is off.
int DecimalItemOfCode(int code, bool fi12On);
// Code stored for an item: -1 for none; the last item stores 191 only while
// FI12 is on, else 3.
int DecimalCodeOfItem(int item, bool fi12On);

// "I5 (Item)": type letter, field number and the body's name.
std::string FieldNoText(const std::string& bodyType, int fieldNo);

// The net-weight split selector: its texts (UTF-8), the item a header text
// selects (a code out of 100..105 or 109, or no number, counts as
// defaultCode; a code without item selects the last), and the code of an item.
const std::vector<std::string>& NetWeightSplitItems();
int NetWeightSplitCurrentCode(const std::string& headerText, int defaultCode);
int NetWeightSplitItem(const std::string& headerText, int defaultCode);
int NetWeightSplitCodeOfItem(int item);

// The width-unit selector: "" item 0, "CM" item 1, "INCH" item 2.
int WidthUnitItem(const std::string& widthUnit);
std::string WidthUnitOfItem(int item);

// A formula mode's text (UTF-8): X, A, E, N; anything else "沒有定義".
const char* FormulaModeText(const std::string& mode);

// What the dialog found when it opened, and what it holds at OK.
struct FieldParameterOptions {
  bool SplitShown = false;  // net-weight split selector
  int SplitItem = -1;
  bool WidthShown = false;  // width-unit selector (wins over the split one)
  int WidthItem = 0;
  bool CartonByItemShown = false, CartonByItem = false;  // header entry 10841
  bool QtyToWeightShown = false, QtyToWeight = false;    // EZ07
  bool VolumeShown = false, Volume = false;              // EZ08
};

struct FieldParameterContext {
  std::string BodyType;
  int FieldNo = 0;
  bool NetWeightSwitch = false;  // FI01 as the editor has it
  int DefaultSplitCode = 100;
  std::string Formula;  // the master form's, blanks kept
  std::string CartonByItemText, SplitText, QtyToWeightText, VolumeText, WidthUnit;
  // Field names of the roles IV24, IV10 and PK01.
  std::string NetWeightField, WidthField, CartonField;
};

FieldParameterOptions InitialFieldParameterOptions(const FieldParameterContext& context);

// One header entry to write: a role code (EZ06, EZ07, EZ08, EZ56) or, with an
// empty Role, entry 10841.
struct HeaderEntryWrite {
  std::string Role;
  std::string Text;
};

// The header entries OK writes: the split code when it changed, each shown
// check box that changed ("Y"/"N"), and the width unit whenever its selector
// shows.
std::vector<HeaderEntryWrite> FieldParameterHeaderWrites(const FieldParameterContext& context,
                                                         const FieldParameterOptions& initial,
                                                         const FieldParameterOptions& chosen);

}  // namespace vyr
