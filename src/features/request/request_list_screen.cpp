#include "features/request/request_list_screen.h"

#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/kelengkapan/minta_kelengkapan.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/hitung_pilih.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace request_list {

namespace {
const QString kApproved = QStringLiteral("Approved");
const QString kBayar = QStringLiteral("BAYAR");

QString rgba(const QColor& c, double alfa)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alfa);
}
} // namespace

QString label(Aksi a)
{
    switch (a) {
    case Aksi::KonfirmasiDibayar:
        return QStringLiteral("Konfirmasi Dibayar");
    case Aksi::TolakPengajuan:
        return QStringLiteral("Tolak Pengajuan");
    case Aksi::AjukanSudahDibayar:
        return QStringLiteral("Ajukan Sudah Dibayar");
    case Aksi::Edit:
        return QStringLiteral("Edit");
    case Aksi::TandaiDibeli:
        return QStringLiteral("Tandai Dibeli");
    case Aksi::TandaiDibayar:
        return QStringLiteral("Tandai Dibayar");
    case Aksi::UbahKategori:
        return QStringLiteral("Ubah Kategori");
    case Aksi::Hapus:
        return QStringLiteral("Hapus");
    case Aksi::Ingatkan:
        return QStringLiteral("Ingatkan");
    case Aksi::MintaKelengkapan:
        return QStringLiteral("Minta Kelengkapan");
    }
    return {};
}

std::vector<Aksi> aksiKartu(const Json& r, bool finance)
{
    const QString status = json::teks(r, "status");
    const QString jenis = json::teks(r, "jenis");
    const bool klaim = !json::teks(r, "klaimBayarUrl").isEmpty();
    const bool pemilik = json::bendera(r, "milikSaya");
    const bool approved = status == kApproved;
    std::vector<Aksi> out;
    if (approved && jenis == kBayar && klaim && finance) {
        out.push_back(Aksi::KonfirmasiDibayar);
        out.push_back(Aksi::TolakPengajuan);
    }
    if (approved && jenis == kBayar && !klaim && !finance && pemilik)
        out.push_back(Aksi::AjukanSudahDibayar);
    if ((status == QLatin1String("Draft") || status == QLatin1String("Waiting Approval")) && pemilik)
        out.push_back(Aksi::Edit);
    if (approved && jenis == QLatin1String("BELI"))
        out.push_back(Aksi::TandaiDibeli);
    if (approved && finance && (jenis == QLatin1String("REIMBURSE") || (jenis == kBayar && !klaim)))
        out.push_back(Aksi::TandaiDibayar);
    if (jenis != QLatin1String("BUDGET") && status != QLatin1String("Rejected"))
        out.push_back(Aksi::UbahKategori);
    if (status == QLatin1String("Draft") && pemilik)
        out.push_back(Aksi::Hapus);
    if (json::bendera(r, "bolehIngatkan"))
        out.push_back(Aksi::Ingatkan);
    out.push_back(Aksi::MintaKelengkapan);
    return out;
}

QColor warnaStatus(const QString& status)
{
    if (status == QLatin1String("Approved") || status == QLatin1String("Paid"))
        return theme::c(theme::warna::statusHijau);
    if (status == QLatin1String("Waiting Approval"))
        return theme::c(theme::warna::statusOranye);
    if (status == QLatin1String("Rejected"))
        return theme::c(theme::warna::galat);
    if (status == QLatin1String("Draft"))
        return theme::c(theme::warna::statusAbu);
    return theme::c(theme::warna::statusRedup);
}

std::vector<Json> saring(const std::vector<Json>& data, const QString& filter)
{
    if (filter.isEmpty())
        return data;
    std::vector<Json> out;
    for (const Json& r : data)
        if (json::teks(r, "status") == filter)
            out.push_back(r);
    return out;
}

QString teksItem(const Json& r)
{
    const Json& items = json::larik(r, "items");
    if (items.empty())
        return {};
    QStringList bagian;
    for (const Json& it : items) {
        const double nominal = json::angka(it, "nominal");
        QString s = json::teks(it, "keterangan") + QLatin1Char(' ') + format::formatRupiah(nominal);
        const Json* disetujui = json::ambil(it, "nominalDisetujui");
        if (disetujui && !disetujui->is_null() && json::angka(*disetujui, nominal) < nominal)
            s += QStringLiteral(" (disetujui %1)").arg(format::formatRupiah(json::angka(*disetujui)));
        bagian << s;
    }
    return QStringLiteral("Item: ") + bagian.join(QStringLiteral(" · "));
}

