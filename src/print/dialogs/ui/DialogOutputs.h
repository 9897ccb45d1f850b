// What the print dialogs share around the page composer: composing under
// the wait cursor and the row of output buttons.
#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

namespace vyr {

class FormPageComposer;

// Composes the job under the wait cursor; false when nothing could be
// composed, also when the composer threw.
bool ComposeWithWaitCursor(FormPageComposer& composer);

// 預覽, 列印, 實體字列印, 傳真 and 離開 added to the row.
struct OutputButtons {
  QPushButton *Preview, *Print, *RealPrint, *Fax, *Exit;
};
OutputButtons AddOutputButtons(QWidget* parent, QBoxLayout* row);

}  // namespace vyr
