// The rules of a sub-form's items (CB23L) and fields (CB24L) in the library
// editor: the values a new row starts with, the checks against the loaded
// master form before a row is stored, and the move of the sub-form's fields
// to the number of its body item. A sub-form is its name and number
// together.
#pragma once

#include <string>

namespace vyr {

class DataSet;

void SetNewSubFormItemDefaults(DataSet& item);
void SetNewSubFormFieldDefaults(DataSet& field);

// An item needs its sequence and number; a reference only on an entry item
// ("E"), to an entry of the master form's dictionary or of one of its forms;
// an entry item without one, its number in the dictionary. False after the
// warning.
bool CheckSubFormItemBeforeStore(const std::string& mainFolder, DataSet& item);
// A field needs its sequence, number and name, and a definition of its type
// and number in the master form. False after the message.
bool CheckSubFormFieldBeforeStore(const std::string& mainFolder, DataSet& field);

// Every field of the sub-form takes the entry number of its body item.
void MoveSubFormFieldsToItem(const std::string& libraryFolder, const std::string& name, int formNo,
                             int entryNo);

// The message of a refused store of an item or field row (engine codes of a
// key violation or a required value missing); empty when the table has none
// for the code and the engine's own text is shown.
std::string SubFormStoreErrorText(const std::string& table, int errorCode);

}  // namespace vyr
