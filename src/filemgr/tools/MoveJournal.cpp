#include "filemgr/tools/MoveJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>

#include "common/files/FileHelpers.h"
#include "filemgr/tools/MoveFiles.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/StaleTemporaries.h"

namespace vyr {

namespace {

constexpr const char* kNoteEnding = ".move";

std::string NoteText(const MoveNote& note) {
  std::string text;
  const auto line = [&text](const char* key, const std::string& value) {
    text += key + ("=" + value) + "\n";
  };
  line("Source", note.Source);
  line("Target", note.Target);
  line("Kept", note.Kept);
  line("Database", note.Database);
  line("Table", note.Table);
  line("FilePath", note.FilePath);
  line("FileName", note.FileName);
  line("OPName", note.OPName);
  line("FolderRegistry", note.FolderRegistry);
  line("FolderRowBefore", note.FolderRowBefore ? "1" : "0");
  line("Stands", note.Stands ? "1" : "0");
  line("NewFolder", note.NewFolder);
  return text;
}

// False for a note that is not whole.
bool ReadNote(const std::string& text, MoveNote& note) {
  std::map<std::string, std::string> values;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return false;
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  if (values.count("NewFolder") == 0 || values["Source"].empty() || values["Target"].empty() ||
      !IsValidIdentifier(values["Table"]))
    return false;
  note.Source = values["Source"];
  note.Target = values["Target"];
  note.Kept = values["Kept"];
  note.Database = values["Database"];
  note.Table = values["Table"];
  note.FilePath = values["FilePath"];
  note.FileName = values["FileName"];
  note.OPName = values["OPName"];
  note.FolderRegistry = values["FolderRegistry"];
  note.FolderRowBefore = values["FolderRowBefore"] == "1";
  note.NewFolder = values["NewFolder"];
  note.Stands = values["Stands"] == "1";
  return true;
}

// The rows of table in database that name the file in folder: 1 when there
// is one, 0 when none, -1 when the registry cannot be read.
int RegistryRowPresent(const std::string& database, const std::string& table, const std::string& folder,
                       const MoveNote& note) {
  try {
    Query rows(database);
    rows.SetSQL("Select Count(*) From `" + table + "`");
    rows.AddSQL("Where (`FilePath` = :iFP) and (`FileName` = :iFN)");
    if (!note.OPName.empty()) rows.AddSQL(" and (`OPName` = :iOP)");
    rows.ParamByName("iFP").SetAsString(folder);
    rows.ParamByName("iFN").SetAsString(note.FileName);
    if (!note.OPName.empty()) rows.ParamByName("iOP").SetAsString(note.OPName);
    rows.Open();
    return rows.Fields(0).AsInteger() > 0 ? 1 : 0;
  } catch (const DbError&) {
    return -1;
  }
}

bool Exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(ToFsPath(path), error);
}

// The move stands: the file the user agreed to replace goes, and what the
// move had still to do after its row is done.
bool FinishMove(const MoveNote& note, bool sourceRowLeft) {
  if (!note.FolderRegistry.empty() && sourceRowLeft) {
    try {
      Query remove(note.Database);
      remove.SetSQL("Delete From `" + note.Table + "`");
      remove.AddSQL("Where (`FilePath` = :iFP) and (`FileName` = :iFN)");
      if (!note.OPName.empty()) remove.AddSQL(" and (`OPName` = :iOP)");
      remove.ParamByName("iFP").SetAsString(note.FilePath);
      remove.ParamByName("iFN").SetAsString(note.FileName);
      if (!note.OPName.empty()) remove.ParamByName("iOP").SetAsString(note.OPName);
      remove.ExecSQL();
    } catch (const DbError&) {
      return false;
    }
  }
  if (!note.NewFolder.empty())
    for (const char* table : {"EDIBase", "X000Base", "FileXRep"})
      UpdateMovedFilePath(table, note.FilePath, note.FileName, note.NewFolder);
  if (Exists(note.Kept)) std::filesystem::remove(ToFsPath(note.Kept));
  return true;
}

// The row still names the source: the file goes back there (unless the
// move never happened), and the replaced file back into its place.
bool UndoMove(const MoveNote& note) {
  if (!Exists(note.Source) && Exists(note.Target) && !MoveFileAtomically(note.Target, note.Source).Ok)
    return false;
  if (!Exists(note.Kept)) return true;
  std::error_code error;
  const auto kept = ToFsPath(note.Kept), target = ToFsPath(note.Target);
  // Killed before the move: the kept name is a second name of the file
  // still in its place.
  if (std::filesystem::equivalent(kept, target, error)) return std::filesystem::remove(kept, error);
  std::filesystem::rename(kept, target, error);
  return !error;
}

// The temporaries of notes being written: ".NAME.move.XXXXXX".
bool IsNoteTemporary(const std::string& name) {
  const std::string tail = std::string(kNoteEnding) + ".";
  return name.size() > 1 && name[0] == '.' && name.find(tail) != std::string::npos;
}

// Locks the open note for its settling; false when a running move holds it,
// or when it no longer bears the name (a move that rewrote its note between
// the open and the lock holds the new one).
bool HoldNote(int fd, const std::filesystem::path& path) {
  struct stat held {
  }, named{};
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
         ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The note as the open descriptor reads it: the very file that is locked.
// A note holds a dozen paths; anything far longer is no note.
bool ReadOpenNote(int fd, std::string& text) {
  constexpr std::size_t kMaxNoteBytes = 256 * 1024;
  text.clear();
  char block[4096];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(block, static_cast<std::size_t>(n));
    if (text.size() > kMaxNoteBytes) return false;
  }
}

}  // namespace

