// What the two customer-import windows share: the OK and close buttons at
// their foot, and a folder chosen through the save dialog (a name typed or
// kept there only points at its folder).
#pragma once

#include <functional>
#include <string>

class QDialog;
class QLineEdit;
class QVBoxLayout;

namespace vyr {

// "確 定(&O)" (OkBtn) running ok and "離 開(&X)" (CloseBtn) closing the window.
void AddOkCloseButtons(QDialog* form, QVBoxLayout* layout, const std::function<void()>& ok);

// Offers the save dialog in the edit's folder with the filter (Big5, localised
// here) and puts the chosen name's folder into the edit.
void PickFolderIntoEdit(QLineEdit* edit, const std::string& filter);

}  // namespace vyr
