// Writing a file so that a failure never leaves a half-written file in place:
// the bytes go to a temporary file in the same folder, are flushed to disk,
// and only then take the file's name.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vyr {

struct AtomicWriteResult {
  bool Ok = false;
  std::string Error;    // the system's reason when not Ok
  int ErrorNumber = 0;  // its errno
};

// Writes the bytes to the file (a Big5 path). When backupPath is not empty
// and the file exists, the previous file becomes that backup before the new
// one takes its place. On failure the previous file is untouched. A file
// marked read-only (or one this user may not write) is refused before
// anything is written. Temporaries that a killed save left beside the file
// are removed.
AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                      const std::string& backupPath = {});

// The same for a file that holds secrets: it is its owner's alone (0600) from
// its first byte and takes its name that way, whatever the file it replaces
// allowed; nobody narrows it afterwards, so no other user can open it in
// between.
AtomicWriteResult WriteOwnerOnlyFileAtomically(const std::string& path, std::string_view bytes);

// The same for a file its writer keeps locked (flock) while it stands, so
// that others can tell a live writer's file from one a killed writer left:
// on success held is the new file's descriptor, locked from before the file
// took its name; the caller closes it (and the one of the file replaced).
// -1 on failure.
AtomicWriteResult WriteHeldFileAtomically(const std::string& path, std::string_view bytes, int& held);

// For writers that need a file name of their own (PDF, pictures): calls write
// with a temporary path (UTF-8, beside the Big5 target); when it returns true
// and the file exists, the file is flushed and renamed onto the target. A
// failed write or rename removes the temporary file and leaves the target;
// a read-only target is refused as above. After a failure errno tells why
// (a temporary that could not be made, a refused target, a failed rename).
bool WriteFileThroughTemporary(const std::string& path,
                               const std::function<bool(const std::string& temporaryPath)>& write);

// Moves the file (Big5 paths) to target, replacing a file there that the
// caller agreed to replace. Within one file system this is a rename. Across
// file systems the bytes (with the file's permissions and times) are copied
// to a temporary beside the target, flushed and renamed into place, and only
// then is the source removed; a source that could not be removed takes the
// replaced file back. On failure both files are as they were and Error holds
// the system's reason.
AtomicWriteResult MoveFileAtomically(const std::string& source, const std::string& target);

class ReplacedFileKeeper;

// A move whose record is written afterwards (a registry row): the file it
// replaces is kept, locked under a hidden name of its own beside its place
// (".NAME.kept-XXXXXX", never taken for a killed save's litter), until
// Keep. Undo, and the end of a move neither kept nor undone, moves the file
// back to its source and puts the replaced file back in its place, so a
// record that cannot be written loses neither file.
class ReversibleMove {
 public:
  ReversibleMove(std::string source, std::string target);
  ~ReversibleMove();
  ReversibleMove(const ReversibleMove&) = delete;
  ReversibleMove& operator=(const ReversibleMove&) = delete;

  // Moves the file as MoveFileAtomically does; fails, with both files as
  // they were, also when the file at the target cannot be kept. note, when
  // given, hears the Big5 name the replaced file is kept under (empty when
  // nothing is replaced) before anything changes, so that a journal can
  // tell a later start how to finish or undo a move that was killed; the
  // move fails when it answers false.
  AtomicWriteResult Run(const std::function<bool(const std::string& kept)>& note = {});
  // The move stands: the replaced file goes.
  void Keep();
  // False when the moved file could not go back to its source.
  bool Undo();

 private:
  std::string source_, target_;
  std::unique_ptr<ReplacedFileKeeper> replaced_;
  bool moved_ = false;
};

// Writes every byte to the open file descriptor, going on after interrupted
// and partial writes. False after a system error (errno tells which).
bool WriteAllBytes(int fd, const void* bytes, std::size_t n);

// Reads the whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace vyr
