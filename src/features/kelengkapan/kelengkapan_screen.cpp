#include "features/kelengkapan/kelengkapan_screen.h"

#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/kelengkapan/kelengkapan_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kOranye(0xEF, 0x6C, 0x00);
const QString kKosongSaya = QStringLiteral("Tidak ada dokumen yang perlu dilengkapi. 🎉");
const QString kKosongSemua = QStringLiteral("Tidak ada permintaan kelengkapan aktif.");

QString kunci(const Json& row)
{
    const auto id = kelengkapan_provider::idBaris(row);
    return id ? QString::number(*id) : QString();
}
} // namespace

KelengkapanScreen::KelengkapanScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(kelengkapanControllerProvider(layanan))
{
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("kelengkapanScreen"));
    halaman_ = new HalamanDaftar(QStringLiteral("Kelengkapan Dokumen"), kKosongSaya);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return semua_ ? _muatSemua() : ctrl_.muat(); });
    halaman_->setKunci(&kunci);
    // "Tandai Selesai" runs in the whole-run set: a list opened again while it runs shows the card running.
    const QString awalan = QStringLiteral("kelengkapan:");
    halaman_->setBerjalan(aksi_kit::berjalan(layanan), awalan);
    connect(&halaman_->berjalan(), &AksiBerjalan::berubah, this, [this, awalan](const QString& k) {
        if (k.startsWith(awalan))
            buatUlangKartu(k.mid(awalan.size()));
    });
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r, semua_); });
    tombolLihat_ =
        halaman_->appBar()->tambahAksiIkon(QStringLiteral("group"), QStringLiteral("Lihat semua (Finance/Admin)"));
    tombolLihat_->setObjectName(QStringLiteral("tombolLihat"));
    connect(tombolLihat_, &QToolButton::clicked, this, &KelengkapanScreen::gantiTampilan);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    connect(&ctrl_, &KelengkapanController::berubah, this, [this] {
        if (!semua_)
            tampilkan();
    });
    tampilkan();
}

KelengkapanScreen::~KelengkapanScreen() = default;

void KelengkapanScreen::tampilkan()
{
    if (semua_) {
        halaman_->setKalimatKosong(kKosongSemua);
        halaman_->tampilkan(semuaMemuat_, semuaError_, semuaRows_);
    } else {
        const KelengkapanState& s = ctrl_.state();
        halaman_->setKalimatKosong(kKosongSaya);
        halaman_->tampilkan(s.loading, s.error, s.rows);
    }
}

void KelengkapanScreen::gantiTampilan()
{
    semua_ = !semua_;
    tombolLihat_->setIcon(
        ikon::icon(semua_ ? QStringLiteral("person") : QStringLiteral("group"), theme::c(theme::warna::tinta), 22));
    tombolLihat_->setToolTip(semua_ ? QStringLiteral("Lihat punya saya")
                                    : QStringLiteral("Lihat semua (Finance/Admin)"));
    // Back in the own view the controller's current list shows; nothing is loaded.
    tampilkan();
    if (semua_)
        _muatSemua();
}

QCoro::Task<> KelengkapanScreen::_muatSemua()
{
    QPointer<KelengkapanScreen> diri(this);
    const quint64 ke = pemuat_->mulai();
    semuaMemuat_ = true;
    if (semua_)
        tampilkan();
    const Json reply = co_await ctrl_.daftarSemuaAktif();
    if (!diri || !pemuat_->masihTerbaru(ke))
        co_return;
    semuaMemuat_ = false;
    if (json::benar(reply, "ok")) {
        const Json& data = json::larik(reply, "data");
        semuaRows_.assign(data.begin(), data.end());
        semuaError_.reset();
    } else {
        semuaError_ = hasil_aksi::pesan(reply, QStringLiteral("Gagal memuat, khusus Finance/Admin"));
    }
    if (semua_)
        tampilkan();
}

QWidget* KelengkapanScreen::_kartu(const Json& row, bool tampilTarget)
{
    const QString k = kunci(row);
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(8);
    auto* atas = new QHBoxLayout;
    auto* pil = new PilStatus(format::atauStrip(json::teks(row, "label")), kOranye);
    atas->addWidget(pil);
    atas->addStretch(1);
    atas->addWidget(teks_label::teksPilih(format::atauStrip(json::teks(row, "refId")), 12, 400,
                                          theme::css(theme::warna::sekunder)));
    v->addLayout(atas);
    v->addWidget(teks_label::teksPilih(format::atauStrip(json::teks(row, "catatan")), 14));
    QString info = QStringLiteral("Diminta: ") + format::atauStrip(json::teks(row, "tanggal"));
    if (tampilTarget)
        info += QStringLiteral(" · Untuk: ") + format::atauStrip(json::teks(row, "targetNama"));
    auto* labelInfo = teks_label::teks(info, 12, 400, teks_label::abu());
    labelInfo->setObjectName(QStringLiteral("infoKartu"));
    v->addWidget(labelInfo);

    const bool jalan = !k.isEmpty() && halaman_->sedangBerjalan(k);
    auto* b = tombol::buat(QStringLiteral("Tandai Selesai"), tombol::Gaya::Outlined,
                           jalan ? QString() : QStringLiteral("check"));
    b->setObjectName(QStringLiteral("tombolTandaiSelesai"));
    if (jalan) {
        auto* lb = new QHBoxLayout(b);
        lb->setContentsMargins(14, 0, 14, 0);
        auto* sp = new Spinner(16, 2);
        sp->setObjectName(QStringLiteral("spinnerTandai"));
        lb->addWidget(sp, 0, Qt::AlignVCenter);
        lb->addStretch(1);
    }
    const auto id = kelengkapan_provider::idBaris(row);
    if (!id) {
        // Without its number the server could not tell which request is meant.
        b->setEnabled(false);
        b->setToolTip(QStringLiteral("Permintaan ini tidak punya nomor"));
    } else {
        const qint64 nilai = *id;
        connect(b, &QPushButton::clicked, this, [this, nilai] { _tandaiSelesai(nilai); });
    }
    v->addWidget(b);
    auto* kartu = new NeuCard(isi);
    kartu->setProperty("idKelengkapan", k);
    return kartu;
}

void KelengkapanScreen::buatUlangKartu(const QString& k)
{
    DaftarKartu* d = halaman_->daftar();
    const auto& rows = halaman_->baris();
    for (int i : d->barisTerbuat())
        if (i >= 0 && static_cast<std::size_t>(i) < rows.size() && kunci(rows[static_cast<std::size_t>(i)]) == k)
            d->buatUlang(i);
}

QCoro::Task<> KelengkapanScreen::_tandaiSelesai(qint64 id)
{
    QPointer<KelengkapanScreen> diri(this);
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(QString::number(id)),
        [this, id] { return aksi_kit::pasti(aksi_kit::dariGalat(ctrl_.tandaiDilengkapi(id))); },
        QStringLiteral("Ditandai selesai"));
    const std::optional<HasilAksi> hasil = co_await std::move(tugas);
    if (diri && hasil && hasil->ok() && semua_)
        _muatSemua();
}
