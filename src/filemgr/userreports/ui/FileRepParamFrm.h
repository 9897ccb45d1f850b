// TFileRepParamFrm ("設定列印參數"): the page and band parameters of a user
// report (margins, what the header prints, band heights and frames, the
// page break) and the doors to its header, summary and footer settings. It
// edits copies that the layout editor takes back on OK; what the three
// settings editors confirmed is taken back on Cancel too.
#pragma once

#include <QDialog>

#include <map>
#include <string>
#include <vector>

#include "filemgr/userreports/ReportLayoutStore.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace vyr {

class TFileRepParamFrm : public QDialog {
  Q_OBJECT

 public:
  TFileRepParamFrm(const ReportPageParams& params, const std::string& settings, QWidget* parent = nullptr);

  // What the dialog holds now: the edits read back (a text that is no
  // number keeps the value it had) and the settings text.
  ReportPageParams Params() const;
  const std::string& Settings() const { return settings_; }
  // What the header, summary and footer editors confirmed stays even when
  // the dialog is then cancelled: the settings text and the header band's
  // frame and height set in the header editor, over the values it opened with.
  bool EditorsPosted() const { return editorsPosted_; }
  const ReportPageParams& PostedParams() const { return posted_; }

  // The columns the summary editor offers for sums ("name caption").
  std::vector<std::string> NumericFields;

  QLineEdit* Edit(const std::string& column) const;
  QCheckBox* Box(const std::string& column) const;
  QToolButton* PageHeaderSBtn = nullptr;
  QToolButton* SummarySBtn = nullptr;
  QToolButton* PageFooterSBtn = nullptr;

 private:
  void PageHeaderSBtnClick();
  void SummarySBtnClick();
  void PageFooterSBtnClick();

  ReportPageParams params_, posted_;
  std::string settings_;
  bool editorsPosted_ = false;
  std::map<std::string, QLineEdit*> edits_;
  std::map<std::string, QCheckBox*> boxes_;
};

}  // namespace vyr
