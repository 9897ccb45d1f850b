/*
 * Gives a form and its controls the program's colours, fonts and wording. Each control is first
 * sorted into a kind by KindOf, and the rules for that kind decide what is changed. Forms come
 * here by two paths: PrepareForm, called directly, overrides the controls' own look, while the
 * application-wide event filter catches a program form at its first show and keeps the colours and
 * fonts its code has set. A property on the form marks it as done, so the filter passes over one
 * already prepared. PrepareFormPart treats a single widget and its children without that mark.
 */
#include "common/forms/ui/PrepareForm.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "common/Global.h"
#include "common/forms/FormPreparation.h"
#include "common/printing/ReportLayouts.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using ControlKind = FormControlKind;

// The mark on a prepared form. On a window that never got it the property is an invalid QVariant,
// which reads as false.
constexpr const char* kPreparedProperty = "vyrFormPrepared";

// The program's own grids are told apart by class name, so that this walk
// needs none of their headers.
bool IsProgramGrid(const QWidget* widget, const char* className) { return widget->inherits(className); }

// The first match wins, so the order matters. The program's grids are asked for ahead of the Qt
// classes, and QTableWidget ahead of QTableView, because it derives from it and would otherwise
// count as a database grid.
FormControlKind KindOf(const QWidget* widget) {
  if (IsProgramGrid(widget, "vyr::TMKGrid")) return ControlKind::MKGrid;
  if (IsProgramGrid(widget, "vyr::TDBGrid")) return ControlKind::ProgramDBGrid;
  if (qobject_cast<const QTableWidget*>(widget)) return ControlKind::StringGrid;
  if (qobject_cast<const QTableView*>(widget)) return ControlKind::OtherDBGrid;
  if (qobject_cast<const QLineEdit*>(widget)) return ControlKind::Edit;
  if (qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget))
    return ControlKind::Memo;
  if (qobject_cast<const QComboBox*>(widget)) return ControlKind::ComboBox;
  if (qobject_cast<const QListWidget*>(widget)) return ControlKind::ListBox;
  if (qobject_cast<const QTreeWidget*>(widget)) return ControlKind::TreeView;
  if (qobject_cast<const QLabel*>(widget)) return ControlKind::Label;
  if (auto* button = qobject_cast<const QPushButton*>(widget))
    return button->icon().isNull() ? ControlKind::Button : ControlKind::BitmapButton;
  // Only a button whose direct parent is a tool bar is a ToolButton; one placed anywhere else is a
  // SpeedButton.
  if (auto* button = qobject_cast<const QToolButton*>(widget))
    return qobject_cast<const QToolBar*>(button->parentWidget()) ? ControlKind::ToolButton
                                                                 : ControlKind::SpeedButton;
  // A check box counts as bound to data once a DataField property has been set on it, whatever its
  // value.
  if (qobject_cast<const QCheckBox*>(widget))
    return widget->property("DataField").isValid() ? ControlKind::DataCheckBox : ControlKind::CheckBox;
  if (qobject_cast<const QRadioButton*>(widget)) return ControlKind::RadioButton;
  if (qobject_cast<const QGroupBox*>(widget)) return ControlKind::GroupBox;
  if (qobject_cast<const QTabWidget*>(widget)) return ControlKind::PageControl;
  if (qobject_cast<const QFileDialog*>(widget)) return ControlKind::FileDialog;
  // A plain frame is the form's panel.
  if (widget->metaObject() == &QFrame::staticMetaObject) return ControlKind::Panel;
  // A QFrame subclass with a meta-object of its own also ends here, not as a panel.
  return ControlKind::Other;
}

std::string ToBig5(const QString& text) { return Utf8ToBig5(text.toStdString()); }

QString Localized(const QString& text) {
  return QString::fromStdString(LocalizeShownText(text.toStdString()));
}

