/*
 * Turns the command line into an Options value and at most one error text. ParseOptions sets the
 * plain flags itself and hands any other argument, together with the one after it, to ApplyValue.
 * The signing key is settled after the loop, because the fallbacks count only once it is known
 * that no argument gave one. The closing checks run only while there is no error, so the first
 * problem found is the one reported.
 */
#include "portal/Options.h"

#include <charconv>
#include <map>

namespace portal {
namespace {

// The error text in ParseOptions spells this number out, so the two change together.
constexpr std::size_t kSignKeyLength = 19;

// Accepts the text only when all of it is a decimal number from low to high, both included;
// otherwise out keeps its old value. The comparison with the end of the text refuses "80x", where
// reading stops at the x, and an empty text or a leading space fails in from_chars.
bool ParseInt(const std::string& text, int low, int high, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// Options that take a value, and where the value goes.
std::string ApplyValue(const std::string& name, const std::string& value, Options& options,
                       bool& keyGiven) {
    // An empty return means the value was taken; any other text becomes the parse error and ends
    // the loop in ParseOptions.
    if (name == "--port") {
        return ParseInt(value, 0, 65535, options.port) ? "" : "--port needs a number 0-65535";
    }
    if (name == "--pbkdf2-iterations") {
        return ParseInt(value, kMinPasswordIterations, 100000000, options.passwordIterations)
                   ? ""
                   : "--pbkdf2-iterations needs a number of at least 1000";
    }
    // The pointers lead into this caller's options, so the table is built for each call and must
    // not become static.
    const std::map<std::string, std::string*> texts = {{"--host", &options.host},
                                                       {"--db", &options.dbPath},
                                                       {"--request-log", &options.requestLog},
                                                       {"--files", &options.filesDir},
                                                       {"--update-key", &options.updateKey},
                                                       {"--tls-cert", &options.tlsCert},
                                                       {"--tls-key", &options.tlsKey},
                                                       {"--sign-key", &options.signKey}};
    const auto target = texts.find(name);
    if (target == texts.end()) {
        return "unknown option " + name;
    }
    *target->second = value;
    // Set even when the value is empty: an empty key from the command line then fails the later
    // check instead of being replaced by a fallback.
    keyGiven = keyGiven || name == "--sign-key";
    return {};
}

}  // namespace

bool IsValidSignKey(const std::string& key) {
    if (key.size() != kSignKeyLength) {
        return false;
    }
    for (const char c : key) {
        // Where char is signed, bytes above 0x7F are negative and fail the first comparison; where
        // it is unsigned they fail the second.
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

OptionsParse ParseOptions(const std::vector<std::string>& args, const char* envSignKey,
                          const std::string& defaultSignKey) {
    OptionsParse parse;
    Options& options = parse.options;
    bool keyGiven = false;
    for (std::size_t i = 0; i < args.size() && parse.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--test-control") {
            options.testControl = true;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (i + 1 < args.size()) {
            // The next argument is the value whatever it looks like, so "--port --demo" reports a
            // bad port and does not switch the demo on. The increment keeps the loop from reading
            // the value as an option of its own.
            parse.error = ApplyValue(arg, args[++i], options, keyGiven);
        } else {
            parse.error =
                arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
        }
    }
    if (!keyGiven) {
        // An environment variable that is set but empty counts as not set.
        options.signKey =
            envSignKey != nullptr && *envSignKey != '\0' ? envSignKey : defaultSignKey;
    }
    if (parse.error.empty() && !IsValidSignKey(options.signKey)) {
        parse.error = "the signing key must be 19 printable ASCII characters";
    }
    // The two differ only when exactly one of the files was named; both or neither is fine.
    if (parse.error.empty() && options.tlsCert.empty() != options.tlsKey.empty()) {
        parse.error = "--tls-cert and --tls-key go together";
    }
    return parse;
}

// Written by hand beside the parser, so a new option has to be added here too.
std::string Usage() {
    return "usage: orvix-portal [--port N] [--host ADDRESS] [--db FILE] [--sign-key KEY]\n"
           "                    [--request-log FILE] [--files DIR] [--test-control] [--demo]\n"
           "                    [--pbkdf2-iterations N] [--update-key PEM_FILE]\n"
           "                    [--tls-cert PEM_FILE --tls-key PEM_FILE]\n"
           "The first line printed is the API base URL, https://<host>:<port>/api/ with a\n"
           "certificate and key, else http://<host>:<port>/api/.\n";
}

}  // namespace portal
