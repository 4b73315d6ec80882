/*
 * Finds and sets values in INI text held in memory, without touching a file. LineReader splits the
 * text into lines, Classify tells headers from entries, and Locate combines the two to find a key
 * or the place where it belongs. Reading returns the located value without its quotes; writing
 * splices one entry into a copy of the text at the located offsets, so comments, blank lines and
 * the order of the other keys stay as they were.
 */
#include "config/IniText.h"

namespace app {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Folds ASCII letters only, whatever the locale; the bytes of UTF-8 characters must match exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The offsets count from the start of the whole text, and trimmed is a view into it, so a Line is
// valid only as long as that text. For "a=1\r\nb" the first line has begin 0, end 3 and next 5.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;   // before the line's "\r\n" or "\n"
    std::size_t next = 0;  // start of the following line
    bool hasBreak = false;
    std::string_view trimmed;
};

enum class Kind { Section, Entry, Other };

struct Shape {
    Kind kind = Kind::Other;
    std::string_view name;
    std::string_view value;
};

// A "[" line without any "]" is no header; like any line with "=" it is an entry.
Shape Classify(std::string_view line) {
    if (!line.empty() && line.front() == '[') {
        // The last "]" closes the name, so anything after it is ignored: "[UserInfo] x" is the
        // section UserInfo. Blanks inside the brackets count as part of the name.
        const std::size_t close = line.rfind(']');
        if (close != std::string_view::npos) {
            return {Kind::Section, line.substr(1, close - 1), {}};
        }
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    // Only the first "=" separates, so a value may hold more of them: "a = b=c" gives "a" and
    // "b=c". A line such as "; a=1" is an entry named "; a" and does not match the key "a".
    return {Kind::Entry, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            // Skips the mark so that a header on the first line is still recognised; the offsets
            // go on counting it.
            pos_ = kByteOrderMark.size();
        }
    }

    bool Next(Line& line) {
        if (pos_ >= text_.size()) {
            return false;
        }
        const std::size_t feed = text_.find('\n', pos_);
        line.begin = pos_;
        line.hasBreak = feed != std::string_view::npos;
        line.next = line.hasBreak ? feed + 1 : text_.size();
        line.end = line.hasBreak ? feed : text_.size();
        if (line.end > line.begin && text_[line.end - 1] == '\r') {
            --line.end;
        }
        line.trimmed = Trim(text_.substr(line.begin, line.end - line.begin));
        pos_ = line.next;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

struct Location {
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine;
    std::string_view value;
    Line lastFilledLine;  // header or last non-blank line of the section
};

// Looks only in the first section of that name, up to the next header, and takes the first
// matching key; later duplicates are not seen. Without a key, lastFilledLine tells SetIniValue
// where to insert, and it is meaningful only when sectionFound is set.
Location Locate(std::string_view text, std::string_view section, std::string_view key) {
    Location found;
    LineReader reader(text);
    Line line;
    while (reader.Next(line)) {
        const Shape shape = Classify(line.trimmed);
        if (!found.sectionFound) {
            if (shape.kind == Kind::Section && SameName(shape.name, section)) {
                found.sectionFound = true;
                found.lastFilledLine = line;
            }
            continue;
        }
        if (shape.kind == Kind::Section) {
            break;
        }
        if (shape.kind == Kind::Entry && SameName(shape.name, key)) {
            found.keyFound = true;
            found.keyLine = line;
            found.value = shape.value;
            return found;
        }
        if (!line.trimmed.empty()) {
            found.lastFilledLine = line;
        }
    }
    return found;
}

// Takes off one matching pair at most; the length check keeps a lone quote character from counting
// as both ends.
std::string_view StripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool FitsOnOneLine(std::string_view s) {
    // The explicit length 3 is needed because the zero byte would otherwise end the set after
    // "\n".
    return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// New lines follow the file's own line ends.
std::string_view LineBreakOf(std::string_view text) {
    // The first line break decides for the whole text; text without one gets "\n".
    const std::size_t feed = text.find('\n');
    return (feed != std::string_view::npos && feed > 0 && text[feed - 1] == '\r') ? "\r\n" : "\n";
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
    const Location found = Locate(text, section, key);
    if (!found.keyFound) {
        return std::nullopt;
    }
    return std::string(StripQuotes(found.value));
}

// Adds quotes only where reading would alter the value: one with a leading blank would lose it to
// Trim, and "a" with its own quotes is stored as ""a"", from which StripQuotes takes just the
// outer pair.
std::string IniValueText(std::string_view value) {
    const bool changedOnReading = Trim(value) != value || StripQuotes(value) != value;
    return changedOnReading ? "\"" + std::string(value) + "\"" : std::string(value);
}

std::optional<std::string> SetIniValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value) {
    // The key must read back as itself: no blanks around it, and no look of a section header.
    if (key.empty() || key != Trim(key) || key.front() == '[' ||
        key.find('=') != std::string_view::npos || !FitsOnOneLine(section) || !FitsOnOneLine(key) ||
        !FitsOnOneLine(value)) {
        return std::nullopt;
    }
    const std::string entry = std::string(key) + "=" + std::string(value);
    const std::string_view lineBreak = LineBreakOf(text);
    // Locate runs on the original text, whose offsets fit this copy until the single edit below.
    std::string result(text);
    const Location found = Locate(text, section, key);
    if (found.keyFound) {
        // Stops at keyLine.end, so the line keeps its own line break.
        result.replace(found.keyLine.begin, found.keyLine.end - found.keyLine.begin, entry);
    } else if (found.sectionFound) {
        // Inserting after the last filled line keeps blank lines before the next header below the
        // new entry: adding y=2 to "[A]\nx=1\n\n[B]\n" inserts at offset 8, right after x=1.
        const Line& after = found.lastFilledLine;
        // A line without a break is the last of the text, so the break goes before the entry
        // instead of after it.
        const std::string added =
            after.hasBreak ? entry + std::string(lineBreak) : std::string(lineBreak) + entry;
        result.insert(after.next, added);
    } else {
        // Without this the new header would be joined to an unfinished last line.
        if (!result.empty() && result.back() != '\n') {
            result += lineBreak;
        }
        result += "[" + std::string(section) + "]" + std::string(lineBreak) + entry +
                  std::string(lineBreak);
    }
    return result;
}

}  // namespace app
