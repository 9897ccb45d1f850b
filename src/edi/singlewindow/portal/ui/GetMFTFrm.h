// The manifest query window: the portal's answer for a vessel call and
// manifest number, the choices of how the bill number, the containers and
// the advanced values are stored, and the store into the data file.
#pragma once

#include <QDialog>
#include <string>

#include "edi/singlewindow/portal/ManifestQuery.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace vyr {

class ManifestBrowser;

class TGetMFTFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TGetMFTFrm(QWidget* parent = nullptr);

  // Set by the caller before RunManifestQuery.
  std::string TargetFile, RegCode, Manifest;

  // Runs the query in the browser without showing the window and waits
  // (without taking input) until the answer and its containers are read.
  // True when they came; the store step then takes them.
  bool RunManifestQuery();
  // The options the controls show.
  ManifestOptions Options() const;
  void SaveBtnClick();
  void CloseBtnClick();

  ManifestBrowser* WebBrowser1;
  QRadioButton* Save1RBtn;
  QRadioButton* Save2RBtn;
  QRadioButton* Save3RBtn;
  QCheckBox* GetContainerCBox;
  QCheckBox* AdvanceSaveCBox;
  QPushButton* SaveBtn;
  QPushButton* CloseBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Loads the portal's query page once, after the query settings are checked.
  bool StartBrowser();
};

// The header editor's "取得艙單資料": queries the manifest of the data file
// (entries 16005 and 16009 as registration and manifest number) and stores
// the answer into the file at once when the file exists, without showing the
// window.
void ShowGetMFTFrm(const std::string& dataFile, const std::string& regCode, const std::string& manifest);

// Installs the clearance-status query as the status hook of the file
// managers.
void InstallPortalQueries();

}  // namespace vyr
