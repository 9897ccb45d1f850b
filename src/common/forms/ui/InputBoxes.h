// The small input boxes of the program (a text, a choice from a list) with
// the program's own button captions, whatever translation of the toolkit is
// installed.
#pragma once

#include <QString>
#include <QStringList>

class QDialogButtonBox;
class QInputDialog;
class QWidget;

namespace vyr {

// Gives the box's OK and Cancel buttons the program's captions.
void UseProgramButtonCaptions(QInputDialog& box);
void UseProgramButtonCaptions(QDialogButtonBox& buttons);

// A line of text typed by the user; false when the box was cancelled.
bool AskInputText(QWidget* parent, const QString& title, const QString& label, QString& text);

// One of choices picked by the user; false when the box was cancelled.
bool AskInputChoice(QWidget* parent, const QString& title, const QString& label, const QStringList& choices,
                    QString& chosen);

}  // namespace vyr
