#pragma once

#include <QString>

// Script text that the launcher runs in a page. Every value enters as a string literal.

// A JavaScript string literal of the text: JSON's escaping, plus "<", U+2028 and U+2029, so the
// literal can sit anywhere, inside an HTML script block included.
QString JsStringLiteral(const QString& text);

// Calls the page's global function of that name with one text argument, when there is such a
// function; the name cannot change what else the script does.
QString CallFunctionScript(const QString& name, const QString& argument);