const std::vector<std::pair<QString, QString>>& chipStatus()
{
    static const std::vector<std::pair<QString, QString>> chip{
        {QString(), QStringLiteral("Semua")},
        {QStringLiteral("Waiting Approval"), QStringLiteral("Waiting Approval")},
        {QStringLiteral("Approved"), QStringLiteral("Approved")},
        {QStringLiteral("Paid"), QStringLiteral("Paid")},
        {QStringLiteral("Draft"), QStringLiteral("Draft")},
        {QStringLiteral("Rejected"), QStringLiteral("Rejected")},
    };
    return chip;
}

} // namespace request_list

using namespace request_list;

namespace {

QLabel* teks(const QString& s, int ukuran = 14, int bobot = 400, const QString& warna = {})
{
    auto* l = new QLabel(s);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(theme::huruf(ukuran, bobot));
    if (!warna.isEmpty())
        l->setStyleSheet(QStringLiteral("color: %1;").arg(warna));
    return l;
}

const QString kMerah = theme::css(theme::warna::statusMerah);
const QString kOranye = theme::css(theme::warna::statusOranyeTua);
const QString kHijau = theme::css(theme::warna::statusHijau);
const QString kBiru = theme::css(theme::warna::statusBiru);

} // namespace

RequestListScreen::RequestListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(layanan.kontroler<RequestListController>())
{
    setObjectName(QStringLiteral("requestListScreen"));
    halaman_ = new HalamanDaftar(QStringLiteral("Daftar Request"), QStringLiteral("Tidak ada request."));
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setPengenal("no");
    halaman_->setBerjalan(aksi_kit::berjalan(layanan), QStringLiteral("request:"));
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });

    std::vector<OpsiPilihan> opsi;
    for (const auto& [kode, nama] : chipStatus())
        opsi.push_back({kode, nama});
    chip_ = new BarisChip(opsi);
    chip_->setObjectName(QStringLiteral("chipStatus"));
    chip_->pilih({QString()});
    connect(chip_, &BarisChip::berubah, this, [this](const QStringList& t) {
        if (t.isEmpty()) { // a second tap on the chosen chip keeps it
            chip_->pilih({filter_});
            return;
        }
        setFilter(t.front());
    });
    auto* gulir = new QScrollArea;
    gulir->setObjectName(QStringLiteral("gulirChip"));
    gulir->setWidget(chip_);
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    gulir->setFixedHeight(chip_->sizeHint().height() + 16);
    gulir->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    halaman_->tambahKepala(gulir);

    Izin& izin = layanan_.izin();
    hitung_ = new HitungPilih(halaman_, izin.punya(QStringLiteral("HITUNG_PILIH")));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hitung_);

    connect(&ctrl_, &RequestListController::berubah, this, &RequestListScreen::tampilkan);
    connect(&izin, &Izin::berubah, this, [this, &izin] {
        hitung_->setBoleh(izin.punya(QStringLiteral("HITUNG_PILIH")));
        tampilkan(); // the finance buttons follow the permission keys
    });
    tampilkan();
}

RequestListScreen::~RequestListScreen() = default;

bool RequestListScreen::finance() const
{
    return layanan_.izin().punya(QStringLiteral("PERMINTAAN_DANA_FINANCE"));
}

void RequestListScreen::setFilter(const QString& filter)
{
    filter_ = filter;
    if (chip_->kode().value_or(QString()) != filter || chip_->terpilih().isEmpty())
        chip_->pilih({filter});
    tampilkan();
}

bool RequestListScreen::sedangBerjalan(const QString& no) const
{
    return halaman_->sedangBerjalan(no);
}

void RequestListScreen::tampilkan()
{
    const RequestListState& s = ctrl_.state();
    halaman_->tampilkan(s.loading, s.error, saring(s.data, filter_));
}

