/*
 * Routes Qt's messages and the program's own start and end lines into one log. StartProgramLog
 * opens the log first, then installs the message handler and the crash trace, and only then
 * reports an earlier crash. From there on each Qt message passes through OnQtMessage, which prints
 * it, picks out the web engine's graphics report and logs it under its category.
 */
#include "app/ProgramLog.h"

#include <unistd.h>

#include <QString>
#include <cstdio>
#include <string>

#include "platform/CrashTrace.h"
#include "platform/Log.h"
#include "platform/LogMask.h"
#include "session/Diagnostics.h"
#include "ui/web/DiagnosticFacts.h"

namespace app {
namespace {

constexpr char kArea[] = "program";

platform::LogLevel LevelOf(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
            return platform::LogLevel::Debug;
        case QtInfoMsg:
            return platform::LogLevel::Info;
        case QtWarningMsg:
            return platform::LogLevel::Warning;
        case QtCriticalMsg:
        case QtFatalMsg:
            return platform::LogLevel::Error;
    }
    // Reached only by a value outside the enumerators, which then counts as a warning.
    return platform::LogLevel::Warning;
}

// Standard error keeps what Qt would print there, masked like the log.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const std::string shown =
        platform::MaskSecrets(qFormatLogMessage(type, context, message).toStdString()) + "\n";
    std::fputs(shown.c_str(), stderr);
    // A null category becomes an empty view, so the comparisons below are valid.
    const std::string_view category = context.category != nullptr ? context.category : "";
    if (category == "qt.webenginecontext") {
        RememberEngineGraphics(message);
    }
    // Messages without a category of their own ("default" or none) appear as "qt";
    // "qt.webenginecontext", say, keeps its name.
    platform::Log(LevelOf(type), category.empty() || category == "default" ? "qt" : category,
                  message.toStdString());
}

}  // namespace

void StartProgramLog(const CommandLine& line) {
    const std::filesystem::path folder = platform::DefaultLogFolder();
    // A log that cannot be opened does not stop the start: the handler is installed all the same.
    if (!platform::OpenLog({.folder = folder, .verbose = line.verbose})) {
        std::fprintf(stderr, "Orvix: no log in %s; messages go to standard error only\n",
                     folder.c_str());
    }
    qInstallMessageHandler(&OnQtMessage);
    platform::InstallCrashTrace(platform::OpenLogFolder());
    platform::LogInfo(
        kArea, "start, process " + std::to_string(::getpid()) + (line.verbose ? ", verbose" : ""));
    if (const auto crash = platform::TakeCrashMark(folder)) {
        platform::LogWarning(kArea, "the last run ended in a crash (" + *crash +
                                        "); its backtrace is earlier in the log");
    }
}

void LogStartFacts() {
    platform::LogInfo(kArea, session::StartFactsLine(GatherDiagnosticFacts(false)));
}

void RenewCrashTrace() {
    platform::InstallCrashTrace(platform::OpenLogFolder());
}

void LogProgramEnd(std::string_view why) {
    platform::LogInfo(kArea, "end: " + std::string(why));
}

}  // namespace app
