#include "shared/widgets/aksi_kit.h"

#include "core/layanan.h"
#include "core/session.h"
#include "shared/warna.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/snackbar_hasil.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using namespace std::chrono_literals;

AksiBerjalan::AksiBerjalan(QObject* parent)
    : QObject(parent)
{
}

AksiBerjalan::AksiBerjalan(Layanan& layanan)
    : QObject(nullptr)
{
    // Keys of the previous user must not keep the next one's buttons disabled or refuse their writes.
    SessionStore* sesi = nullptr;
    try {
        sesi = &layanan.session();
    } catch (const LayananBelumDiisi&) {
        return; // a single screen tried without a session: no session ever ends
    }
    connect(sesi, &SessionStore::berubah, this, [this, sesi] {
        if (!sesi->sudahMasuk())
            kosongkan();
    });
}

bool AksiBerjalan::mulai(const QString& kunci)
{
    // An empty key names no document (a row without its number): nothing runs under it.
    if (kunci.isEmpty() || kunci_.contains(kunci) || ditahan_.contains(kunci))
        return false;
    kunci_.insert(kunci);
    segarkan(kunci);
    emit berubah(kunci, true);
    return true;
}

bool AksiBerjalan::tahan(const QString& kunci)
{
    if (kunci.isEmpty() || kunci_.contains(kunci) || ditahan_.contains(kunci))
        return false;
    ditahan_.insert(kunci);
    return true;
}

void AksiBerjalan::lepas(const QString& kunci)
{
    ditahan_.remove(kunci);
}

bool AksiBerjalan::mulaiYangDitahan(const QString& kunci)
{
    if (!ditahan_.contains(kunci) || kunci_.contains(kunci))
        return false;
    kunci_.insert(kunci);
    segarkan(kunci);
    emit berubah(kunci, true);
    return true;
}

void AksiBerjalan::kosongkan()
{
    ++putaran_;
    ditahan_.clear();
    const QSet<QString> jalan = std::exchange(kunci_, {});
    for (const QString& k : jalan) {
        segarkan(k);
        emit berubah(k, false);
    }
}

void AksiBerjalan::selesai(const QString& kunci)
{
    if (!kunci_.remove(kunci))
        return;
    segarkan(kunci);
    emit berubah(kunci, false);
}

namespace {
// The key a widget is bound to (ikat), kept on the widget itself so that freeing it (lepasSemua) holds for every set.
const char* const kKunciIkat = "kasoraKunciIkat";
// The running keys that disabled a button.
const char* const kDimatikanOleh = "kasoraDimatikanOleh";
} // namespace

void AksiBerjalan::ikat(QWidget* w, const QString& kunci)
{
    if (!w)
        return;
    w->setProperty(kKunciIkat, kunci);
    // A list binds each of its rows: one lookup per binding, and gone widgets are forgotten in batches, so
    // binding n rows costs n steps, not n squared.
    ikatan_.insert(w, {QPointer<QWidget>(w), kunci});
    if (ikatan_.size() > batasBuang_) {
        buangYangHilang();
        batasBuang_ = std::max<qsizetype>(64, 2 * ikatan_.size());
    }
    terapkan(w, kunci, berjalan(kunci));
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
        if (k == kunci && w->property(kKunciIkat).toString() == kunci)
            terapkan(w, kunci, jalan);
    }
}

void AksiBerjalan::lepasSemua(QWidget* w)
{
    if (!w)
        return;
    QList<QWidget*> semua = w->findChildren<QWidget*>();
    semua.prepend(w);
    for (QWidget* x : semua) {
        if (x->property(kKunciIkat).isValid())
            x->setProperty(kKunciIkat, QVariant());
        if (auto* b = qobject_cast<QAbstractButton*>(x)) {
            if (b->property(kDimatikanOleh).isValid())
                b->setProperty(kDimatikanOleh, QVariant());
            b->setEnabled(true);
        }
    }
}

