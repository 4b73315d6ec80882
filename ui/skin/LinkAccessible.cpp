/*
 * Gives a CHyperLink an accessible object with the link role. Qt asks the factory for an object by
 * class name, and the object then answers from the live widget on each question. What the base
 * class supplies comes first for texts, and the link's own text and address fill the gaps.
 */
#include "ui/skin/LinkAccessible.h"

#include <QAccessibleWidget>

#include "ui/skin/CHyperLink.h"
#include "ui/skin/OwnAccessible.h"

namespace skin {
namespace {

class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(CHyperLink* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty()) {
            return Link()->text();
        }
        if (t == QAccessible::Value && own.isEmpty()) {
            return Link()->Address();
        }
        return own;
    }

    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        // Only the press action is handled here; other names, such as the focus action, go to the
        // base class.
        if (name == pressAction()) {
            Link()->Press();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    CHyperLink* Link() const { return static_cast<CHyperLink*>(widget()); }
};

QAccessibleInterface* LinkFactory(const QString& className, QObject* object) {
    // The class name is compared before the cast, because an installed factory is asked about
    // objects of other classes too; nullptr leaves those to other factories.
    if (className == QLatin1String("CHyperLink") && object != nullptr && object->isWidgetType()) {
        return new LinkAccessible(static_cast<CHyperLink*>(object));
    }
    return nullptr;
}

}  // namespace

void MakeLinkAccessible(CHyperLink* link) {
    UseOwnAccessible<LinkAccessible>(link, LinkFactory);
}

}  // namespace skin
