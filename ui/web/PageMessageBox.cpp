#include "ui/web/PageMessageBox.h"

#include <QMessageBox>

namespace {
PageMessagePresenter presenter;
}

void ShowPageMessage(QWidget* owner, const QString& text) {
    if (presenter) {
        presenter(owner, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok, owner);
    box.exec();
}

PageMessagePresenter SetPageMessagePresenter(PageMessagePresenter replacement) {
    std::swap(presenter, replacement);
    return replacement;
}
