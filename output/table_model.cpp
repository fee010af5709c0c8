/*
 * Makes a figure's cell from its text: "12.50" gives 12.5 with 2 decimals, "12" gives 0 decimals,
 * and unreadable text leaves the value 0.
 */
#include "output/table_model.h"

#include <charconv>

namespace ork::output {

TableCell TableCell::Figure(std::string text) {
    TableCell cell{Kind::Figure, std::move(text)};
    std::from_chars(cell.text.data(), cell.text.data() + cell.text.size(), cell.value);
    const std::size_t point = cell.text.find('.');
    cell.decimals = point == std::string::npos ? 0 : static_cast<int>(cell.text.size() - point - 1);
    return cell;
}

}  // namespace ork::output
