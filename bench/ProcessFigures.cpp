/*
 * Reads memory, open files, threads and CPU time from Linux's /proc for one process and the web
 * engine processes below it, and turns samples taken over many cycles into a growth rate. A
 * measurement first takes a snapshot of all readable processes, then climbs its parent links to
 * choose the engine ones. Their memory, threads and files are read afterwards, so a process that
 * ends in between adds zeros there but still its CPU time. Per-thread CPU figures go through the
 * same stat parser. No state is kept between calls: callers hold earlier readings themselves.
 */
#include "bench/ProcessFigures.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

struct Stat {
    pid_t parent = 0;
    std::string name;
    double cpuSeconds = 0;
};

// /proc/<pid>/stat: the name is in parentheses and may hold spaces, so fields count from its end.
bool ReadStatText(const std::string& text, Stat& stat) {
    // Taking the first "(" and the last ")" also copes with parentheses inside the name: "7 (a) b)
    // S 1" gives "a) b".
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) {
        return false;
    }
    stat.name = text.substr(open + 1, close - open - 1);
    // Skips the parenthesis and the space after it, so the first word read is field 3, the state,
    // followed by the parent.
    std::istringstream rest(text.substr(close + 2));
    std::string state;
    long long skip = 0;
    long long user = 0;
    long long system = 0;
    rest >> state >> stat.parent;
    // Drops the nine fields 5 to 13; the next two, 14 and 15, are user and system time in clock
    // ticks. With 100 ticks a second, 200 + 50 ticks become 2.5 seconds.
    for (int field = 5; field <= 13; ++field) {
        rest >> skip;
    }
    rest >> user >> system;
    stat.cpuSeconds =
        static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return true;
}

bool ReadStat(pid_t pid, Stat& stat) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    return std::getline(in, text) && ReadStatText(text, stat);
}

// Both results start at zero, so a process that has ended, or one without a VmRSS line, reads as
// zero and not as the caller's old value. The number parsers skip the leading blanks and stop at
// the unit: "VmRSS:  1234 kB" gives 1234.
void ReadStatus(pid_t pid, long& kib, int& threads) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    kib = 0;
    threads = 0;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            kib = std::stol(line.substr(6));
        } else if (line.rfind("Threads:", 0) == 0) {
            threads = std::stoi(line.substr(8));
        }
    }
}

// Counts the entries of the fd folder except "." and "..", and gives 0 if it cannot be opened.
// Listing this process's own folder opens one more handle: with 12 files open it sees 13 and
// returns 12.
int CountFiles(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int count = 0;
    while (const dirent* entry = readdir(dir)) {
        count += entry->d_name[0] != '.' ? 1 : 0;
    }
    closedir(dir);
    return pid == getpid() ? count - 1 : count;  // the listing's own handle is not counted
}

std::map<pid_t, Stat> AllProcesses() {
    std::map<pid_t, Stat> all;
    DIR* dir = opendir("/proc");
    if (dir == nullptr) {
        return all;
    }
    while (const dirent* entry = readdir(dir)) {
        // Names that are not numbers, such as "self", convert to 0 and are passed over. A process
        // that ends before its stat is read is left out as well.
        const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
        Stat stat;
        if (pid > 0 && ReadStat(pid, stat)) {
            all[pid] = stat;
        }
    }
    closedir(dir);
    return all;
}

bool IsEngine(const Stat& stat) {
    return stat.name.rfind("QtWebEngine", 0) == 0;  // the name is cut to "QtWebEngineProc"
}

// An engine process of `top`: it and every process between it and `top` are the engine's, so
// that the engine of another program started by `top` is not counted.
bool EngineOf(pid_t pid, pid_t top, const std::map<pid_t, Stat>& all) {
    // With `top` 10, engine 20 below it and engine 30 below that, 30 climbs to 20, whose parent is
    // 10, and counts. Were 20 a shell, the climb would stop there with false. The limit of 64
    // steps ends the climb even if the recorded links formed a loop.
    for (int depth = 0; depth < 64; ++depth) {
        const auto at = all.find(pid);
        if (at == all.end() || !IsEngine(at->second)) {
            return false;
        }
        if (at->second.parent == top) {
            return true;
        }
        pid = at->second.parent;
    }
    return false;
}

}  // namespace

