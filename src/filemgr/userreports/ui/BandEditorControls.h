// The controls the header, summary and footer editors share: the clickable
// label of one placed text (shown in its own font and colour; a click opens
// the property dialog on it) and the frame box of a band.
#pragma once

#include <QLabel>

#include <functional>
#include <string>

#include "filemgr/userreports/ReportBandItems.h"
#include "filemgr/userreports/ReportElementProperties.h"

class QCheckBox;
class QLineEdit;

namespace vyr {

class BandItemLabel : public QLabel {
 public:
  BandItemLabel(const char* name, QWidget* parent);

  BandItem Item;
  // Runs the property dialog; replaceable by tests. The default is the
  // dialog itself.
  std::function<bool(ReportElementProperties& values)> EditProperties;
  // After a change made through the dialog.
  std::function<void()> Changed;

  void SetItem(const BandItem& item);
  // Opens the property dialog (group choices off) and takes its answer.
  void Edit();
  void ShowItem();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The four edge boxes and the pen-width and height edits of a band's frame,
// named by the band's prefix ("HeaderFrame", "SummaryFrame", "FooterFrame"
// and "TopCBox" ... "HeightEdit").
struct BandFrameControls {
  QCheckBox* Top = nullptr;
  QCheckBox* Right = nullptr;
  QCheckBox* Left = nullptr;
  QCheckBox* Bottom = nullptr;
  QLineEdit* PenWidth = nullptr;
  QLineEdit* Height = nullptr;

  // A pen width or height that is no whole number reads as 1.
  BandFrameSettings Read() const;
};
// A group box holding the controls, filled from the frame.
QWidget* MakeBandFrameControls(QWidget* parent, const std::string& prefix, const BandFrameSettings& frame,
                               BandFrameControls& controls);

}  // namespace vyr
