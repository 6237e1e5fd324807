// Sample PDFs for tests: A5 pages, each with the line "Halaman <n>".
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tes {

// The PDF that gambar draws, made once per test program under kunci: writing one embeds a font subset and
// compresses every page, which under the sanitizers costs more than most tests that use it.
template <typename Gambar> QByteArray pdfSekali(const QString& kunci, Gambar gambar)
{
    static QMutex kunciSimpanan;
    static QHash<QString, QByteArray> simpanan;
    QMutexLocker terkunci(&kunciSimpanan);
    if (auto it = simpanan.constFind(kunci); it != simpanan.constEnd())
        return *it;
    QByteArray isi;
    QBuffer buf(&isi);
    buf.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&buf);
        gambar(w);
    }
    simpanan.insert(kunci, isi);
    return isi;
}

inline QByteArray pdfContoh(int halaman)
{
    return pdfSekali(QStringLiteral("contoh:%1").arg(halaman), [halaman](QPdfWriter& w) {
        w.setPageSize(QPageSize(QPageSize::A5));
        QPainter p(&w);
        for (int i = 0; i < halaman; ++i) {
            if (i > 0)
                w.newPage();
            p.drawText(QPointF(200, 400), QStringLiteral("Halaman %1").arg(i + 1));
        }
    });
}

} // namespace tes
