// Wiping copies of secrets (keys, passwords, their texts) once they are used, so no freed memory keeps them.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace rahasia {
// Overwrites the bytes in a way the compiler cannot drop, then empties the value. A text or byte array shared
// with other copies is wiped in its own copy only.
void hapus(QString& teks);
void hapus(QByteArray& bytes);
void hapus(std::vector<int>& nilai);
void hapus(std::vector<std::uint8_t>& nilai);
// Overwrites the characters of a text in place, in every copy that shares them (for example a field's own text
// read through text()). A literal, kept in read-only data, is left as it is.
void hapusBersama(const QString& teks);
} // namespace rahasia
