// The grid windows of the fixed-column header lists: examination and
// shipping marks, attached documents and application reasons, certificate
// copies, declaration numbers with their items, the attached documents of a
// single-window declaration and the textile quotas. Each shows one row per
// line and writes the lines back only on OK or "儲存並回原項次".
#pragma once

#include <string>
#include <vector>

#include "editors/entry/dialogs/lists/FixedListLines.h"
#include "editors/entry/dialogs/lists/TextileQuotaLines.h"
#include "editors/entry/ui/ContainerPickers.h"
#include "editors/entry/ui/ListInputFrms.h"

class QLineEdit;

namespace vyr {

// The examination-mark statuses (X301_11), read only; the code picked is
// SelectedCode.
class TSelExaminationFrm : public TContainerCodePicker {
  Q_OBJECT

 public:
  explicit TSelExaminationFrm(QWidget* parent = nullptr);
};

// The document kinds or application reasons of the code table docKind, read
// only, captioned by pickTitle ("選取文件種類" when empty). A table that cannot
// be read is said so and leaves nothing to pick.
class TSelAdditionalDOCFrm : public TContainerCodePicker {
  Q_OBJECT

 public:
  TSelAdditionalDOCFrm(const std::string& docKind, const std::string& pickTitle, QWidget* parent = nullptr);
};

// A list window whose rows are the cells of its grid in column order.
class TFixedListFrm : public TListInputFrm {
  Q_OBJECT

 protected:
  using TListInputFrm::TListInputFrm;
  std::vector<ListCells> Rows() const;
  void ShowRows(const std::vector<ListCells>& rows);
  // The ellipsis button of a cell of the column opens the code picker on the table
  // of the main database; the code picked becomes the cell.
  // hidden: fields the picker leaves out of its list.
  void PickCodesIn(int column, std::string table, std::string filterField = {}, std::string filterValue = {},
                   std::vector<std::string> hidden = {});
};

class TExaminationFrm : public TFixedListFrm {
  Q_OBJECT

 public:
  TExaminationFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                  QWidget* parent = nullptr);

 private:
  bool Save(bool checked) override;
};

class TShippingIDFrm : public TFixedListFrm {
  Q_OBJECT

 public:
  TShippingIDFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                 QWidget* parent = nullptr);

 private:
  bool Save(bool checked) override;
};

// Mode is the width of the type, Width that of the note; the insurance
// documents (code "CargoDOC") add the split code and "重新取得資料" (Retry).
class TAdditionalDOCFrm : public TFixedListFrm {
  Q_OBJECT

 public:
  TAdditionalDOCFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                    const std::vector<std::string>& values, QWidget* parent = nullptr);
  // The split code as left in its box (insurance documents only).
  std::vector<std::string> Values() const;

 private:
  bool Save(bool checked) override;
  int typeWidth_;
  int noteWidth_;
  QLineEdit* codeEdit_ = nullptr;
};

class TDOCCopyNoFrm : public TFixedListFrm {
  Q_OBJECT

 public:
  TDOCCopyNoFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                QWidget* parent = nullptr);

 private:
  bool Save(bool checked) override;
};

class TDeclarationNoFrm : public TFixedListFrm {
  Q_OBJECT

 public:
  TDeclarationNoFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                    QWidget* parent = nullptr);
  void GetDataFileItems();

 private:
  bool Save(bool checked) override;
};

class TDXAdditionalDOCFrm : public TFixedListFrm {
  Q_OBJECT

 public:
  TDXAdditionalDOCFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                      QWidget* parent = nullptr);
  // Asks for the picture file of the row, its format's files offered first;
  // the full path goes into the row.
  void ChooseDocumentFile(int row);

 private:
  bool Save(bool checked) override;
};

class TTaiwanEPFrm : public TFixedListFrm {
  Q_OBJECT

 public:
  TTaiwanEPFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
               QWidget* parent = nullptr);

 private:
  bool Save(bool checked) override;
  TextileLayout layout_;
};

}  // namespace vyr
