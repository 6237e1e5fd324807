#include "features/sertifikat/sertifikat_detail.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/sertifikat/sertifikat_berkas.h"
#include "features/sertifikat/sertifikat_register.h"
#include "features/sertifikat/sertifikat_screen.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/theme.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSibuk = QStringLiteral("sibuk");
const QString kQor = QStringLiteral("QOR");
const QString kTerbit = QStringLiteral("Terbit");
const QString kDikirim = QStringLiteral("Dikirim");
// At most this many stored files and shipping rows are shown; a line says how many more there are.
constexpr std::size_t kMaksBaris = 100;

QLabel* barisLainnya(std::size_t lebih, const QString& apa)
{
    auto* l = teks_label::teks(QStringLiteral("… dan %1 %2 lainnya").arg(lebih).arg(apa), 12, 400, teks_label::abu());
    l->setObjectName(QStringLiteral("barisLainnya"));
    return l;
}

void kosongkan(QLayout* l)
{
    while (QLayoutItem* it = l->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            // Out of the page at once (a search of the page finds only what is shown), deleted once idle.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete it;
    }
}

QLabel* judulSeksi(const QString& teks)
{
    return teks_label::teks(teks, 15, 700);
}

QLabel* kalimatAbu(const QString& teks, const char* nama)
{
    auto* l = teks_label::teks(teks, 13, 400, teks_label::abu());
    l->setObjectName(QLatin1String(nama));
    return l;
}

} // namespace

namespace sertifikat_detail {

QStringList tombolAksi(const QString& status, const QString& jenis, bool bolehSetujui)
{
    const bool qor = jenis == kQor;
    const bool sebelumTerbit = status == QLatin1String("Direncanakan") || status == QLatin1String("Diajukan") ||
                               status == QLatin1String("Menunggu Persetujuan");
    QStringList t;
    if (qor)
        t << QStringLiteral("PDF Sertifikat");
    if (qor && status == QLatin1String("Direncanakan"))
        t << QStringLiteral("Ajukan Persetujuan");
    if (status == QLatin1String("Menunggu Persetujuan") && bolehSetujui)
        t << QStringLiteral("Setujui & Terbitkan") << QStringLiteral("Tolak");
    if (sebelumTerbit)
        t << QStringLiteral("Ubah") << QStringLiteral("Hapus");
    if (status == kTerbit)
        t << QStringLiteral("Ganti (koreksi)") << QStringLiteral("Cabut");
    return t;
}

QString teksTanggal(const Json& data)
{
    const QString mulai = json::teks(data, "tanggalMulai");
    if (mulai.isEmpty())
        return QString();
    QString t = format::tanggalId(mulai);
    const QString selesai = json::teks(data, "tanggalSelesai");
    if (!selesai.isEmpty() && selesai != mulai)
        t += QStringLiteral(" s/d ") + format::tanggalId(selesai);
    return t;
}

bool bolehCatatKirim(const QString& status, const std::vector<Json>& kirim)
{
    if (status != kTerbit)
        return false;
    for (const Json& k : kirim) {
        const QString s = json::teks(k, "status");
        if (s == kDikirim || s == QLatin1String("Diterima"))
            return false;
    }
    return true;
}

QString barisKirim(const Json& kirim)
{
    QString t = QStringList{json::teks(kirim, "status"), json::teks(kirim, "cara"),
                            format::tanggalId(json::teks(kirim, "tanggalKirim")), json::teks(kirim, "penerimaNama")}
                    .join(QStringLiteral(" · "));
    const QString kurir = QString(json::teks(kirim, "kurir") + QLatin1Char(' ') + json::teks(kirim, "resi")).trimmed();
    if (!kurir.isEmpty())
        t += QStringLiteral(" · ") + kurir;
    return t;
}

QString judulAlasanKirim(const QString& status)
{
    return QStringLiteral("Alasan pengiriman ") + status.toLower() +
           QStringLiteral(" (mis. alamat salah, penerima tidak ada)");
}

} // namespace sertifikat_detail

