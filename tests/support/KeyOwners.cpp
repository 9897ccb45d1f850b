/*
 * Finds keys that two owners would both answer. OwnersOf lists every key of the window's actions,
 * shortcuts, buttons and captions with the widgets it hangs on. KeyClashesOf then tries each
 * widget that can hold the focus, lets Answers pick the owners active there, and compares them in
 * pairs. It all reads the state of the moment, so the window must be shown and set up first.
 */
#include "support/KeyOwners.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

namespace vyr::test {

namespace {

// One key of one owner, with the widgets it is registered on.
struct KeyOwner {
  // The one who answers: a widget's caption letters are one owner each.
  std::pair<const QObject*, int> Id;
  std::string Name;
  QKeySequence Key;
  Qt::ShortcutContext Context = Qt::WindowShortcut;
  // One active anchor is enough for the owner to answer.
  std::vector<QWidget*> Anchors;
};

// An unnamed object is described by its parent's name, as in "(in toolbar)"; without a parent the
// name stays empty.
std::string NameOf(const QObject* object) {
  std::string name = object->objectName().toStdString();
  if (name.empty() && object->parent() != nullptr)
    name = "(in " + object->parent()->objectName().toStdString() + ")";
  return name;
}

// The widgets an action answers on: those it was added to, and for an
// entry of a menu the widgets that show the menu (a menu bar, a button).
void AnchorsOf(const QAction* action, std::vector<QWidget*>& anchors, std::set<const QAction*>& seen) {
  // Each action is followed once, which ends the recursion even if menus lead back to one another.
  if (!seen.insert(action).second) return;
  for (QObject* object : action->associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(object))
      AnchorsOf(menu->menuAction(), anchors, seen);
    else if (auto* widget = qobject_cast<QWidget*>(object))
      anchors.push_back(widget);
  }
}

std::vector<KeyOwner> OwnersOf(QWidget& window) {
  std::vector<KeyOwner> owners;
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  // An action may be a child of the window and also sit on several widgets; the set makes it one
  // owner, so it cannot clash with itself.
  std::set<QAction*> actions;
  for (QAction* action : window.findChildren<QAction*>()) actions.insert(action);
  for (QWidget* widget : widgets)
    for (QAction* action : widget->actions()) actions.insert(action);
  for (QAction* action : actions) {
    // A disabled or hidden action gives up its keys, so it may share them with another.
    if (!action->isEnabled() || !action->isVisible()) continue;
    std::vector<QWidget*> anchors;
    std::set<const QAction*> seen;
    AnchorsOf(action, anchors, seen);
    const std::string name = "action " + NameOf(action) + " " + action->text().toStdString();
    for (const QKeySequence& key : action->shortcuts())
      if (!key.isEmpty()) owners.push_back({{action, 0}, name, key, action->shortcutContext(), anchors});
  }
  for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
    // A shortcut belongs to its parent widget; one whose parent is no widget is left out.
    auto* anchor = qobject_cast<QWidget*>(shortcut->parent());
    if (!shortcut->isEnabled() || anchor == nullptr) continue;
    for (const QKeySequence& key : shortcut->keys())
      if (!key.isEmpty())
        owners.push_back({{shortcut, 0}, "shortcut " + NameOf(shortcut), key, shortcut->context(), {anchor}});
  }
  for (QWidget* widget : widgets) {
    // Turns a caption's marked letter into its key, "&Save" into Alt+S; a caption without a mark
    // adds nothing. The index tells apart the tabs or entries of one widget, so two of them with
    // the same letter count as a clash.
    const auto letter = [&](const QString& caption, const std::string& kind, int index) {
      const QKeySequence key = QKeySequence::mnemonic(caption);
      if (!key.isEmpty())
        owners.push_back({{widget, index},
                          kind + " " + NameOf(widget) + " " + caption.toStdString(),
                          key,
                          Qt::WindowShortcut,
                          {widget}});
    };
    // Qt sets a button's shortcut from the marked letter of its text, so the text is not read a
    // second time.
    if (auto* button = qobject_cast<QAbstractButton*>(widget);
        button != nullptr && !button->shortcut().isEmpty())
      owners.push_back({{button, 0},
                        "button " + NameOf(button) + " " + button->text().toStdString(),
                        button->shortcut(),
                        Qt::WindowShortcut,
                        {button}});
    // A label's letter works only through its buddy, the widget it hands the focus to.
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->buddy() != nullptr)
      letter(label->text(), "label", 0);
    if (auto* group = qobject_cast<QGroupBox*>(widget)) letter(group->title(), "group", 0);
    if (auto* tabs = qobject_cast<QTabBar*>(widget))
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabEnabled(i) && tabs->isTabVisible(i)) letter(tabs->tabText(i), "tab", i);
    // A menu bar takes the letter of every entry, shown or not.
    if (auto* bar = qobject_cast<QMenuBar*>(widget))
      for (int i = 0; i < bar->actions().size(); ++i) letter(bar->actions()[i]->text(), "menu", i);
  }
  return owners;
}

