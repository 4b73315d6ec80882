/*
 * Keeps at most one toast through a QPointer, which turns null by itself once a closed toast has
 * been deleted, so null means that the next one may be created. A notice goes through Create,
 * SetTexts and Show in that order. The skin is held here and handed to each new toast.
 */
#include "ui/main/NoticeWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/Log.h"
#include "session/NoticeRules.h"
#include "ui/main/NoticeToast.h"
#include "ui/skin/SkinFiles.h"

NoticeWindow::~NoticeWindow() {
    // The toast has no parent to delete it, so one still open goes here; deleting null does
    // nothing.
    delete toast_;
}

NoticeToast* NoticeWindow::Toast() const {
    return toast_;
}

void NoticeWindow::SetSkin(const QImage& skin) {
    skin_ = skin;
    if (toast_) {
        toast_->SetSkin(skin);
    }
}

bool NoticeWindow::Create(const QString& title) {
    if (toast_) {
        return false;
    }
    if (programIcon_.isNull()) {
        programIcon_ = QIcon(skin::ResourceFile(skin::ResourceKind::Icon, 128));
    }
    toast_ = new NoticeToast(title, skin_, programIcon_);
    platform::LogInfo("notice", "corner notice: " + title.toStdString());
    return true;
}

bool NoticeWindow::SetTexts(const QString& title, const QString& body, const QString& link) {
    if (!toast_) {
        return false;
    }
    toast_->SetTexts(title, body, link);
    return true;
}

void NoticeWindow::Show() {
    if (!toast_) {
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const session::NoticeRect placed =
            session::NoticePlacement({area.x(), area.y(), area.width(), area.height()});
        toast_->move(placed.x, placed.y);
    }
    toast_->show();
}
