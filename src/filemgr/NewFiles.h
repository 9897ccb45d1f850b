// Bringing data files into the registry from the file-manager windows: a
// new data file made from a chosen file (a data, exchange or foreign file)
// and saved at once under its new name, and existing data files added.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// The name the New command proposes: empty unless the new-file name format
// of the defaults dialog holds a pattern (the Sorvan firm asks first, since a number once drawn
// must be used).
std::string ProposeAutoFileName();

// The New command. customer: the customer combo's code, empty for 全部.
// Unsaved work of the open file is written first and nothing is made when
// that write fails. The new file is saved, registered, stamped with its
// creation time, operator and order date, and opened in slot 0; its
// registry row takes the box, officer, unit and declaration type of its
// header where the row has none. True when a new data file is open.
bool FileToolOpenNewFile(DataSet& rows, const std::string& customer);

// Writes DataName.SYS of a work folder: the data file's path, its type and
// the loaded master form; a failure is shown and gives false.
bool WriteWorkDataName(const std::string& folder, const std::string& path);

// A data file registered by the Add command or the open dialog.
struct RegisteredFile {
  bool Ok = false;       // the file has a row
  bool Existed = false;  // it had one before
  std::string Folder, Name, Op, Customer, IEType;
};

// Registers the data file at path: a file with a row keeps it unless
// askReload is set and AskReloadFileMgrInfo says yes; a new or reloaded row
// is filled from the file's header. With the setting AddFileWithUser the
// row then gets the user as operator; a row registered before only with
// takeRegistered. Failures are shown only with VYRDebugMode.
RegisteredFile RegisterExistingFile(const std::string& path, const std::string& customer, bool askReload,
                                    bool takeRegistered = true);

}  // namespace vyr
