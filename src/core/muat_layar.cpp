/*
 * Turns a reply into the state a screen draws from. muat raises loading, waits through ambil, and
 * keeps either the data or the error; an empty result from ambil leaves the state untouched.
 */
#include "core/muat_layar.h"

#include "core/hasil_aksi.h"

#include <QPointer>

MuatLayar::MuatLayar(QString cadangan, QObject* parent)
    : PemuatLayar(parent)
    , cadangan_(std::move(cadangan))
{
}

QCoro::Task<bool> MuatLayar::muat(QCoro::Task<Json> tugas)
{
    QPointer<MuatLayar> self(this);
    loading_ = true;
    emit berubah();
    // A slot on berubah() may delete this object, so self is tested before any member is used
    // again.
    if (!self)
        co_return false;
    auto ambilTugas = ambil(std::move(tugas));
    std::optional<Json> reply = co_await std::move(ambilTugas);
    if (!self || !reply)
        co_return false; // a newer load decides, or the screen is gone
    loading_ = false;
    const HasilAksi hasil = HasilAksi::dari(*reply, cadangan_);
    if (hasil.ok()) {
        error_.reset();
        data_ = std::move(*reply);
        adaData_ = true;
    } else {
        error_ = hasil.pesan;
    }
    emit berubah();
    // The signal above may have destroyed the object too, and then the caller must not go on.
    co_return hasil.ok() && self;
}

std::vector<Json> MuatLayar::baris(std::string_view kunci) const
{
    const Json& larik = json::larik(data_, kunci);
    return {larik.begin(), larik.end()};
}

std::vector<Json> MuatLayar::barisObjek(std::string_view kunci) const
{
    return json::objekLarik(data_, kunci);
}

void MuatLayar::hentikan()
{
    batalkan();
    // With no loading shown nothing changes, so no signal is sent.
    if (!loading_)
        return;
    loading_ = false;
    emit berubah();
}
