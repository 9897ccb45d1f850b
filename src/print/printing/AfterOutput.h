// The steps around an output of composed pages that settings switch on: the
// PDF copy of a printed form kept in a folder, the XML-to-FTP rule that
// must succeed before it, and the text export run when an "SO" form prints.
#pragma once

#include <functional>
#include <string>

#include "platform/system/Clock.h"

namespace vyr {

// The PDF copy a printed form gets, decided from AutoCreatePDFForm.
struct AutoPdfCopyRequest {
  std::string Folder;    // AutoCreatePDFPath
  std::string FormList;  // AutoCreatePDFForm (with its continuation keys)
  std::string FormRef;
  std::string BaseName;  // the XML file's base name under an XML rule, else the data file's name
  bool XmlRule = false;  // an XML rule is in force: the base name is used as it stands
  std::string CompanyShortName;
  TDateTime Now = 0;
};

struct AutoPdfCopyPlan {
  enum class Outcome { None, MissingFolder, TooManyCopies, Write };
  Outcome Result = Outcome::None;
  bool Ask = false;         // "[詢問]": ask before writing
  bool Background = false;  // "[B]" anywhere, or "[b]" in the form's own entry
  std::string FileName;
};

// None when the copy is off or the form does not take part; MissingFolder
// when the folder does not exist; TooManyCopies when the plain name and the
// numbers 1 to 99 are all taken (without "[覆寫]").
AutoPdfCopyPlan PlanAutoPdfCopy(const AutoPdfCopyRequest& request,
                                const std::function<bool(const std::string&)>& folderExists,
                                const std::function<bool(const std::string&)>& fileExists);

// AutoSendXMLToFTP read into its ten fields and the adjustments that follow.
struct XmlFtpRule {
  std::string FormRef, ConversionTable, Pattern;
  std::string Server, RemoteFolder;
  int Port = 21;
  std::string User, Password;
  bool Passive = false;
  std::string LocalFolder;
  bool DeleteAfter = true;
};
XmlFtpRule ReadXmlFtpRule(const std::string& setting, const std::string& programFolder);
// The rule with its password field emptied, and the password it held.
std::string XmlFtpRuleWithoutPassword(const std::string& setting, std::string& password);

// Whether the form prints with the "SOTXT" export: the reference or the
// form's name is "SO" or "SO.*", or the reference's library is "SO".
bool IsSoExportForm(const std::string& formRef, const std::string& formName);

}  // namespace vyr
