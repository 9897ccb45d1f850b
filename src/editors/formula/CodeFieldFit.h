// Whether a formatted code still fits the body field it goes into: a code
// cut at the field's end would be a different code, so it is refused.
#pragma once

#include <string>

namespace vyr {

class BodyEditor;

// The name a user knows a body field by: the title of the grid column that
// shows it, else the name of its definition in the master form, else the
// field name itself (F9).
std::string BodyFieldCaption(BodyEditor& editor, const std::string& field);

// True when the code fits the field's column. Otherwise a warning names the
// field, its width and the code, and false tells the caller to leave the
// field as the user typed it.
bool CodeFitsField(BodyEditor& editor, const std::string& field, const std::string& code);

}  // namespace vyr
