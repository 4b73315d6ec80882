#pragma once

#include <QAccessible>

// Makes a widget's accessible object one of its own kind (Own, made by `factory`). The factory is
// installed once per kind. Qt may already have made an accessible object while the widget was
// still being built, when it was a plain widget still (its class's constructor had not run), and
// keeps that one for the widget's life; such an object is dropped, so that the next question gets
// the widget's own. Call it at the end of the widget's constructor.
namespace skin {

template <typename Own>
void UseOwnAccessible(QObject* object, QAccessible::InterfaceFactory factory) {
    static const bool installed = [factory] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object);
    if (made != nullptr && dynamic_cast<Own*>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

}  // namespace skin