// Whether the owner answers its key while `focus` has the focus, as Qt's
// shortcut map decides it.
bool Answers(const KeyOwner& owner, QWidget& window, QWidget* focus) {
  for (QWidget* anchor : owner.Anchors) {
    // Visibility includes the parents', so a control on a tab page not in front does not answer.
    if (!anchor->isVisible() || !anchor->isEnabled()) continue;
    // Only an application-wide key reaches across from another window.
    if (owner.Context != Qt::ApplicationShortcut && anchor->window() != &window) continue;
    if (owner.Context == Qt::WindowShortcut || owner.Context == Qt::ApplicationShortcut) return true;
    if (owner.Context == Qt::WidgetShortcut && focus == anchor) return true;
    // Climbs from the focus towards the anchor and stops at a window, so the focus in a separate
    // dialog does not count as inside the anchor's window.
    if (owner.Context == Qt::WidgetWithChildrenShortcut) {
      QWidget* widget = focus;
      while (widget != nullptr && widget != anchor && !widget->isWindow()) widget = widget->parentWidget();
      if (widget == anchor) return true;
    }
  }
  return false;
}

}  // namespace

std::vector<KeyClash> KeyClashesOf(QWidget& window) {
  const std::vector<KeyOwner> owners = OwnersOf(window);
  // The window itself comes first, so its window-wide keys are checked even when no control can
  // take the focus.
  std::vector<QWidget*> focuses = {&window};
  for (QWidget* widget : window.findChildren<QWidget*>())
    if (widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus &&
        widget->window() == &window)
      focuses.push_back(widget);
  std::vector<KeyClash> clashes;
  // Holds the key and both owners of each clash already reported. The same pair usually clashes
  // under many focuses, and only the first is kept.
  std::set<std::tuple<std::string, std::pair<const QObject*, int>, std::pair<const QObject*, int>>> named;
  for (QWidget* focus : focuses) {
    std::vector<const KeyOwner*> answering;
    for (const KeyOwner& owner : owners)
      if (Answers(owner, window, focus)) answering.push_back(&owner);
    for (std::size_t i = 0; i < answering.size(); ++i)
      for (std::size_t j = i + 1; j < answering.size(); ++j) {
        const KeyOwner& a = *answering[i];
        const KeyOwner& b = *answering[j];
        // Whole sequences are compared, so Ctrl+K does not clash with Ctrl+K, Ctrl+C. Equal Ids
        // mean one owner holding the key twice, which is no conflict.
        if (a.Key != b.Key || a.Id == b.Id) continue;
        const std::string key = a.Key.toString(QKeySequence::PortableText).toStdString();
        // The smaller Id goes first, so a pair met in either order gives the same entry.
        if (!named.insert({key, std::min(a.Id, b.Id), std::max(a.Id, b.Id)}).second) continue;
        clashes.push_back({key, a.Name, b.Name, NameOf(focus)});
      }
  }
  return clashes;
}

// Gives a line such as "Alt+S: button save &Save and label size &Size (focus edit)".
std::string DescribeClash(const KeyClash& clash) {
  return clash.Key + ": " + clash.First + " and " + clash.Second + " (focus " + clash.Focus + ")";
}

}  // namespace vyr::test
