#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

// What one process and the web engine's processes below it hold, read from /proc.
struct ProcessFigures {
    long ownKiB = 0;  // resident
    int ownFiles = 0;
    int ownThreads = 0;
    int engineProcesses = 0;
    long engineKiB = 0;
    int engineFiles = 0;
    int engineThreads = 0;
    double ownCpuSeconds = 0;     // user and system time so far
    double engineCpuSeconds = 0;  // of the engine processes alive now
};

// The figures of `pid` (this process by default) and of its descendants that are web engine
// processes; other children (the portal, a second program) are left out.
ProcessFigures MeasureProcess(pid_t pid = 0);

// CPU seconds so far of each of the process's threads, summed by thread name: where idle time goes.
std::map<std::string, double> ThreadCpuSeconds(pid_t pid = 0);

// The threads (by name) that used CPU time since `before`, a reading of ThreadCpuSeconds, and how
// many seconds each.
std::map<std::string, double> ThreadCpuSince(const std::map<std::string, double>& before,
                                             pid_t pid = 0);

// One sample as a line of numbers after the cycle, and back.
std::string SampleLine(int cycle, const ProcessFigures& figures);
bool ParseSampleLine(const std::string& line, int& cycle, ProcessFigures& figures);

// Growth per 1000 cycles of a value over samples (least squares), from the first sample whose
// cycle is at least `from` on: the first cycles fill caches that then stay.
struct Sample {
    int cycle;
    ProcessFigures figures;
};
double GrowthPer1000(const std::vector<Sample>& samples, int from,
                     double (*value)(const ProcessFigures&));
