// TFileManagerFrm, the file manager of the local database: the window of
// the shared database's file manager with its filter panel, grid and
// commands, listing the registry through a table cursor in the order of a
// sort index instead of a statement.
#pragma once

#include <string>

#include "filemgr/ui/FileMgrQueryFrm.h"

namespace vyr {

class Table;

class TFileManagerFrm : public TFileMgrQueryFrm {
  Q_OBJECT

 public:
  explicit TFileManagerFrm(int callMode, QWidget* owner = nullptr);

  Table& FileManagerTable();

 protected:
  // Tried once more in the primary key's order when the sort index cannot
  // be used; the caller then resets the panel.
  bool OpenListing(const FileMgrFilterInput& input, const std::string& sortField) override;
  void ReportListingFailure() override;
  // The table lists in the order of one of its indexes, ascending only.
  bool ListingOrdersBy(const std::string& field) const override;
  bool ListingReverses() const override { return false; }
};

}  // namespace vyr
