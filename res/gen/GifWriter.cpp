/*
 * Turns a list of pictures into the bytes of one animated GIF, going over the pixels twice. The
 * first pass makes the pictures opaque and counts their colours, from which one shared palette of
 * 256 entries is built. The second writes a descriptor for each frame, maps its pixels to palette
 * indices and packs those as LZW codes. Both passes read the same opaque copies, and the palette
 * must be final before the first index is looked up.
 */
#include "GifWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace skingen {
namespace {

using Histogram = std::map<QRgb, std::int64_t>;

struct Box {
    std::vector<std::pair<QRgb, std::int64_t>> colours;

    int Channel(QRgb c, int channel) const {
        return channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c);
    }
    std::pair<int, int> WidestChannel() const {
        // Starting at -1 lets a single-colour box still return {0, 0}; on a tie the earlier
        // channel wins.
        int best = 0, bestRange = -1;
        for (int channel = 0; channel < 3; ++channel) {
            int lo = 255, hi = 0;
            for (const auto& [c, n] : colours) {
                lo = std::min(lo, Channel(c, channel));
                hi = std::max(hi, Channel(c, channel));
            }
            if (hi - lo > bestRange) {
                best = channel;
                bestRange = hi - lo;
            }
        }
        return {best, bestRange};
    }
    // Mean weighted by pixel count: red 100 seen once and red 200 seen three times give 700 / 4 =
    // 175. The total can't be zero, since boxes are never empty and each count is at least 1.
    QRgb Average() const {
        std::int64_t r = 0, g = 0, b = 0, total = 0;
        for (const auto& [c, n] : colours) {
            r += qRed(c) * n;
            g += qGreen(c) * n;
            b += qBlue(c) * n;
            total += n;
        }
        return qRgb(int(r / total), int(g / total), int(b / total));
    }
};

// Median cut: split the box with the widest channel at its weighted median until 256 remain.
std::vector<QRgb> MakePalette(const Histogram& histogram) {
    if (histogram.size() <= 256) {
        std::vector<QRgb> palette;
        for (const auto& entry : histogram) {
            palette.push_back(entry.first);
        }
        return palette;
    }
    std::vector<Box> boxes(1);
    boxes[0].colours.assign(histogram.begin(), histogram.end());
    while (boxes.size() < 256) {
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.WidestChannel().second < b.WidestChannel().second;
        });
        // Colours in the histogram are distinct, so a box with two of them has a range of at least
        // 1 and beats a single-colour box. If the widest holds one colour, nothing is left to
        // split.
        if (widest->colours.size() < 2) {
            break;
        }
        const int channel = widest->WidestChannel().first;
        auto& colours = widest->colours;
        std::sort(colours.begin(), colours.end(), [&](const auto& a, const auto& b) {
            return widest->Channel(a.first, channel) < widest->Channel(b.first, channel);
        });
        std::int64_t total = 0, half = 0;
        for (const auto& entry : colours) {
            total += entry.second;
        }
        std::size_t cut = 0;
        // Counts 5, 1, 1, 3 have total 10, so the cut stops at 1 with 5 pixels below it. The first
        // condition leaves at least one colour for the upper box, and the max below does the same
        // for the lower one when the first colour alone outweighs half.
        while (cut + 1 < colours.size() && half + colours[cut].second <= total / 2) {
            half += colours[cut++].second;
        }
        cut = std::max<std::size_t>(cut, 1);
        Box upper;
        upper.colours.assign(colours.begin() + static_cast<long>(cut), colours.end());
        // Both halves are settled before push_back, which may reallocate the boxes and leave this
        // reference dangling.
        colours.resize(cut);
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> palette;
    for (const Box& box : boxes) {
        palette.push_back(box.Average());
    }
    return palette;
}

