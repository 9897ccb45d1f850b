// The picture dialog of the preview ("變更圖檔"): the size of a picture on
// the shown page, in proportion when asked, and its file; shown beside the
// preview without blocking it, so that each change shows at once.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace vyr {

class TAdjustViewForm;

// The file types of the preview's picture dialogs (Big5 filter).
std::string PreviewPictureFilter();

class TAdjustImageFrm : public QDialog {
 public:
  TAdjustImageFrm(TAdjustViewForm& preview, int slot);

  // The size edits applied; the step buttons.
  void ApplyWidthEdit();
  void ApplyHeightEdit();
  void StepWidth(bool larger);
  void StepHeight(bool larger);
  void OrgSizeBtnClick();
  // Loads another file into the picture; false (the red panel shown) when
  // it does not load.
  bool ReplacePictureFile(const std::string& fileName);
  void CancelBtnClick();
  // Asks for another picture file, the dialog hidden meanwhile.
  void PictureSBtnClick();

 protected:
  // A click on the red panel hides it; entering a size edit remembers its
  // text.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetSize(int width, int height);
  void ReadStartSize();

  TAdjustViewForm& preview_;
  int slot_;
  int startWidth_ = 0, startHeight_ = 0;
  std::string startFile_, currentFile_;
  QString enteredText_;
  QLineEdit *PictureEdit, *WidthEdit, *HeightEdit, *WSizeEdit, *HSizeEdit;
  QCheckBox* AdjustCBox;
  QLabel *OrgWidthLabel, *OrgHeightLabel, *ErrorPanel;
};

}  // namespace vyr
