#pragma once

class CButtonST;

// The buttons the main window shows from its first paint, with their pictures: the window and its
// header skin themselves from these tables, and the start has them decoded ahead on a worker with
// the skin's other first pictures (ui/skin/SkinStyle.h).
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

// The button's normal and hover pictures over the skin's grey, and its name.
void SkinButton(CButtonST* button, const ButtonPictures& pictures);

// Starts decoding every picture above on a worker.
void Preload();

}  // namespace startupskin
