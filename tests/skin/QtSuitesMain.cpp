// Runs the Qt Test class named by the first argument, as QTEST_MAIN would run it alone.
#include <QApplication>
#include <QtTest>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "QtSuites.h"

namespace qtsuites {
namespace {

// The map is built on first use, because the suites register during static initialisation and the
// order of that across source files is not fixed.
std::map<std::string, Factory>& Suites() {
    static std::map<std::string, Factory> suites;
    return suites;
}

}  // namespace

bool Register(const char* name, Factory make) {
    // False when the name is already taken; the first factory then stays.
    return Suites().emplace(name, make).second;
}

}  // namespace qtsuites

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    const auto& suites = qtsuites::Suites();
    const auto found = argc > 1 ? suites.find(argv[1]) : suites.end();
    if (found == suites.end()) {
        std::fprintf(stderr, "usage: %s SUITE [QTest options]; suites:\n", argv[0]);
        for (const auto& [name, make] : suites) {
            std::fprintf(stderr, "  %s\n", name.c_str());
        }
        return 2;
    }
    const std::unique_ptr<QObject> suite = found->second();
    std::vector<char*> arguments{argv[0]};
    // Leaves out the suite's name, so "prog LabelTest -v2" reaches QTest as "prog -v2". A found
    // suite means argc is at least 2, so argv + 2 is in range.
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    return QTest::qExec(suite.get(), static_cast<int>(arguments.size()), arguments.data());
}
