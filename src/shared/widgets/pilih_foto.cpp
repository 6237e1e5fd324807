/*
 * Lets the user pick a photo by dropping it or through a file dialog, then reads and sends it.
 * Both ways end in KotakSeret::tawarkan, which tests the file name and emits fileDiterima; that
 * closes the panel with the path, which pilihSumberFoto returns. unggah then has baca load the
 * file and detect its type from the bytes, and passes the result to the caller's kirim.
 */
#include "shared/widgets/pilih_foto.h"

#include "core/jenis_berkas.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/tombol.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace pilih_foto {
namespace {

// "Pilih file...": the image file dialog; a chosen file goes to the same test as a dropped one.
QCoro::Task<> pilihDariDialog(QPointer<KotakSeret> kotak)
{
    // Arguments are made outside the awaited expression (g++ 12 mishandles temporaries inside it).
    const QString judul = QStringLiteral("Pilih foto");
    const QString filter = QStringLiteral("Foto (*.jpg *.jpeg *.png *.webp *.JPG *.JPEG *.PNG *.WEBP)");
    auto tugas = dialog_kit::bukaFile(kotak, judul, filter);
    const auto file = co_await std::move(tugas);
    // The box can be destroyed while the file dialog is open, hence the QPointer test after the
    // wait.
    if (!kotak || !file)
        co_return;
    kotak->tawarkan(*file);
}

} // namespace

bool diterima(const QString& namaFile)
{
    const qsizetype titik = namaFile.lastIndexOf(QLatin1Char('.'));
    // Without a dot the whole name is taken as the extension, so a file named just "png" passes.
    const QString ext = (titik >= 0 ? namaFile.mid(titik + 1) : namaFile).toLower();
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("png") ||
           ext == QLatin1String("webp");
}

QString jenisMime(const QByteArray& isi)
{
    return jenis_berkas::mimeGambar(isi);
}

Bacaan baca(const FileFoto& file)
{
    const QString nama = file.nama.isEmpty() ? QFileInfo(file.path).fileName() : file.nama;
    QFile f(file.path);
    if (!f.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("Foto \"%1\" tidak bisa dibaca lagi, pilih foto lain").arg(nama)};
    QByteArray isi = f.readAll();
    // readAll returns what it got even when reading breaks off, so the error state is checked to
    // keep a partial photo from being accepted.
    if (f.error() != QFileDevice::NoError)
        return {std::nullopt, QStringLiteral("Foto \"%1\" tidak bisa dibaca lagi, pilih foto lain").arg(nama)};
    // The content decides here: a text file renamed to .jpg passes diterima but is turned down at
    // this point.
    const QString mime = jenisMime(isi);
    if (mime.isEmpty())
        return {std::nullopt, QStringLiteral("Berkas \"%1\" bukan foto JPG, PNG atau WEBP, pilih foto lain").arg(nama)};
    return {FotoTerbaca{file, std::move(isi), mime}, {}};
}

std::optional<QString> periksa(const FileFoto& file)
{
    Bacaan b = baca(file);
    if (b.foto)
        return std::nullopt;
    return b.galat;
}

QCoro::Task<std::optional<HasilAksi>> unggah(QWidget* konteks, KirimFoto kirim)
{
    QPointer<QWidget> diri(konteks);
    auto pilih = pilihSumberFoto(konteks);
    const std::optional<FileFoto> file = co_await std::move(pilih);
    // An empty result means nothing was attempted: the choice was cancelled, konteks was destroyed
    // meanwhile, or there is no kirim. An unreadable photo gives a failed HasilAksi instead, so
    // the caller can tell the two apart.
    if (!diri || !file || !kirim)
        co_return std::nullopt;
    Bacaan b = baca(*file);
    if (!b.foto)
        co_return HasilAksi::gagal(b.galat);
    auto tugas = kirim(std::move(*b.foto));
    co_return co_await std::move(tugas);
}

