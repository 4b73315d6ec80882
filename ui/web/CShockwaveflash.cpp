/*
 * Shows one Flash movie in a web view by loading the player page with the movie's id. Each load
 * replaces the previous registration, and the destructor drops the last one.
 */
#include "ui/web/CShockwaveflash.h"

#include "session/PopupRules.h"
#include "ui/web/FlashPlayerPage.h"
#include "ui/web/FlashScheme.h"

CShockwaveflash::CShockwaveflash(QWidget* parent) : QWebEngineView(parent) {
    flashscheme::Install();
    page_ = new FlashPlayerPage(this);
    setPage(page_);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(page_, &FlashPlayerPage::FSCommand, this, &CShockwaveflash::FSCommand);
    connect(page_, &FlashPlayerPage::MovieLoaded, this, [this] { frame_ = 0; });
}

CShockwaveflash::~CShockwaveflash() {
    flashscheme::ForgetMovie(movieId_);
}

void CShockwaveflash::LoadMovie(int, const QString& address) {
    flashscheme::ForgetMovie(movieId_);
    // AddMovie counts from 1, so 0 is free to mean no movie, and the page's script then creates no
    // player.
    movieId_ = session::IsWebAddress(address.toStdString()) ? flashscheme::AddMovie(address) : 0;
    frame_ = -1;
    setUrl(QUrl(flashscheme::PlayerPageAddress(movieId_, whiteSeeThrough_)));
}

void CShockwaveflash::Play() {
    // Does nothing until the page's script has defined orvixPlay.
    page_->runJavaScript(QStringLiteral("window.orvixPlay && window.orvixPlay();"));
}