ProcessFigures MeasureProcess(pid_t pid) {
    if (pid == 0) {
        pid = getpid();
    }
    ProcessFigures figures;
    ReadStatus(pid, figures.ownKiB, figures.ownThreads);
    figures.ownFiles = CountFiles(pid);
    const auto all = AllProcesses();
    // A process absent from the snapshot keeps 0 CPU seconds.
    if (const auto self = all.find(pid); self != all.end()) {
        figures.ownCpuSeconds = self->second.cpuSeconds;
    }
    for (const auto& [child, stat] : all) {
        if (!EngineOf(child, pid, all)) {
            continue;
        }
        long kib = 0;
        int threads = 0;
        ReadStatus(child, kib, threads);
        ++figures.engineProcesses;
        figures.engineKiB += kib;
        figures.engineThreads += threads;
        figures.engineFiles += CountFiles(child);
        // Sums only processes in this snapshot, so the total can drop between two measurements
        // when an engine process exits.
        figures.engineCpuSeconds += stat.cpuSeconds;
    }
    return figures;
}

std::map<std::string, double> ThreadCpuSeconds(pid_t pid) {
    if (pid == 0) {
        pid = getpid();
    }
    std::map<std::string, double> threads;
    const std::string path = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        return threads;
    }
    while (const dirent* entry = readdir(dir)) {
        const pid_t tid = static_cast<pid_t>(std::atol(entry->d_name));
        std::ifstream in(path + "/" + entry->d_name + "/stat");
        std::string text;
        Stat stat;
        // A thread's stat reads as a process's; its name is the thread's.
        if (tid > 0 && std::getline(in, text) && ReadStatText(text, stat)) {
            // Threads sharing a name are added up: two of 1.5 and 0.5 seconds give one entry of
            // 2.0. A thread that has ended no longer counts, so a name's sum can fall.
            threads[stat.name] += stat.cpuSeconds;
        }
    }
    closedir(dir);
    return threads;
}

// `before` must come from the same process. A name it lacks counts from zero, and one whose sum
// stayed equal or fell is left out: from {A: 1.0} to {A: 1.5, B: 0.25} gives {A: 0.5, B: 0.25}.
std::map<std::string, double> ThreadCpuSince(const std::map<std::string, double>& before,
                                             pid_t pid) {
    std::map<std::string, double> used;
    for (const auto& [name, cpu] : ThreadCpuSeconds(pid)) {
        const auto was = before.find(name);
        const double seconds = cpu - (was != before.end() ? was->second : 0.0);
        if (seconds > 0) {
            used[name] = seconds;
        }
    }
    return used;
}

// The order and number of fields must match ParseSampleLine. CPU times are rounded to hundredths,
// so they do not come back exactly.
std::string SampleLine(int cycle, const ProcessFigures& f) {
    char line[256];
    std::snprintf(line, sizeof line, "sample %d %ld %d %d %d %ld %d %d %.2f %.2f", cycle, f.ownKiB,
                  f.ownFiles, f.ownThreads, f.engineProcesses, f.engineKiB, f.engineFiles,
                  f.engineThreads, f.ownCpuSeconds, f.engineCpuSeconds);
    return line;
}

// True only when all ten numbers were read. After false, `cycle` and the first fields of `f` may
// already be overwritten.
bool ParseSampleLine(const std::string& line, int& cycle, ProcessFigures& f) {
    return std::sscanf(line.c_str(), "sample %d %ld %d %d %d %ld %d %d %lf %lf", &cycle, &f.ownKiB,
                       &f.ownFiles, &f.ownThreads, &f.engineProcesses, &f.engineKiB, &f.engineFiles,
                       &f.engineThreads, &f.ownCpuSeconds, &f.engineCpuSeconds) == 10;
}

// Fits a straight line through the kept samples and returns its slope times 1000; their order does
// not matter. Values 50 at cycle 100 and 70 at cycle 200 give a spread of 2 * 50000 - 300 * 300 =
// 10000 and 1000 * (2 * 19000 - 300 * 120) / 10000 = 200.
double GrowthPer1000(const std::vector<Sample>& samples, int from,
                     double (*value)(const ProcessFigures&)) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& sample : samples) {
        if (sample.cycle < from) {
            continue;
        }
        const double x = sample.cycle;
        const double y = value(sample.figures);
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double spread = n * sxx - sx * sx;
    // Fewer than two samples, or samples all of one cycle, have no slope; 0 is returned instead of
    // dividing by zero.
    return n < 2 || spread == 0 ? 0 : 1000 * (n * sxy - sx * sy) / spread;
}
