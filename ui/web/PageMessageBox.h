#pragma once

#include <QString>
#include <functional>

class QWidget;

// How a page's alert() and confirm() reach the player: a box with an error icon, no caption and
// only an OK button. Tests put a recorder in place of the box.
using PageMessagePresenter = std::function<void(QWidget* owner, const QString& text)>;

void ShowPageMessage(QWidget* owner, const QString& text);
PageMessagePresenter SetPageMessagePresenter(PageMessagePresenter presenter);
