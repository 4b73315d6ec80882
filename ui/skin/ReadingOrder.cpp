/*
 * Sorts box indices by top edge, then cuts that sequence into rows and sorts each row by left
 * edge.
 */
#include "ui/skin/ReadingOrder.h"

#include <algorithm>
#include <numeric>

namespace skin {

std::vector<std::size_t> ReadingOrder(const std::vector<QRect>& boxes) {
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so boxes with equal edges keep the order they were given in.
    std::stable_sort(order.begin(), order.end(), [&boxes](std::size_t a, std::size_t b) {
        return boxes[a].top() < boxes[b].top();
    });
    const auto byLeft = [&boxes](std::size_t a, std::size_t b) {
        return boxes[a].left() < boxes[b].left();
    };
    std::size_t rowStart = 0;
    int rowBottom = 0;  // exclusive: the smallest bottom of the row's boxes
    for (std::size_t i = 0; i < order.size(); ++i) {
        const QRect& box = boxes[order[i]];
        const int bottom = box.top() + box.height();
        // With a row bottom of 20, a box at top 19 joins and one at top 20 starts a new row. The
        // finished row is sorted only now, when its extent is known.
        if (i == 0 || box.top() >= rowBottom) {
            std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(rowStart),
                             order.begin() + static_cast<std::ptrdiff_t>(i), byLeft);
            rowStart = i;
            rowBottom = bottom;
        } else {
            rowBottom = std::min(rowBottom, bottom);
        }
    }
    // The loop sorts a row when the next begins, so the last one is left for here.
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(rowStart), order.end(), byLeft);
    return order;
}

}  // namespace skin
