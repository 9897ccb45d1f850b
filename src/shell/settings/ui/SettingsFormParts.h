// Pieces the two settings dialogs share: text conversion at the widgets,
// the OK and Cancel buttons, and the folder chosen through the save dialog.
#pragma once

#include <QString>

#include <string>
#include <utility>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace vyr {

QString SettingsText(const std::string& big5);
std::string SettingsBig5(const QString& text);
// A caption (UTF-8 in the source) in the user's wording.
QString SettingsCaption(const char* utf8);

// Adds "確 定" (OKBtn) and "取 消" (CancelBtn) to the row.
std::pair<QPushButton*, QPushButton*> AddOkCancelButtons(QDialog* dialog, QBoxLayout* row);

// The save dialog titled "選擇資料夾" with the filter (UTF-8) in the user's
// wording, starting in the folder; the chosen full name, or empty.
std::string ChooseThroughSaveDialog(const char* filter, const std::string& folder,
                                    const std::string& fileName = {});

}  // namespace vyr