int Nearest(const std::vector<QRgb>& palette, QRgb colour) {
    int best = 0, bestDistance = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        // Squared distance weighted towards green; its maximum, 9 * 255 * 255 = 585225, stays
        // below the starting value. Ties keep the lowest index.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Packs variable-width codes least significant bit first into 255-byte sub-blocks.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray& out) : out_(out) {}
    void Write(int code, int width) {
        // At most 7 bits wait here between calls and codes are at most 12 bits wide, so 19 bits
        // are the most this word holds.
        bits_ |= std::uint32_t(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            Byte(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void Finish() {
        if (count_ > 0) {
            Byte(static_cast<char>(bits_ & 0xFF));
        }
        Flush();
        out_.append('\0');
    }

private:
    void Byte(char b) {
        block_.append(b);
        if (block_.size() == 255) {
            Flush();
        }
    }
    void Flush() {
        // An empty block must not be written: its zero length byte would read as the end of the
        // data. This matters when the last byte has just filled a block of 255.
        if (!block_.isEmpty()) {
            out_.append(static_cast<char>(block_.size()));
            out_.append(block_);
            block_.clear();
        }
    }
    QByteArray& out_;
    QByteArray block_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

void EncodeLzw(QByteArray& out, const std::vector<std::uint8_t>& indices) {
    constexpr int kMinCodeSize = 8;
    constexpr int kClear = 1 << kMinCodeSize;
    out.append(static_cast<char>(kMinCodeSize));
    CodeWriter writer(out);
    std::unordered_map<std::uint32_t, int> table;
    int width = kMinCodeSize + 1;
    // Highest code in use: 256 clears the table, 257 ends the data, and new strings start at 258.
    int last = kClear + 1;
    writer.Write(kClear, width);
    int current = -1;
    for (const std::uint8_t value : indices) {
        if (current < 0) {
            current = value;
            continue;
        }
        // The code of the run so far plus the next index, at most 20 bits. Indices 1, 2, 1, 2 give
        // the codes 1, 2, 258, because the pair (1, 2) was stored as 258 at its first miss.
        const std::uint32_t key = (std::uint32_t(current) << 8) | value;
        if (auto found = table.find(key); found != table.end()) {
            current = found->second;
            continue;
        }
        writer.Write(current, width);
        table[key] = ++last;
        // The reader's table lags one entry behind this one, so the width grows when code 512 is
        // assigned, not one entry earlier.
        if (last >= (1 << width)) {
            ++width;
        }
        // Codes may not exceed 12 bits, so the table starts again before 4096 is assigned. The
        // clear code itself still goes out at the old width.
        if (last == 4095) {
            writer.Write(kClear, width);
            table.clear();
            width = kMinCodeSize + 1;
            last = kClear + 1;
        }
        current = value;
    }
    if (current >= 0) {
        writer.Write(current, width);
    }
    writer.Write(kClear + 1, width);
    writer.Finish();
}

void Append16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

}  // namespace

QByteArray EncodeGif(QSize screen, const std::vector<GifFrameSpec>& frames) {
    Histogram histogram;
    std::vector<QImage> opaque;
    for (const auto& frame : frames) {
        opaque.push_back(frame.image.convertToFormat(QImage::Format_RGB32));
        const QImage& image = opaque.back();
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                ++histogram[line[x] | 0xFF000000u];
            }
        }
    }
    std::vector<QRgb> palette = MakePalette(histogram);
    // The header announces 256 entries, so a shorter palette is padded with black; without frames
    // it is black throughout.
    palette.resize(256, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    Append16(out, screen.width());
    Append16(out, screen.height());
    out.append(static_cast<char>(0xF7));  // global table of 256 entries
    out.append('\0');
    out.append('\0');
    for (const QRgb c : palette) {
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    // The length is given because the block holds zero bytes, at which a plain C string would end.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

    // Kept across frames, as the palette is shared: each distinct colour is searched for once.
    std::unordered_map<QRgb, std::uint8_t> lookup;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const GifFrameSpec& frame = frames[i];
        const QImage& image = opaque[i];
        out.append("\x21\xF9\x04", 3);
        out.append(static_cast<char>((frame.disposal & 7) << 2));
        Append16(out, frame.delay);
        out.append('\0');
        out.append('\0');
        out.append(',');
        Append16(out, frame.offset.x());
        Append16(out, frame.offset.y());
        Append16(out, image.width());
        Append16(out, image.height());
        out.append('\0');
        std::vector<std::uint8_t> indices;
        indices.reserve(static_cast<std::size_t>(image.width() * image.height()));
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = line[x] | 0xFF000000u;
                auto found = lookup.find(c);
                if (found == lookup.end()) {
                    found = lookup.emplace(c, static_cast<std::uint8_t>(Nearest(palette, c))).first;
                }
                indices.push_back(found->second);
            }
        }
        EncodeLzw(out, indices);
    }
    out.append(';');
    return out;
}

}  // namespace skingen
