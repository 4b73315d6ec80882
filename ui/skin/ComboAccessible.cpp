/*
 * Describes a skinned combo box to assistive technology. MakeComboAccessible hands the factory to
 * UseOwnAccessible; the factory builds a ComboAccessible for a matching widget, and that object
 * asks the live combo for its text, drop state and editability at each query.
 */
#include "ui/skin/ComboAccessible.h"

#include <QAccessibleWidget>

#include "ui/skin/CSkinComboBox.h"
#include "ui/skin/OwnAccessible.h"

namespace skin {
namespace {

class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(CSkinComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? Combo()->currentText() : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = Combo()->IsDropped();
        state.editable = Combo()->isEditable();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList(showMenuAction()) + QAccessibleWidget::actionNames();
    }

    // The added action is a toggle: it hides an open list and shows a closed one. Other names go
    // to the base class.
    void doAction(const QString& name) override {
        if (name != showMenuAction()) {
            QAccessibleWidget::doAction(name);
        } else if (Combo()->IsDropped()) {
            Combo()->hidePopup();
        } else {
            Combo()->showPopup();
        }
    }

private:
    CSkinComboBox* Combo() const { return static_cast<CSkinComboBox*>(widget()); }
};

QAccessibleInterface* ComboFactory(const QString& className, QObject* object) {
    // The cast below relies on this class name, since the factory is handed a plain QObject; null
    // means it has no interface to offer.
    if (className == QLatin1String("CSkinComboBox") && object != nullptr &&
        object->isWidgetType()) {
        return new ComboAccessible(static_cast<CSkinComboBox*>(object));
    }
    return nullptr;
}

}  // namespace

void MakeComboAccessible(CSkinComboBox* combo) {
    UseOwnAccessible<ComboAccessible>(combo, ComboFactory);
}

}  // namespace skin
