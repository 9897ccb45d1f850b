// The shipping line's manifest text ("00:IFCSUM:MANIFEST:" … "99:"): the
// open data file's header fields written segment by segment and checked
// against their rules while they are written, and its sending: the PDF of
// the shipping order by mail, the text to the line's FTP account.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/datasave/DataSaveServices.h"
#include "platform/system/DateTime.h"

namespace vyr {

// The rule of one position: type "A" (text), "N" (number) or "D" (date), a
// maximum length in bytes (0: none), obligation "M" or "C", and the allowed
// values joined by "/".
struct ManifestFieldRule {
  char Type = 'A';
  int MaxLen = 0;
  bool Mandatory = false;
  std::string Allowed;
};

// The header fields the manifest is written from, by entry number.
class ManifestSource {
 public:
  virtual ~ManifestSource() = default;
  virtual std::string Field(int entryNo) = 0;
  // The field's lines (comment and mask lines left out).
  virtual std::vector<std::string> Lines(int entryNo) = 0;
};

// Entry of a work folder, opened read-only.
std::unique_ptr<ManifestSource> OpenManifestSource(const std::string& workDatabase);

struct ManifestText {
  std::vector<std::string> Lines;
  // Every field error as it was shown: "項次 " field " " message.
  std::vector<std::string> Errors;
};

// Checks the value by the rule and gives the text to write; problems go to
// report (field name, message).
using ManifestErrorSink = std::function<void(const std::string& field, const std::string& message)>;
std::string CheckFieldValue(const std::string& field, const std::string& value, const ManifestFieldRule& rule,
                            const ManifestErrorSink& report);

// ":", "'" and "?" each preceded by the release character "?".
std::string ReleaseManifestText(const std::string& text);

// The text after the last blank of the line, at most three bytes; empty
// when the line has no blank.
std::string TextAfterLastBlank(const std::string& line);

// Writes every segment; each field error is shown at once (warning, OK) and
// the writing goes on.
ManifestText BuildManifest(ManifestSource& source, TDateTime now);

// The folder and file name the form starts with.
std::string DefaultManifestFolder();
std::string DefaultManifestName(ManifestSource& source, TDateTime now);

// The PDF beside the text: the same name with ".PDF".
std::string ManifestPdfPath(const std::string& textFile);

// Hands the written file to the viewer; true when the user confirms there.
// The viewer offers no confirmation while errors were reported.
using ManifestPreview = std::function<bool(const std::string& file, bool hasErrors)>;

// Writes the text (CR LF, Big5) and the PDF of the data file with the
// master form "SO_HN". True when it may be sent: with a preview when the
// user confirmed it, without one when no field error was reported; a text
// or PDF that could not be written is reported and never sent.
bool WriteManifest(const std::string& workDatabase, const std::string& dataFile, const std::string& file,
                   const ManifestPreview& preview);

// The shipping line's FTP account: the first row of XFTPID with VAN "L" that
// sends; false when there is none.
bool ReadShippingLineAccount(CustomerFtpUpload& account);

// Mails the PDF to the line (HarneleMailSMTP on port 25, no login, high
// priority). A failure is shown as an error; true when sent.
bool SendManifestMail(const std::string& pdfFile);

// Uploads the text under a temporary ".tmp" name and renames it, so the line
// never takes a half file; the result is shown by its code and returned.
int SendManifestByFTP(const CustomerFtpUpload& account, const std::string& textFile);

// The whole export: write (with or without the preview), the account ("找不
// 到 FTP 帳號！" stops before anything goes), the mail, the upload, and the
// folder remembered in ExportHarnelPath. True when the text went up.
bool ExportManifest(const std::string& workDatabase, const std::string& dataFile, const std::string& folder,
                    const std::string& name, const ManifestPreview& preview);

}  // namespace vyr
