#include "features/pettycash/pettycash_belanja.h"

#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/nominal.h"
#include "features/pettycash/pettycash_detail_screen.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_saran.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using namespace std::chrono_literals;

namespace pettycash {

bool kategoriEtoll(const QString& kode)
{
    return kode == QLatin1String("TC004") || kode == QLatin1String("TC007");
}

std::vector<OpsiPilihan> opsiKategori(const Json& kategori)
{
    std::vector<OpsiPilihan> opsi;
    if (!kategori.is_object())
        return opsi;
    for (auto it = kategori.begin(); it != kategori.end(); ++it) {
        if (!it.value().is_array())
            continue;
        const QString grup = QString::fromStdString(it.key());
        for (const Json& r : it.value()) {
            const auto kode = json::teksOpsional(r, "kode");
            if (!kode)
                continue;
            opsi.push_back({*kode, grup + QStringLiteral(", ") + json::teks(r, "nama")});
        }
    }
    return opsi;
}

std::vector<OpsiPilihan> opsiKartu(const std::vector<Json>& kartu)
{
    std::vector<OpsiPilihan> opsi;
    for (const Json& k : kartu) {
        const auto kode = json::teksOpsional(k, "kode");
        if (!kode)
            continue;
        QString label = json::teks(k, "kendaraan");
        const QString no = json::teks(k, "noKartu");
        if (!no.isEmpty())
            label += QStringLiteral(" (") + no + QStringLiteral(")");
        if (json::bendera(k, "milikSaya"))
            label += QStringLiteral(" - kartu saya");
        opsi.push_back({*kode, label});
    }
    return opsi;
}

} // namespace pettycash

namespace {

const QString kLengkapi = QStringLiteral("Lengkapi semua kolom dulu");

QLabel* catatanAbu(const QString& t)
{
    auto* l = new LabelTeks(t);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(theme::huruf(12));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    return l;
}

// The amount a field sends: a stored amount left as it is with its own decimals, else the amount typed.
double angkaRupiah(const KolomRupiah* k)
{
    if (!k)
        return 0;
    if (const auto* t = qobject_cast<const KolomRupiahTersimpan*>(k))
        return t->nilaiReal();
    const auto sen = k->nilaiSen();
    return sen ? nominal::keReal(*sen) : 0;
}

} // namespace

FormBelanja::FormBelanja(Mode mode, PettyCashController& pc, const Json& kategori, const Json& kegiatan,
                         std::vector<Json> kartu, const Json& baris, QWidget* parent)
    : QWidget(parent)
    , mode_(mode)
    , pc_(pc)
    , adaKegiatan_(kegiatan.is_array() && !kegiatan.empty())
{
    setObjectName(QStringLiteral("formBelanja"));
    setMinimumWidth(460);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    const bool ubah = mode_ == Mode::Ubah;

    keterangan_ = new KolomTeks(QStringLiteral("Keterangan"));
    keterangan_->setObjectName(QStringLiteral("kolomKeterangan"));
    v->addWidget(keterangan_);

    tempatSaran_ = new QWidget;
    tempatSaran_->setObjectName(QStringLiteral("saranKategori"));
    saranLayout_ = new QVBoxLayout(tempatSaran_);
    saranLayout_->setContentsMargins(0, 0, 0, 0);
    tempatSaran_->hide();
    v->addWidget(tempatSaran_);

    kategori_ = new KolomPilihan(QStringLiteral("Kategori"));
    kategori_->setObjectName(QStringLiteral("pilihanKategori"));
    kategori_->setOpsi(pettycash::opsiKategori(kategori));
    v->addWidget(kategori_);

    tempatKartu_ = new QWidget;
    auto* kv = new QVBoxLayout(tempatKartu_);
    kv->setContentsMargins(0, 0, 0, 0);
    kv->setSpacing(4);
    kartu_ = new KolomPilihan(QStringLiteral("Kartu e-Toll (mobil) *"));
    kartu_->setObjectName(QStringLiteral("pilihanKartu"));
    kartu_->setOpsi(pettycash::opsiKartu(kartu));
    kv->addWidget(kartu_);
    kv->addWidget(catatanAbu(QStringLiteral("Saldo kartu ikut berubah saat disimpan")));
    v->addWidget(tempatKartu_);

    if (ubah) {
        judul_ = new KolomTeks(QStringLiteral("Judul Training (wajib untuk Ads)"));
    } else {
        PettyCashController* p = &pc_;
        judul_ = new KolomSaran(QStringLiteral("Judul Training (wajib untuk Ads)"),
                                [p](QString t) { return p->sarankanJudulTraining(std::move(t)); });
    }
    judul_->setObjectName(QStringLiteral("kolomJudulTraining"));
    v->addWidget(judul_);

    const std::vector<OpsiPilihan> opsiKeg = KolomPilihan::dariBaris(kegiatan);
    if (adaKegiatan_) {
        kegiatan_ = new KolomPilihan(QStringLiteral("Kegiatan"));
        kegiatan_->setObjectName(QStringLiteral("pilihanKegiatan"));
        kegiatan_->setOpsi(opsiKeg);
        v->addWidget(kegiatan_);
    } else if (!ubah) {
        auto* l = catatanAbu(QStringLiteral("Belum ada kegiatan, pengeluaran dicatat ke kegiatan \"Umum\" otomatis."));
        l->setObjectName(QStringLiteral("catatanTanpaKegiatan"));
        v->addWidget(l);
    }

    auto* nominal = new KolomRupiahTersimpan(QStringLiteral("Nominal"));
    nominal_ = nominal;
    nominal_->setObjectName(QStringLiteral("kolomNominal"));
    v->addWidget(nominal_);

    if (ubah) {
        keterangan_->setTeks(json::teks(baris, "keterangan"));
        const Json* kredit = json::ambil(baris, "kredit");
        nominal->setTersimpan(json::angka(kredit ? *kredit : Json(), 0));
        judul_->setTeks(json::teks(baris, "judulTraining"));
        // The row's own codes stay chosen also when the pot no longer offers them.
        const QString kat = json::teks(baris, "kategori");
        kategori_->pilih(kat.isEmpty() ? std::nullopt : std::optional<QString>(kat), json::teks(baris, "kategoriNama"));
        const QString keg = json::teks(baris, "kegId");
        if (!keg.isEmpty()) {
            if (kegiatan_)
                kegiatan_->pilih(keg, json::teks(baris, "kegNama"));
            else
                kegiatanBaris_ = keg;
        }
        const QString kode = json::teks(baris, "kodeEtoll");
        kartu_->pilih(kode.isEmpty() ? std::nullopt : std::optional<QString>(kode));
    } else if (kegiatan_ && !opsiKeg.empty()) {
        kegiatan_->pilih(json::teksOpsional(kegiatan.front(), "kode"));
    }

    jeda_.setSingleShot(true);
    // The wait after typing is never cut short: a coarse timer may end it up to 5% early.
    jeda_.setTimerType(Qt::PreciseTimer);
    jeda_.setInterval(500ms);
    connect(&jeda_, &QTimer::timeout, this, [this] { mintaSaran(); });
    if (!ubah)
        connect(keterangan_, &KolomTeks::berubah, this, [this] {
            if (!berhenti_)
                jeda_.start();
        });
    connect(kategori_, &KolomPilihan::dipilih, this, [this] { perbaruiTampilan(); });
    perbaruiTampilan();
}

