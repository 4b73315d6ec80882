#include "ui/skin/TypingLimit.h"

#include <algorithm>

TypingLimit::TypingLimit(int characters, QObject* parent)
    : QValidator(parent), characters_(characters) {}

// The edit only undoes a change that makes valid text invalid, so a longer text set by the
// program can still be shortened key by key.
QValidator::State TypingLimit::validate(QString& input, int&) const {
    return CharacterCount(input) <= characters_ ? Acceptable : Invalid;
}

int TypingLimit::CharacterCount(const QString& text) {
    const auto trailing =
        std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
    return static_cast<int>(text.size() - trailing);
}
