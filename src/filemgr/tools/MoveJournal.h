// The journal of registered moves: a move whose registry row is written
// after its file notes, before anything changes, where the file goes and
// where the file it replaces is kept. A move killed on the way leaves its
// note, and the next start finishes or undoes it as the registry tells.
#pragma once

#include <string>
#include <utility>

namespace vyr {

// What a move's note holds: the two places, the kept copy of the replaced
// file, and the registry row that names the source (its database, table and
// key) until the move's row is written.
struct MoveNote {
  std::string Source, Target;
  std::string Kept;  // the replaced file's hidden copy beside Target; empty when none
  std::string Database, Table;
  std::string FilePath, FileName, OPName;
  // Moves into a folder registry: the folder whose FileMgr receives the row,
  // and whether it had a row of that file before the move.
  std::string FolderRegistry;
  bool FolderRowBefore = false;
  // Moves into a year or year-month folder: the folder the row, the reply
  // bases and the report data point to once the move stands.
  std::string NewFolder;
  // Noted once the move's row is written where the registry alone cannot
  // tell (a folder registry that had a row of the file before).
  bool Stands = false;
};

// The folder of the notes: MoveJournal under the user's data folder.
std::string MoveJournalFolder();

// One move's note, held (locked) from Write until the object ends, which
// removes it: by then the move stands or was undone.
class MoveJournal {
 public:
  explicit MoveJournal(MoveNote note) : note_(std::move(note)) {}
  ~MoveJournal();
  MoveJournal(const MoveJournal&) = delete;
  MoveJournal& operator=(const MoveJournal&) = delete;

  // Writes the note with the kept copy's name, flushed to the disk, in place
  // of the one before as a whole; false when it cannot be written (the move
  // is then not made).
  bool Write(const std::string& kept);
  // Notes that the move's row is written, so that the next start finishes
  // the move; false when the note cannot be written.
  bool Stand();
  // The note stays for the next start: a move that could be neither kept
  // nor undone.
  void Leave() { leave_ = true; }

 private:
  MoveNote note_;
  std::string path_;
  int fd_ = -1;
  bool leave_ = false;
};

// At start: every note no running move holds is a move that was killed.
// When its registry row already names the new place, the move is finished
// (the replaced file goes, the rows that follow the file are pointed at it);
// otherwise it is undone (the file goes back to its source and the replaced
// file back into its place). A note whose registry cannot be read, and one
// that is not whole (no note of this program: its notes take their name
// whole), stay for the next start; the temporaries of notes cut by a kill
// go. Returns the moves finished or undone.
int FinishInterruptedMoves();

}  // namespace vyr