void FormBelanja::perbaruiTampilan()
{
    const QString kode = kategori_->kode().value_or(QString());
    tempatKartu_->setVisible(pettycash::kategoriEtoll(kode));
    judul_->setVisible(kode == QLatin1String(pettycash::kKategoriAds));
}

void FormBelanja::tampilkanSaran()
{
    while (QLayoutItem* it = saranLayout_->takeAt(0)) {
        if (QWidget* w = it->widget())
            w->deleteLater();
        delete it;
    }
    std::vector<OpsiPilihan> opsi;
    for (const Json& s : saran_)
        if (const auto kode = json::teksOpsional(s, "kode"))
            opsi.push_back({*kode, json::teks(s, "nama")});
    tempatSaran_->setVisible(!opsi.empty());
    if (!opsi.empty()) {
        auto* chip = new BarisChip(opsi);
        chip->setObjectName(QStringLiteral("chipSaran"));
        connect(chip, &BarisChip::berubah, this, [this](const QStringList& terpilih) {
            if (terpilih.isEmpty())
                return;
            const QString kode = terpilih.front();
            // Cleared after this handler returns: the chip row is the sender.
            QTimer::singleShot(0, this, [this, kode] {
                kategori_->pilih(kode);
                saran_.clear();
                tampilkanSaran();
                perbaruiTampilan();
            });
        });
        saranLayout_->addWidget(chip);
    }
    emit saranBerubah();
}

QCoro::Task<> FormBelanja::mintaSaran()
{
    QPointer<FormBelanja> diri(this);
    auto tugas11 = pc_.sarankanKategori(keterangan_->teks());
    const Json reply = co_await std::move(tugas11);
    if (!diri || berhenti_ || hasil_aksi::galat(reply, QString()))
        co_return;
    const QString mode = json::teks(reply, "mode");
    const auto kode = json::teksOpsional(reply, "kode");
    if (mode == QLatin1String("auto") && kode) {
        kategori_->pilih(*kode);
        saran_.clear();
    } else if (mode == QLatin1String("saran")) {
        saran_.clear();
        for (const Json& s : json::larik(reply, "saran"))
            if (s.is_object())
                saran_.push_back(s);
    } else {
        saran_.clear();
    }
    tampilkanSaran();
    perbaruiTampilan();
}

void FormBelanja::hentikan()
{
    berhenti_ = true;
    jeda_.stop();
}

std::optional<QString> FormBelanja::periksa() const
{
    const QString kode = kategori_->kode().value_or(QString());
    const bool tanpaKegiatan = kegiatan_ ? !kegiatan_->kode() : mode_ == Mode::Ubah && !kegiatanBaris_;
    if (keterangan_->teks().trimmed().isEmpty() || kode.isEmpty() || tanpaKegiatan)
        return kLengkapi;
    if (!(angkaRupiah(nominal_) > 0))
        return kLengkapi;
    if (mode_ == Mode::Tambah && kode == QLatin1String(pettycash::kKategoriAds) && judul_->teks().trimmed().size() < 3)
        return QStringLiteral("Judul Training wajib diisi untuk kategori Ads");
    if (pettycash::kategoriEtoll(kode) && !kartu_->kode())
        return QStringLiteral("Pilih kartu e-Toll (mobil) dulu");
    return std::nullopt;
}

