/*
 * Derives an account's team letters and turns the team's members into two filter texts, one for
 * SQL and one for data set filters. BuildTeamOperatorFilters keeps the names and both texts in
 * Global; the two binding functions later number the names in the same way, so the texts and names
 * must change together.
 */
#include "shell/users/UserTeams.h"

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

bool IsTeamLetter(char c) { return c >= 'A' && c <= 'Z'; }

std::string TeamParamName(std::size_t index) { return "TeamOP" + std::to_string(index + 1); }

}  // namespace

std::string DeriveTeamStr(const std::string& aTeam) {
  const std::string upper = Big5UpperCase(aTeam);
  std::string team;
  if (upper.find("..") == std::string::npos) {
    // Steps by whole characters because the second byte of a Big5 character can itself be a code
    // from A to Z and would be taken for a letter.
    for (std::size_t i = 0; i < upper.size(); i += Big5CharSize(upper, i))
      if (IsTeamLetter(upper[i])) team += upper[i];
    return team;
  }
  // The text holds ".." here, so it is not empty. Only its two ends count: "a..d" gives "ABCD",
  // and "a..c,f" gives "ABCDEF".
  const char first = upper.front();
  const char last = upper.back();
  if (!IsTeamLetter(first) || !IsTeamLetter(last) || last < first) return {};
  for (char c = first; c <= last; ++c) team += c;
  return team;
}

void ClearTeamOperatorFilters() {
  Global.TeamOperatorNames.clear();
  Global.TeamOperatorSQL.clear();
  Global.TeamOperatorFilter.clear();
}

void BuildTeamOperatorFilters(const std::string& teamLetters) {
  ClearTeamOperatorFilters();
  std::vector<std::string> names;
  try {
    Query users(MainDatabaseName());
    users.SetSQL("Select * from `VYRPSW` Order by `ID`");
    users.Open();
    for (users.First(); !users.Eof(); users.Next()) {
      const std::string team = users.FieldByName("TeamStr").AsString();
      // One shared letter is enough; empty teamLetters match no row.
      if (team.find_first_of(teamLetters) != std::string::npos)
        names.push_back(users.FieldByName("OPName").AsString());
    }
  } catch (const DbError&) {
    // Names read before the error are dropped, so a partial team never becomes a filter.
    names.clear();
  }
  if (names.empty()) return;
  std::string sql = "  and (OPName in (";
  std::string filter = "(";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      sql += ",";
      filter += " or ";
    }
    sql += ":" + TeamParamName(i);
    filter += "([OPName]=:" + TeamParamName(i) + ")";
  }
  Global.TeamOperatorSQL = sql + "))";
  Global.TeamOperatorFilter = filter + ")";
  Global.TeamOperatorNames = std::move(names);
}

void BindTeamOperators(Query& query) {
  // Does nothing without members, when TeamOperatorSQL is empty too and the query has no such
  // parameters.
  for (std::size_t i = 0; i < Global.TeamOperatorNames.size(); ++i)
    query.ParamByName(TeamParamName(i)).SetAsString(Global.TeamOperatorNames[i]);
}

FilterParams TeamOperatorFilterParams() {
  FilterParams params;
  for (std::size_t i = 0; i < Global.TeamOperatorNames.size(); ++i)
    params[TeamParamName(i)] = Variant(Global.TeamOperatorNames[i]);
  return params;
}

}  // namespace vyr
