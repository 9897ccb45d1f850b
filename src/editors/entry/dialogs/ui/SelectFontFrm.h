// TSelectFontFrm ("選擇編輯區的字體"): the font of the editors' editing area,
// for this run or kept in the settings; one dialog for the header and the
// line-item editor.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <string>

#include "editors/entry/dialogs/EditorTools.h"

class QFont;
class QRadioButton;

namespace vyr {

class TSelectFontFrm : public QDialog {
 public:
  explicit TSelectFontFrm(QWidget* parent = nullptr);

  // After OK: the font chosen.
  std::string FontName;
  int FontSize = 12;

  // The system's font picker, starting on a font; true after OK with the
  // font picked. Tests put their own here.
  std::function<bool(EditorFontChoice& font)> PickFont;

  void SetFontSBtnClick();
  void TempUseBtnClick();
  void AlwaysUseBtnClick();
  void CancelAwaysUseBtnClick();

 private:
  int Choice() const;
  void ShowOwnFont();
  void ShowKeptSuffix(int kept);
  void Answer();

  std::array<QRadioButton*, kOwnFontChoice + 1> buttons_{};
  std::array<QString, kOwnFontChoice + 1> captions_{};
  EditorFontChoice own_;
  bool ownChosen_ = false;
};

// The font of the editing area as Qt draws it: the system default's name
// stands for the platform's fixed-pitch font.
QFont EditorQFont(const std::string& name, int size);

// Installs the dialog behind the line-item editor's font button.
void InstallSelectFontForm();

}  // namespace vyr
