// One run of the update form: the question to the update service, the
// downloads from its FTP or web server, and the installation of what came,
// each package checked against the signed update list first.
#pragma once

#include <string>
#include <vector>

#include "platform/net/FileTransfer.h"
#include "shell/update/UpdateList.h"
#include "shell/update/UpdateSettings.h"

namespace vyr {

// What the update form shows; the Qt form and the tests implement it.
class UpdateView {
 public:
  virtual ~UpdateView() = default;
  virtual void ShowProgress(const std::string& big5) = 0;  // the one-line progress text
  virtual void ShowHost(const std::string& big5) = 0;      // the host in use
  virtual void ShowNewProgram(const std::string& big5) = 0;
  // The choice dialog: false for Cancel; on OK the items' NeedsUpdate holds
  // the ticks.
  virtual bool ChooseEntries(UpdateChoices& choices, const std::string& hostText) = 0;
};

// The update kinds: 1 exchange rates, 2 tariff, 3 VAN transport tools, 4 the
// update list, 5 other code tables, 6 the full tariff history.
class UpdateSession {
 public:
  UpdateSession(int updateType, UpdateView& view, UpdateServiceSettings settings, UpdateTargets targets);

  std::string TargetPath;  // the folder of kind 3
  bool AllHistory = false;

  // The first activation: asks the service and acts on its answer. True when
  // the form is to close itself (the user declined a forced update).
  bool Run();

  bool DownloadFile(const std::string& localPath, const std::string& remoteName, bool useMakerHost,
                    bool takeRemoteDate);
  bool ApplyCodeTablePackage();
  bool InstallTransportTools(const std::string& folder, const std::string& package);
  void RunProgramUpdate();

  // What a run ended with (for the form and the tests).
  const std::string& LastProgress() const { return lastProgress_; }
  int InstalledCount() const { return installed_; }

 private:
  void ShowProgress(const std::string& big5);
  std::string AskService();
  bool HandleReply(const std::string& reply);
  bool OfferForcedUpdate();
  std::string ChooseFTPHost();
  bool FetchByFTP(const std::string& localPath, const std::string& remoteName, bool takeRemoteDate);
  bool FetchByHttp(const std::string& localPath, const std::string& remoteName);
  bool LoadSignedList();
  // Unpacks a downloaded package into folder; a package that cannot be
  // unpacked is named with the reason ("解壓縮 [...] 失敗") and false.
  bool UnpackDownload(const std::string& zipPath, const std::string& folder);
  bool FetchVerified(const std::string& localPath, const std::string& remoteName, const std::string& digest,
                     bool takeRemoteDate);
  bool InstallEntry(const UpdateChoice& choice);
  bool RefreshTablesFrom(const std::string& folder, const std::string& table);
  std::string UpgradeFolder() const;
  TransferOptions FTPOptions() const;

  int updateType_;
  UpdateView& view_;
  UpdateServiceSettings settings_;
  UpdateTargets targets_;
  std::vector<UpdateListEntry> list_;
  bool listLoaded_ = false;
  std::string ftpHost_;
  std::string ftpFolder_;
  bool ftpChosen_ = false;
  bool activeMode_ = false;
  std::string currentFile_;
  std::string lastProgress_;
  int installed_ = 0;
};

// The update targets of this installation, from the program's folders.
UpdateTargets CurrentUpdateTargets();

}  // namespace vyr
