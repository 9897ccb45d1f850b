// The plug-in's tools as the sender uses them: XML validation, the signing
// certificate's code and due date, the plug-in's version, the rare-character
// map, the clearing of the send folders before a message is prepared and
// the size texts of attached files. The tools are outside programs started
// with argument vectors in the plug-in's tool folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {

// "1,048,576 Bytes (1.00 MB)" from 1 MB on, else the same in KB.
std::string AttachmentSizeText(std::uint64_t bytes);

// Validates the XML file with the plug-in (ValidateXML.bat in the tool
// folder); true when the first worded line of its log says it passed. The
// result lines go into lines, the plug-in's findings wrapped to the list's
// width; a tool that cannot run is a warning.
bool ValidateXMLByPlugIn(const std::string& kind, const std::string& file, std::vector<std::string>& lines);

// Reads the certificate's code and due date ("yyyymmdd") from its text file
// beside it, making that file with GetCertInfo.Bat when it is missing. The
// password travels only in that run's arguments; the command kept for a run
// by hand (GetCert.Bat) holds a placeholder in its place. A tool that could
// not start, and each "Error Code:" of its log, is shown at once. False with
// the warning in error when nothing could be read.
bool CheckCertificateDueDate(const std::string& certificate, const std::string& password, std::string& code,
                             std::string& dueDate, std::string& error);

// The warning word of a certificate due on the day: "憑證已到期" once the
// day has passed, "憑證將到期" within 30 days of it, else empty.
std::string CertificateDueWarning(double dueDay);
// The account window's box about a certificate: "憑證代碼：" and the code,
// "有效日期：" and the due date ("yyyy/mm/dd" when it reads as a date, else
// as it came) and the warning; empty when the code or the date is empty.
std::string CertificateValidityText(const std::string& code, const std::string& dueDate);

// The plug-in's version: from PlugInGetVersion.Bat's log when the tool folder
// has it, else from RELEASE-NOTE.txt, else "01.00.24". GetPlugInVersion keeps
// the first one found for the rest of the run.
// Starting Java for the version tool can take a while after booting: a
// small window says so while it runs. With VYRDebugMode on, a version line
// that cannot be a version and a version older than "01.09.05" are told.
std::string DetectPlugInVersion();
struct JavaWaitHooks {
  std::function<void()> Show;
  std::function<void()> Close;
};
template <>
HookSet<JavaWaitHooks>& HooksOf<JavaWaitHooks>();
std::string GetPlugInVersion();
void ForgetPlugInVersion();

// Writes the rare-character map (TurnBig.txt) from table DXBigMap for the
// target format ("XML": the UTF-16 codes, else the Big5 codes); with the
// extended Big5 characters mapped by the code page (setting ExtendedBig5)
// only the rows FA40 to FA63. The map's path, or empty when it could not be
// written.
std::string MapRareCharacters(const std::string& targetFormat);

// Empties the send source folder and its attachments before a message is
// prepared; packets the plug-in left unsent (Data/SendTarget, outbox) are
// moved into a dated error folder, not deleted. The names moved.
std::vector<std::string> ClearPlugInSendFolders();

// Installs the plug-in's version as the provider of the message writers.
void InstallPlugInTools();

}  // namespace vyr
