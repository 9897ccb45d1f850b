// The shipping-order files two forwarders receive: the SO XML that an
// export format writes from the open data file with its PDF beside it (for
// Velkor also invoice and packing-list PDFs), waiting in the forwarder's
// folder until they are uploaded to the forwarder's FTP account, each under
// a temporary name first. A file that went up moves into "Backup/".
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vyr {

class FtpSession;
struct FtpSite;

struct SOForwarder {
  std::string Name;         // "Quenmar" or "Velkor": also the folder's name
  std::string ExportCode;   // the export format writing the SO XML
  std::string PdfForm;      // the master form of the SO PDF
  std::string TitlePrefix;  // Big5
  bool Velkor = false;      // every file goes up, and the invoice and packing PDFs exist
};

// The forwarder of that name (exact); nullptr for any other.
const SOForwarder* FindSOForwarder(const std::string& name);

// The program folder + name + "/".
std::string SOFolder(const SOForwarder& forwarder);

// The names of the files of the folder, sorted. For Velkor a file whose
// extension is exactly ".XML" or ".PDF" is first renamed to the lower-case
// extension. An empty or missing folder gives nothing.
std::vector<std::string> ListSOFiles(const SOForwarder& forwarder);

// The invoice or packing PDF of an SO PDF: every "_SO_" of the name replaced
// by tag ("_IV_" or "_PL_"); empty when the name has none, so that the SO PDF
// itself is never written over.
std::string SOCompanionPdf(const std::string& soPdf, const std::string& tag);

// Velkor's choices on the form.
struct SOExtraForms {
  bool Invoice = false;
  std::string InvoiceForm;
  bool Package = false;
  std::string PackageForm;
};

// Writes the SO XML and its PDF (and the Velkor extras) from the open data
// file; failures are shown to the user. A PDF that cannot be rendered takes
// its XML away again. True when a file was added to the folder.
bool ProduceSOFiles(const SOForwarder& forwarder, const SOExtraForms& extras);

// The forwarder's FTP account: the first XFTPID row of VAN "4" named after
// the forwarder (CName, any case) whose TX is "T"; its password from the
// owner-only store; host MorvekFTPIP and port 21 when the row leaves them
// empty. False when there is no such row.
bool FindSOAccount(const SOForwarder& forwarder, FtpSite& site);

// The transfer mode of the settings: MorvekFTPPassive, then
// XSeaFTPActiveMode / XSeaFTPPassiveMode; with both of those on the user is
// asked. True for passive.
bool ChooseSOPassiveMode();

// Uploads one file of the folder into the account's first folder under
// "<name>.tmp<hhmmsszzz>", then renames it to its name. A failing step is
// shown ("上載檔案時發生錯誤(Put) !" or "(Rename)") and leaves the file where
// it is; a file that went up moves into Backup/ (made when missing),
// replacing a file of that name there. moveAfter false keeps it in place for
// the caller to move (the XML of a pair waits for its PDF).
bool UploadAndBackup(FtpSession& session, const std::string& folder, const std::string& name,
                     bool moveAfter = true);
// Moves the file of the folder into Backup/; false when it could not be moved.
bool MoveSOFileToBackup(const std::string& folder, const std::string& name);

// Uploads the listed files of the forwarder's folder: Velkor every file;
// Quenmar an XML with the PDF of the same name (XML first), PDFs travelling
// only with their XML, anything else left. showing is called with the index
// of each entry before it is handled. True only when every file that was to
// go went up; no account shows "找不到 FTP 帳號！" and gives false.
bool SendSOFiles(const SOForwarder& forwarder, const std::vector<std::string>& files,
                 const std::function<void(std::size_t index)>& showing = {});

}  // namespace vyr
