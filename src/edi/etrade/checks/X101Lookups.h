// What the certificate-of-origin check looks up outside the data file: the
// version of the message template, whether an issuing office may sign a
// kind of certificate, and the earlier sends of a certificate reported lost.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct X101CheckOptions;

// The template file of the kind under the rule dates of the options.
std::string X101TemplateFile(const X101CheckOptions& options, const std::string& kind);
// Reads the version from the first line holding "Version:" (the text after
// the colon); the search ends after the line holding stopText. version is
// left as it is when the file is missing or names none.
void ReadTemplateVersion(const std::string& file, const std::string& stopText, std::string& version);

// The name of a certificate kind as the issuing offices know it; "" for a
// kind without one.
std::string X101KindName(const std::string& kind);
// Whether the office's row of X101_1 marks the kind as one it does not sign
// (its column C<kind> not "T"); description gets the office's name. A
// missing row or column signs every kind; a table that cannot be read
// answers Unknown.
enum class OfficeAnswer { Signs, Refuses, Unknown };
OfficeAnswer OfficeRefusesKind(const std::string& office, const std::string& kind, std::string& description);

// The send-log rows of the database whose Description holds text (as it
// stands, not as a pattern); lastMsgID gets the message number of the last
// one. -1 when the log cannot be read.
int CountSendsMentioning(const std::string& database, const std::string& text, std::string& lastMsgID);
// The paths of the backups in folder of the X101 message msgID was sent as.
std::vector<std::string> FindX101Backups(const std::string& folder, const std::string& msgID);

}  // namespace vyr