void AksiBerjalan::terapkan(QWidget* w, const QString& kunci, bool jalan)
{
    if (!w)
        return;
    // Each button remembers the running keys that disabled it: a row bound to its document's key and holding a
    // button of another key (its notes, say) must not enable that button while the other key still runs.
    static const char* const kOleh = kDimatikanOleh;
    QList<QAbstractButton*> tombol = w->findChildren<QAbstractButton*>();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        tombol.prepend(b);
    for (QAbstractButton* b : tombol) {
        QStringList oleh = b->property(kOleh).toStringList();
        if (jalan) {
            // A button disabled by its own flag for its own reason stays as it is, and is never enabled by this set.
            // Its own flag, not what it shows: one bound while its list or card is disabled (loading, say) would
            // otherwise be left enabled when that ends.
            if (oleh.isEmpty() && b->testAttribute(Qt::WA_ForceDisabled))
                continue;
            if (!oleh.contains(kunci))
                oleh.append(kunci);
            b->setProperty(kOleh, oleh);
            // Also disables again a button that its own widget enabled meanwhile (a form's busy flag ending).
            b->setEnabled(false);
        } else if (oleh.removeOne(kunci)) {
            b->setProperty(kOleh, oleh);
            if (oleh.isEmpty())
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
        // A switch that follows the server says nothing on success; an outcome may carry its own text.
        if (const QString t = hasil.pesan.isEmpty() ? teksSukses : hasil.pesan; !t.isEmpty())
            message_bar::tampilkan(konteks, t, theme::c(theme::warna::sukses));
        break;
    case HasilAksi::Jenis::Peringatan:
        // Went through, but the user must read what did not (a photo that failed after the save).
        message_bar::tampilkan(konteks, hasil.pesan.isEmpty() ? teksSukses : hasil.pesan,
                               theme::c(theme::warna::peringatan), 8000ms);
        break;
    case HasilAksi::Jenis::Gagal:
        message_bar::tampilkan(konteks, hasil.pesan, theme::c(theme::warna::galat));
        break;
    }
}

namespace {

// Keeps a key that mulai() or tahan() gave until it goes out of scope: the key is released whatever happens (an
// answer, a local failure thrown, a caller gone), and not at all when the set itself went away or was emptied
// meanwhile (the key may then belong to an action of the next session).
class PeganganKunci {
public:
    enum class Jenis { Jalan, Tahan };
    PeganganKunci(AksiBerjalan& set, QString kunci, Jenis jenis = Jenis::Jalan)
        : set_(&set)
        , kunci_(std::move(kunci))
        , jenis_(jenis)
        , putaran_(set.putaran())
    {
    }
    ~PeganganKunci()
    {
        if (!set_ || set_->putaran() != putaran_)
            return;
        if (jenis_ == Jenis::Jalan)
            set_->selesai(kunci_);
        else
            set_->lepas(kunci_);
    }
    PeganganKunci(const PeganganKunci&) = delete;
    PeganganKunci& operator=(const PeganganKunci&) = delete;

private:
    QPointer<AksiBerjalan> set_;
    QString kunci_;
    Jenis jenis_;
    quint64 putaran_;
};

// A form's save run with its held key running: the key's controls are disabled until the answer is in.
QCoro::Task<std::optional<QString>> simpanBerjalan(QPointer<AksiBerjalan> set, QString kunci, dialog_kit::Simpan simpan)
{
    std::optional<PeganganKunci> jalan;
    if (set && set->mulaiYangDitahan(kunci))
        jalan.emplace(*set, kunci);
    auto kerja = simpan();
    co_return co_await std::move(kerja);
}

// A save that answers its outcome, in the shape a form takes: the outcome is kept in hasil for the bar shown once
// the form has closed.
QCoro::Task<std::optional<QString>> simpanDenganHasil(SimpanHasil simpan, std::shared_ptr<HasilAksi> hasil)
{
    auto kerja = simpan();
    *hasil = co_await std::move(kerja);
    co_return hasil->galat();
}

} // namespace

QCoro::Task<std::optional<HasilAksi>> pasti(QCoro::Task<HasilAksi> tugas)
{
    co_return co_await std::move(tugas);
}

QCoro::Task<std::optional<HasilAksi>> jalankanTanya(QWidget* konteks, AksiBerjalan& berjalan, QString kunci,
                                                    TugasTanya aksi, QString teksSukses, Sesudah sesudah)
{
    if (!aksi || !berjalan.mulai(kunci))
        co_return std::nullopt;
    QPointer<QWidget> diri(konteks);
    std::optional<HasilAksi> hasil;
    {
        PeganganKunci pegang(berjalan, kunci);
        auto kerja = aksi();
        hasil = co_await std::move(kerja);
        if (!hasil)
            co_return std::nullopt;
    }
    if (!diri)
        co_return hasil;
    tampilkanHasil(diri, *hasil, teksSukses);
    if (hasil->ok() && sesudah) {
        auto lanjut = sesudah();
        co_await std::move(lanjut);
    }
    co_return hasil;
}

void pasang(QAbstractButton* b, QWidget* konteks, AksiBerjalan& berjalan, const QString& kunci, TugasTanya aksi,
            QString teksSukses, Sesudah sesudah)
{
    if (!b)
        return;
    berjalan.ikat(b, kunci);
    QPointer<AksiBerjalan> set(&berjalan);
    QPointer<QWidget> diri(konteks);
    QObject::connect(b, &QAbstractButton::clicked, b, [=] {
        if (set && diri)
            jalankanTanya(diri, *set, kunci, aksi, teksSukses, sesudah);
    });
}

AksiBerjalan& berjalan(Layanan& layanan)
{
    return layanan.kontroler<AksiBerjalan>();
}

QCoro::Task<HasilAksi> dariGalat(QCoro::Task<std::optional<QString>> tugas)
{
    const std::optional<QString> galat = co_await std::move(tugas);
    co_return galat ? HasilAksi::gagal(*galat) : HasilAksi::sukses();
}

QCoro::Task<HasilAksi> dariBalasan(QCoro::Task<Json> tugas, QString cadangan)
{
    const Json reply = co_await std::move(tugas);
    co_return HasilAksi::dari(reply, cadangan);
}

QString teksMasihBerjalan()
{
    return QStringLiteral("Masih diproses, tunggu jawabannya dulu");
}

QCoro::Task<HasilAksi> jalankanSimpan(QWidget* konteks, AksiBerjalan& berjalan, QString kunci, SimpanHasil simpan,
                                      QString teksSukses)
{
    if (!simpan)
        co_return HasilAksi::gagal(QStringLiteral("Gagal"));
    if (kunci.isEmpty())
        co_return HasilAksi::gagal(hasil_aksi::tanpaPengenal());
    if (!berjalan.mulai(kunci))
        co_return HasilAksi::gagal(teksMasihBerjalan());
    QPointer<QWidget> diri(konteks);
    HasilAksi hasil;
    {
        PeganganKunci pegang(berjalan, kunci);
        auto kerja = simpan();
        hasil = co_await std::move(kerja);
    }
    // A form dismissed meanwhile (a sheet closed while its save ran) says nothing: the write went through all the same.
    if (hasil.ok() && diri && diri->isVisible())
        tampilkanHasil(diri, hasil, teksSukses);
    co_return hasil;
}

QCoro::Task<bool> buka(AksiBerjalan& berjalan, QString kunci, std::function<QCoro::Task<>()> buka)
{
    if (!buka || !berjalan.mulai(kunci))
        co_return false;
    PeganganKunci pegang(berjalan, kunci);
    auto kerja = buka();
    co_await std::move(kerja);
    co_return true;
}

void sambung(QAbstractButton* b, AksiBerjalan& berjalan, const QString& kunci, std::function<QCoro::Task<>()> aksi)
{
    if (!b)
        return;
    berjalan.ikat(b, kunci);
    QPointer<AksiBerjalan> set(&berjalan);
    QObject::connect(b, &QAbstractButton::clicked, b, [set, kunci, aksi = std::move(aksi)] {
        if (set)
            buka(*set, kunci, aksi);
    });
}

void sambungMuat(QAbstractButton* b, std::function<QCoro::Task<>()> aksi)
{
    if (b)
        sambung(b, *new AksiBerjalan(b), QStringLiteral("muat"), std::move(aksi));
}

namespace {

// The form holding kunci: opens nothing when kunci runs or is held; its save runs kunci while it is answered.
QCoro::Task<bool> formDenganKunci(QWidget* konteks, AksiBerjalan& berjalan, QString kunci, QString judul, QWidget* isi,
                                  dialog_kit::Simpan simpan, dialog_kit::Bentuk bentuk, QString teksSimpan)
{
    if (!berjalan.tahan(kunci)) {
        delete isi;
        co_return false;
    }
    bool tersimpan = false;
    {
        PeganganKunci pegang(berjalan, kunci, PeganganKunci::Jenis::Tahan);
        dialog_kit::Simpan kirim = [set = QPointer<AksiBerjalan>(&berjalan), kunci, simpan = std::move(simpan)] {
            return simpanBerjalan(set, kunci, simpan);
        };
        auto form =
            dialog_kit::jalankanForm(konteks, std::move(judul), isi, std::move(kirim), bentuk, std::move(teksSimpan));
        tersimpan = co_await std::move(form);
    }
    co_return tersimpan;
}

// Opens the form through buka with a save that keeps its outcome; once saved, the outcome shows on konteks.
QCoro::Task<bool> formDenganHasil(QWidget* konteks, SimpanHasil simpan, QString teksSukses,
                                  std::function<QCoro::Task<bool>(dialog_kit::Simpan)> buka)
{
    QPointer<QWidget> diri(konteks);
    auto hasil = std::make_shared<HasilAksi>(HasilAksi::sukses());
    auto form = buka([simpan = std::move(simpan), hasil] { return simpanDenganHasil(simpan, hasil); });
    const bool tersimpan = co_await std::move(form);
    if (tersimpan && diri)
        tampilkanHasil(diri, *hasil, teksSukses);
    co_return tersimpan;
}

} // namespace

QCoro::Task<bool> jalankanFormHasil(QWidget* konteks, AksiBerjalan& berjalan, QString kunci, QString judul,
                                    QWidget* isi, SimpanHasil simpan, QString teksSukses, dialog_kit::Bentuk bentuk,
                                    QString teksSimpan)
{
    return formDenganHasil(konteks, std::move(simpan), std::move(teksSukses), [=, &berjalan](dialog_kit::Simpan kirim) {
        return formDenganKunci(konteks, berjalan, kunci, judul, isi, std::move(kirim), bentuk, teksSimpan);
    });
}

QCoro::Task<bool> jalankanFormHasil(QWidget* konteks, QString judul, QWidget* isi, SimpanHasil simpan,
                                    QString teksSukses, dialog_kit::Bentuk bentuk, QString teksSimpan)
{
    return formDenganHasil(konteks, std::move(simpan), std::move(teksSukses), [=](dialog_kit::Simpan kirim) {
        return dialog_kit::jalankanForm(konteks, judul, isi, std::move(kirim), bentuk, teksSimpan);
    });
}

} // namespace aksi_kit
