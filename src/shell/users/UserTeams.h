// Team letters of the user accounts and the team filters of the logged-in
// user: readers of shared data show a user without CanAgent only the rows of
// the operators of the same team.
#pragma once

#include <string>
#include <vector>

#include "platform/db/FilterText.h"

namespace vyr {

class Query;

// TeamStr from ATeam as typed: upper-cased; without ".." its letters A to Z
// in order; with "..", every letter from the first character to the last,
// or empty when either is no letter or the last comes before the first.
std::string DeriveTeamStr(const std::string& aTeam);

// Fills TeamOperatorNames, TeamOperatorSQL and TeamOperatorFilter of the
// program-wide state from the rows of VYRPSW whose TeamStr shares a letter
// with teamLetters, in the order of their ids (the table's key): "  and (OPName in (:TeamOP1,:TeamOP2))"
// and "(([OPName]=:TeamOP1) or ([OPName]=:TeamOP2))". The names are bound as
// parameters, never written into the texts. All three empty without members.
void BuildTeamOperatorFilters(const std::string& teamLetters);
void ClearTeamOperatorFilters();

// Binds the team's names to the parameters of a query whose SQL holds
// TeamOperatorSQL.
void BindTeamOperators(Query& query);
// The parameters of TeamOperatorFilter for DataSet::SetFilter.
FilterParams TeamOperatorFilterParams();

}  // namespace vyr
