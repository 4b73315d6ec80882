// The widget kit's Qt Test classes share one program; each registers itself by name and CTest
// runs one class per process: `orvix_skin_tests ButtonTest [QTest options]`.
#pragma once

#include <QObject>
#include <memory>

namespace qtsuites {

using Factory = std::unique_ptr<QObject> (*)();

bool Register(const char* name, Factory make);

}  // namespace qtsuites

#define ORVIX_QTEST(Class)                                                       \
    [[maybe_unused]] static const bool registered##Class = ::qtsuites::Register( \
        #Class, []() -> std::unique_ptr<QObject> { return std::make_unique<Class>(); });
