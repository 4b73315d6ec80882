/*
 * Sends messages to one program-wide sink, or to a warning box while none is set.
 */
#include "ui/skin/SkinMessages.h"

#include <QMessageBox>

namespace skin {
namespace {

MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}

}  // namespace

void SetMessageSink(MessageSink sink) {
    Sink() = std::move(sink);
}

void ShowMessage(QWidget* owner, const QString& text) {
    // An empty function tests false, so setting an empty sink brings the message box back.
    if (Sink()) {
        Sink()(owner, text);
        return;
    }
    QMessageBox::warning(owner, QString(), text);
}

}  // namespace skin
