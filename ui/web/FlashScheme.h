#pragma once

#include <QString>

// The Flash popup's own address space, "orvix-flash://player/": the player page, the player's
// files from the program folder, and the movies, fetched by the launcher (bounded, off the
// window's thread) and handed to the player under a number. Nothing of it comes from the network
// but the movie itself.
namespace flashscheme {

inline constexpr char kScheme[] = "orvix-flash";
inline constexpr char kPlayerOrigin[] = "orvix-flash://player";

// Makes the scheme known to the web engine; call it before the QApplication is created.
void Register();

// Installs the scheme's handler on the default profile once; call it before the first player.
void Install();

// A movie address gets a number that the player page asks for; the number is forgotten when its
// player goes.
int AddMovie(const QString& address);
void ForgetMovie(int id);

// The player page for movie number id (0: no movie); with whiteSeeThrough, pure white
// (255,255,255) in the movie shows what lies behind the window, as the stage does.
QString PlayerPageAddress(int id, bool whiteSeeThrough);

}  // namespace flashscheme
