#pragma once

#include <QByteArray>
#include <QString>

// A movie of one frame on a white stage whose only action is fscommand(command, args) (and a stop);
// a few bytes of SWF 6, written here so that no movie file has to be kept.
inline QByteArray FsCommandMovie(const QByteArray& command, const QByteArray& args = {}) {
    auto u16 = [](int value) {
        return QByteArray(1, char(value & 0xff)) + QByteArray(1, char((value >> 8) & 0xff));
    };
    auto u32 = [&](int value) { return u16(value & 0xffff) + u16((value >> 16) & 0xffff); };
    auto tag = [&](int code, const QByteArray& body) {
        return u16((code << 6) | body.size()) + body;
    };
    // Stage 0..2000 twips both ways: 5 bits of field size (12), four 12-bit fields, padding.
    const QByteArray stage = QByteArray::fromHex("60003e80003e80");
    const QByteArray url = "FSCommand:" + command + '\0' + args + '\0';
    // GetURL, then Stop, so that the one frame does not loop and repeat the command.
    const QByteArray actions =
        QByteArray(1, char(0x83)) + u16(url.size()) + url + QByteArray(1, char(0x07)) + '\0';
    const QByteArray tags =
        tag(9, QByteArray::fromHex("ffffff")) + tag(12, actions) + tag(1, {}) + tag(0, {});
    const QByteArray body = stage + u16(12 << 8) + u16(1) + tags;
    return "FWS" + QByteArray(1, char(6)) + u32(8 + body.size()) + body;
}