pettycash::Belanja FormBelanja::nilai() const
{
    pettycash::Belanja b;
    b.keterangan = keterangan_->teks().trimmed();
    b.kodeKategori = kategori_->kode().value_or(QString());
    b.kegiatanId = (kegiatan_ ? kegiatan_->kode() : kegiatanBaris_).value_or(QString());
    b.nominal = angkaRupiah(nominal_);
    b.judulTraining = judul_->teks().trimmed();
    if (pettycash::kategoriEtoll(b.kodeKategori))
        b.kodeEtoll = kartu_->kode();
    return b;
}

// ---- FormBelanjaGabungan ----

// ---- the pot view's purchase operations ----

namespace {

QCoro::Task<std::optional<QString>> simpanBelanja(PettyCashController* pc, QPointer<FormBelanja> form, QString no,
                                                  QString idBaris)
{
    if (!form)
        co_return QStringLiteral("Gagal");
    if (const auto pesan = form->periksa())
        co_return pesan;
    const pettycash::Belanja b = form->nilai();
    if (idBaris.isEmpty()) {
        auto tugasTambah = pc->tambahBelanja(no, b);
        co_return co_await std::move(tugasTambah);
    }
    auto tugas12 = pc->editBelanja(idBaris, b);
    co_return co_await std::move(tugas12);
}

} // namespace

QCoro::Task<> PettyCashDetailScreen::_bukaTambahBelanja()
{
    QPointer<PettyCashDetailScreen> diri(this);
    PettyCashController* pc = &pc_;
    std::vector<Json> kartu = co_await pc->daftarKartuEtollPilihan();
    if (!diri)
        co_return;
    auto* form = new FormBelanja(FormBelanja::Mode::Tambah, *pc, json::objek(detail_, "kategori"),
                                 json::larik(detail_, "kegiatan"), std::move(kartu));
    QPointer<FormBelanja> pf(form);
    const QString no = noPettyCash_;
    auto tugas14 = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Tambah Belanja"), form,
        [pc, pf, no] { return aksi_kit::dariGalat(simpanBelanja(pc, pf, no, QString())); },
        QStringLiteral("Belanja tersimpan"), dialog_kit::Bentuk::Lembar);
    const bool simpan = co_await std::move(tugas14);
    if (pf)
        pf->hentikan();
    if (!diri || !simpan)
        co_return;
    co_await _muat();
}

QCoro::Task<> PettyCashDetailScreen::_bukaEditBelanja(Json baris)
{
    QPointer<PettyCashDetailScreen> diri(this);
    PettyCashController* pc = &pc_;
    std::vector<Json> kartu = co_await pc->daftarKartuEtollPilihan();
    if (!diri)
        co_return;
    auto* form = new FormBelanja(FormBelanja::Mode::Ubah, *pc, json::objek(detail_, "kategori"),
                                 json::larik(detail_, "kegiatan"), std::move(kartu), baris);
    QPointer<FormBelanja> pf(form);
    const QString no = noPettyCash_;
    const QString idBaris = json::teks(baris, "idBaris");
    auto tugas15 = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Ubah Belanja"), form,
        [pc, pf, no, idBaris] { return aksi_kit::dariGalat(simpanBelanja(pc, pf, no, idBaris)); },
        QStringLiteral("Belanja diubah"), dialog_kit::Bentuk::Lembar);
    const bool simpan = co_await std::move(tugas15);
    if (!diri || !simpan)
        co_return;
    co_await _muat();
}

namespace {

// Asks before a purchase goes; nothing when the user declines.
QCoro::Task<std::optional<HasilAksi>> tanyaHapusBelanja(QPointer<QWidget> layar, PettyCashController* pc, Json baris)
{
    const QString pesan = QStringLiteral("\"") + json::teks(baris, "keterangan") + QStringLiteral("\" akan dihapus.");
    auto tanya = dialog_kit::konfirmasiHapus(layar, QStringLiteral("Hapus Belanja?"), pesan);
    const bool ya = co_await std::move(tanya);
    if (!layar || !ya)
        co_return std::nullopt;
    auto kirim = aksi_kit::dariGalat(pc->hapusBelanja(json::teks(baris, "idBaris")));
    co_return co_await std::move(kirim);
}

} // namespace

QCoro::Task<> PettyCashDetailScreen::_konfirmasiHapusBelanja(Json baris)
{
    QPointer<QWidget> layar(this);
    PettyCashController* pc = &pc_;
    const QString kunci = kunciBaris(json::teks(baris, "idBaris"));
    co_await jalankan(
        kunci, [layar, pc, baris] { return tanyaHapusBelanja(layar, pc, baris); }, QStringLiteral("Belanja dihapus"));
}