// System colours (negative numbers) leave the palette as designed.
void SetColour(QWidget* widget, QPalette::ColorRole role, int colour) {
  if (colour < 0) return;
  QPalette palette = widget->palette();
  palette.setColor(role, ReportQColor(colour));
  widget->setPalette(palette);
  // A child widget normally lets its parent's background show through, so the Window colour would
  // not be seen without this.
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

void ApplyColours(QWidget* widget, FormControlKind kind, bool colourPanels, bool keepOwnLook) {
  // Qt sets WA_SetPalette once a widget was given a palette of its own, which tells a deliberate
  // colour from an inherited one.
  if (keepOwnLook && widget->testAttribute(Qt::WA_SetPalette)) return;
  const ControlColours colours = ControlColoursFor(kind, colourPanels);
  const bool isPanel = kind == ControlKind::Panel || kind == ControlKind::DataControlGrid;
  // Panels are painted in the Window role; the other kinds take their colour in Base, the
  // background of text and item areas.
  SetColour(widget, isPanel ? QPalette::Window : QPalette::Base, colours.Colour);
  SetColour(widget, QPalette::ButtonText, colours.FontColour);
  if (auto* view = qobject_cast<QTableView*>(widget); view && colours.FixedColour >= 0) {
    // The fixed colour goes to both headers in both roles, as a style may fill a header from
    // either.
    for (QHeaderView* header : {view->horizontalHeader(), view->verticalHeader()}) {
      SetColour(header, QPalette::Button, colours.FixedColour);
      SetColour(header, QPalette::Window, colours.FixedColour);
    }
  }
}

// The font under the program's name for it, set in the installed families
// that stand in for that name.
QFont ReplacedFont(const QFont& font, bool gridColumn) {
  const std::string name = ReplacementFontName(ToBig5(font.family()), gridColumn);
  QFont replaced = font;
  QStringList families = FontFamiliesFor(name);
  // The program's own name stands first, so Qt tries it before the installed families that replace
  // it.
  families.prepend(QString::fromStdString(Big5ToUtf8(name)));
  replaced.setFamilies(families);
  return replaced;
}

void ReplaceFonts(QWidget* widget, FormControlKind kind, bool keepOwnLook) {
  // Like the palette, a font set on the widget itself is recorded by Qt, in WA_SetFont, and kept
  // when the caller asks for it.
  if (keepOwnLook && widget->testAttribute(Qt::WA_SetFont)) return;
  if (kind == ControlKind::MKGrid || kind == ControlKind::ProgramDBGrid) {
    // Grid columns take the display font whatever font they were given.
    widget->setFont(ReplacedFont(widget->font(), true));
    if (auto* view = qobject_cast<QTableView*>(widget)) {
      for (QHeaderView* header : {view->horizontalHeader(), view->verticalHeader()})
        header->setFont(ReplacedFont(header->font(), true));
    }
    return;
  }
  if (HasReplaceableFont(kind)) widget->setFont(ReplacedFont(widget->font(), false));
}

// The counterpart of SetCaption. A widget that is no label, button or group box gives an empty
// text here and is left alone there.
QString CaptionOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  return {};
}

void SetCaption(QWidget* widget, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    // A button whose letter was given to a key of its window keeps it given.
    const bool letterGiven =
        button->shortcut().isEmpty() && !QKeySequence::mnemonic(button->text()).isEmpty();
    // setText takes the shortcut anew from the & in the text, so the state is read before it and
    // the shortcut cleared after it. For example, "&Save" with an empty shortcut would otherwise
    // get Alt+S back.
    button->setText(text);
    if (letterGiven) button->setShortcut({});
  }
  if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(text);
}

void LocalizeItems(QWidget* widget) {
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, Localized(combo->itemText(i)));
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setText(Localized(list->item(i)->text()));
  }
}

// Goes through the node's columns and then its children, to any depth.
void LocalizeNodes(QTreeWidgetItem* item) {
  for (int column = 0; column < item->columnCount(); ++column)
    item->setText(column, Localized(item->text(column)));
  for (int i = 0; i < item->childCount(); ++i) LocalizeNodes(item->child(i));
}

void LocalizeColumnTitles(QTableView* view) {
  QAbstractItemModel* model = view->model();
  if (model == nullptr) return;
  for (int column = 0; column < model->columnCount(); ++column) {
    const QString title = model->headerData(column, Qt::Horizontal).toString();
    // The base class version of setHeaderData returns false and changes nothing, so titles change
    // only in a model that stores them.
    model->setHeaderData(column, Qt::Horizontal, Localized(title));
  }
}

