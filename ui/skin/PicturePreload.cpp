#include "ui/skin/PicturePreload.h"

#include <QFile>
#include <QGuiApplication>

#include <future>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "ui/skin/SkinFiles.h"

namespace skin {

namespace {

// Filled and emptied on the GUI thread only; the worker holds just its promises.
struct Preloaded {
    std::map<QString, std::shared_future<QImage>> stills;
    std::map<QString, std::shared_future<std::optional<ScaledPicture>>> animations;
};

Preloaded& Store() {
    static Preloaded store;
    return store;
}

std::optional<PictureData> ReadPictureData(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return LoadPictureData(file.readAll());
}

template <typename Value>
std::optional<Value> Take(std::map<QString, std::shared_future<Value>>& store,
                          const QString& path) {
    const auto found = store.find(path);
    if (found == store.end()) {
        return std::nullopt;
    }
    Value value = found->second.get();
    store.erase(found);
    return value;
}

}  // namespace

int PictureRatio() {
    return qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1 ? 2 : 1;
}

std::optional<ScaledPicture> ReadAnimation(const QString& path, int ratio) {
    if (ratio > 1) {
        if (auto twin = ReadPictureData(DoubleSizeFile(path))) {
            return ScaledPicture{std::move(*twin), 2};
        }
    }
    if (auto picture = ReadPictureData(path)) {
        return ScaledPicture{std::move(*picture), 1};
    }
    return std::nullopt;
}

void PreloadPictures(const QStringList& stills, const QStringList& animations) {
    const int ratio = PictureRatio();
    std::vector<std::pair<QString, std::promise<QImage>>> stillWork;
    std::vector<std::pair<QString, std::promise<std::optional<ScaledPicture>>>> animationWork;
    for (const QString& path : stills) {
        if (!Store().stills.count(path)) {
            auto& [name, promise] = stillWork.emplace_back(path, std::promise<QImage>());
            Store().stills.emplace(name, promise.get_future().share());
        }
    }
    for (const QString& path : animations) {
        if (!Store().animations.count(path)) {
            auto& [name, promise] =
                animationWork.emplace_back(path, std::promise<std::optional<ScaledPicture>>());
            Store().animations.emplace(name, promise.get_future().share());
        }
    }
    // Detached: a program that ends first simply drops what is left, as nobody can take it.
    std::thread([ratio, stillWork = std::move(stillWork),
                 animationWork = std::move(animationWork)]() mutable {
        // A picture that cannot be decoded (not even for lack of memory) is handed out empty,
        // as its own load would have left it.
        for (auto& [path, promise] : stillWork) {
            QImage picture;
            try {
                picture = DecodePicture(path, ratio);
            } catch (...) {
            }
            promise.set_value(std::move(picture));
        }
        for (auto& [path, promise] : animationWork) {
            std::optional<ScaledPicture> animation;
            try {
                animation = ReadAnimation(path, ratio);
            } catch (...) {
            }
            promise.set_value(std::move(animation));
        }
    }).detach();
}

std::optional<QImage> TakePreloadedPicture(const QString& path) {
    return Take(Store().stills, path);
}

std::optional<std::optional<ScaledPicture>> TakePreloadedAnimation(const QString& path) {
    return Take(Store().animations, path);
}

}  // namespace skin
