#include "common/system/NetworkDrives.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files/ErrorLogs.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// How long the desktop's mounter is given to look at or connect one share;
// a server that does not answer must not hold up the start.
constexpr std::chrono::milliseconds kShareWait{15000};

struct DriveRow {
  std::string Letter;
  std::string Share;
  std::string UserName;
  std::string Password;
};

std::vector<DriveRow> ReadDriveRows() {
  std::vector<DriveRow> rows;
  if (!FindDatabase("")->TableExists("VRDisk")) return rows;
  Table drives("VRDisk");
  drives.SetOpenMode(OpenMode::ReadOnly);
  drives.Open();
  for (drives.First(); !drives.Eof(); drives.Next()) {
    DriveRow row{Trim(drives.FieldByName("Disk").AsString()), Trim(drives.FieldByName("Path").AsString()),
                 Trim(drives.FieldByName("UserName").AsString()), drives.FieldByName("Password").AsString()};
    if (!row.Share.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

ProcessRequest MounterRequest(std::vector<std::string> arguments, const std::string& program = "gio") {
  ProcessRequest request;
  request.Program = program;
  request.Arguments = std::move(arguments);
  request.Timeout = kShareWait;
  request.LeaveRunning = true;
  return request;
}

// A file only the user can read holding the text; its path, empty when it
// could not be written.
std::string WriteAnswers(const std::string& text) {
  std::string path = (std::filesystem::temp_directory_path() / "vyr-mount-XXXXXX").string();
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return {};
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (written) return path;
  std::remove(path.c_str());
  return {};
}

bool ShareReachable(const std::string& location) {
  const ProcessResult result = CurrentProcessLauncher().Run(MounterRequest({"info", location}));
  return result.Started && result.Finished && result.ExitCode == 0;
}

}  // namespace

std::string ShareLocation(const std::string& share) {
  std::string path = share;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.find("://") != std::string::npos) return path;
  while (!path.empty() && path.front() == '/') path.erase(0, 1);
  return "smb://" + path;
}

bool MapVirtualDrives() {
  std::vector<DriveRow> rows;
  try {
    rows = ReadDriveRows();
  } catch (const std::exception&) {
    return false;
  }
  std::vector<const DriveRow*> missing;
  for (const DriveRow& row : rows)
    if (!ShareReachable(ShareLocation(row.Share))) missing.push_back(&row);
  if (missing.empty()) return false;

  // The list of the drives to connect, as the batch file had it, without
  // the passwords: those go to the mounter's prompt only.
  std::string lines;
  for (const DriveRow* row : missing) {
    lines += "\r\n" + row->Letter + ": " + row->Share;
    if (!row->UserName.empty()) lines += " /user:\"" + row->UserName + "\"";
  }
  WriteErrorLog("MapVirtualDrives", "Network drives not connected, connecting them now:" + lines);
  for (const DriveRow* row : missing) {
    // The mounter asks for the user, the domain (its default) and the
    // password on its input: they come from an owner-only file that is gone
    // once the mounter has it open, never from its argument list.
    const std::string answers = WriteAnswers(row->UserName + "\n\n" + row->Password + "\n");
    if (answers.empty()) continue;
    CurrentProcessLauncher().Run(MounterRequest(
        {"-c", "exec gio mount \"$0\" < \"$1\"", ShareLocation(row->Share), answers}, "/bin/sh"));
    std::remove(answers.c_str());
  }
  return true;
}

}  // namespace vyr
