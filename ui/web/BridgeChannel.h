#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class CImpIDispatch;

// The page reaches window.external through prompt(): a script injected at document creation
// defines the object, and each lookup or call becomes one prompt whose text carries a private
// prefix and a JSON request. The answer is the prompt's return value, also JSON. Prompts run
// synchronously, so a call that opens a modal dialog returns to the page when the dialog closes.
namespace bridge {

// The script that defines window.external in pages of the given origins ("scheme://host[:port]").
QString InjectedScript(const QStringList& allowedOrigins);

// The request inside a prompt text, if the text is one of ours.
std::optional<QJsonObject> ParseRequest(const QString& promptText);

// A call of a global page function (name, one text argument).
struct PageCall {
    QString name;
    QString argument;
};

// Carries out a request of a page of `origin` on the bridge object and gives the prompt's answer
// text. A call that runs a dialog is carried out right after the prompt has returned, and its
// answer is a ticket that frames of that origin wait for (see BridgeWait.h).
QString Answer(CImpIDispatch& dispatch, const QJsonObject& request, const QString& origin);

// A page's number as an int: truncated toward zero and stopped at the int limits; NaN gives 0.
int SaturatingInt(double value);

// The answer with the page functions that the launcher called while the page waited for it; the
// page runs them as soon as the answer is in, before the bridge call returns to its script.
QString WithPageCalls(const QString& answer, const std::vector<PageCall>& calls);

}  // namespace bridge
