#pragma once

#include <QString>

#include <functional>

class QWidget;

// Where the skin kit's few messages to the user go: a message box unless replaced (tests and
// headless runs replace it).
namespace skin {

using MessageSink = std::function<void(QWidget* owner, const QString& text)>;

void SetMessageSink(MessageSink sink);
void ShowMessage(QWidget* owner, const QString& text);

}  // namespace skin
