// The rules that keep the master-form work tables whole when the designer
// renumbers, retypes or deletes a row, and its bulk operations. Each works on
// the tables of one work folder; database errors reach the caller.
#pragma once

#include <string>

namespace vyr {

// The entries and fields of form oldNo move to newNo (not when newNo is 0 or
// less, or equal).
void RenumberFormRows(const std::string& folder, int oldNo, int newNo);

// The body entries of the form of the old body type take the new one with its
// name, and so do all its fields. A change to none (E) keeps the entries'
// names; the form check refuses it while the form has fields.
void ChangeFormBodyType(const std::string& folder, int formNo, const std::string& oldType,
                        const std::string& newType);

// Dictionary entry oldNo became newNo: form entries with that number and no
// reference of their own follow, and so does every reference to it.
void RenumberDictionaryEntry(const std::string& folder, int oldNo, int newNo);

// Body field oldNo of the type became newNo: the fields of that type placed
// on the forms follow; other types stay.
void RenumberDictionaryField(const std::string& folder, const std::string& type, int oldNo, int newNo);

// Every field of the form hangs on the body entry entryNo.
void AttachFormFieldsToEntry(const std::string& folder, int formNo, int entryNo);

// How many form entries use the dictionary entry (header entries of that
// number, or references to it), and how many form fields use the body field.
int CountDictionaryEntryUses(const std::string& folder, int entryNo);
int CountBodyFieldUses(const std::string& folder, const std::string& type, int fieldNo);

// Deletes the entries and fields of the form.
void DeleteFormRows(const std::string& folder, int formNo);

// The dictionary entry a reference ends at: the reference is followed through
// the form entries until one has no reference or no form entry has the
// number. A chain that comes back to a number seen before stops there.
int ReferenceChainEnd(const std::string& folder, int refEntryNo);

// "使用總表名稱": the fields of the form (but fixed strings) take their
// dictionary names, its header entries the names of their dictionary entries
// (through references). Rows whose number the dictionary lacks keep theirs.
bool UseDictionaryNames(const std::string& folder, int formNo);

// Gives every form the font name and size (0: none).
void SetFontOfAllForms(const std::string& folder, const std::string& fontName, int fontSize);

// Gives every placed field of that type and number the print mode.
void SetPrintModeOfEqualFields(const std::string& folder, const std::string& type, int fieldNo,
                               const std::string& attribute);

}  // namespace vyr
