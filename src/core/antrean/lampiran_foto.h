// A local file to send inside a request body, marked so that no server value can pose as one.
#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

// Immutable marker for a local file inside a request body. In a Json body it travels as a
// binary value with its own subtype (JSON text read from a server never yields binary values),
// so the server client can find every marker at any depth and nothing else is mistaken for one.
struct LampiranFoto {
    QString path;
    QString mimeType;

    // The marker as a Json value to put inside a body.
    Json keJson() const;
    // The marker held by v, or nothing when v is not a marker.
    static std::optional<LampiranFoto> dariJson(const Json& v);
    // The marker of the picture at path with its real media type, told from the file's first bytes
    // (jenis_berkas::mimeGambar): "image/jpeg", "image/png" or "image/webp", whatever the file's name says.
    // Throws LampiranGagalDibaca when the file cannot be read or its bytes are none of these pictures.
    static LampiranFoto gambar(const QString& path);

    bool operator==(const LampiranFoto&) const = default;
};

namespace lampiran_foto {
// The binary subtype that marks a LampiranFoto.
inline constexpr std::uint64_t kSubtipe = 0x4C46; // "LF"
} // namespace lampiran_foto
