// The sea-or-air choice of the file registry: marks the chosen registry rows
// as sea ("S") or air ("A") shipments, for all rows shown or the selected ones.
#pragma once

#include <QDialog>
#include <optional>

class QRadioButton;

namespace vyr {

struct SeaAirChoice {
  char Mode = 'S';      // 'S' sea, 'A' air
  bool AllRows = true;  // false: only the selected rows
};

class TSetToSeaOrAirFrm : public QDialog {
  Q_OBJECT

 public:
  // anySelected false: the selected-rows choice cannot be made.
  explicit TSetToSeaOrAirFrm(QWidget* parent = nullptr, bool anySelected = true);
  SeaAirChoice Choice() const;

 private:
  QRadioButton* sea_;
  QRadioButton* air_;
  QRadioButton* all_;
  QRadioButton* select_;
};

// Shows the dialog; the choice, or none after Cancel or closing it.
std::optional<SeaAirChoice> ChooseSeaOrAir(QWidget* parent, bool anySelected);

}  // namespace vyr
