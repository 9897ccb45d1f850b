// vyr-make-masterform: writes a master-form file (.DBT) from its readable
// source with the program's own master-form writer. The build runs it to put
// the starter master forms into the program folder.
//
//   vyr-make-masterform <source.txt> <target.DBT>
//
// Exit code 0 when the file was written; 1 with the reason on standard error
// ("<source>:<line>: <reason>" for a faulty source, which writes nothing); 2
// for a wrong call.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "formats/masterform/MasterFormSource.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

int main(int argc, char** argv) {
  using namespace vyr;
  namespace fs = std::filesystem;
  if (argc != 3) {
    std::cerr << "usage: vyr-make-masterform <source.txt> <target.DBT>\n";
    return 2;
  }
  InstallCommonServices();
  // The tables are built in a scratch folder of our own, which also takes
  // the logs the writer keeps beside the program.
  std::error_code ignored;
  const fs::path scratch = fs::temp_directory_path() / ("vyr-make-masterform-" + std::to_string(::getpid()));
  fs::remove_all(scratch, ignored);
  fs::create_directories(scratch / "Main", ignored);
  Global.ProgramPath = FromFsPath(scratch) + kPathDelim;
  std::string error;
  const bool made = MakeMasterFormFile(FromFsPath(argv[1]), FromFsPath(argv[2]),
                                       FromFsPath(scratch / "Main") + kPathDelim, error);
  CloseAllDatabases();
  fs::remove_all(scratch, ignored);
  if (!made) {
    std::cerr << Big5ToUtf8(error) << "\n";
    return 1;
  }
  return 0;
}