DetailSertifikat::DetailSertifikat(Layanan& layanan, const Json& extra, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , register_(layanan.kontroler<SertifikatController>())
    , _id(json::bulat(extra, "id"))
    , berjalan_(new AksiBerjalan(this))
    , appBar_(new AppBar(QStringLiteral("Sertifikat")))
    , tumpuk_(new QStackedWidget)
    , bilah_(new QProgressBar)
{
    setObjectName(QStringLiteral("detailSertifikat"));
    QToolButton* muat = appBar_->tambahAksiIkon(QStringLiteral("refresh"), QStringLiteral("Muat ulang (F5)"));
    muat->setObjectName(QStringLiteral("tombolMuatUlang"));
    connect(muat, &QToolButton::clicked, this, [this] { _muat(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] { _muat(); });

    bilah_->setObjectName(QStringLiteral("bilahSibuk"));
    bilah_->setRange(0, 0);
    bilah_->setTextVisible(false);
    bilah_->setFixedHeight(3);
    bilah_->hide();
    connect(berjalan_, &AksiBerjalan::berubah, this, [this] { bilah_->setVisible(sibuk()); });

    auto* halamanAwal = new QWidget;
    awal_ = new QVBoxLayout(halamanAwal);
    awal_->setContentsMargins(24, 24, 24, 24);
    auto* gulir = new QScrollArea;
    gulir->setObjectName(QStringLiteral("gulirDetail"));
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto* wadah = new QWidget;
    kolom_ = new QVBoxLayout(wadah);
    kolom_->setContentsMargins(16, 8, 16, message_bar::kRuangTombolMengambang);
    kolom_->setSpacing(8);
    gulir->setWidget(wadah);
    tumpuk_->addWidget(halamanAwal);
    tumpuk_->addWidget(gulir);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(appBar_);
    l->addWidget(bilah_);
    l->addWidget(tumpuk_, 1);
    gambar();
    _muat();
}

DetailSertifikat::~DetailSertifikat() = default;

bool DetailSertifikat::sibuk() const
{
    return berjalan_->berjalan(kSibuk);
}

Json DetailSertifikat::data() const
{
    if (!_hasil)
        return Json::object();
    const Json& d = json::objek(*_hasil, "data");
    return d.is_object() ? d : Json::object();
}

std::vector<Json> DetailSertifikat::daftar(std::string_view kunci) const
{
    std::vector<Json> out;
    if (_hasil)
        for (const Json& r : json::larik(*_hasil, kunci))
            if (r.is_object())
                out.push_back(r);
    return out;
}

QCoro::Task<> DetailSertifikat::_muat()
{
    QPointer<DetailSertifikat> diri(this);
    const quint64 ke = ++muatKe_;
    Json body = Json::object();
    body["id"] = _id;
    auto tugas = layanan_.apiClient().post(QStringLiteral("detail-sertifikat"), std::move(body));
    const Json r = co_await std::move(tugas);
    if (!diri || ke != muatKe_)
        co_return;
    if (json::benar(r, "ok")) {
        _error.reset();
        _hasil = r;
    } else {
        // The data already shown stays under the banner.
        _error = hasil_aksi::pesan(r, QStringLiteral("Gagal memuat"));
    }
    gambar();
}

void DetailSertifikat::gambar()
{
    const Json d = data();
    QString judul = QStringLiteral("Sertifikat");
    if (_hasil)
        judul = json::teks(d, "namaPeserta") + QStringLiteral(" (") + json::teks(d, "jenis") + QLatin1Char(')');
    appBar_->setJudul(judul);
    if (!_hasil) {
        kosongkan(awal_);
        awal_->addStretch(1);
        if (_error) {
            auto* banner = new ErrorBanner(_error);
            banner->setObjectName(QStringLiteral("bannerDetail"));
            awal_->addWidget(banner);
        } else {
            awal_->addWidget(new Spinner, 0, Qt::AlignCenter);
        }
        awal_->addStretch(1);
        tumpuk_->setCurrentIndex(0);
        return;
    }
    kosongkan(awal_);
    kosongkan(kolom_);
    auto* banner = new ErrorBanner(_error);
    banner->setObjectName(QStringLiteral("bannerDetail"));
    kolom_->addWidget(banner);
    kolom_->addWidget(kartuSertifikat(d));
    kolom_->addWidget(seksiFile());
    kolom_->addWidget(seksiKirim(json::teks(d, "status")));
    kolom_->addStretch(1);
    tumpuk_->setCurrentIndex(1);
}

QWidget* DetailSertifikat::kartuSertifikat(const Json& d)
{
    auto* isi = new QWidget;
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(18, 16, 18, 16);
    l->setSpacing(6);
    const QString status = json::teks(d, "status");
    l->addWidget(sertifikat_screen::lencanaStatus(status), 0, Qt::AlignLeft);

    auto baris = [l](const QString& label, const QString& nilai) {
        if (nilai.isEmpty())
            return;
        auto* h = new QHBoxLayout;
        h->setSpacing(8);
        auto* lb = teks_label::teks(label, 13, 400, teks_label::abu());
        lb->setFixedWidth(130);
        h->addWidget(lb, 0, Qt::AlignTop);
        auto* v = teks_label::teksPilih(nilai, 13);
        v->setObjectName(QStringLiteral("nilai:") + label);
        h->addWidget(v, 1);
        l->addLayout(h);
    };
    const auto t = [&d](std::string_view k) {
        return json::teks(d, k);
    };
    baris(QStringLiteral("Training"), t("judulTraining"));
    baris(QStringLiteral("Tanggal"), sertifikat_detail::teksTanggal(d));
    baris(QStringLiteral("PNL"), t("noPnl"));
    baris(QStringLiteral("Kode SIP"), t("kodeSip"));
    baris(QStringLiteral("Perusahaan"), t("perusahaan"));
    baris(QStringLiteral("Email"), t("emailPeserta"));
    if (t("jenis") == QLatin1String("LSP") && !t("kodeLsp").isEmpty())
        baris(QStringLiteral("LSP"), register_.namaLsp(t("kodeLsp")));
    baris(QStringLiteral("Bidang"), t("bidang"));
    baris(QStringLiteral("Kualifikasi"), t("kualifikasi"));
    baris(QStringLiteral("Nomor sertifikat"), t("nomorSertifikat"));
    baris(QStringLiteral("No. Reg"), t("nomorRegistrasi"));
    baris(QStringLiteral("Nomor blanko"), t("nomorBlanko"));
    baris(QStringLiteral("Tanggal terbit"), format::tanggalId(t("tanggalTerbit")));
    baris(QStringLiteral("Berlaku sampai"), format::tanggalId(t("berlakuSampai")));
    baris(QStringLiteral("Catatan"), t("catatan"));
    if (!t("disetujuiAt").isEmpty())
        baris(QStringLiteral("Disetujui"), t("disetujuiNama") + QStringLiteral(", ") + t("disetujuiAt"));

    const QString tautan = t("tautanVerifikasi");
    if (!tautan.isEmpty()) {
        auto* h = new QHBoxLayout;
        auto* lb = teks_label::teksPilih(QStringLiteral("Tautan verifikasi QR: ") + tautan, 12);
        lb->setObjectName(QStringLiteral("tautanVerifikasi"));
        h->addWidget(lb, 1);
        QToolButton* salin = tombol::ikon(QStringLiteral("content_copy"), QStringLiteral("Salin tautan"));
        salin->setObjectName(QStringLiteral("tombolSalinTautan"));
        connect(salin, &QToolButton::clicked, this, [this, tautan] {
            QGuiApplication::clipboard()->setText(tautan);
            message_bar::sukses(this, QStringLiteral("Tersalin"));
        });
        h->addWidget(salin, 0, Qt::AlignTop);
        l->addLayout(h);
    }

    auto* aksi = new QWidget;
    aksi->setObjectName(QStringLiteral("aksiSertifikat"));
    auto* alir = new TataAlir(aksi, 6, 6);
    alir->setContentsMargins(0, 8, 0, 0);
    for (const QString& teks : sertifikat_detail::tombolAksi(status, t("jenis"), register_.state().bolehSetujui))
        alir->addWidget(tombolAksi(teks));
    l->addWidget(aksi);

    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuSertifikat"));
    return kartu;
}

QWidget* DetailSertifikat::seksiFile()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("seksiFile"));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(6);
    auto* kepala = new QHBoxLayout;
    kepala->addWidget(judulSeksi(QStringLiteral("File arsip")), 1);
    auto* unggah = tombol::buat(QStringLiteral("Unggah"), tombol::Gaya::Text, QStringLiteral("upload_file"));
    unggah->setObjectName(QStringLiteral("tombolUnggah"));
    connect(unggah, &QPushButton::clicked, this, [this] { _unggah(); });
    berjalan_->ikat(unggah, kSibuk);
    kepala->addWidget(unggah);
    l->addLayout(kepala);
    const std::vector<Json> file = daftar("file");
    if (file.empty())
        l->addWidget(kalimatAbu(QStringLiteral("Belum ada file."), "tanpaFile"));
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (i == kMaksBaris) {
            l->addWidget(barisLainnya(file.size() - kMaksBaris, QStringLiteral("file")));
            break;
        }
        const Json& f = file[i];
        const QString ket = json::teks(f, "keterangan");
        QString judul = json::teks(f, "jenis");
        if (!ket.isEmpty())
            judul += QStringLiteral(" - ") + ket;
        const qint64 idFile = json::bulat(f, "id");
        const QString alamat = json::teks(f, "url");
        QToolButton* hapus = tombol::ikon(QStringLiteral("delete"), QStringLiteral("Hapus file"));
        hapus->setObjectName(QStringLiteral("tombolHapusFile"));
        hapus->setIcon(ikon::icon(u"delete", theme::c(theme::warna::galat)));
        connect(hapus, &QToolButton::clicked, this, [this, idFile] { _hapusFile(idFile); });
        auto* tile = TileDaftar::bungkus(TileDaftar::avatarIkon(QStringLiteral("description")), judul,
                                         json::teks(f, "dibuatAt"), hapus);
        tile->setObjectName(QStringLiteral("kartuFile"));
        connect(tile, &TileDaftar::clicked, this,
                [this, alamat, idFile] { _bukaFile(alamat, sertifikat_berkas::dasarArsip(_id, idFile)); });
        berjalan_->ikat(tile, kSibuk);
        l->addWidget(new NeuCard(tile));
    }
    return w;
}

