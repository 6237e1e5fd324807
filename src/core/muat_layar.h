// MuatLayar: the state of a screen that holds what it shows itself (a detail page, a register of its own): loading,
// the error text and the last good reply, filled through the one reading of a reply (HasilAksi), with the newest
// started load deciding. The screen names its load and draws from the state; it never reads "ok" itself.
//
//   muat_ = new MuatLayar(QStringLiteral("Gagal memuat detail"), this);
//   connect(muat_, &MuatLayar::berubah, this, &PoDetailScreen::gambar);
//   muat_->muat(ctrl_.detail(noPo_));                  // start without waiting
//   ...
//   if (QWidget* w = keadaan_muat::buat(*muat_, ulang)) // the spinner, or the error with "Coba lagi"
//       return w;
//   const Json& po = json::objek(muat_->data(), "po");  // the last good reply
//
// A load that goes on after its reply (a second reply awaited after the first) awaits muat() and goes on only when
// it answers true: the reply was good and still decides.
#pragma once

#include "core/daftar_muat.h"

#include <optional>
#include <string_view>
#include <vector>

class MuatLayar : public PemuatLayar {
    Q_OBJECT
public:
    // cadangan: the error shown when a failed reply names none.
    explicit MuatLayar(QString cadangan, QObject* parent = nullptr);

    bool loading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }
    // The last good reply, whole (an empty object before the first); it stays under a later error.
    const Json& data() const { return data_; }
    bool adaData() const { return adaData_; }
    // The array under kunci in the last good reply, as rows (none when it is missing or no array).
    std::vector<Json> baris(std::string_view kunci = "data") const;
    // The same, only its elements that are objects.
    std::vector<Json> barisObjek(std::string_view kunci = "data") const;

    // Starts tugas as the newest load: loading is set and berubah() emitted at once. When its reply comes and no
    // newer load started meanwhile (nor batalkan(), nor the loader went with its screen), a reply whose "ok" is
    // exactly true becomes data() and clears the error; any other keeps data() and sets error() to the reply's
    // error (or the fallback); loading ends and berubah() is emitted. Answers true only for a good reply that
    // decided.
    QCoro::Task<bool> muat(QCoro::Task<Json> tugas);
    // Drops the loads on their way and ends the loading shown (the data and error stay).
    void hentikan();

signals:
    // After every change of the state.
    void berubah();

private:
    QString cadangan_;
    bool loading_ = true; // a screen loads when it first shows: until its first load answers, it is loading
    std::optional<QString> error_;
    Json data_ = Json::object();
    bool adaData_ = false;
};
