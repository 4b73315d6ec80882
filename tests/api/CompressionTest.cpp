// Compressed answers: unpacked on arrival, and bounded by their unpacked size.
#include <gtest/gtest.h>
#include <zlib.h>

#include "api/HttpClient.h"
#include "tests/support/RawHttpServer.h"

namespace {

std::string Gzip(const std::string& plain) {
    z_stream stream{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own format, to match the Content-Encoding sent.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the packed data can reach, so the single deflate call
    // with Z_FINISH has room to finish. The string is cut to the real length afterwards.
    std::string packed(deflateBound(&stream, plain.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::string GzipAnswer(const std::string& packed) {
    return "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(packed.size()) + "\r\nConnection: close\r\n\r\n" + packed;
}

api::HttpResponse Fetch(const testsupport::RawHttpServer& server, std::size_t limit,
                        std::string& body) {
    api::HttpOptions options;
    options.maxBodyBytes = limit;
    // Returning true asks for the next chunk, so a transfer that stops early was stopped by the
    // limit and not by this callback.
    return api::HttpGet(server.Origin() + "/", options, [&body](std::string_view chunk) {
        body.append(chunk);
        return true;
    });
}

TEST(CompressionTest, GzipAnswerArrivesUnpacked) {
    const std::string plain = R"({"status":1,"res":")" + std::string(4000, 'x') + R"("})";
    const testsupport::RawHttpServer server(GzipAnswer(Gzip(plain)));
    std::string body;
    const api::HttpResponse response = Fetch(server, 1u << 20, body);
    EXPECT_TRUE(response.complete) << response.error;
    EXPECT_EQ(body, plain);
}

// 64 MiB of zeros packed into some 64 KiB: the cap counts what it unpacks to.
TEST(CompressionTest, GzipBombStopsAtTheBodyCap) {
    const std::string packed = Gzip(std::string(64u << 20, '\0'));
    // Under 100 KiB packed is far below the 1 MiB cap, so a cap that counted received bytes would
    // let this answer through.
    ASSERT_LT(packed.size(), 100u << 10);
    const testsupport::RawHttpServer server(GzipAnswer(packed));
    std::string body;
    const api::HttpResponse response = Fetch(server, 1u << 20, body);
    EXPECT_FALSE(response.complete);
    EXPECT_EQ(response.error, "body over the size limit");
    // The chunks handed over before the stop must stay within the cap too.
    EXPECT_LE(body.size(), 1u << 20);
}

}  // namespace