std::string MoveJournalFolder() { return UserDataFolder() + "MoveJournal" + kPathDelim; }

MoveJournal::~MoveJournal() {
  if (fd_ < 0) return;
  if (!leave_) ::unlink(ToFsPath(path_).c_str());
  ::close(fd_);
}

bool MoveJournal::Stand() {
  if (fd_ < 0) return true;
  note_.Stands = true;
  return Write(note_.Kept);
}

bool MoveJournal::Write(const std::string& kept) {
  const std::string folder = MoveJournalFolder();
  if (fd_ < 0) {
    static std::atomic<int> counter{0};
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(folder), error);
    path_ = folder + std::to_string(::getpid()) + "-" + std::to_string(++counter) + kNoteEnding;
  }
  note_.Kept = kept;
  // The new note takes the note's name whole, locked from before it has
  // the name: a kill on the way leaves the note before, never a cut one.
  int written = -1;
  if (!WriteHeldFileAtomically(path_, NoteText(note_), written).Ok) return false;
  if (fd_ >= 0) ::close(fd_);
  fd_ = written;
  const int flush = ::open(ToFsPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (flush >= 0) {
    ::fsync(flush);
    ::close(flush);
  }
  return true;
}

int FinishInterruptedMoves() {
  int settled = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(ToFsPath(MoveJournalFolder()), error), end; !error && it != end;
       it.increment(error)) {
    const std::string path = FromFsPath(it->path());
    // A note's temporary that no writer holds was cut by a kill: the note
    // it was to replace, if any, stands whole beside it.
    if (IsNoteTemporary(it->path().filename().string())) {
      RemoveUnheldTemporary(path);
      continue;
    }
    if (it->path().extension() != kNoteEnding) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    std::string text;
    MoveNote note;
    if (!HoldNote(fd, it->path()) || !ReadOpenNote(fd, text) || !ReadNote(text, note)) {
      // Held by a running move, or no note this program wrote whole (notes
      // take their name whole): nothing tells how to settle it, so it stays.
      ::close(fd);
      continue;
    }
    const int sourceRow = RegistryRowPresent(note.Database, note.Table, note.FilePath, note);
    int movedRow = sourceRow == 1 && !note.Stands ? 0 : 1;
    if (movedRow == 0 && !note.FolderRegistry.empty() && !note.FolderRowBefore)
      movedRow = RegistryRowPresent(note.FolderRegistry, "FileMgr", note.FolderRegistry, note);
    if (sourceRow >= 0 && movedRow >= 0 &&
        (movedRow == 1 ? FinishMove(note, sourceRow == 1) : UndoMove(note))) {
      std::filesystem::remove(it->path(), error);
      error.clear();
      ++settled;
    }
    ::close(fd);
  }
  return settled;
}

}  // namespace vyr
