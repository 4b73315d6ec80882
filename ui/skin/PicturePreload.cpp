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

template <typename Value>
using Store = std::map<QString, std::shared_future<Value>>;

template <typename Value>
using Work = std::vector<std::pair<QString, std::promise<Value>>>;

// Filled and emptied on the GUI thread only; the worker holds just its promises.
struct Preloaded {
    Store<QImage> stills;
    Store<std::optional<ScaledPicture>> animations;
};

Preloaded& Preloads() {
    static Preloaded preloads;
    return preloads;
}

std::optional<PictureData> ReadPictureData(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return LoadPictureData(file.readAll());
}

// Places a promise in the store for each path not there yet; the worker keeps the promises.
template <typename Value>
Work<Value> Promise(Store<Value>& store, const QStringList& paths) {
    Work<Value> work;
    for (const QString& path : paths) {
        if (!store.count(path)) {
            auto& [name, promise] = work.emplace_back(path, std::promise<Value>());
            store.emplace(name, promise.get_future().share());
        }
    }
    return work;
}

// A picture that cannot be decoded (not even for lack of memory) is handed out empty, as its own
// load would have left it.
template <typename Value, typename Decode>
void Keep(Work<Value>& work, Decode decode) {
    for (auto& [path, promise] : work) {
        Value value{};
        try {
            value = decode(path);
        } catch (...) {
        }
        promise.set_value(std::move(value));
    }
}

template <typename Value>
std::optional<Value> Take(Store<Value>& store, const QString& path) {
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
    // Detached: a program that ends first simply drops what is left, as nobody can take it.
    std::thread([ratio, stillWork = Promise(Preloads().stills, stills),
                 animationWork = Promise(Preloads().animations, animations)]() mutable {
        Keep(stillWork, [ratio](const QString& path) { return DecodePicture(path, ratio); });
        Keep(animationWork, [ratio](const QString& path) { return ReadAnimation(path, ratio); });
    }).detach();
}

std::optional<QImage> TakePreloadedPicture(const QString& path) {
    return Take(Preloads().stills, path);
}

std::optional<std::optional<ScaledPicture>> TakePreloadedAnimation(const QString& path) {
    return Take(Preloads().animations, path);
}

}  // namespace skin
