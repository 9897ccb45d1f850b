/*
 * Lets the user edit a conversion table as a tree and writes it back. EditDTXTree parses the file,
 * turns it into an outline of text lines and hands that to the form, where each tree item holds
 * one line and a comment flag. Edits change the widget items directly, and header lines are kept
 * apart from the tree. Saving in the form settles the file name and accepts; the writing happens
 * afterwards in EditDTXTree, from the outline read back out of the widget. Modified records
 * whether leaving has to ask first.
 */
#include "exchange/import/ui/DTXTreeForm.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/Wording.h"
#include "exchange/import/ui/ImportControls.h"
#include "exchange/import/ui/XMLEditForm.h"
#include "exchange/import/xml/DtxTree.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Item data telling comments from elements. NewDtxItem sets it and DtxItemOf reads it back, so the
// flag survives the trip through the widget; painting and inserting depend on it too.
constexpr int kCommentRole = Qt::UserRole + 1;

// Draws an element's item in segments: the tag in bold black, attribute
// names grey, their values blue and the element text red, so that a value
// spec stands out from the tag it belongs to.
class DtxItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    const QString text = plain.text;
    // With the text cleared the style draws just the background and the selection, and the
    // segments are then painted on top. Otherwise the text would appear twice.
    plain.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, option.widget);
    QFont tagFont(QStringLiteral("Arial"), 9);
    tagFont.setBold(true);
    const QFont valueFont(QStringLiteral("Monospace"), 12);
    struct Segment {
      QString Text;
      QFont Font;
      QColor Color;
    };
    std::vector<Segment> segments;
    const int close = text.indexOf(QLatin1Char('>'));
    // A comment, or a line without a closing bracket, can't be split into tag and text and is
    // drawn whole in the tag's font.
    if (index.data(kCommentRole).toBool() || close < 0) {
      segments.push_back({text, tagFont, Qt::black});
    } else {
      const QString tag = text.left(close);
      const int blank = tag.indexOf(QLatin1Char(' '));
      // Without attributes the tag is one segment, brackets and all; with
      // them the name keeps the blank behind it.
      segments.push_back({blank < 0 ? tag + QLatin1Char('>') : tag.left(blank + 1), tagFont, Qt::black});
      QString rest = blank < 0 ? QString() : tag.mid(blank + 1);
      // Takes one attribute per turn. For B="C" the equals sign is at 1 and the closing quote at
      // 4, so the name segment is B= and the value segment is "C" with its quotes; the rest from 5
      // on is empty and the loop ends. Text without a complete quoted value is drawn grey as it
      // stands, and the loop stops there.
      while (!rest.isEmpty()) {
        const int equals = rest.indexOf(QStringLiteral("=\""));
        const int end = equals < 0 ? -1 : rest.indexOf(QLatin1Char('"'), equals + 2);
        if (equals < 0 || end < 0) {
          segments.push_back({rest, valueFont, QColor(128, 128, 128)});
          break;
        }
        segments.push_back({rest.left(equals + 1).trimmed(), valueFont, QColor(128, 128, 128)});
        segments.push_back({rest.mid(equals + 1, end - equals), valueFont, Qt::blue});
        rest = rest.mid(end + 1);
      }
      // The tag was cut before its closing bracket. Without attributes the bracket was already
      // added to the first segment, so it is drawn separately just when a blank was found.
      if (blank >= 0) segments.push_back({QStringLiteral(">"), tagFont, Qt::black});
      segments.push_back({text.mid(close + 1), valueFont, Qt::red});
    }
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    int x = plain.rect.left() + 2;
    for (const Segment& segment : segments) {
      if (segment.Text.isEmpty()) continue;
      painter->setFont(segment.Font);
      // The selected item keeps the highlight and draws in its text colour.
      painter->setPen(selected ? option.palette.highlightedText().color() : segment.Color);
      const QFontMetrics metrics(segment.Font);
      painter->drawText(
          QRect(x, plain.rect.top(), metrics.horizontalAdvance(segment.Text) + 1, plain.rect.height()),
          Qt::AlignVCenter | Qt::AlignLeft, segment.Text);
      // Each segment is measured in its own font, and the next starts 6 pixels behind it. Empty
      // segments are skipped above, so they leave no gap.
      x += metrics.horizontalAdvance(segment.Text) + 6;
    }
    painter->restore();
  }
  // The row is as high as the value font needs.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(
        std::max(size.height(), QFontMetrics(QFont(QStringLiteral("Monospace"), 12)).height() + 2));
    return size;
  }
};

// Builds a widget item with its whole subtree by recursion. The caller owns the result until it is
// put into the tree or under a parent item.
QTreeWidgetItem* NewDtxItem(const xmlimport::DtxOutlineItem& item) {
  auto* widgetItem = new QTreeWidgetItem({QtFromBig5(item.Text)});
  widgetItem->setData(0, kCommentRole, item.Comment);
  for (const xmlimport::DtxOutlineItem& child : item.Children) widgetItem->addChild(NewDtxItem(child));
  return widgetItem;
}

