#include "session/Autostart.h"

#include <system_error>

#include "config/AtomicFile.h"
#include "platform/InstallLayout.h"

namespace session {

namespace {

// A string value of a desktop entry: a backslash is the escape character.
std::string EntryString(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return escaped;
}

// An argument of Exec, always quoted so that a path with spaces stays one argument; inside the
// quotes ", `, $ and \ take a backslash, which the string's own escaping doubles again.
std::string ExecArgument(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return EntryString(quoted + "\"");
}

}  // namespace

std::filesystem::path AutostartFile() {
    return platform::UserConfigFolder().parent_path() / "autostart" / "orvix.desktop";
}

std::string AutostartEntry(const std::string& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Orvix\n"
           "Comment=Starts Orvix hidden in the notification area so that reminders come\n"
           "TryExec=" +
           EntryString(program) + "\nExec=" + ExecArgument(program) +
           " --hidden\n"
           "Icon=orvix\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool ApplyAutostart(bool on, const std::string& program) {
    const std::filesystem::path file = AutostartFile();
    std::error_code error;
    if (!on) {
        std::filesystem::remove(file, error);
        return !error;
    }
    std::filesystem::create_directories(file.parent_path(), error);
    return !error && app::ReplaceFileAtomically(file, AutostartEntry(program));
}

}  // namespace session
