// The manifest query window: the portal's answer for a vessel call and
// manifest number, the choices of how the bill number, the containers and
// the advanced values are stored, and the store into the data file.
#pragma once

#include <QDialog>
#include <string>

#include "edi/singlewindow/portal/ManifestQuery.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vyr {

class TGetMFTFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TGetMFTFrm(QWidget* parent = nullptr);

  // Set by the caller before RunManifestQuery.
  std::string TargetFile, RegCode, Manifest;

  // Fetches the answer while the wait window shows; with an answer the
  // window shows it for the store. True when an answer came.
  bool RunManifestQuery();
  // The answer shown (tests and the query set it).
  void ShowAnswer(const ManifestQueryRecord& record);
  // The options the controls show.
  ManifestOptions Options() const;
  void SaveBtnClick();
  void CloseBtnClick();

  QTableWidget* ResultGrid;
  QPlainTextEdit* ContainerMemo;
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
  ManifestQueryRecord record_;
};

// The header editor's "取得艙單資料": queries the manifest of the data file
// (entries 16005 and 16009 as registration and manifest number) and shows
// the answer for the store.
void ShowGetMFTFrm(const std::string& dataFile, const std::string& regCode, const std::string& manifest);

// Installs the clearance-status query as the status hook of the file
// managers.
void InstallPortalQueries();

}  // namespace vyr