void LocalizeControl(QWidget* widget, FormControlKind kind) {
  // The action says which texts of this kind of control are translated; the tabs at the end are
  // handled for any QTabWidget, whatever it says.
  const WordingAction action = WordingActionFor(kind);
  // Only a text the wording changes is set again: setting a label's text
  // would drop the picture it shows.
  if (action.Caption) {
    const QString caption = CaptionOf(widget);
    if (const QString localized = Localized(caption); localized != caption) SetCaption(widget, localized);
  }
  if (action.Hint) {
    if (const QString hint = Localized(widget->toolTip()); hint != widget->toolTip())
      widget->setToolTip(hint);
  }
  if (action.Items) LocalizeItems(widget);
  if (action.ColumnTitles) {
    if (auto* view = qobject_cast<QTableView*>(widget)) LocalizeColumnTitles(view);
  }
  if (action.Nodes) {
    if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
      for (int i = 0; i < tree->topLevelItemCount(); ++i) LocalizeNodes(tree->topLevelItem(i));
    }
  }
  if (action.DialogTexts) {
    if (auto* dialog = qobject_cast<QFileDialog*>(widget)) {
      dialog->setWindowTitle(Localized(dialog->windowTitle()));
      QStringList filters = dialog->nameFilters();
      // Taken by reference, so the list is changed in place before it is set again as a whole.
      for (QString& filter : filters) filter = Localized(filter);
      dialog->setNameFilters(filters);
    }
  }
  // The pages of a page control are its tab sheets.
  if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setTabText(i, Localized(tabs->tabText(i)));
      tabs->setTabToolTip(i, Localized(tabs->tabToolTip(i)));
    }
  }
}

// What a form's preparation does to each of its controls and actions.
// keepOwnLook: the form is prepared after it was built, and the colours and
// fonts its own code gave a control stay.
void PrepareControls(const QList<QWidget*>& controls, const QList<QAction*>& actions,
                     const PrepareFormOptions& options, bool keepOwnLook = false) {
  if (options.Colourise)
    for (QWidget* control : controls)
      ApplyColours(control, KindOf(control), options.ColourPanels, keepOwnLook);
  // With text booleans a bound check box is given the texts that stand for checked and unchecked,
  // as properties beside its DataField.
  if (UsesTextBooleans()) {
    for (QWidget* control : controls) {
      if (KindOf(control) != ControlKind::DataCheckBox) continue;
      control->setProperty("ValueChecked", kTextTrueValues);
      control->setProperty("ValueUnchecked", kTextFalseValues);
    }
  }
  // Fonts and wording each depend on a program-wide setting as well, so a form may get its colours
  // and nothing else.
  if (ReplacesFonts(options)) {
    for (QWidget* control : controls) ReplaceFonts(control, KindOf(control), keepOwnLook);
  }
  if (LocalizesForms()) {
    for (QWidget* control : controls) LocalizeControl(control, KindOf(control));
    for (QAction* action : actions) {
      action->setText(Localized(action->text()));
      action->setToolTip(Localized(action->toolTip()));
    }
  }
}

void PrepareWholeForm(QWidget* form, const PrepareFormOptions& options, bool keepOwnLook) {
  // Marked before the work starts, so a Show event reaching the form from here on does not prepare
  // it a second time.
  form->setProperty(kPreparedProperty, true);
  // findChildren below does not return the form itself, so its background is set here.
  if (options.Colourise && !(keepOwnLook && form->testAttribute(Qt::WA_SetPalette)))
    SetColour(form, QPalette::Window, Global.SysBackColor);
  // A report form is recognised by a second base class, hence dynamic_cast. It is handed the
  // window title before the title is localized, so this must stay ahead of the next step.
  if (auto* host = dynamic_cast<ReportFormHost*>(form)) {
    PrepareReportForm(host->FormReport(), form->objectName().toStdString(), ToBig5(form->windowTitle()),
                      options);
  }
  if (LocalizesForms()) form->setWindowTitle(Localized(form->windowTitle()));
  PrepareControls(form->findChildren<QWidget*>(), form->findChildren<QAction*>(), options, keepOwnLook);
}

