// The checks of the inspection applications (X301, X303, X304) and of the
// food import inspection (X601): every key of the message by its field-map
// row in the message's order, with the cross-field rules and the item
// blocks of the goods table. Each answers true when no error was found.
#pragma once

#include <string>

namespace vyr {

class CheckMemo;
class FieldMapCheck;
struct KindParameters;

struct InspectionCheckOptions {
  std::string DTXFolder;  // setting eTradeDTXPath: the message templates
  std::string IEType;     // the data file's import/export type
};

// The version of the X301 template of an application kind ("V1.1" when the
// template or its version line is missing, or the kind names no file).
std::string X301TemplateVersion(const std::string& dtxFolder, const std::string& kind);

// X301 and X601 leave "0" + their application kind as the template code of
// the message writer (X301Mode, X601Mode).
bool CheckX301Rules(FieldMapCheck& check, CheckMemo& memo, const InspectionCheckOptions& options,
                    KindParameters& kind);
bool CheckX303Rules(FieldMapCheck& check, CheckMemo& memo);
bool CheckX304Rules(FieldMapCheck& check, CheckMemo& memo);
bool CheckX601Rules(FieldMapCheck& check, CheckMemo& memo, KindParameters& kind);

}  // namespace vyr
