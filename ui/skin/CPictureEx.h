#pragma once

#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ui/skin/GifPlayer.h"
#include "ui/skin/PictureData.h"

// A picture control: any format QImage reads, and animated GIFs, which play on a thread of their
// own. Load, show, Draw to start; Unload (or destruction) ends the thread before anything it
// draws on is released. A play pauses while the control is hidden (its window in the
// notification area or minimised) and goes on when it shows again: nobody sees those frames.
class CPictureEx : public QWidget {
    Q_OBJECT

public:
    explicit CPictureEx(QWidget* parent = nullptr);
    ~CPictureEx() override;

    CPictureEx(const CPictureEx&) = delete;
    CPictureEx& operator=(const CPictureEx&) = delete;

    // A file's double-size twin ("name@2x.gif") is taken instead on a dense screen.
    bool Load(const QString& path);
    bool Load(const QByteArray& bytes);
    // Animated: starts the thread and gives false (or, while hidden after having been shown, once
    // the control shows again); still picture: draws it once and gives true.
    bool Draw();
    // Animated and not playing: shows the first frame, held until Draw starts the play.
    void DrawFirstFrame();
    void Stop();
    void Unload();

    bool IsLoaded() const { return loaded_; }
    bool IsGif() const { return picture_.isGif; }
    bool IsPlaying() const { return thread_.joinable(); }
    // Hidden while playing: the play goes on once the control shows again.
    bool IsPaused() const { return resumeOnShow_; }
    // In logical pixels: a double-size picture takes the place of its 1:1 original.
    QSize PictureSize() const { return picture_.size / ratio_; }
    int FrameCount() const { return static_cast<int>(picture_.frames.size()); }
    const skin::PictureData& Picture() const { return picture_; }
    // A copy of the canvas as the window would show it now, marked with the picture's ratio.
    QImage CanvasSnapshot() const;
    // Frames drawn since the picture was loaded; lets tests wait for the thread without timing.
    int FramesShown() const { return framesShown_.load(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A decoded picture drawn at ratio device pixels per logical pixel.
    bool Adopt(skin::PictureData picture, int ratio);
    void PrepareCanvas();
    void AnimationLoop();
    bool WaitForStop(int milliseconds);
    bool StopRequested();

    skin::PictureData picture_;
    skin::GifPlayer player_;  // guarded by canvasMutex_ while a thread exists
    mutable std::mutex canvasMutex_;
    std::mutex stopMutex_;
    std::condition_variable stopEvent_;
    bool stopRequest_ = false;  // guarded by stopMutex_
    std::atomic<int> framesShown_{0};
    std::thread thread_;
    QRect paintRect_;
    int ratio_ = 1;
    int currentFrame_ = 0;
    bool loaded_ = false;
    bool hidden_ = false;  // hidden after having been shown
    bool resumeOnShow_ = false;
};