QWidget* RequestListScreen::_kartu(const Json& r)
{
    const QString no = json::teks(r, "no");
    const QString status = json::teks(r, "status");
    const QString jenis = json::teks(r, "jenis");
    const QString abu = theme::css(theme::warna::sekunder);

    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("kartuRequest"));
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 14, 16, 8);
    v->setSpacing(6);

    auto* atas = new QHBoxLayout;
    atas->addWidget(teks(format::atauStrip(json::teks(r, "judul")), 15, 700), 1);
    const QColor warna = warnaStatus(status);
    auto* badge = teks(format::atauStrip(status), 11, 700);
    badge->setWordWrap(false);
    badge->setObjectName(QStringLiteral("badgeStatus"));
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 2px 10px;")
                             .arg(rgba(warna, warna.alphaF()), rgba(warna, 0.12)));
    atas->addWidget(badge, 0, Qt::AlignTop);
    v->addLayout(atas);

    v->addWidget(teks(QStringList{jenis, no, format::atauStrip(json::teks(r, "tanggal"))}.join(QStringLiteral(" · ")),
                      12, 400, abu));
    v->addWidget(teks(format::atauStrip(json::teks(r, "pemohon")) + QStringLiteral(" · ") +
                          format::atauStrip(json::teks(r, "kategoriNama")),
                      12));

    auto* angka = new QHBoxLayout;
    auto* diminta = teks(QStringLiteral("Diminta: ") + format::formatRupiah(json::angka(r, "diminta")), 14, 700, kBiru);
    diminta->setObjectName(QStringLiteral("labelDiminta"));
    angka->addWidget(diminta, 1);
    const double disetujui = json::angka(r, "disetujui");
    if (disetujui != 0) {
        auto* l = teks(QStringLiteral("Disetujui: ") + format::formatRupiah(disetujui), 12, 400, kHijau);
        l->setObjectName(QStringLiteral("labelDisetujui"));
        l->setWordWrap(false);
        angka->addWidget(l);
    }
    v->addLayout(angka);

    const QString item = teksItem(r);
    if (!item.isEmpty()) {
        auto* l = teks(item, 12);
        l->setObjectName(QStringLiteral("labelItem"));
        v->addWidget(l);
    }
    const bool bayarAtauReimburse = jenis == QLatin1String("BAYAR") || jenis == QLatin1String("REIMBURSE");
    if (status == QLatin1String("Paid") && bayarAtauReimburse && json::teks(r, "buktiBayarUrl").isEmpty() &&
        json::teks(r, "viaPo").isEmpty() && json::teks(r, "noPettyCash").isEmpty())
        v->addWidget(teks(QStringLiteral("Dibayar tanpa bukti"), 13, 700, kMerah));
    const bool approved = status == QLatin1String("Approved");
    if (approved && jenis == QLatin1String("BAYAR") && !json::teks(r, "klaimBayarUrl").isEmpty()) {
        QString oleh = json::teks(r, "klaimBayarOleh");
        if (oleh.isEmpty())
            oleh = QStringLiteral("pemohon");
        v->addWidget(teks(
            QStringLiteral("Menunggu konfirmasi dibayar (bukti dari %1, %2)").arg(oleh, json::teks(r, "klaimBayarAt")),
            13, 700, kOranye));
    }
    const QString catatanKlaim = json::teks(r, "klaimBayarCatatan");
    if (approved && !catatanKlaim.isEmpty())
        v->addWidget(teks(QStringLiteral("Pengajuan dibayar ditolak: ") + catatanKlaim, 13, 400, kMerah));

    auto* wadahAksi = new QWidget;
    wadahAksi->setObjectName(QStringLiteral("aksiKartu"));
    auto* alir = new TataAlir(wadahAksi, 8, 6);
    for (Aksi a : aksiKartu(r, finance())) {
        tombol::Gaya gaya = tombol::Gaya::Outlined;
        QString gayaLain;
        if (a == Aksi::KonfirmasiDibayar)
            gaya = tombol::Gaya::Filled;
        if (a == Aksi::TolakPengajuan || a == Aksi::Hapus)
            gayaLain = QStringLiteral("QPushButton { color: %1; border: 1px solid %1; } "
                                      "QPushButton:disabled { color: %2; border-color: %2; }")
                           .arg(kMerah, theme::css(theme::warna::garis));
        if (a == Aksi::Ingatkan) {
            gaya = tombol::Gaya::Filled;
            gayaLain = QStringLiteral("QPushButton { background: %3; color: white; } "
                                      "QPushButton:disabled { background: %1; color: %2; }")
                           .arg(theme::css(theme::warna::garis), theme::css(theme::warna::sekunder),
                                theme::css(theme::warna::statusAmber));
        }
        auto* b = tombol::buat(label(a), gaya);
        b->setObjectName(QStringLiteral("aksi_") + label(a));
        b->setMinimumHeight(30);
        b->setFont(theme::huruf(12, 600));
        if (!gayaLain.isEmpty())
            b->setStyleSheet(gayaLain);
        connect(b, &QPushButton::clicked, this, [this, a, r] { jalankan(a, r); });
        if (a == Aksi::MintaKelengkapan)
            aksi_kit::berjalan(layanan_).ikat(b, kelengkapan_provider::kunciMinta(QStringLiteral("REQUEST"), no));
        alir->addWidget(b);
    }
    v->addWidget(wadahAksi);

    auto* footer = new KeteranganDok(layanan_, QStringLiteral("RQ"), no, r, [this] { return ctrl_.muat(); });
    auto* kartu = new NeuCard(isi, std::nullopt, std::nullopt, footer);
    kartu->setProperty("noRQ", no);
    return kartu;
}

