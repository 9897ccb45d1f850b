// What the fuzz harnesses of the file readers and their seed maker share: a
// scratch folder of the process, the program's common services, a silent
// user-interaction port, a fixed clock and the files of one input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::fuzz {

// Starts one input. The first call sets the process up: the program's common
// and data-file services, a port that answers every question with Cancel or
// No (so that no prompt creates or overwrites anything), a clock that stands
// at one moment and moves only by the waits asked of it, and a scratch folder
// removed at exit. Program-wide state then has its program, settings,
// database and work folders in the scratch folder, and prepareOnce runs (a
// master form loaded, a database made). Every input starts from the state
// prepareOnce left, with an empty program folder, so that the logs and the
// copies of damaged files that readers leave there do not pile up.
void StartInput(const std::function<void()>& prepareOnce = {});

// The scratch folder of the process, a Big5 folder text ending with "/".
const std::string& ScratchFolder();
// A folder under the scratch folder, created when missing.
std::string ScratchSubFolder(const std::string& name);
// Writes the bytes to the file of that name in the scratch folder; its path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// An input that stands for several files (a table and its memo file) holds
// them one after the other with this line between them.
inline constexpr std::string_view kFileSeparator = "\n--vyr-fuzz-next-file--\n";
// The files of an input: at most maxFiles, the last one taking the rest.
std::vector<std::string_view> SplitFiles(const std::uint8_t* data, std::size_t size, std::size_t maxFiles);
std::string JoinFiles(const std::vector<std::string>& files);

// Gives the program a main database (the file registry and the other
// catalogued tables) in memory, standing for the scratch database folder.
void MakeMainDatabase();
// Keeps the database of a scratch sub-folder in memory, as the main
// database is: the harness's tables live there for the whole process.
void KeepFolderDatabaseInMemory(const std::string& folder);
// Loads the starter master form of imports (masterforms/VYRIStarter.txt) into
// the master work folder (Global.WorkMainPath), as opening a master form does.
void LoadStarterMasterForm();
// The source of a starter master form in the project folder ("I" or "E").
std::string StarterMasterFormSource(const std::string& ieType);

// Writes the input to a table file of that name (and its memo file when the
// input holds a second file; a memo file of an earlier input is removed),
// opens it as a legacy table and reads every field of every row.
void ReadLegacyTableInput(const std::uint8_t* data, std::size_t size, const std::string& tableName,
                          const std::string& memoName);

// Writes a table file and its memo file (files[1], when there is one) into
// the scratch sub-folder, emptied first, as "<stem>.DBF" and "<stem>.DBT"
// (dBASE) or "<stem>.DB" and "<stem>.MB" (Paradox); the table's path.
std::string WriteLegacyTableFiles(const std::vector<std::string_view>& files, const std::string& subFolder,
                                  const std::string& stem, bool dbase);

// Reads the input as a data file into a fresh working set of the starter
// master form, as opening it does, and again header-only and with body tables
// built from the file's own field definitions.
void ReadDataFileInput(const std::uint8_t* data, std::size_t size);

// An exchange-file reader: (file, target, registerFiles, showSummary, dataFolder).
using ExchangeReader = bool (*)(const std::string&, const std::string&, bool, bool, const std::string&);
// Reads the input as an exchange file of that name with read, as importing
// it without a target does: the data files it makes go to a folder emptied
// for each input, and they are not registered.
void ReadExchangeInput(const std::uint8_t* data, std::size_t size, const std::string& fileName,
                       ExchangeReader read);

// The files of an import input: a conversion table and the source it reads,
// written into a scratch sub-folder emptied for each input.
struct ImportInput {
  std::string Folder;
  std::string Dtx;
  std::string Source;
};
// Writes files[0] as "FUZZ.DTX" and files[1] (or nothing) as sourceName into
// the sub-folder, and gives the work folder a fresh working set of the loaded
// master form; false when that cannot be made.
bool PrepareImportInput(const std::vector<std::string_view>& files, const std::string& subFolder,
                        const std::string& sourceName, ImportInput& input);
// True when a conversion table holds a keyword that moves the source or
// names files of its own (a chained table, a data or temporary file), so
// that a harness can pass it over and keep every input in its scratch folder.
bool NamesOutsideFiles(std::string_view table);

// Writes a DOCX at path whose document part is part.
void WriteDocxOfPart(const std::string& path, std::string_view part);

// Gives a reply kind of the main database's field map XMLApp its root
// element and the usual reply values, each in an element of its own name
// under the root.
void AddTradeReplyKind(const std::string& mode, const std::string& root);

// Deletes every row of the tables of the main database, so that an input
// starts from the tables prepareOnce left and they do not grow run by run.
void EmptyTables(std::initializer_list<const char*> tables);

}  // namespace vyr::fuzz
