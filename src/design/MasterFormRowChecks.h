// The rules a row of the master-form work tables (CB20 ... CB24, CB2F0)
// passes in the designer: the values a new row starts with, the checks made
// before it is stored, and the texts of the database's refusals.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// The form number the designer never lists nor saves.
inline constexpr int kDesignerHiddenFormNo = 88888;

// Fills a row just inserted into the table (name as "CB20", with or without
// ".DB") with its starting values. classFilter is the class the form list
// shows (empty: all classes, and a new form is a standard one).
void SetNewMasterFormRowDefaults(const std::string& table, DataSet& row, const std::string& classFilter = {});

// What a store check needs beyond the row: the work folder of the tables and,
// for a form row, the body type it had before it was edited.
struct MasterFormStoreContext {
  std::string Folder;
  std::string OldFormType;
};

// Checks the row of the table before it is stored. A refusal is shown (OK
// button) and gives false; the row stays in edit. A new header entry whose
// number the dictionary lacks is offered to the dictionary first: Yes adds
// it, No refuses the store.
bool CheckMasterFormRowBeforeStore(const std::string& table, DataSet& row,
                                   const MasterFormStoreContext& context);

// The message for a database refusal of a store (engine codes 9729 key
// violation, 9732 required value missing, 9733 master record missing); empty
// when the table has none for that code and the standard error box shows it.
std::string MasterFormStoreErrorText(const std::string& table, int errorCode);

// Lookups of the work folder that the checks and the editor share.
bool HasBodyFieldDef(const std::string& folder, const std::string& type, int fieldNo);
bool HasDictionaryEntry(const std::string& folder, int entryNo);
bool HasFormEntryNo(const std::string& folder, int entryNo);

// The name a body entry of that body letter carries ("<Item>", "<Packing>",
// ...), empty for any other letter.
std::string BodyEntryName(const std::string& type);

}  // namespace vyr
