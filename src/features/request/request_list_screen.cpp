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

#include <map>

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
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiKartu(r, w); });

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

namespace {

QString gayaTombol(Aksi a)
{
    if (a == Aksi::TolakPengajuan || a == Aksi::Hapus)
        return QStringLiteral("QPushButton { color: %1; border: 1px solid %1; } "
                              "QPushButton:disabled { color: %2; border-color: %2; }")
            .arg(kMerah, theme::css(theme::warna::garis));
    if (a == Aksi::Ingatkan)
        return QStringLiteral("QPushButton { background: %3; color: white; } "
                              "QPushButton:disabled { background: %1; color: %2; }")
            .arg(theme::css(theme::warna::garis), theme::css(theme::warna::sekunder),
                 theme::css(theme::warna::statusAmber));
    return {};
}

// Sets a label's text and shows it, or hides it when the text is empty.
void tampilJikaAda(QLabel* l, const QString& teks)
{
    if (l->text() != teks)
        l->setText(teks);
    l->setVisible(!teks.isEmpty());
}

} // namespace

// The card of one request. Made once and filled again for other requests as the list scrolls: its parts are all
// made up front (hidden when a request has none) and its buttons act on the request it shows when pressed.
class KartuRequest final : public NeuCard {
public:
    using Jalankan = std::function<void(Aksi, const Json&)>;

    KartuRequest(Layanan& layanan, KeteranganDok::Berubah muatUlang, Jalankan jalankan)
        : NeuCard(new QWidget, std::nullopt, std::nullopt,
                  new KeteranganDok(layanan, QStringLiteral("RQ"), QString(), Json::object(), std::move(muatUlang)))
        , layanan_(layanan)
        , jalankan_(std::move(jalankan))
    {
        QWidget* isi = child();
        isi->setObjectName(QStringLiteral("kartuRequest"));
        auto* v = new QVBoxLayout(isi);
        v->setContentsMargins(16, 14, 16, 8);
        v->setSpacing(6);

        auto* atas = new QHBoxLayout;
        judul_ = teks({}, 15, 700);
        atas->addWidget(judul_, 1);
        badge_ = teks({}, 11, 700);
        badge_->setWordWrap(false);
        badge_->setObjectName(QStringLiteral("badgeStatus"));
        atas->addWidget(badge_, 0, Qt::AlignTop);
        v->addLayout(atas);

        info_ = teks({}, 12, 400, theme::css(theme::warna::sekunder));
        v->addWidget(info_);
        pemohon_ = teks({}, 12);
        v->addWidget(pemohon_);

        auto* angka = new QHBoxLayout;
        diminta_ = teks({}, 14, 700, kBiru);
        diminta_->setObjectName(QStringLiteral("labelDiminta"));
        angka->addWidget(diminta_, 1);
        disetujui_ = teks({}, 12, 400, kHijau);
        disetujui_->setWordWrap(false);
        angka->addWidget(disetujui_);
        v->addLayout(angka);

        item_ = teks({}, 12);
        v->addWidget(item_);
        tanpaBukti_ = teks({}, 13, 700, kMerah);
        v->addWidget(tanpaBukti_);
        menungguKlaim_ = teks({}, 13, 700, kOranye);
        v->addWidget(menungguKlaim_);
        klaimDitolak_ = teks({}, 13, 400, kMerah);
        v->addWidget(klaimDitolak_);

        wadahAksi_ = new QWidget;
        wadahAksi_->setObjectName(QStringLiteral("aksiKartu"));
        alir_ = new TataAlir(wadahAksi_, 8, 6);
        v->addWidget(wadahAksi_);
    }

    void isi(const Json& r, bool finance)
    {
        r_ = r;
        const QString no = json::teks(r, "no");
        const QString status = json::teks(r, "status");
        const QString jenis = json::teks(r, "jenis");
        setProperty("noRQ", no);

        judul_->setText(format::atauStrip(json::teks(r, "judul")));
        badge_->setText(format::atauStrip(status));
        const QColor warna = warnaStatus(status);
        if (warna != warnaBadge_) { // a style sheet costs: set only when the colour changes
            warnaBadge_ = warna;
            badge_->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 2px 10px;")
                                      .arg(rgba(warna, warna.alphaF()), rgba(warna, 0.12)));
        }
        info_->setText(QStringList{jenis, no, format::atauStrip(json::teks(r, "tanggal"))}.join(QStringLiteral(" · ")));
        pemohon_->setText(format::atauStrip(json::teks(r, "pemohon")) + QStringLiteral(" · ") +
                          format::atauStrip(json::teks(r, "kategoriNama")));
        diminta_->setText(QStringLiteral("Diminta: ") + format::formatRupiah(json::angka(r, "diminta")));
        const double disetujui = json::angka(r, "disetujui");
        tampilJikaAda(disetujui_,
                      disetujui != 0 ? QStringLiteral("Disetujui: ") + format::formatRupiah(disetujui) : QString());
        disetujui_->setObjectName(disetujui != 0 ? QStringLiteral("labelDisetujui") : QString());
        const QString item = teksItem(r);
        tampilJikaAda(item_, item);
        item_->setObjectName(item.isEmpty() ? QString() : QStringLiteral("labelItem"));