// The reverse of NewDtxItem: reads text, comment flag and children back in display order, so the
// saved table follows what the user sees.
xmlimport::DtxOutlineItem DtxItemOf(const QTreeWidgetItem* widgetItem) {
  xmlimport::DtxOutlineItem item{
      Big5FromQt(widgetItem->text(0)), widgetItem->data(0, kCommentRole).toBool(), {}};
  for (int i = 0; i < widgetItem->childCount(); ++i) item.Children.push_back(DtxItemOf(widgetItem->child(i)));
  return item;
}

}  // namespace

// Builds the tool bar, the tree and its context menu, and connects them to the click methods. The
// form has no table until SetTable is called.
TDTXTreeForm::TDTXTreeForm(QWidget* parent) : QDialog(parent) {
  setObjectName("DTXTreeForm");
  setWindowTitle(QString::fromUtf8("編輯DTX結構樹"));
  setWindowState(Qt::WindowMaximized);
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  auto tool = [this, tools](const char* caption, const char* name) {
    auto* button = NamedImportControl(new QToolButton(this), name);
    button->setText(QString::fromUtf8(caption));
    tools->addWidget(button);
    return button;
  };
  auto* editHeader = tool(" 編輯表頭 (E)", "EditHeaderSBtn");
  auto* save = tool(" 存檔 (S)", "SaveSBtn");
  auto* exit = tool(" 離開 (X)", "ExitSBtn");
  tools->addStretch();
  layout->addLayout(tools);
  outline_ = NamedImportControl(new QTreeWidget(this), "DTXOutline");
  outline_->setHeaderHidden(true);
  // The view doesn't take ownership of its delegate, so the tree is made the delegate's parent to
  // have it deleted along with it.
  outline_->setItemDelegate(new DtxItemDelegate(outline_));
  outline_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(outline_, 1);

  popup_ = NamedImportControl(new QMenu(this), "DTXPopupMenu");
  auto action = [this](const char* caption, const char* name) {
    QAction* entry = popup_->addAction(QString::fromUtf8(caption));
    entry->setObjectName(name);
    return entry;
  };
  QAction* edit = action("修改欄位", "EditIndex");
  QAction* insert = action("插入欄位", "InsertIndex");
  QAction* remove = action("刪除欄位", "DeleteIndex");
  popup_->addSeparator();
  QAction* expand = action("展開整棵樹", "FullExpand");

  connect(editHeader, &QToolButton::clicked, this, [this] { EditHeaderSBtnClick(); });
  connect(save, &QToolButton::clicked, this, [this] { SaveSBtnClick(); });
  connect(exit, &QToolButton::clicked, this, [this] { ExitSBtnClick(); });
  // The letters in the captions are plain text without an ampersand and give no key of their own,
  // so Alt+E, Alt+S and Alt+X are set up as shortcuts.
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_E), this), &QShortcut::activated, this,
          [this] { EditHeaderSBtnClick(); });
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this), &QShortcut::activated, this,
          [this] { SaveSBtnClick(); });
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_X), this), &QShortcut::activated, this,
          [this] { ExitSBtnClick(); });
  connect(edit, &QAction::triggered, this, [this] { EditIndexClick(); });
  connect(insert, &QAction::triggered, this, [this] { InsertIndexClick(); });
  connect(remove, &QAction::triggered, this, [this] { DeleteIndexClick(); });
  connect(expand, &QAction::triggered, outline_, &QTreeWidget::expandAll);
  // A double click on an item without sub-items edits it; one with
  // sub-items opens or closes as usual.
  connect(outline_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item->childCount() == 0) EditIndexClick();
  });
  connect(outline_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The menu's edit, insert and delete work on the current item, so a right click first makes
    // the item under the pointer current. A click on empty space keeps the earlier one.
    if (QTreeWidgetItem* item = outline_->itemAt(at)) outline_->setCurrentItem(item);
    popup_->popup(outline_->viewport()->mapToGlobal(at));
  });
  PrepareForm(this);
  // The outline is painted in the window colour the user set for the program.
  QPalette palette = outline_->palette();
  palette.setColor(QPalette::Base, ReportQColor(Global.SysBackColor));
  outline_->setPalette(palette);
}

// Replaces the form's whole content and must run before the form is shown, since saving starts
// from FileName. The root becomes the current item, and Modified is cleared because the content
// then matches what was handed in.
void TDTXTreeForm::SetTable(const xmlimport::DtxOutlineItem& root,
                            const std::vector<std::string>& headerLines, const std::string& fileName) {
  outline_->clear();
  outline_->addTopLevelItem(NewDtxItem(root));
  outline_->expandAll();
  outline_->setCurrentItem(outline_->topLevelItem(0));
  HeaderLines = headerLines;
  FileName = fileName;
  Modified = false;
}

xmlimport::DtxOutlineItem TDTXTreeForm::Outline() const {
  // The user can delete the root like any other item; the outline is then an empty item.
  if (outline_->topLevelItemCount() == 0) return {};
  return DtxItemOf(outline_->topLevelItem(0));
}

