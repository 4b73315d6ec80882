/*
 * Serves the player's private address space: the player page, the player's own files and the
 * registered movies. Register announces the scheme to the engine, and Install then puts the
 * handler on the default profile. A movie is known to the page only by a number: AddMovie stores
 * its web address, PlayerPageAddress puts the id into the page's query, and the page asks for
 * /movie/ with that id. The handler looks the address up, fetches the movie in the background and
 * replies with the bytes.
 */
#include "ui/web/FlashScheme.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <map>

#include "api/HttpClient.h"
#include "ui/base/BackgroundWork.h"
#include "ui/web/FlashPlayerPage.h"

namespace flashscheme {
namespace {

// 64 MiB, or 67,108,864 bytes, as the whole movie is held in memory.
constexpr std::size_t kMaxMovieBytes = 64u << 20;

std::map<int, QString>& Movies() {
    static std::map<int, QString> movies;  // used on the window's thread only
    return movies;
}

void Reply(QWebEngineUrlRequestJob* job, const QByteArray& type, const QByteArray& body) {
    // The engine reads the buffer after this function has returned, so the job owns it and both go
    // together.
    auto* buffer = new QBuffer(job);
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    job->reply(type, buffer);
}

// The engine compiles WebAssembly from a stream only when it comes as application/wasm.
QByteArray TypeOf(const QString& name) {
    if (name.endsWith(QLatin1String(".wasm")))
        return "application/wasm";
    if (name.endsWith(QLatin1String(".js")))
        return "text/javascript";
    return "application/octet-stream";
}

// The player's own files: plain names only, from the program folder.
void ServePlayerFile(QWebEngineUrlRequestJob* job, const QString& name) {
    // A slash is not in the set and a dot cannot come first, so "ruffle.js" passes while "../x"
    // and "a/b" do not. The name is matched before the file is opened.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    QFile file(
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/ruffle")).filePath(name));
    if (!plain.match(name).hasMatch() || !file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    Reply(job, TypeOf(name), file.readAll());
}

struct Movie {
    bool ok = false;
    QByteArray bytes;
};

Movie FetchMovie(const std::string& address) {
    api::HttpOptions options;
    options.totalTimeoutMs = 60000;
    options.maxBodyBytes = kMaxMovieBytes;
    std::string body;
    const api::HttpResponse response =
        api::HttpGet(address, options, [&body](std::string_view chunk) {
            body.append(chunk);
            return true;
        });
    // Both conditions are needed: a body cut short or a 404 page must not be handed to the player
    // as a movie.
    return {response.complete && response.status == 200, QByteArray::fromStdString(body)};
}

// The movie is fetched on a worker; the answer goes to the job if it still waits. Not on Qt's
// thread pool: the application's end would wait for a held fetch there.
void ServeMovie(QWebEngineUrlRequestJob* job, int id) {
    // An id that was forgotten meanwhile, or 0, is not in the map and ends here.
    const auto found = Movies().find(id);
    if (found == Movies().end()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The address is copied here, on the window's thread, because the worker must not touch the
    // map.
    uibase::RunInBackground(
        job, [address = found->second.toStdString()] { return FetchMovie(address); },
        [job](const Movie& movie) {
            if (movie.ok) {
                Reply(job, "application/x-shockwave-flash", movie.bytes);
            } else {
                job->fail(QWebEngineUrlRequestJob::RequestFailed);
            }
        });
}

class Handler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl url = job->requestUrl();
        const QString path = url.path();
        // Refuses anything but GET and any host but "player" before looking at the path.
        if (job->requestMethod() != "GET" || url.host() != QLatin1String("player")) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
        } else if (path == QLatin1String("/player.html")) {
            Reply(job, "text/html; charset=utf-8", FlashPlayerPage::PageText().toUtf8());
        } else if (path.startsWith(QLatin1String("/ruffle/"))) {
            // 8 is the length of "/ruffle/", as 7 is that of "/movie/" below.
            ServePlayerFile(job, path.mid(8));
        } else if (path.startsWith(QLatin1String("/movie/"))) {
            bool number = false;
            // "/movie/12" gives 12; "/movie/" and "/movie/abc" are no numbers and fail as not
            // found.
            const int id = path.mid(7).toInt(&number);
            number ? ServeMovie(job, id) : job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        } else {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        }
    }
};

}  // namespace

// Qt requires schemes to be registered at startup, before the application object is created.
void Register() {
    QWebEngineUrlScheme scheme(kScheme);
    // Host syntax means a host without a port, so the origin is just the scheme and "player".
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Cors makes the player's requests for its own files possible; the scheme counts as secure so
    // that the engine grants WebAssembly what it grants https pages.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void Install() {
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    // The controls share the default profile, so only the first one installs the handler. The
    // profile owns it from then on.
    if (profile->urlSchemeHandler(kScheme) == nullptr) {
        profile->installUrlSchemeHandler(kScheme, new Handler(profile));
    }
}

int AddMovie(const QString& address) {
    // Ids count up from 1, so an old page's id does not come to mean a newer movie, and 0 stays
    // free for no movie.
    static int last = 0;
    Movies()[++last] = address;
    return last;
}

void ForgetMovie(int id) {
    // Erasing an id that is not there, such as 0, has no effect. A fetch already under way has its
    // own copy of the address and carries on.
    Movies().erase(id);
}

QString PlayerPageAddress(int id, bool whiteSeeThrough) {
    return QStringLiteral("%1/player.html?movie=%2%3")
        .arg(QLatin1String(kPlayerOrigin))
        .arg(id)
        .arg(whiteSeeThrough ? QStringLiteral("&key=white") : QString());
}

}  // namespace flashscheme
