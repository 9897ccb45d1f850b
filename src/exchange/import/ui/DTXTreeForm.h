// The tree editor of XML conversion tables ("編輯DTX結構樹"): every element
// one outline item, the lines ahead of the first tag edited as text, the
// whole written back as indented XML. The catalogue and the export-format
// form open it through EditDTXTree.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "exchange/import/xml/DtxOutline.h"

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace vyr {

class TDTXTreeForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDTXTreeForm(QWidget* parent = nullptr);

  void SetTable(const xmlimport::DtxOutlineItem& root, const std::vector<std::string>& headerLines,
                const std::string& fileName);
  // The outline as it stands, and the header lines and file name after
  // editing.
  xmlimport::DtxOutlineItem Outline() const;
  std::vector<std::string> HeaderLines;
  std::string FileName;
  bool Modified = false;

  void EditIndexClick();
  void InsertIndexClick();
  void DeleteIndexClick();
  void EditHeaderSBtnClick();
  void SaveSBtnClick();
  void ExitSBtnClick();

 protected:
  void reject() override;

 private:
  // The node editor on the selected item: its text in edit mode, a new
  // last sub-item in insert mode.
  void EditNode(bool insert);

  QTreeWidget* outline_;
  QMenu* popup_;
};

// Edits the conversion table in the tree editor and saves it when the
// editor ends with a name chosen; true when it was saved. A table with a
// bad line is reported and opens with what was read.
bool EditDTXTree(const std::string& fileName, QWidget* parent = nullptr);

}  // namespace vyr
