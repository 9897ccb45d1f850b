// The parts of the colour dialog that show the colours: the sample panels and
// labels of each page and the live miniatures of the main window, the
// currency screen, the line-item editor and the header/footer editor. Every
// part knows the colour it shows and the colour a click on it picks.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/colors/MiniatureColors.h"
#include "shell/colors/MiniatureTables.h"
#include "shell/colors/ScreenColors.h"

class QColor;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QWidget;

namespace vyr {

class ColorWorkingCopy;

// A caption (UTF-8 in the source) in the user's wording.
QString ColorCaption(const char* utf8);

// The platform colour 0x00BBGGRR and back.
QColor QtColor(std::int32_t color);
std::int32_t PlatformColor(const QColor& color);

class ColorSamples : public QObject {
  Q_OBJECT

 public:
  using PickHandler = std::function<void(ScreenColor)>;
  ColorSamples(QObject* parent, PickHandler pick);

  enum class Role { Background, Text };
  // The widget shows the colour (as background or text).
  void Show(QWidget* widget, ScreenColor color, Role role = Role::Background);
  // A click on the widget picks the colour.
  void Clickable(QWidget* widget, ScreenColor color);

  QWidget* BuildMainWindow(QWidget* parent);
  QWidget* BuildCurrencyScreen(QWidget* parent);
  QWidget* BuildItemScreen(QWidget* parent);
  QWidget* BuildHeaderScreen(QWidget* parent);

  void SetLogo(const QPixmap& logo);
  // Reads the rows the grids show; a missing table leaves its grid empty.
  void Fill(ColorMiniatureTables& tables);
  // Paints every part in the colours of the copy, which must outlive this. The header screen's
  // "項次名稱及預設公式" stays black until its colour was picked once.
  void Paint(const ColorWorkingCopy& copy);
  void MarkEntryIsMPicked() { entryIsMPicked_ = true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Part {
    QWidget* Widget;
    ScreenColor Color;
    Role PartRole;
  };
  // The frame of an editor's miniature with its base panel and navigator.
  struct EditorScreen {
    QWidget* Box;
    QVBoxLayout* Layout;
    QHBoxLayout* Tools;
  };
  EditorScreen EditorFrame(QWidget* parent, const std::string& prefix, ScreenColor box, ScreenColor base);
  void AddExitPanel(const EditorScreen& screen, const std::string& prefix, ScreenColor button);
  // A frame that shows the colour and picks it when clicked.
  QFrame* ColorFrame(QWidget* parent, const char* name, ScreenColor color);
  QWidget* Navigator(QWidget* parent, const char* name, ScreenColor color);
  QTableWidget* Grid(QWidget* parent, const char* name, std::initializer_list<const char*> titles);
  QTableWidget* FormList(QWidget* parent, const char* name, ScreenColor cells, ScreenColor title);
  ItemCell ItemCellAt(int row, int column) const;
  void ShowRates(int currencyRow);
  void ShowEntryData(int row);
  void PaintGrids(const ColorWorkingCopy& copy);

  PickHandler pick_;
  // The copy painted last: rows read later (another currency's rates) take its colours.
  const ColorWorkingCopy* painted_ = nullptr;
  std::vector<Part> parts_;
  std::vector<std::pair<QObject*, ScreenColor>> clicks_;
  bool entryIsMPicked_ = false;
  bool paradoxMode_ = false;
  Table* ratePool_ = nullptr;

  QLabel* logo_ = nullptr;
  QLabel* entryFormulaLabel_ = nullptr;
  QTableWidget* currencyGrid_ = nullptr;
  QTableWidget* rateGrid_ = nullptr;
  QLineEdit* chnNameEdit_ = nullptr;
  QTableWidget* bodyFormGrid_ = nullptr;
  QTableWidget* itemGrid_ = nullptr;
  QTableWidget* entryFormGrid_ = nullptr;
  QTableWidget* entryGrid_ = nullptr;
  QPlainTextEdit* entryMemo_ = nullptr;
  std::vector<CurrencyRowView> currencies_;
  std::vector<RateRowView> rates_;
  std::vector<ItemRowView> items_;
  std::vector<HeaderRowView> entries_;
};

}  // namespace vyr
