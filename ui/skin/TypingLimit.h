#pragma once

#include <QValidator>

// Limits what the player types or pastes into a field to a number of characters (not UTF-16
// units: a character outside the basic plane counts once). Text set by the program is not
// limited, as a window's text limit only limits the player.
class TypingLimit : public QValidator {
public:
    TypingLimit(int characters, QObject* parent);

    State validate(QString& input, int& position) const override;

    static int CharacterCount(const QString& text);

private:
    int characters_;
};
