// The ellipsis button of the line-item editor's cells: a picture file for a
// picture column, the reference row of the field's lookup chosen in its
// dialog and written into the row, or the special input window that the
// field's "#200" formula names.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/HookSet.h"
#include "platform/system/DateTime.h"

namespace vyr {

class BodyEditor;

struct PictureFileChoice {
  std::string InitialFolder;  // in: the picture folder
  std::string FileName;       // out: the file chosen
};

// The choose-or-add dialog of a code database in choosing mode: it opens on
// the key and appends nothing.
struct ReferenceRowChoice {
  std::string Database;  // the slot's alias or folder; "" the main database
  std::string Table;
  std::string KeyField;
  std::string Key;
  std::string Customer;
  // Goods tables: the customer is the first key column; the shared goods
  // table of the Taiwan branch shows only the customer's rows.
  bool CustomerKey = false;
  bool CustomerFilter = false;
  // Out: the names and values of the chosen row's key columns (at most
  // three are used).
  std::vector<std::pair<std::string, std::string>> Keys;
};

// The tariff database's picker.
struct TariffRowChoice {
  std::string KeyField;
  std::string Code;    // without blanks, dots and dashes
  TDateTime Date = 0;  // the import date of an import, the declaration date of an export
  // Out: the chosen row's code and start date.
  std::string ChosenCode;
  TDateTime StartDate = 0;
};

// The dialogs of the button; each true on OK. Not installed: Cancel.
struct EditButtonHooks {
  std::function<bool(PictureFileChoice&)> ChoosePicture;
  std::function<bool(ReferenceRowChoice&)> ChooseReferenceRow;
  std::function<bool(TariffRowChoice&)> ChooseTariffRow;
  // Closes the symbol picker when it is open: the reference dialogs take
  // the focus.
  std::function<void()> CloseSymbolPicker;
};
template <>
HookSet<EditButtonHooks>& HooksOf<EditButtonHooks>();
const EditButtonHooks& InstalledEditButtonHooks();

// The button of a cell of the field (empty field: nothing), with the text
// typed in its editor; pictureColumn when the grid shows the field as a
// picture column (never for the edits of the declaration screens).
void DataMKGridEditButtonClick(BodyEditor& editor, const std::string& field, const std::string& text,
                               bool pictureColumn);

// The path stored for a chosen picture: the bare name of a file that lies
// in the picture folder itself, else the whole path.
std::string StoredPicturePath(const std::string& fileName, const std::string& pictureFolder);

// Posts a row being edited without the post and scroll events of the form.
void PostRowQuietly(BodyEditor& editor);

}  // namespace vyr