void RequestListScreen::jalankan(Aksi a, const Json& r)
{
    if (sedangBerjalan(json::teks(r, "no")))
        return;
    switch (a) {
    case Aksi::KonfirmasiDibayar:
        _konfirmasiKlaim(r);
        break;
    case Aksi::TolakPengajuan:
        _tolakKlaim(r);
        break;
    case Aksi::AjukanSudahDibayar:
        _ajukanSudahDibayar(r);
        break;
    case Aksi::Edit:
        _edit(r);
        break;
    case Aksi::TandaiDibeli:
        _bukaTandaiDibeli(r);
        break;
    case Aksi::TandaiDibayar:
        _bukaTandaiDibayar(r);
        break;
    case Aksi::UbahKategori:
        _bukaUbahKategori(r);
        break;
    case Aksi::Hapus:
        _konfirmasiHapus(r);
        break;
    case Aksi::Ingatkan:
        _ingatkan(r);
        break;
    case Aksi::MintaKelengkapan:
        _mintaKelengkapan(r);
        break;
    }
}

QCoro::Task<> RequestListScreen::_prosesAksi(QString no, AksiBaris aksi)
{
    return halaman_
        ->jalankanAksi(
            no, [aksi = std::move(aksi)] { return aksi_kit::dariGalat(aksi()); }, QStringLiteral("Berhasil"))
        .then([](const std::optional<HasilAksi>&) {});
}

QCoro::Task<> RequestListScreen::_edit(Json r)
{
    Navigator* nav = navigasi::dari(this);
    if (!nav)
        co_return;
    QPointer<RequestListScreen> diri(this);
    const Json hasil = co_await nav->push(QStringLiteral("/request-create"), r);
    if (!diri)
        co_return;
    if (hasil.is_boolean() && json::benar(hasil))
        co_await ctrl_.muat();
}

QCoro::Task<> RequestListScreen::_ingatkan(Json r)
{
    const QString no = json::teks(r, "no");
    RequestListController* c = &ctrl_;
    const AksiBaris aksi = [c, no] {
        return c->ingatkan(no);
    };
    return _prosesAksi(no, aksi);
}

QCoro::Task<> RequestListScreen::_mintaKelengkapan(Json r)
{
    return kelengkapan_provider::bukaMintaKelengkapan(this, layanan_, QStringLiteral("REQUEST"), json::teks(r, "no"));
}

QCoro::Task<> RequestListScreen::_konfirmasiHapus(Json r)
{
    const QString no = json::teks(r, "no");
    QPointer<RequestListScreen> diri(this);
    const bool ya = co_await dialog_kit::konfirmasi(
        this, QStringLiteral("Hapus Request?"), QStringLiteral("Request %1 (Draft) akan dihapus. Lanjutkan?").arg(no),
        QStringLiteral("Hapus"), QStringLiteral("Batal"));
    if (!diri || !ya)
        co_return;
    RequestListController* c = &ctrl_;
    const AksiBaris aksi = [c, no] {
        return c->hapus(no);
    };
    _prosesAksi(no, aksi);
}