// The C++ class of a window, such as "vyr::TEDIAppFrm" (also for a form
// without a meta-object of its own).
std::string ClassNameOf(const QWidget* widget) {
  // typeid of the dereferenced pointer gives the actual class even where Q_OBJECT is absent. The
  // demangled name is allocated with malloc, so free releases it; a failed demangling gives an
  // empty string, which no form test accepts.
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name != nullptr ? std::string(name.get()) : std::string();
}

// The program's forms are its dialogs and main windows of a T... class; the
// platform's own windows (message boxes, file dialogs, the preview) are not.
bool IsUnpreparedProgramForm(const QWidget* widget) {
  // Child widgets and forms already marked drop out before the costlier class name is worked out.
  if (!widget->isWindow() || IsPreparedForm(widget)) return false;
  if (qobject_cast<const QDialog*>(widget) == nullptr && qobject_cast<const QMainWindow*>(widget) == nullptr)
    return false;
  const std::string name = ClassNameOf(widget);
  const std::size_t last = name.rfind("::");
  // The name must begin with vyr:: and its last part with T: "vyr::TEDIAppFrm" passes,
  // "QFileDialog" fails at the prefix. Testing last against npos comes first, so the comparison
  // starts inside the name.
  return name.rfind("vyr::", 0) == 0 && last != std::string::npos && name.compare(last + 2, 1, "T") == 0;
}

// Sits on the application object and so sees the events of all its widgets before they do. A form
// is prepared just before it handles its Show event, when its constructor has finished and its
// controls exist.
class FormPreparationFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->isWidgetType()) {
      auto* window = static_cast<QWidget*>(object);
      if (IsUnpreparedProgramForm(window)) {
        // The form is already built at this point, so its own colours and fonts are kept; the mark
        // set here makes later shows pass by.
        PrepareWholeForm(window, PrepareFormOptions{}, true);
        // The window was sized for its fonts before it was shown.
        if (ReplacesFonts(PrepareFormOptions{}) && !window->testAttribute(Qt::WA_Resized)) {
          // Other fonts need other room. A window given an explicit size has WA_Resized set and
          // keeps that size.
          window->adjustSize();
          // adjustSize sets WA_Resized as an explicit resize would; clearing it lets Qt go on
          // treating the size as its own choice.
          window->setAttribute(Qt::WA_Resized, false);
        }
      }
    }
    // The base class returns false, so the event goes on to the widget whether or not a form was
    // prepared.
    return QObject::eventFilter(object, event);
  }
};

}  // namespace

// Called directly, this also replaces colours and fonts the controls were given earlier, so a form
// that wants its own look on a control sets it afterwards.
void PrepareForm(QWidget* form, bool colourise, bool colourPanels, bool setFonts) {
  if (form == nullptr) return;
  PrepareWholeForm(form, PrepareFormOptions{colourise, colourPanels, setFonts}, false);
}

bool IsPreparedForm(const QWidget* window) { return window->property(kPreparedProperty).toBool(); }

void InstallFormPreparation() {
  // The filter is a child of the application and dies with it. QPointer then turns null, so a
  // later application object gets a new filter, while a second call under the same one does
  // nothing.
  static QPointer<FormPreparationFilter> installed;
  if (installed != nullptr || QCoreApplication::instance() == nullptr) return;
  installed = new FormPreparationFilter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
}

void PrepareFormPart(QWidget* part, bool colourise, bool colourPanels, bool setFonts) {
  if (part == nullptr) return;
  QList<QWidget*> controls = part->findChildren<QWidget*>();
  // findChildren leaves out the part itself, so it is added to be prepared like its children.
  controls.prepend(part);
  PrepareControls(controls, part->findChildren<QAction*>(), {colourise, colourPanels, setFonts});
}

// Preparing the panel with colours on may set the same Window role again, so the hint colour
// belongs after that step.
void PaintHintPanel(QWidget* panel) {
  QPalette hint = panel->palette();
  hint.setColor(QPalette::Window, ReportQColor(Global.SysHintColor));
  panel->setPalette(hint);
  panel->setAutoFillBackground(true);
}

}  // namespace vyr
