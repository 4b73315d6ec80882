#pragma once

#include "SkinSet.h"

// Each table adds one family of pictures. Backgrounds come first: buttons and animations are
// drawn over the part of the background they cover, so they always match it.
namespace skingen {

void AddWindowBackgrounds(SkinSet& skin);
void AddButtonPairs(SkinSet& skin);
void AddProfilePictures(SkinSet& skin);
void AddAnimations(SkinSet& skin);
void AddKeyboard(SkinSet& skin);
void AddNoticeSkin(SkinSet& skin);
void AddComboButton(SkinSet& skin);
void AddIcons(SkinSet& skin);
// The program's icon for the desktop, as the hicolor theme's "<size>x<size>/apps/<name>.png".
void AddDesktopIcons(SkinSet& skin, const QString& name);

}  // namespace skingen
