/*
 * Presents the painted keys to assistive technology as a window object with button children.
 * MakeKeyboardAccessible passes the factory to the skin helper, the factory builds the window
 * object for a keyboard, and that object creates a button the first time its index is asked for. A
 * button stores only its key and a guarded pointer, and asks the keyboard for name, place and
 * state at every call, so a Shift or Caps change shows in the next answer. Presses travel the
 * other way, through PressKey.
 */
#include "ui/account/KeyboardAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <array>

#include "ui/account/CPasswordKeyboard.h"
#include "ui/skin/OwnAccessible.h"

namespace account {
namespace {

// The accessibility cache owns these objects and a client may still ask one after the widget is
// gone, hence the QPointer and the isValid() tests before the keyboard is used.
class KeyAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    KeyAccessible(CPasswordKeyboard* keyboard, KeyId key) : keyboard_(keyboard), key_(key) {}

    bool isValid() const override { return !keyboard_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return keyboard_.isNull() ? nullptr : keyboard_->windowHandle();
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(keyboard_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? keyboard_->KeyName(key_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // KeyRect answers in client pixels, so the corner goes through the frame offset first and
        // then to the screen; the size needs no conversion.
        const QRect client = keyboard_->Model().Layout().KeyRect(key_);
        return {keyboard_->mapToGlobal(keyboard_->ToWidget(client.topLeft())), client.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !isValid() || !keyboard_->isVisible();
        const bool shift = key_.IsSpecial(kShiftKey), caps = key_.IsSpecial(kCapsKey);
        state.checkable = shift || caps;
        // Only Shift and Caps can report checked, and they read the model's flags, the same ones
        // that choose the characters.
        state.checked =
            isValid() && ((shift && keyboard_->Model().shift) || (caps && keyboard_->Model().caps));
        return state;
    }
    // Qt finds the press action only through this cast, because QAccessibleInterface does not
    // itself derive from the action interface.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid()) {
            keyboard_->PressKey(key_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<CPasswordKeyboard> keyboard_;
    KeyId key_;
};

class KeyboardAccessible : public QAccessibleWidget {
public:
    explicit KeyboardAccessible(CPasswordKeyboard* keyboard)
        : QAccessibleWidget(keyboard, QAccessible::Window) {}

    // The keys were handed to the accessibility cache, which keeps them by id until told.
    ~KeyboardAccessible() override {
        // Slots of keys nobody asked for are still null. The rest go through the cache, which
        // deletes the object and forgets its id; a plain delete would leave the cache with a
        // dangling pointer.
        for (KeyAccessible* key : keys_) {
            if (key != nullptr) {
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(key));
            }
        }
    }

    int childCount() const override { return kKeyCount; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kKeyCount) {
            return nullptr;
        }
        // A reference into the array, so the new object is stored in its slot and later calls for
        // the same index return the same pointer, which indexOfChild relies on.
        KeyAccessible*& key = keys_[static_cast<std::size_t>(index)];
        if (key == nullptr) {
            key = new KeyAccessible(Keyboard(), KeyByIndex(index));
            QAccessible::registerAccessibleInterface(key);
        }
        return key;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i] == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint client =
            Keyboard()->mapFromGlobal(QPoint(x, y)) - Keyboard()->ClientRect().topLeft();
        // The reverse of a key's rect(): screen to widget to client. A point in a gap hits no key,
        // gives index -1 and so no child.
        const int index = IndexOfKey(Keyboard()->Model().Layout().HitTest(client));
        return index < 0 ? nullptr : child(index);
    }

private:
    CPasswordKeyboard* Keyboard() const { return static_cast<CPasswordKeyboard*>(widget()); }

    mutable std::array<KeyAccessible*, kKeyCount> keys_{};
};

QAccessibleInterface* KeyboardFactory(const QString& className, QObject* object) {
    // Qt offers factories objects of other classes too. The name and widget tests must pass before
    // the static_cast, which checks nothing itself.
    if (className == QLatin1String("CPasswordKeyboard") && object != nullptr &&
        object->isWidgetType()) {
        return new KeyboardAccessible(static_cast<CPasswordKeyboard*>(object));
    }
    return nullptr;
}

}  // namespace

void MakeKeyboardAccessible(CPasswordKeyboard* keyboard) {
    skin::UseOwnAccessible<KeyboardAccessible>(keyboard, KeyboardFactory);
}

}  // namespace account
