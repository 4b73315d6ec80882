#pragma once

#include <QString>
#include <QTest>

// The skin's waiting animations, one data row each under the column "path".
inline void AddSkinAnimationRows() {
    QTest::addColumn<QString>("path");
    for (const char* path :
         {"Pic/Loading.gif", "Pic/正在切换帐号.gif", "Pic/正在登陆.gif", "Pic/switch.gif"}) {
        QTest::newRow(path) << QString::fromUtf8(path);
    }
}