QWidget* DetailSertifikat::seksiKirim(const QString& status)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("seksiKirim"));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(6);
    const std::vector<Json> kirim = daftar("kirim");
    auto* kepala = new QHBoxLayout;
    kepala->addWidget(judulSeksi(QStringLiteral("Pengiriman")), 1);
    if (sertifikat_detail::bolehCatatKirim(status, kirim)) {
        auto* catat = tombol::buat(QStringLiteral("Catat Pengiriman"), tombol::Gaya::Text, QStringLiteral("send"));
        catat->setObjectName(QStringLiteral("tombolCatatPengiriman"));
        connect(catat, &QPushButton::clicked, this, [this] { _kirim(); });
        berjalan_->ikat(catat, kSibuk);
        kepala->addWidget(catat);
    }
    l->addLayout(kepala);
    if (kirim.empty())
        l->addWidget(kalimatAbu(QStringLiteral("Belum pernah dikirim."), "tanpaKirim"));
    for (std::size_t i = 0; i < kirim.size(); ++i) {
        if (i == kMaksBaris) {
            l->addWidget(barisLainnya(kirim.size() - kMaksBaris, QStringLiteral("pengiriman")));
            break;
        }
        const Json& k = kirim[i];
        auto* isi = new QWidget;
        isi->setObjectName(QStringLiteral("kartuKirim"));
        auto* v = new QVBoxLayout(isi);
        v->setContentsMargins(16, 12, 16, 12);
        v->setSpacing(4);
        auto* garis = teks_label::teksPilih(sertifikat_detail::barisKirim(k), 13);
        garis->setObjectName(QStringLiteral("barisKirim"));
        v->addWidget(garis);
        const QString alasan = json::teks(k, "alasan");
        if (!alasan.isEmpty()) {
            auto* a = teks_label::teks(alasan, 12, 400, teks_label::abu());
            a->setObjectName(QStringLiteral("alasanKirim"));
            v->addWidget(a);
        }
        auto* tombolBaris = new QWidget;
        auto* alir = new TataAlir(tombolBaris, 6, 6);
        alir->setContentsMargins(0, 0, 0, 0);
        const QString bukti = json::teks(k, "buktiUrl");
        const qint64 idKirim = json::bulat(k, "id");
        if (!bukti.isEmpty()) {
            auto* b = tombol::buat(QStringLiteral("Lihat bukti"), tombol::Gaya::Text, QStringLiteral("visibility"));
            b->setObjectName(QStringLiteral("tombolLihatBukti"));
            connect(b, &QPushButton::clicked, this,
                    [this, bukti, idKirim] { _bukaFile(bukti, sertifikat_berkas::dasarBukti(idKirim)); });
            alir->addWidget(b);
        }
        if (json::teks(k, "status") == kDikirim) {
            for (const QString& s : {QStringLiteral("Diterima"), QStringLiteral("Gagal"), QStringLiteral("Retur")}) {
                auto* b = tombol::buat(s, tombol::Gaya::Text);
                b->setObjectName(QStringLiteral("tombolKirim") + s);
                if (s == QLatin1String("Gagal"))
                    tombol::setBahaya(b);
                else if (s == QLatin1String("Retur"))
                    tombol::setPeringatan(b);
                connect(b, &QPushButton::clicked, this, [this, k, s] { _ubahKirim(k, s); });
                alir->addWidget(b);
            }
        }
        if (alir->count() > 0) {
            berjalan_->ikat(tombolBaris, kSibuk);
            v->addWidget(tombolBaris);
        } else {
            delete tombolBaris;
        }
        l->addWidget(new NeuCard(isi));
    }
    return w;
}

