/*
 * Asks the portal for the list, parses it and then fetches two pictures per entry one after
 * another, returning a set with loaded false as soon as the request or the parsing fails.
 */
#include "ui/main/PrivilegeIconLoader.h"

#include "session/DownloadImage.h"

namespace {

QImage Fetch(const std::string& url, const std::filesystem::path& cacheFolder) {
    const session::ImageDownload download = session::DownloadImage(url, cacheFolder);
    // A failed download becomes a null image, so the entry still gets its icon and later positions
    // do not shift.
    return download.path.empty() ? QImage()
                                 : QImage(QString::fromStdString(download.path.string()));
}

}  // namespace

PrivilegeIconSet LoadPrivilegeIconSet(session::PortalClient& portal, const std::string& token,
                                      const std::filesystem::path& cacheFolder) {
    PrivilegeIconSet set;
    std::string answer;
    if (portal.GetPrivileIco(token, answer) < 1) {
        return set;
    }
    std::optional<std::vector<session::PrivilegeEntry>> entries =
        session::ReadPrivilegeList(answer);
    if (!entries) {
        return set;
    }
    // Once the answer parses it counts as loaded, whatever becomes of the pictures.
    set.loaded = true;
    set.entries = std::move(*entries);
    for (const session::PrivilegeEntry& entry : set.entries) {
        PrivilegeStrip::Icon icon;
        icon.normal = Fetch(entry.img, cacheFolder);
        icon.hover = Fetch(entry.hover_img, cacheFolder);
        icon.title = QString::fromStdString(entry.title);
        set.icons.push_back(std::move(icon));
    }
    return set;
}
