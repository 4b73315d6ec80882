#pragma once

#include <QString>

class CButtonST;

// The pictures the main window shows from its first paint, named in one place: the window and its
// header skin themselves from these tables, and the start has them decoded ahead on a worker.
namespace startupskin {

struct ButtonPictures {
    int id;
    const char* normal;
    const char* hover;
    const char* name;  // what the picture says or shows, for assistive technology
};

// The window's own skinned buttons, in the order they are skinned, and the header's two.
extern const ButtonPictures kWindowButtons[7];
extern const ButtonPictures kHeaderButtons[2];

inline constexpr char kDefaultFace[] = "\\Pic\\defaultFacelogo.jpg";
inline constexpr char kSignedOutBackground[] = "\\title.png";
inline constexpr char kPageLoading[] = "\\Pic\\Loading.gif";

// The button's normal and hover pictures over the skin's grey, and its name.
void SkinButton(CButtonST* button, const ButtonPictures& pictures);

// A skin picture's file in the program's folder.
QString File(const char* relative);

// Starts decoding every picture above on a worker.
void Preload();

}  // namespace startupskin
