// The decision and photo dialogs of the list "Masukan Menu".
#include "features/masukan/masukan_dialog.h"

#include "features/masukan/gambar_zoom.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tombol.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace masukan_dialog {

// Each code serves as its own label, so the text on screen is the very value posted as "status".
// The list page's filter and the decision dialog both take their choices from here; a status added
// to the array shows in both, with the neutral grey of MasukanScreen::_warnaStatus until it gets a
// case there.
std::vector<OpsiPilihan> opsiStatus()
{
    std::vector<OpsiPilihan> o;
    for (const char* s : {"BARU", "DISETUJUI", "DIKERJAKAN", "SELESAI", "DITOLAK"})
        o.push_back({QString::fromLatin1(s), QString::fromLatin1(s)});
    return o;
}

QCoro::Task<std::optional<Keputusan>> mintaKeputusan(QWidget* konteks, Keputusan awal)
{
    // Shared between this coroutine and the two signal handlers, each holding its own reference.
    // The answer is read from here after the dialog has closed, so no widget has to be alive by
    // then.
    auto pil = std::make_shared<Keputusan>(std::move(awal));

    auto* panel = new dialog_kit::Panel(konteks, QStringLiteral("Keputusan"), dialog_kit::Bentuk::Dialog);
    panel->setObjectName(QStringLiteral("dialogKeputusan"));
    auto* status = new KolomPilihan(QStringLiteral("Status"), QString());
    status->setObjectName(QStringLiteral("pilihKeputusan"));
    status->setOpsi(opsiStatus());
    // The stored status is set before the handler is connected, so the handler deals only with
    // later choices.
    status->pilih(pil->status);
    QObject::connect(status, &KolomPilihan::dipilih, status, [status, pil](const std::optional<QString>& kode) {
        if (kode)
            pil->status = *kode;
        else
            status->pilih(pil->status); // clearing keeps the previous choice
    });
    panel->isi()->addWidget(status);
    auto* balasan = new KolomTeks(QStringLiteral("Balasan untuk pengusul"), {}, 3);
    balasan->setObjectName(QStringLiteral("kolomBalasan"));
    balasan->setTeks(pil->balasan);
    QObject::connect(balasan, &KolomTeks::berubah, balasan, [pil](const QString& t) { pil->balasan = t; });
    panel->isi()->addWidget(balasan);
    panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QVariant(false));
    panel->tambahTombol(tombol::buat(QStringLiteral("Simpan"), tombol::Gaya::Filled), QVariant(true))
        ->setObjectName(QStringLiteral("tombolSimpanKeputusan"));

    const QVariant v = co_await dialog_kit::tampilkan(panel);
    // Batal answers false and Simpan true. An answer without a value counts as cancelled too, so
    // what was edited in pil is dropped unless Simpan was pressed.
    if (!v.isValid() || !v.toBool())
        co_return std::nullopt;
    co_return *pil;
}

QCoro::Task<> lihatFoto(QWidget* konteks, QImage gambar)
{
    auto* panel = new dialog_kit::Panel(konteks, QString(), dialog_kit::Bentuk::Dialog);
    panel->setObjectName(QStringLiteral("dialogFotoMasukan"));
    panel->isi()->addWidget(new GambarZoom(std::move(gambar)), 1);
    // The button carries an empty answer because nothing reads it: the caller only waits for the
    // dialog to close.
    panel->tambahTombol(tombol::buat(QStringLiteral("Tutup"), tombol::Gaya::Text), QVariant());
    co_await dialog_kit::tampilkan(panel);
}

} // namespace masukan_dialog
