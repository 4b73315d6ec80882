/*
 * Shows still pictures and plays animated ones on a worker thread. Both Load overloads end in
 * Adopt, which unloads the old picture, sizes the widget and builds the player; Draw then paints a
 * still picture or starts the thread. The thread renders into the player's canvas under
 * canvasMutex_ and queues an update, and paintEvent copies that canvas to the screen under the
 * same lock. Stop must join the thread before the picture or player is replaced, which is why
 * Unload begins with it.
 */
#include "ui/skin/CPictureEx.h"

#include <QPainter>

#include "ui/skin/GifWalker.h"
#include "ui/skin/PicturePreload.h"
#include "ui/skin/SkinFiles.h"

CPictureEx::CPictureEx(QWidget* parent) : QWidget(parent) {}

CPictureEx::~CPictureEx() {
    // This joins the thread; destroying a std::thread that is still joinable would end the
    // program.
    Unload();
}

// On a dense screen the double-size twin plays at the same logical size and place.
bool CPictureEx::Load(const QString& path) {
    auto preloaded = skin::TakePreloadedAnimation(path);
    std::optional<skin::ScaledPicture> picture =
        preloaded ? std::move(*preloaded) : skin::ReadAnimation(path, skin::PictureRatio());
    if (picture && picture->ratio > 1) {
        if (Adopt(std::move(picture->data), picture->ratio)) {
            return true;
        }
        // The data was moved into Adopt and is gone, so the file has to be read again.
        picture = skin::ReadAnimation(path, 1);  // a twin that cannot play: the file itself
    }
    if (!picture) {
        Unload();
        return false;
    }
    return Adopt(std::move(picture->data), picture->ratio);
}

bool CPictureEx::Load(const QByteArray& bytes) {
    auto picture = skin::LoadPictureData(bytes);
    if (!picture) {
        Unload();
        return false;
    }
    return Adopt(std::move(*picture), 1);
}

bool CPictureEx::Adopt(skin::PictureData picture, int ratio) {
    // Ends a running play first, since its thread holds a reference to the frames replaced below.
    Unload();
    picture_ = std::move(picture);
    ratio_ = ratio;
    PrepareCanvas();
    if (!player_.IsValid()) {
        Unload();
        return false;
    }
    return true;
}

void CPictureEx::PrepareCanvas() {
    // The widget gets the logical size, the canvas the full one: a 200x100 picture at ratio 2
    // gives a 100x50 widget and a 200x100 canvas.
    resize(PictureSize());
    player_ = skin::GifPlayer(picture_.size, palette().color(QPalette::Window),
                              palette().color(QPalette::Button));
    loaded_ = true;
}

bool CPictureEx::Draw() {
    if (!loaded_) {
        return false;
    }
    if (picture_.IsAnimated()) {
        if (hidden_) {
            // A second Draw during a play does nothing; assigning over a joinable thread would end
            // the program.
            resumeOnShow_ = true;
        } else if (!thread_.joinable()) {
            thread_ = std::thread(&CPictureEx::AnimationLoop, this);
        }
        return false;
    }
    {
        std::lock_guard lock(canvasMutex_);
        player_.DrawSingle(picture_.single);
    }
    update();
    return true;
}

void CPictureEx::DrawFirstFrame() {
    if (!loaded_ || !picture_.IsAnimated() || thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(canvasMutex_);
        player_.Render(picture_.frames.front());
    }
    update();
}

bool CPictureEx::StopRequested() {
    std::lock_guard lock(stopMutex_);
    return stopRequest_;
}

bool CPictureEx::WaitForStop(int milliseconds) {
    std::unique_lock lock(stopMutex_);
    // The predicate is also checked before waiting, so a stop requested before this call is not
    // missed, and a spurious wake-up does not cut the frame short.
    return stopEvent_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                               [this] { return stopRequest_; });
}

void CPictureEx::AnimationLoop() {
    const auto& frames = picture_.frames;
    {
        std::lock_guard lock(canvasMutex_);
        player_.Dispose(frames[0]);
    }
    while (!StopRequested()) {
        // Only Unload and the wrap below reset the index, so a resumed play starts with the frame
        // it was stopped on.
        const skin::GifFrame& frame = frames[static_cast<std::size_t>(currentFrame_)];
        {
            std::lock_guard lock(canvasMutex_);
            player_.Render(frame);
        }
        ++framesShown_;
        // Widgets may only be touched from their own thread, so the update is queued to run there.
        QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
        if (WaitForStop(skin::gif::FrameWaitMs(frame.delay))) {
            // Leaving here skips the dispose and the step to the next frame.
            break;
        }
        std::lock_guard lock(canvasMutex_);
        player_.Dispose(frame);
        // With three frames the index runs 0, 1, 2, then back to 0 on a cleared canvas.
        if (++currentFrame_ == static_cast<int>(frames.size())) {
            currentFrame_ = 0;
            player_.Clear();
        }
    }
}

// The thread only ever waits on the stop event, so joining returns within one frame step; it is
// never abandoned while it may still draw on the canvas.
void CPictureEx::Stop() {
    resumeOnShow_ = false;
    {
        std::lock_guard lock(stopMutex_);
        stopRequest_ = true;
    }
    stopEvent_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    std::lock_guard lock(stopMutex_);
    // Reset only after the join; otherwise the old thread could miss the request, or the next one
    // would stop at once.
    stopRequest_ = false;
}

void CPictureEx::hideEvent(QHideEvent* event) {
    hidden_ = true;
    if (IsPlaying()) {
        Stop();
        // Has to follow Stop, which clears this flag.
        resumeOnShow_ = true;
    }
    QWidget::hideEvent(event);
}

void CPictureEx::showEvent(QShowEvent* event) {
    hidden_ = false;
    if (resumeOnShow_) {
        resumeOnShow_ = false;
        Draw();
    }
    QWidget::showEvent(event);
}

void CPictureEx::Unload() {
    Stop();
    picture_ = skin::PictureData();
    player_ = skin::GifPlayer();
    paintRect_ = QRect();
    ratio_ = 1;
    currentFrame_ = 0;
    framesShown_ = 0;
    loaded_ = false;
}

QImage CPictureEx::CanvasSnapshot() const {
    std::lock_guard lock(canvasMutex_);
    // A deep copy, so the thread can go on drawing without changing the snapshot.
    QImage canvas = player_.Canvas().copy();
    canvas.setDevicePixelRatio(ratio_);
    return canvas;
}

void CPictureEx::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    std::lock_guard lock(canvasMutex_);
    if (!loaded_ || !player_.IsValid()) {
        return;
    }
    const QRect source = paintRect_.isEmpty() ? QRect(QPoint(0, 0), picture_.size) : paintRect_;
    // The target is in logical pixels, the source in canvas pixels: 200x100 at ratio 2 fills
    // 100x50.
    painter.drawImage(QRectF(QPointF(0, 0), source.size().toSizeF() / ratio_), player_.Canvas(),
                      source);
}
