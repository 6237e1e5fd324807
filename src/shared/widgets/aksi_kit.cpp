#include "shared/widgets/aksi_kit.h"

#include "shared/warna.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/snackbar_hasil.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>

using namespace std::chrono_literals;

AksiBerjalan::AksiBerjalan(QObject* parent)
    : QObject(parent)
{
}

bool AksiBerjalan::mulai(const QString& kunci)
{
    if (kunci_.contains(kunci))
        return false;
    kunci_.insert(kunci);
    segarkan(kunci);
    emit berubah(kunci, true);
    return true;
}

void AksiBerjalan::selesai(const QString& kunci)
{
    if (!kunci_.remove(kunci))
        return;
    segarkan(kunci);
    emit berubah(kunci, false);
}

void AksiBerjalan::ikat(QWidget* w, const QString& kunci)
{
    if (!w)
        return;
    // A list binds each of its rows: one lookup per binding, and gone widgets are forgotten in batches, so
    // binding n rows costs n steps, not n squared.
    ikatan_.insert(w, {QPointer<QWidget>(w), kunci});
    if (ikatan_.size() > batasBuang_) {
        buangYangHilang();
        batasBuang_ = std::max<qsizetype>(64, 2 * ikatan_.size());
    }
    terapkan(w, berjalan(kunci));
}

void AksiBerjalan::buangYangHilang()
{
    ikatan_.removeIf([](const auto& i) { return !i.value().first; });
}

void AksiBerjalan::segarkan(const QString& kunci)
{
    buangYangHilang();
    const bool jalan = berjalan(kunci);
    for (const auto& [w, k] : std::as_const(ikatan_)) {
        if (k == kunci)
            terapkan(w, jalan);
    }
}

void AksiBerjalan::terapkan(QWidget* w, bool jalan)
{
    if (!w)
        return;
    QList<QAbstractButton*> tombol = w->findChildren<QAbstractButton*>();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        tombol.prepend(b);
    for (QAbstractButton* b : tombol) {
        // Remember which buttons this set disabled, so that buttons disabled for their own reasons stay so.
        if (jalan) {
            if (!b->property("kasoraDimatikanAksi").toBool() && b->isEnabled()) {
                b->setProperty("kasoraDimatikanAksi", true);
                b->setEnabled(false);
            }
        } else if (b->property("kasoraDimatikanAksi").toBool()) {
            b->setProperty("kasoraDimatikanAksi", false);
            b->setEnabled(true);
        }
    }
}

namespace aksi_kit {

void tampilkanHasil(QWidget* konteks, const HasilAksi& hasil, const QString& teksSukses)
{
    switch (hasil.jenis) {
    case HasilAksi::Jenis::Diantrekan:
        message_bar::tampilkan(konteks, QString::fromUtf8(snackbar_hasil::kTeksDiantrekan),
                               theme::c(theme::warna::antre), 4000ms);
        break;
    case HasilAksi::Jenis::Ok:
        message_bar::tampilkan(konteks, teksSukses, theme::c(theme::warna::sukses));
        break;
    case HasilAksi::Jenis::Gagal:
        message_bar::tampilkan(konteks, hasil.pesan, theme::c(theme::warna::galat));
        break;
    }
}

QCoro::Task<std::optional<HasilAksi>> jalankan(QWidget* konteks, AksiBerjalan& berjalan, QString kunci, Tugas tugas,
                                               QString teksSukses)
{
    if (!tugas || !berjalan.mulai(kunci))
        co_return std::nullopt;
    QPointer<QWidget> diri(konteks);
    QPointer<AksiBerjalan> set(&berjalan);
    std::optional<HasilAksi> hasil;
    try {
        auto kerja = tugas();
        hasil = co_await std::move(kerja);
    } catch (...) {
        // A local failure (an attachment that cannot be read) ends the action too; the caller sees it.
        if (set)
            set->selesai(kunci);
        throw;
    }
    if (set)
        set->selesai(kunci);
    if (diri)
        tampilkanHasil(diri, *hasil, teksSukses);
    co_return hasil;
}

} // namespace aksi_kit
