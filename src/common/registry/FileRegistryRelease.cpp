// The release date and clearance way that customs replies bring into the
// registry rows of a declaration, and the declaration numbers those replies
// are matched by.
#include <string>
#include <utility>
#include <vector>

#include "common/datafile/DataFileHooks.h"
#include "common/db/SqlTexts.h"
#include "common/files/FileHelpers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace vyr {

bool UpdateFileMgrRelease(const std::string& appNo, TDateTime releaseDate, const std::string& appWay,
                          std::string& error) {
  const bool dated = releaseDate > 0;
  if ((!dated && appWay.empty()) || appNo.empty()) return true;
  try {
    Query query("");
    if (dated) {
      query.SetSQL("Update `FileMgr` Set `IEDate` = :iRelDate");
      if (!appWay.empty()) query.AddSQL(",`AppWay` = :iAppWay");
    } else {
      query.SetSQL("Update `FileMgr` Set `AppWay` = :iAppWay");
    }
    query.AddSQL("Where `AppNo` = :iAppNo");
    if (dated) query.ParamByName("iRelDate").SetValue(SQLDateTimeValue(releaseDate));
    if (!appWay.empty()) query.ParamByName("iAppWay").SetAsString(appWay);
    query.ParamByName("iAppNo").SetAsString(appNo);
    query.ExecSQL();
    return true;
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
}

int CountFileMgrRowsOfDeclNo(const std::string& appNo) {
  if (appNo.empty()) return 0;
  try {
    Query query("");
    query.SetSQL("Select Count(*) From `FileMgr` Where `AppNo` = :iAppNo");
    query.ParamByName("iAppNo").SetAsString(appNo);
    query.Open();
    return static_cast<int>(query.Fields(0).AsInteger());
  } catch (const DbError&) {
    return -1;
  }
}

namespace {

// The declaration number of a file's registry rows in the form the header
// editor writes it (two letters, two blanks, ten digits), which is the form
// the customs replies carry; the header reader keeps a 12-character number
// as typed. True when the rows hold a number.
bool NormaliseRegistryDeclNo(const std::string& folder, const std::string& name) {
  Query rows("");
  rows.SetSQL("Select `AppNo` From `FileMgr` Where `FilePath` = :iFP and `FileName` = :iFN");
  rows.ParamByName("iFP").SetAsString(folder);
  rows.ParamByName("iFN").SetAsString(name);
  rows.Open();
  const std::string stored = rows.Eof() ? std::string() : rows.Fields(0).AsString();
  rows.Close();
  if (stored.empty()) return false;
  const std::string number = NormaliseDeclNo(stored);
  if (number == stored) return true;
  Query update("");
  update.SetSQL("Update `FileMgr` Set `AppNo` = :iAppNo Where `FilePath` = :iFP and `FileName` = :iFN");
  update.ParamByName("iAppNo").SetAsString(number);
  update.ParamByName("iFP").SetAsString(folder);
  update.ParamByName("iFN").SetAsString(name);
  update.ExecSQL();
  return true;
}

}  // namespace

int FillMissingRegistryDeclNos() {
  std::vector<std::pair<std::string, std::string>> files;
  int filled = 0;
  try {
    Query rows("");
    rows.SetSQL("Select `FilePath`, `FileName` From `FileMgr` Where `AppNo` is Null");
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next())
      files.emplace_back(rows.FieldByName("FilePath").AsString(), rows.FieldByName("FileName").AsString());
    rows.Close();
    for (const auto& [folder, name] : files) {
      const std::string path = folder + name + ".DBD";
      if (LocalFileExists(path) && RegisterDBDFile(path) && NormaliseRegistryDeclNo(folder, name)) ++filled;
    }
  } catch (const DbError&) {
    // What was filled stays; the rest keeps its empty number.
  }
  return filled;
}

}  // namespace vyr