// Edits or inserts one line through TXMLEditForm. Without a current item, or when the editor is
// cancelled, nothing changes and Modified keeps its value; accepting counts as a change even if
// the text is the same.
void TDTXTreeForm::EditNode(bool insert) {
  QTreeWidgetItem* selected = outline_->currentItem();
  if (selected == nullptr) return;
  TXMLEditForm editor(TXMLEditForm::Panel::Edit, this);
  if (!insert) editor.SetLine(Big5FromQt(selected->text(0)));
  if (editor.exec() != QDialog::Accepted) return;
  Modified = true;
  if (insert && selected->data(0, kCommentRole).toBool() && selected->parent() != nullptr) {
    // A comment holds no elements: the new one follows it instead.
    QTreeWidgetItem* parent = selected->parent();
    parent->insertChild(parent->indexOfChild(selected) + 1, NewDtxItem({editor.Line(), false, {}}));
  } else if (insert) {
    // A new element goes in as the last child of the selected one.
    selected->addChild(NewDtxItem({editor.Line(), false, {}}));
  } else {
    selected->setText(0, QtFromBig5(editor.Line()));
  }
  // Inserting can put a child under a collapsed item, so the tree is opened to show it.
  outline_->expandAll();
}

void TDTXTreeForm::EditIndexClick() { EditNode(false); }

void TDTXTreeForm::InsertIndexClick() { EditNode(true); }

void TDTXTreeForm::DeleteIndexClick() {
  QTreeWidgetItem* selected = outline_->currentItem();
  if (selected == nullptr) return;
  if (ShowMessageBox("確定要刪除 "_b5 + Big5FromQt(selected->text(0)) + " 的資料？"_b5, mtConfirmation,
                     mbOK | mbCancel) != mrOk)
    return;
  // Deleting a tree item takes it out of the widget and deletes its sub-items with it. The
  // question above names just the selected line.
  delete selected;
  Modified = true;
}

void TDTXTreeForm::EditHeaderSBtnClick() {
  TXMLEditForm editor(TXMLEditForm::Panel::Memo, this);
  editor.setWindowTitle(QtFromBig5(LocalizeWording("修改 DTX 表頭資料"_b5)));
  editor.setWindowState(Qt::WindowMaximized);
  // The editor works on a copy of the header lines; they are taken back after it is accepted, so
  // cancelling loses nothing.
  editor.SetLines(HeaderLines);
  if (editor.exec() != QDialog::Accepted) return;
  HeaderLines = editor.Lines();
  Modified = true;
}

// Settles the name and closes the form as accepted, but writes no file: the caller does that from
// FileName and Outline. Cancelling the dialog leaves name, changes and form as they were.
void TDTXTreeForm::SaveSBtnClick() {
  SaveDialogRequest request;
  request.Title = LocalizeWording("儲存DTX結構樹"_b5);
  request.Filter = LocalizeWording("DTX 檔(*.DTX) |*.DTX|XML 檔(*.XML) |*.XML"_b5);
  request.InitialFolder = FolderOfPath(FileName);
  request.FileName = NameOfPath(FileName);
  std::string chosen = ShowSaveDialog(request);
  if (chosen.empty()) return;
  // A name typed without an extension is a conversion table.
  if (ExtractFileExt(chosen).empty()) chosen += ".DTX";
  FileName = chosen;
  Modified = false;
  accept();
}

// Goes through the form's own reject, so the question about unsaved changes is asked here too.
void TDTXTreeForm::ExitSBtnClick() { reject(); }

// Leaving with changes asks whether to save them; a save whose name is not
// chosen keeps the form open, so nothing edited is lost unasked.
void TDTXTreeForm::reject() {
  // QDialog also calls reject for the Esc key and the window's close button, so the question
  // covers those ways out as well.
  if (Modified) {
    const int answer = ShowMessageBox(
        " 儲存變更資料後並離開，請按 [是]  \r\n 不儲存變更資料並離開，請按 [否]   \r\n 返回編輯DTX結構樹繼續作業，請按 [取消] "_b5,
        mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel) return;
    if (answer == mrYes) {
      SaveSBtnClick();
      // Returning here matters: after a successful save the form is already accepted, and going on
      // to QDialog::reject would turn that into a rejection, so the caller would not write the
      // file.
      return;
    }
  }
  QDialog::reject();
}

// Returns false when the form is left without saving, otherwise the result of the write.
bool EditDTXTree(const std::string& fileName, QWidget* parent) {
  xmlimport::DTXTree tree;
  std::string error;
  // A parse error is shown but doesn't end the call; the form opens with what the tree holds.
  if (!tree.ParseDTXTemplateFile(fileName, error)) ShowMessageBox(error, mtError, mbOK);
  TDTXTreeForm form(parent);
  form.SetTable(xmlimport::BuildDtxOutline(tree.Root()), tree.HeaderLines, fileName);
  if (form.exec() != QDialog::Accepted) return false;
  // The trailing lines aren't shown in the form. They are kept in the parsed tree and written back
  // behind the edited outline, so the tree must live until here.
  return SaveStringsWithPrompt(xmlimport::DtxTableLines(form.HeaderLines, form.Outline(), tree.TrailingLines),
                               form.FileName);
}

}  // namespace vyr
