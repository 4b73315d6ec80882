#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The player's privilege icons: the list the portal gives and where its buttons go.
namespace session {

// One element of a "user.getPrivileIco" answer.
struct PrivilegeEntry {
    std::string type;  // kept, not used
    std::string img;
    std::string hover_img;
    std::string url;
    std::string title;  // names the icon for assistive technology
    int width = 0;
    int height = 0;
};

inline constexpr std::size_t kPrivilegeButtonCount = 6;
inline constexpr int kFirstPrivilegeButtonId = 2000;
// Signed in, the icons sit this much further right (the balance row takes their place).
inline constexpr int kSignedInShift = 138;
// Signed out, only the first icons show beside the "助手特权：" caption.
inline constexpr std::size_t kSignedOutIconCount = 3;

// The entries of an answer, at most one per button: later entries are ignored. None when the
// answer does not read (not JSON, too large or too deep); a "res" that is neither array nor
// object gives an empty list. Texts are read as text (numbers included), sizes as atoi reads a
// decimal text. Never throws.
std::optional<std::vector<PrivilegeEntry>> ReadPrivilegeList(const std::string& answer);

struct IconRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const IconRect&) const = default;
};

struct IconPlace {
    IconRect rect;
    bool visible = false;
};

// Where the six buttons go and which show. The first takes the placeholder's rectangle grown by
// 7 pixels right and down; each next starts 2 pixels after the one before and is 28 wide. Signed
// in, all are 138 pixels further right and every icon shows; signed out, the first three. The
// place follows from the state alone, so no sequence of sign-ins, switches and failed lists can
// make the icons drift.
std::array<IconPlace, kPrivilegeButtonCount> LayOutPrivilegeIcons(const IconRect& placeholder,
                                                                  bool signedIn,
                                                                  std::size_t iconCount);

}  // namespace session