        const bool bayarAtauReimburse = jenis == QLatin1String("BAYAR") || jenis == QLatin1String("REIMBURSE");
        const bool tanpaBukti = status == QLatin1String("Paid") && bayarAtauReimburse &&
                                json::teks(r, "buktiBayarUrl").isEmpty() && json::teks(r, "viaPo").isEmpty() &&
                                json::teks(r, "noPettyCash").isEmpty();
        tampilJikaAda(tanpaBukti_, tanpaBukti ? QStringLiteral("Dibayar tanpa bukti") : QString());
        const bool approved = status == QLatin1String("Approved");
        QString menunggu;
        if (approved && jenis == QLatin1String("BAYAR") && !json::teks(r, "klaimBayarUrl").isEmpty()) {
            QString oleh = json::teks(r, "klaimBayarOleh");
            if (oleh.isEmpty())
                oleh = QStringLiteral("pemohon");
            menunggu = QStringLiteral("Menunggu konfirmasi dibayar (bukti dari %1, %2)")
                           .arg(oleh, json::teks(r, "klaimBayarAt"));
        }
        tampilJikaAda(menungguKlaim_, menunggu);
        const QString catatanKlaim = json::teks(r, "klaimBayarCatatan");
        tampilJikaAda(klaimDitolak_, approved && !catatanKlaim.isEmpty()
                                         ? QStringLiteral("Pengajuan dibayar ditolak: ") + catatanKlaim
                                         : QString());

        // The row's buttons in its order; buttons of actions it lacks are hidden and nameless.
        for (auto& [a, b] : tombol_) {
            alir_->removeWidget(b);
            b->hide();
            b->setObjectName(QString());
        }
        for (Aksi a : aksiKartu(r, finance)) {
            QPushButton* b = tombol(a);
            alir_->addWidget(b);
            b->setObjectName(QStringLiteral("aksi_") + label(a));
            b->show();
            if (a == Aksi::MintaKelengkapan)
                aksi_kit::berjalan(layanan_).ikat(b, kelengkapan_provider::kunciMinta(QStringLiteral("REQUEST"), no));
        }
        static_cast<KeteranganDok*>(footer())->isi(no, r);
    }

private:
    QPushButton* tombol(Aksi a)
    {
        auto it = tombol_.find(a);
        if (it != tombol_.end())
            return it->second;
        auto* b = tombol::buat(label(a), a == Aksi::KonfirmasiDibayar || a == Aksi::Ingatkan ? tombol::Gaya::Filled
                                                                                             : tombol::Gaya::Outlined);
        b->setMinimumHeight(30);
        b->setFont(theme::huruf(12, 600));
        if (const QString gaya = gayaTombol(a); !gaya.isEmpty())
            b->setStyleSheet(gaya);
        b->setParent(wadahAksi_);
        QObject::connect(b, &QPushButton::clicked, this, [this, a] { jalankan_(a, r_); });
        tombol_.emplace(a, b);
        return b;
    }

    Layanan& layanan_;
    Jalankan jalankan_;
    Json r_;
    QLabel* judul_;
    QLabel* badge_;
    QColor warnaBadge_;
    QLabel* info_;
    QLabel* pemohon_;
    QLabel* diminta_;
    QLabel* disetujui_;
    QLabel* item_;
    QLabel* tanpaBukti_;
    QLabel* menungguKlaim_;
    QLabel* klaimDitolak_;
    QWidget* wadahAksi_;
    TataAlir* alir_;
    std::map<Aksi, QPushButton*> tombol_;
};

QWidget* RequestListScreen::_kartu(const Json& r)
{
    QPointer<RequestListScreen> diri(this);
    auto* kartu = new KartuRequest(
        layanan_, [this] { return ctrl_.muat(); },
        [diri](Aksi a, const Json& baris) {
            if (diri)
                diri->jalankan(a, baris);
        });
    kartu->isi(r, finance());
    return kartu;
}

bool RequestListScreen::_isiKartu(const Json& r, QWidget* w)
{
    auto* kartu = dynamic_cast<KartuRequest*>(w);
    if (!kartu)
        return false;
    kartu->isi(r, finance());
    return true;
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
