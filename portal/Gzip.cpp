/*
 * Packs a text into gzip format with zlib in a single call and reads from an Accept-Encoding value
 * whether the client takes it.
 */
#include "portal/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace portal {

std::optional<std::string> Gzip(std::string_view plain) {
    z_stream stream{};
    constexpr int kGzipWindow = 15 + 16;  // zlib's window with gzip's header and trailer
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    // Created only after the init succeeded, so deflateEnd runs on every return from here on.
    const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, deflateEnd);
    // The bound is asked for after the init because it depends on the stream's settings. With this
    // much room a single Z_FINISH call can complete.
    std::string packed(deflateBound(&stream, plain.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        return std::nullopt;
    }
    packed.resize(stream.total_out);
    return packed;
}

bool AcceptsGzip(std::string_view acceptEncoding) {
    std::size_t start = 0;
    while (start < acceptEncoding.size()) {
        const std::size_t end = std::min(acceptEncoding.find(',', start), acceptEncoding.size());
        std::string_view item = acceptEncoding.substr(start, end - start);
        item.remove_prefix(std::min(item.find_first_not_of(' '), item.size()));
        const std::string_view coding = item.substr(0, item.find_first_of(" ;"));
        if (coding == "gzip" || coding == "*") {
            const std::size_t q = item.find("q=");
            // Any digit other than 0 in the q accepts: "gzip;q=0.5" is taken, "gzip;q=0.000" is
            // refused, and no q at all accepts.
            return q == std::string_view::npos ||
                   item.substr(q + 2).find_first_not_of("0.") != std::string_view::npos;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace portal
