/*
 * Turns the arguments into an outcome that either tells the caller to end with a status and a
 * text, or carries the options for the run. Nothing is printed and the process is not ended here.
 * Mistakes are looked for first, then help, then version, so an unknown option fails even beside
 * --help.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>

namespace app {

namespace {

constexpr int kWrongUsage = 2;

// Qt's own display options, which QApplication takes from the same line.
void AddQtDisplayOptions(QCommandLineParser& parser) {
    // Declared only so that the parser accepts them; their values are not read here. Each takes a
    // value, so in "-platform offscreen" the second word is not left over as a positional
    // argument.
    for (const char* name : {"platform", "display", "style"}) {
        QCommandLineOption option(QString::fromLatin1(name),
                                  QStringLiteral("Qt's -%1 option.").arg(QLatin1String(name)),
                                  QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

CommandLineOutcome EndWith(int status, QString text) {
    CommandLineOutcome outcome;
    outcome.endNow = true;
    outcome.exitStatus = status;
    outcome.text = std::move(text);
    return outcome;
}

}  // namespace

CommandLineOutcome ParseCommandLine(const QStringList& arguments, const QString& version) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Orvix, the desktop launcher of the portal."));
    // Needed before parsing: by default Qt reads "-platform" as a row of one-letter options. In
    // this mode "-hv" is one unknown name and not -h with -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption showVersion({QStringLiteral("v"), QStringLiteral("version")},
                                         QStringLiteral("Show the version and end."));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Write debug lines to the log too."));
    const QCommandLineOption hidden(
        QStringLiteral("hidden"),
        QStringLiteral("Start signed in but hidden in the notification area."));
    parser.addOptions({help, showVersion, verbose, hidden});
    AddQtDisplayOptions(parser);

    // parse() hands a mistake back, where process() would show it and end the program itself.
    if (!parser.parse(arguments)) {
        return EndWith(kWrongUsage,
                       QStringLiteral("Orvix: %1\nTry 'Orvix --help'.\n").arg(parser.errorText()));
    }
    // The launcher takes no positional arguments; only the first one is named in the message.
    if (!parser.positionalArguments().isEmpty()) {
        return EndWith(kWrongUsage, QStringLiteral("Orvix: unexpected argument '%1'\n"
                                                   "Try 'Orvix --help'.\n")
                                        .arg(parser.positionalArguments().constFirst()));
    }
    if (parser.isSet(help)) {
        // Qt names the program by its path, or not at all before the application object.
        const QString text = parser.helpText();
        // Replaces the first line of Qt's help, its usage line, and keeps the rest from the line
        // break on.
        return EndWith(0, QStringLiteral("Usage: Orvix [options]") + text.mid(text.indexOf('\n')));
    }
    if (parser.isSet(showVersion)) {
        return EndWith(0, QStringLiteral("Orvix %1\n").arg(version));
    }
    CommandLineOutcome outcome;
    outcome.line.verbose = parser.isSet(verbose);
    outcome.line.hidden = parser.isSet(hidden);
    return outcome;
}

}  // namespace app
