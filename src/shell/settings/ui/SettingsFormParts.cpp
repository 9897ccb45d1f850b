/*
 * Converts between the Big5 of the settings and the QString of the widgets, and supplies the
 * buttons and folder choice for settings dialogs. Captions pass through LocalizeWording as Big5.
 */
#include "shell/settings/ui/SettingsFormParts.h"

#include "platform/text/render/QtText.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

#include "common/SaveDialog.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

QString SettingsText(const std::string& big5) { return QtFromBig5(big5); }
std::string SettingsBig5(const QString& text) { return Utf8ToBig5(text.toStdString()); }
QString SettingsCaption(const char* utf8) { return SettingsText(LocalizeWording(Utf8ToBig5(utf8))); }

std::pair<QPushButton*, QPushButton*> AddOkCancelButtons(QDialog* dialog, QBoxLayout* row) {
  auto* ok = new QPushButton(SettingsCaption("確 定"), dialog);
  ok->setObjectName("OKBtn");
  // Push buttons in a QDialog are auto-default; without this, Enter in an edit could press OK.
  ok->setAutoDefault(false);
  auto* cancel = new QPushButton(SettingsCaption("取 消"), dialog);
  cancel->setObjectName("CancelBtn");
  cancel->setAutoDefault(false);
  row->addWidget(ok);
  row->addWidget(cancel);
  return {ok, cancel};
}

std::string ChooseThroughSaveDialog(const char* filter, const std::string& folder,
                                    const std::string& fileName) {
  SaveDialogRequest request;
  request.Title = LocalizeWording("選擇資料夾"_b5);
  request.Filter = LocalizeWording(Utf8ToBig5(filter));
  request.InitialFolder = folder;
  request.FileName = fileName;
  // The chosen file mainly serves to point at its folder, so picking an existing one must not ask
  // about overwriting.
  request.PromptOverwrite = false;
  return ShowSaveDialog(request);
}
}  // namespace vyr
