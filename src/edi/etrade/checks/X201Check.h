// The check of a trade-bureau permit application (X201): the applicant and
// agent, the change kind each document kind allows, the header fields and
// item fields by document kind and template version, the attached
// documents and the first application a correction must match.
#pragma once

#include <string>

#include "platform/system/DateTime.h"

namespace vyr {

class CheckMemo;
class FieldMapCheck;
struct KindParameters;

struct X201CheckOptions {
  std::string DTXFolder;        // setting eTradeDTXPath
  bool FR16 = false;            // from 29 February 2012: kinds 1 and 2 only
  TDateTime Today = 0;          // the V1.1 templates are refused after 2006-05-20
  std::string SendLogDatabase;  // "" the main database
  std::string WorkFolder;       // the open data file's tables
};

// The template of a document kind text ("01") and change kind: its
// sub-folder under the FR16 rule, and "0" after kinds 01 and 02 of change
// kind 0. Empty when the kind is no plain code.
std::string X201TemplateFile(const X201CheckOptions& options, const std::string& docKind,
                             const std::string& changeKind);

// Runs the rules over the open data file through the check's opened X201
// field map; leaves the document kind text in DocClass. True when no error
// was found.
bool CheckX201Rules(FieldMapCheck& check, CheckMemo& memo, const X201CheckOptions& options,
                    KindParameters& kind);

}  // namespace vyr
