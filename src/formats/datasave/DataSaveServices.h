// What saving a data file needs of other subsystems: the content writer and
// the reader of the data-file format, the customer FTP upload, the export to
// the database and the filling of a report row from a working set. The
// program installs each service on its own with InstallHook at start-up;
// tests install doubles.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "common/files/ContainerFile.h"

namespace vyr {

class DataSet;

// The FTP send form's job: upload one file to a customer's host.
struct CustomerFtpUpload {
  std::string File;  // the local file to send
  // The name the file gets on the host; empty: the local file's own name.
  std::string RemoteName;
  std::string Host;
  std::string Port = "21";
  std::string User;
  std::string Password;
  int Mode = 1;  // 1 upload
};

// The FTP send form's result codes.
enum FtpSendResult : int {
  ftpSent = 0,
  ftpSendFailed = 2,
  ftpLoginFailed = 4,
  ftpTimedOut = 5,
  ftpFileMissing = 6,
  ftpNothingToReceive = 7,
  ftpStoppedByUser = 8,
  ftpTransferFailed = 10,
};
// The message of a result code: the host named for a sent file.
std::string FtpResultText(int result, const std::string& host);

struct DataSaveServices {
  // Writes the working set of folder into the open file (buffered) and
  // closes it; header-only puts the file together from the side files of
  // baseName. True only when every write and the close succeeded.
  std::function<bool(const std::string& folder, FileHandle handle, bool headerOnly,
                     const std::string& baseName)>
      WriteDBDContent;
  // Reads a data file into a working set (path, folder, headerOnly, createBodies).
  std::function<bool(const std::string& path, const std::string& folder, bool headerOnly, bool createBodies)>
      ReadDBDFile;
  // Builds an empty working set (folder, headerOnly, noBodies).
  std::function<bool(const std::string& folder, bool headerOnly, bool noBodies)> MakeWorkTables;
  // The FTP send form: uploads and returns its result code. Not installed:
  // the upload fails with an unknown error.
  std::function<int(const CustomerFtpUpload& upload)> SendToCustomerFtp;
  // The same form over several files to the upload's host (its File
  // unused), one after the other until one fails: 0 when all went, else the
  // failing file's code. Not installed: nothing is sent (unknown error).
  std::function<int(const CustomerFtpUpload& target, const std::vector<std::string>& files)>
      SendFilesToCustomerFtp;
  // The export form's automatic export of one saved data file to the export
  // database (work folder, data file, header-only). Not installed: no export.
  std::function<void(const std::string& folder, const std::string& path, bool headerOnly)> AutoExportDataFile;
  // Whether the export-to-database formats export a save of a declaration
  // of that type (the last format that applies decides). By default the
  // formats loaded into Global decide.
  std::function<bool(const std::string& appType)> ExportFormatsSelectSave;
  // Fills a report row (FileXRep) from a working set by field name; the
  // caller posts it. Not installed: the row keeps the registry's columns.
  std::function<void(DataSet& record, const std::string& folder, bool headerOnly)> FillRecordFromDBD;
};

// The installed services; members left empty do nothing (see each). An
// empty service installed puts its default back.
template <>
HookSet<DataSaveServices>& HooksOf<DataSaveServices>();
const DataSaveServices& InstalledDataSaveServices();

}  // namespace vyr

namespace vyr {

// Installs the data-file routines of the shared hooks (DataFileHooks:
// MakeWorkTables, ReadDBDToFolder, SaveFolderToDBD, WriteDBDFile); the file
// manager's RegisterDBDFile stays as it was. The program calls it at
// start-up after InstallCommonServices.
void InstallDataFileServices();

}  // namespace vyr
