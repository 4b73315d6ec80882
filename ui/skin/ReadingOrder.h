#pragma once

#include <QRect>

#include <cstddef>
#include <vector>

namespace skin {

// The order in which a reader takes boxes laid out on a surface: row by row from the top, left
// to right within a row. A box joins the row being built while its top lies above the bottom of
// every box already in it; otherwise it starts the next row. So a tall box beside a column of
// short ones comes first, and each short one then makes a row of its own.
std::vector<std::size_t> ReadingOrder(const std::vector<QRect>& boxes);

}  // namespace skin
