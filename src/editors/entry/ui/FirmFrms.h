// The domestic and foreign firm windows as the header lookups use them: the
// maintenance forms of the firm tables, opened on the firm of a start key,
// where the user picks, adds or edits a firm.
#pragma once

#include "refdata/ui/TWCOEditFrm.h"
#include "refdata/ui/UNCOEditFrm.h"
