// Commands shown on a window whose tool is not in this build: greyed, with
// a hint that says so, and a key of theirs says it again when pressed.
#pragma once

#include <QAbstractButton>
#include <QAction>

namespace vyr {

// Disables the command and puts "「caption」尚未提供，目前不能使用。" in its
// tool tip and status tip; the caption loses its accelerator and shortcut.
void MarkCommandUnbuilt(QAction* action);
void MarkCommandUnbuilt(QAbstractButton* button);
// True for a command marked so.
bool IsCommandUnbuilt(const QObject* command);
// Shows the not-available message of a marked command; false (and nothing
// shown) for any other.
bool ExplainUnbuiltCommand(const QObject* command);

}  // namespace vyr