QCoro::Task<std::optional<FileFoto>> pilihSumberFoto(QWidget* konteks)
{
    auto* panel = new dialog_kit::Panel(konteks, QStringLiteral("Pilih foto"), dialog_kit::Bentuk::Dialog);
    auto* kotak = new KotakSeret;
    panel->isi()->addWidget(kotak, 0, Qt::AlignHCenter);
    panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QVariant());
    auto* pilihFile = panel->tambahTombolAksi(tombol::buat(QStringLiteral("Pilih file..."), tombol::Gaya::Filled));
    pilihFile->setObjectName(QStringLiteral("tombolPilihFile"));
    // The task is not awaited; it starts at once and runs on by itself, reporting through the
    // box's signal.
    QObject::connect(pilihFile, &QPushButton::clicked, kotak, [kotak] { pilihDariDialog(kotak); });
    QObject::connect(kotak, &KotakSeret::fileDiterima, panel, [panel](const QString& p) { panel->tutup(p); });
    const QVariant hasil = co_await dialog_kit::tampilkan(panel);
    // "Batal" carries an invalid QVariant, which ends here as no choice.
    if (!hasil.isValid() || hasil.toString().isEmpty())
        co_return std::nullopt;
    const QString path = hasil.toString();
    co_return FileFoto{path, QFileInfo(path).fileName()};
}

} // namespace pilih_foto

KotakSeret::KotakSeret(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kotakSeret"));
    setAcceptDrops(true);
    setFixedSize(360, 200);
}

void KotakSeret::tawarkan(const QString& path)
{
    if (pilih_foto::diterima(QFileInfo(path).fileName())) {
        emit fileDiterima(path);
        return;
    }
    // No signal is emitted, so the panel stays open for another try.
    error_ = QStringLiteral("Hanya foto (JPG, PNG, WEBP).");
    update();
}

void KotakSeret::dragEnterEvent(QDragEnterEvent* e)
{
    // Any dragged URL is accepted for now; the file name is tested on drop.
    if (e->mimeData()->hasUrls()) {
        seret_ = true;
        update();
        e->acceptProposedAction();
    }
}

void KotakSeret::dragLeaveEvent(QDragLeaveEvent*)
{
    seret_ = false;
    update();
}

void KotakSeret::dropEvent(QDropEvent* e)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here too.
    seret_ = false;
    update();
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty())
        return;
    e->acceptProposedAction();
    // Only the first dropped file counts.
    const QUrl& u = urls.front();
    tawarkan(u.isLocalFile() ? u.toLocalFile() : u.path());
}

void KotakSeret::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::c(seret_ ? theme::warna::primer : theme::warna::garis), 2));
    p.setBrush(theme::c(seret_ ? theme::warna::seretAktif : theme::warna::isianKolom));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
    // Upload icon (40, primary), 8 of space, the prompt; the error 8 lower in red.
    const QFont fIkon = ikon::font(40);
    const QFont fTeks = theme::huruf(14);
    const QFont fErr = theme::huruf(12);
    const int tIkon = 40;
    const int tTeks = QFontMetrics(fTeks).height();
    // The 8 of space above the error is part of tErr, which is why it is subtracted again when the
    // error is drawn.
    const int tErr = error_.isEmpty() ? 0 : 8 + QFontMetrics(fErr).height();
    int y = (height() - (tIkon + 8 + tTeks + tErr)) / 2;
    p.setFont(fIkon);
    p.setPen(theme::c(theme::warna::primer));
    p.drawText(QRect(0, y, width(), tIkon), Qt::AlignCenter, ikon::glyph(u"upload"));
    y += tIkon + 8;
    p.setFont(fTeks);
    p.setPen(theme::c(theme::warna::tinta));
    p.drawText(QRect(0, y, width(), tTeks), Qt::AlignCenter, QStringLiteral("Seret foto ke sini"));
    if (!error_.isEmpty()) {
        y += tTeks + 8;
        p.setFont(fErr);
        p.setPen(theme::c(theme::warna::galat));
        p.drawText(QRect(0, y, width(), tErr - 8), Qt::AlignCenter, error_);
    }
}
