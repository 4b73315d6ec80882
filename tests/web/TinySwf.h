#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <vector>

namespace tinyswf {

inline QByteArray U16(int value) {
    return QByteArray(1, char(value & 0xff)) + QByteArray(1, char((value >> 8) & 0xff));
}
inline QByteArray U32(int value) {
    return U16(value & 0xffff) + U16((value >> 16) & 0xffff);
}
inline QByteArray Tag(int code, const QByteArray& body) {
    if (body.size() < 0x3f) {
        return U16((code << 6) | int(body.size())) + body;
    }
    return U16((code << 6) | 0x3f) + U32(int(body.size())) + body;
}

// Bit fields, most significant bit first, as SWF packs them.
class Bits {
public:
    void Put(unsigned value, int count) {
        for (int bit = count - 1; bit >= 0; --bit) {
            if (used_ == 0) {
                bytes_.append('\0');
            }
            if ((value >> bit) & 1u) {
                bytes_[bytes_.size() - 1] = char(bytes_.back() | (0x80 >> used_));
            }
            used_ = (used_ + 1) % 8;
        }
    }
    void PutSigned(int value, int count) { Put(unsigned(value) & ((1u << count) - 1), count); }
    QByteArray Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    int used_ = 0;
};

// Stage 0..2000 twips (100 pixels) both ways: 5 bits of field size (12), four fields, padding.
inline const QByteArray kStage = QByteArray::fromHex("60003e80003e80");

// A movie of one frame: the tags, a DoAction of fscommand(command, args) and a stop (so that the
// one frame does not loop and repeat the command), then the frame's end.
inline QByteArray Movie(const QByteArray& tags, const QByteArray& command, const QByteArray& args) {
    const QByteArray url = "FSCommand:" + command + '\0' + args + '\0';
    const QByteArray actions =
        QByteArray(1, char(0x83)) + U16(int(url.size())) + url + QByteArray(1, char(0x07)) + '\0';
    const QByteArray body =
        kStage + U16(12 << 8) + U16(1) + tags + Tag(12, actions) + Tag(1, {}) + Tag(0, {});
    return "FWS" + QByteArray(1, char(6)) + U32(8 + int(body.size())) + body;
}

// A solid rectangle of one colour (DefineShape) placed at depth = id (PlaceObject2); twips.
inline QByteArray Rectangle(int id, int x, int y, int width, int height, QColor colour) {
    constexpr int kField = 14;  // signed fields up to 8191 twips
    Bits bounds;
    bounds.Put(kField, 5);
    for (int value : {x, x + width, y, y + height}) {
        bounds.PutSigned(value, kField);
    }
    Bits records;
    records.Put(1, 4);  // one fill style bit
    records.Put(0, 4);  // no line style bits
    // Style change: fill style 1, move to the corner.
    records.Put(0b000101, 6);
    records.Put(kField, 5);
    records.PutSigned(x, kField);
    records.PutSigned(y, kField);
    records.Put(1, 1);
    // Four straight edges (general flag 0; vertical flag picks the axis).
    const int steps[][2] = {{0, width}, {1, height}, {0, -width}, {1, -height}};
    for (const auto& step : steps) {
        records.Put(0b11, 2);
        records.Put(kField - 2, 4);
        records.Put(0, 1);
        records.Put(unsigned(step[0]), 1);
        records.PutSigned(step[1], kField);
    }
    records.Put(0, 6);  // end of shape
    const QByteArray fill =
        QByteArray(1, char(1)) + QByteArray(1, '\0') + QByteArray(1, char(colour.red())) +
        QByteArray(1, char(colour.green())) + QByteArray(1, char(colour.blue()));
    const QByteArray shape =
        U16(id) + bounds.Bytes() + fill + QByteArray(1, '\0') + records.Bytes();
    return Tag(2, shape) + Tag(26, QByteArray(1, char(0x02)) + U16(id) + U16(id));
}

}  // namespace tinyswf

// A movie of one frame on a white stage whose only action is fscommand(command, args); a few bytes
// of SWF 6, written here so that no movie file has to be kept.
inline QByteArray FsCommandMovie(const QByteArray& command, const QByteArray& args = {}) {
    return tinyswf::Movie(tinyswf::Tag(9, QByteArray::fromHex("ffffff")), command, args);
}
