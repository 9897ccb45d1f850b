// The screen colours dialog "設定螢幕顏色": four pages of colour samples beside
// live miniatures of the main window, the currency screen, the line-item
// editor and the header/footer editor; a click on a sample or a part of a
// miniature picks its colour, a ready scheme sets them all, OK makes them
// current and stores them.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "shell/colors/ColorWorkingCopy.h"
#include "shell/colors/MiniatureTables.h"

class QComboBox;
class QFrame;
class QLabel;
class QTabWidget;

namespace vyr {

class ColorSamples;

class TSetColorFrm : public QDialog {
  Q_OBJECT

 public:
  // Opens the miniatures' tables; a database error of the main database's
  // tables is thrown (DbError) and the dialog is not shown.
  explicit TSetColorFrm(QWidget* owner = nullptr);
  ~TSetColorFrm() override;

  // The main window's logo, shown in its miniature; set before showing.
  void SetLogoImage(const QPixmap& logo);

  // Asks for a colour starting from the current one, with the dialog's
  // sixteen custom colours; nothing when the user cancels. The default is
  // the colour dialog; tests replace it.
  using ColorChooser = std::function<std::optional<std::int32_t>(
      std::int32_t current, const std::array<std::int32_t, kCustomColorCount>& custom)>;
  void SetColorChooser(ColorChooser chooser) { chooser_ = std::move(chooser); }

  const ColorWorkingCopy& WorkingCopy() const { return copy_; }

  // The picker for one colour.
  void PickColor(ScreenColor color);
  void SelectColorCBoxClick(int index);
  void OKBtnClick();
  void CancelBtnClick();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  QWidget* BuildPage(QWidget* miniature, std::initializer_list<std::pair<const char*, ScreenColor>> samples);
  void FormShow();
  bool FormKeyDown(QKeyEvent* event);
  std::optional<std::int32_t> RunColorDialog(std::int32_t current,
                                             const std::array<std::int32_t, kCustomColorCount>& custom);

  ColorWorkingCopy copy_;
  ColorMiniatureTables tables_;
  ColorSamples* samples_ = nullptr;
  ColorChooser chooser_;
  bool shown_ = false;
  QTabWidget* PageControl = nullptr;
  QComboBox* SelectColorCBox = nullptr;
  QFrame* SetPanel = nullptr;
  QLabel* SetLabel = nullptr;
  QFrame* SetShowPanel = nullptr;
};

}  // namespace vyr
