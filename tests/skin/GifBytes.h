#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds GIF files byte by byte, for tests that need exact block layouts.
class GifBytes {
public:
    // Logical screen with a two-entry global table (red, blue) and background entry 1.
    GifBytes(int width, int height, bool globalTable = true) {
        Text("GIF89a");
        Word(width);
        Word(height);
        Byte(globalTable ? 0x80 : 0x00);
        Byte(1);
        Byte(0);
        if (globalTable) {
            Bytes({255, 0, 0, 0, 0, 255});
        }
    }
    GifBytes& Control(int delay, int disposal) {
        Bytes({0x21, 0xF9, 0x04, static_cast<std::uint8_t>(disposal << 2)});
        Word(delay);
        Bytes({0, 0});
        return *this;
    }
    // An image of colour index 0 everywhere; a local table adds two entries.
    GifBytes& Image(int left, int top, int width, int height, bool localTable = false) {
        Byte(0x2C);
        Word(left);
        Word(top);
        Word(width);
        Word(height);
        Byte(localTable ? 0x80 : 0x00);
        if (localTable) {
            Bytes({0, 255, 0, 255, 255, 0});
        }
        Byte(2);  // LZW minimum code size
        ImageData(width * height);
        return *this;
    }
    GifBytes& Comment(const std::string& text) {
        Bytes({0x21, 0xFE});
        SubBlock(text);
        Byte(0);
        return *this;
    }
    GifBytes& Application() {
        Bytes({0x21, 0xFF, 0x0B});
        Text("NETSCAPE2.0");
        Bytes({3, 1, 0, 0, 0});
        return *this;
    }
    GifBytes& PlainText() {
        Bytes({0x21, 0x01, 0x0C, 0, 0, 0, 0, 8, 0, 8, 0, 8, 8, 0, 1});
        SubBlock("hi");
        Byte(0);
        return *this;
    }
    GifBytes& Trailer() {
        Byte(0x3B);
        return *this;
    }
    GifBytes& Raw(std::vector<std::uint8_t> more) {
        Bytes(more);
        return *this;
    }
    std::vector<std::uint8_t> Take() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    void Byte(int b) { bytes_.push_back(static_cast<std::uint8_t>(b)); }
    void Word(int w) {
        Byte(w & 0xFF);
        Byte((w >> 8) & 0xFF);
    }
    void Bytes(const std::vector<std::uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }
    void Text(const std::string& text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
    void SubBlock(const std::string& text) {
        Byte(static_cast<int>(text.size()));
        Text(text);
    }
    // 3-bit codes: a clear, then runs of index 0 as the decoder grows its table, then the end.
    // For the tiny images used here, clear + one 0 per pixel + end stays valid LZW when the
    // table grows: codes 6, 7 are added and the width goes to 4 bits after code 7.
    void ImageData(int pixels) {
        std::vector<int> codes{4};
        std::vector<int> widths{3};
        int next = 6;
        int width = 3;
        for (int i = 0; i < pixels; ++i) {
            codes.push_back(0);
            widths.push_back(width);
            if (i > 0 && next < 4096) {
                ++next;
                if (next == (1 << width) && width < 12) {
                    ++width;
                }
            }
        }
        codes.push_back(5);
        widths.push_back(width);
        std::vector<std::uint8_t> packed;
        std::uint32_t bits = 0;
        int count = 0;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            bits |= static_cast<std::uint32_t>(codes[i]) << count;
            count += widths[i];
            while (count >= 8) {
                packed.push_back(static_cast<std::uint8_t>(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0) {
            packed.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        }
        for (std::size_t at = 0; at < packed.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
            Byte(static_cast<int>(n));
            bytes_.insert(bytes_.end(), packed.begin() + static_cast<long>(at),
                          packed.begin() + static_cast<long>(at + n));
        }
        Byte(0);
    }

    std::vector<std::uint8_t> bytes_;
};
