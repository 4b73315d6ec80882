#pragma once

#include <QWebEngineView>

class FlashPlayerPage;

// The Flash control of the Flash popup: a web view that plays the movie in the Flash player
// shipped with the launcher. The movie's fscommand calls arrive as FSCommand.
class CShockwaveflash : public QWebEngineView {
    Q_OBJECT
public:
    explicit CShockwaveflash(QWidget* parent);
    ~CShockwaveflash() override;

    // Loads the movie at a web address into the player (the layer is always 0 here); other
    // addresses leave the player empty.
    void LoadMovie(int layer, const QString& address);
    // Pure white of the movies loaded from now on shows through (see-through window needed).
    void SetWhiteSeeThrough(bool on) { whiteSeeThrough_ = on; }
    void Play();
    // The current frame as the player reports it: -1 until the movie's header arrived, then the
    // first frame (the player does not tell later ones).
    long FrameNum() const { return frame_; }
    long CurrentFrame() const { return frame_; }

signals:
    void FSCommand(const QString& command, const QString& args);

private:
    FlashPlayerPage* page_;
    int movieId_ = 0;
    long frame_ = -1;
    bool whiteSeeThrough_ = false;
};
