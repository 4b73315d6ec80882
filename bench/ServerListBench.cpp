// One layout pass of the server column over 200 servers: the pure pass alone (goal: under 1 ms),
// and the pass shown by the column's widgets and painted (goal: under one frame, 16 ms). The
// baseline is copying the 200 entries, which every pass must at least read.
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "session/ServerListLayout.h"
#include "ui/main/ServerListColumn.h"

namespace {

using Clock = std::chrono::steady_clock;

// The median of `rounds` timings, in microseconds.
template <typename F>
double MedianMicros(int rounds, F&& work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        work(i);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
    return times[rounds / 2];
}

// A realistic feed: ten games, servers every half hour over today and tomorrow.
std::vector<session::ServerEntry> Feed(std::time_t now) {
    std::vector<session::ServerEntry> entries;
    for (int i = 0; i < 200; ++i) {
        session::ServerEntry entry;
        entry.gamename = "神域传说" + std::to_string(i % 10);
        entry.name = "双线" + std::to_string(i) + "服";
        entry.id = "s" + std::to_string(i);
        entry.open_time = std::to_string(now - 3600 + i * 450);
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::time_t now = std::time(nullptr);
    const std::vector<session::ServerEntry> entries = Feed(now);
    const std::vector<std::string> stored = {"s150", "s170", "s190"};
    const session::ColumnRect header{607, 153, 832, 175};
    constexpr int kRounds = 200;

    std::size_t sink = 0;
    const double copy = MedianMicros(kRounds, [&](int) {
        std::vector<session::ServerEntry> copied = entries;
        sink += copied.size();
    });
    const double pure = MedianMicros(kRounds, [&](int i) {
        sink += session::LayoutServerList(entries, now + i, stored, header).labels.size();
    });

    QWidget window;
    window.resize(840, 718);
    auto* column = new ServerListColumn(QRect(600, 140, 240, 578), QRect(607, 136, 225, 22),
                                        QRect(607, 153, 225, 22), &window);
    window.show();
    column->Show(session::LayoutServerList(entries, now, stored, header));  // slots created
    const double shown = MedianMicros(kRounds, [&](int i) {
        // Alternate the clock by a day so that every pass changes texts and places.
        const std::time_t at = now + (i % 2) * 86400;
        column->Show(session::LayoutServerList(entries, at, stored, header));
        window.repaint();
    });

    std::printf("server list, 200 entries (median of %d, sink %zu)\n", kRounds, sink);
    std::printf("  copy of the entries (baseline)   %8.1f us\n", copy);
    std::printf("  layout pass, pure                %8.1f us  (%.1fx baseline; goal < 1000 us)\n",
                pure, pure / copy);
    std::printf("  layout pass shown and painted    %8.1f us  (%.1fx pure; goal < 16000 us)\n",
                shown, shown / pure);
    return 0;
}