QPushButton* DetailSertifikat::tombolAksi(const QString& teks)
{
    const bool pdf = teks == QLatin1String("PDF Sertifikat");
    auto* b = tombol::buat(teks, pdf ? tombol::Gaya::Filled : tombol::Gaya::Outlined,
                           pdf ? QStringLiteral("picture_as_pdf") : QString());
    b->setObjectName(QStringLiteral("aksi:") + teks);
    if (pdf) {
        // Stays usable while an action runs: it only opens a page.
        connect(b, &QPushButton::clicked, this, [this] { _bukaPdf(); });
        return b;
    }
    // The bodies are made at the click, for the certificate shown then.
    if (teks == QLatin1String("Ajukan Persetujuan")) {
        connect(b, &QPushButton::clicked, this, [this] {
            _jalankan(QStringLiteral("ajukan-sertifikat"), bodyIds(false), QStringLiteral("Diajukan untuk disetujui"));
        });
    } else if (teks == QLatin1String("Setujui & Terbitkan")) {
        connect(b, &QPushButton::clicked, this, [this] {
            _jalankan(QStringLiteral("setujui-sertifikat"), bodyIds(true), QStringLiteral("Sertifikat terbit"));
        });
    } else if (teks == QLatin1String("Tolak")) {
        tombol::setBahaya(b);
        connect(b, &QPushButton::clicked, this, [this] {
            _alasan(QStringLiteral("Alasan menolak (kembali ke Direncanakan)"), QStringLiteral("Tolak"),
                    QStringLiteral("tolak-sertifikat"), bodyId(QString()),
                    QStringLiteral("Dikembalikan ke Direncanakan"));
        });
    } else if (teks == QLatin1String("Ubah")) {
        connect(b, &QPushButton::clicked, this, [this] { _ubah(); });
    } else if (teks == QLatin1String("Hapus")) {
        tombol::setBahaya(b);
        // While the delete is on its way this button stays off (the others stay usable).
        b->setEnabled(!hapusBerjalan_);
        connect(b, &QPushButton::clicked, this, [this] { _hapus(); });
    } else if (teks == QLatin1String("Ganti (koreksi)")) {
        tombol::setPeringatan(b);
        connect(b, &QPushButton::clicked, this, [this] {
            _alasan(QStringLiteral("Alasan penggantian (mis. salah nama)"), QStringLiteral("Buat Pengganti"),
                    QStringLiteral("ubah-status-sertifikat"), bodyId(QStringLiteral("ganti")),
                    QStringLiteral("Pengganti dibuat (Direncanakan), lengkapi lalu terbitkan"));
        });
    } else if (teks == QLatin1String("Cabut")) {
        tombol::setBahaya(b);
        connect(b, &QPushButton::clicked, this, [this] {
            _alasan(QStringLiteral("Alasan mencabut sertifikat"), QStringLiteral("Cabut"),
                    QStringLiteral("ubah-status-sertifikat"), bodyId(QStringLiteral("cabut")),
                    QStringLiteral("Sertifikat dicabut"));
        });
    }
    berjalan_->ikat(b, kSibuk);
    return b;
}

Json DetailSertifikat::bodyIds(bool tanggalTerbit) const
{
    Json ids = Json::array();
    ids.push_back(_id);
    Json body = Json::object();
    body["ids"] = std::move(ids);
    if (tanggalTerbit)
        body["tanggalTerbit"] = json::s(sertifikat::iso(QDate::currentDate()));
    return body;
}

Json DetailSertifikat::bodyId(const QString& aksi) const
{
    Json body = Json::object();
    body["id"] = _id;
    if (!aksi.isEmpty())
        body["aksi"] = json::s(aksi);
    return body;
}
