// The dBASE twin of the container quantities, CargoQty.dbf in the database
// folder, which other systems read: written beside the CargoQty table when
// the file is there, and read first when a container's quantity is looked up.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct ContainerRow;

std::string CargoQtyTwinPath();
bool CargoQtyTwinHere();

// Replaces the declaration's rows by the given ones (AppNo, Container,
// Style, By, QTY, QTYUnit), the row of a container edited in place. False
// with the reason when the file cannot be read or written (it is kept).
bool SaveCargoQtyTwin(const std::string& declarationNo, const std::vector<ContainerRow>& rows,
                      std::string& error);

// The quantity and unit of a container of the declaration; false when the
// file or the row is missing, or the key columns are too narrow.
bool LookUpCargoQtyTwin(const std::string& declarationNo, const std::string& container, double& qty,
                        std::string& unit);

}  // namespace vyr
