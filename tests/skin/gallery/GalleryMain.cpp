// orvix-skin-gallery: every skin widget in its states, for looking at the skin.
#include <QApplication>
#include <QTimer>

#include "Gallery.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Gallery gallery;
    gallery.move(0, 0);
    gallery.show();
    gallery.activateWindow();
    // States that depend on hover need the window shown and active first.
    QTimer::singleShot(300, &gallery, [&gallery] { gallery.ShowStates(); });
    return app.exec();
}
