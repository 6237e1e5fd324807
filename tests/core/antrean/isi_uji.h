// The attachment bytes of write number i in the reliability check, known to the driver and the test alike.
#pragma once

#include <QByteArray>

namespace isi_uji {
inline QByteArray foto(int i)
{
    QByteArray b = QByteArray("\xff\xd8\xff\xe0"
                              "foto-",
                              9) +
                   QByteArray::number(i) + '-';
    const int n = 500 + (i * 7919) % 12000;
    b.reserve(b.size() + n);
    for (int j = 0; j < n; ++j)
        b.append(static_cast<char>((i * 31 + j * 17 + (j >> 7)) & 0xff));
    return b;
}
} // namespace isi_uji
