// Sample PDFs for tests: A5 pages, each with the line "Halaman <n>".
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tes {

inline QByteArray pdfContoh(int halaman)
{
    QByteArray isi;
    QBuffer buf(&isi);
    buf.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&buf);
        w.setPageSize(QPageSize(QPageSize::A5));
        QPainter p(&w);
        for (int i = 0; i < halaman; ++i) {
            if (i > 0)
                w.newPage();
            p.drawText(QPointF(200, 400), QStringLiteral("Halaman %1").arg(i + 1));
        }
    }
    return isi;
}

} // namespace tes
