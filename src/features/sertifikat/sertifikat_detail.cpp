/*
 * Loads one certificate and draws its page, and holds the rules that turn status, kind and
 * shipments into buttons and text. A load stores the reply in _hasil or the failure in _error and
 * then calls gambar, which rebuilds the page from those two. Actions run in a shared set under a
 * key made from the certificate's id, and that set drives the busy bar. Loads are numbered, so a
 * late reply cannot overwrite a newer one.
 */
#include "features/sertifikat/sertifikat_detail.h"

#include "core/api_client.h"
#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/sertifikat/sertifikat_register.h"
#include "shared/format.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/spinner.h"

#include <QFrame>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kQor = QStringLiteral("QOR");
const QString kTerbit = QStringLiteral("Terbit");
const QString kDikirim = QStringLiteral("Dikirim");

void kosongkan(QLayout* l)
{
    // takeAt passes ownership of the item to the caller, hence the delete at the end of the loop.
    // Widgets are handled apart because deleting a layout item does not delete its widget; a
    // stretch has no widget and just goes.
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

} // namespace

namespace sertifikat_detail {

// The blocks add up in display order. A QOR certificate in "Menunggu Persetujuan" gives an
// approver "PDF Sertifikat", "Setujui & Terbitkan", "Tolak", "Ubah", "Hapus"; without the approver
// flag the second and third drop out. A status not named here leaves the PDF button for QOR and an
// empty list for other kinds.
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
    // One shipment under way or received is enough to refuse, wherever it stands in the log. Rows
    // with another status, such as "Gagal" or "Retur", do not block, so the certificate can be
    // sent again.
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
    // Trimming covers a missing half: a courier without a receipt loses the trailing space, and
    // when both are empty the lone space becomes "" and no extra part is added.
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
    , berjalan_(&aksi_kit::berjalan(layanan))
    , appBar_(new AppBar(QStringLiteral("Sertifikat")))
    , tumpuk_(new QStackedWidget)
    , bilah_(new QProgressBar)
{
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("detailSertifikat"));
    QToolButton* muat = appBar_->tambahAksiIkon(QStringLiteral("refresh"), QStringLiteral("Muat ulang (F5)"));
    muat->setObjectName(QStringLiteral("tombolMuatUlang"));
    connect(muat, &QToolButton::clicked, this, [this] { _muat(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] { _muat(); });

    bilah_->setObjectName(QStringLiteral("bilahSibuk"));
    // An equal minimum and maximum of 0 makes Qt show a moving busy indicator instead of a
    // percentage.
    bilah_->setRange(0, 0);
    bilah_->setTextVisible(false);
    bilah_->setFixedHeight(3);
    bilah_->hide();
    // The set also holds actions of other pages, so a change in it may concern another
    // certificate; sibuk() asks again for this page's own key each time.
    connect(berjalan_, &AksiBerjalan::berubah, this, [this] { bilah_->setVisible(sibuk()); });

    auto* halamanAwal = new QWidget;
    awal_ = new QVBoxLayout(halamanAwal);
    awal_->setContentsMargins(24, 24, 24, 24);
    auto* gulir = new GulirHalaman;
    gulir->setObjectName(QStringLiteral("gulirDetail"));
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto* wadah = new QWidget;
    kolom_ = new QVBoxLayout(wadah);
    kolom_->setContentsMargins(16, 8, 16, message_bar::kRuangTombolMengambang);
    kolom_->setSpacing(8);
    gulir->setWidget(wadah);
    // The order of adding fixes the indexes gambar switches to: 0 for the spinner or a failed
    // first load, 1 for the certificate itself.
    tumpuk_->addWidget(halamanAwal);
    tumpuk_->addWidget(gulir);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(appBar_);
    l->addWidget(bilah_);
    l->addWidget(tumpuk_, 1);
    // Drawn once before loading so that the spinner is in place while the request runs.
    gambar();
    _muat();
}

DetailSertifikat::~DetailSertifikat() = default;

// The key is built from the current _id, so after a replacement has changed _id this asks about
// the new record.
bool DetailSertifikat::sibuk() const
{
    return berjalan_->berjalan(kunciAksi());
}

// Returns a copy that is an object in every case, empty before the first successful load or when
// the reply's "data" is something else, so callers can read fields without checking first.
Json DetailSertifikat::data() const
{
    if (!_hasil)
        return Json::object();
    const Json& d = json::objek(*_hasil, "data");
    return d.is_object() ? d : Json::object();
}

std::vector<Json> DetailSertifikat::daftar(std::string_view kunci) const
{
    // Rows that are not objects are dropped here, which lets the sections read fields from each
    // row directly.
    std::vector<Json> out;
    if (_hasil)
        for (const Json& r : json::larik(*_hasil, kunci))
            if (r.is_object())
                out.push_back(r);
    return out;
}

// The constructor and the refresh handlers discard the returned task: a QCoro task starts at once
// and runs on without being awaited.
QCoro::Task<> DetailSertifikat::_muat()
{
    QPointer<DetailSertifikat> diri(this);
    const quint64 ke = pemuat_->mulai();
    Json body = Json::object();
    body["id"] = _id;
    auto tugas = layanan_.apiClient().post(QStringLiteral("detail-sertifikat"), std::move(body));
    const Json r = co_await std::move(tugas);
    // diri comes first because pemuat_ is a member and must not be touched once the page is gone.
    // When F5 is pressed twice, the first request's reply fails the second test and is dropped,
    // even if it arrives last.
    if (!diri || !pemuat_->masihTerbaru(ke))
        co_return;
    // A failure keeps the data already shown under the banner.
    _error = hasil_aksi::galat(r, QStringLiteral("Gagal memuat"));
    if (!_error)
        _hasil = r;
    gambar();
}

void DetailSertifikat::gambar()
{
    const Json d = data();
    QString judul = QStringLiteral("Sertifikat");
    if (_hasil)
        judul = json::teks(d, "namaPeserta") + QStringLiteral(" (") + json::teks(d, "jenis") + QLatin1Char(')');
    appBar_->setJudul(judul);
    // Without any successful load there is nothing to keep, so an error takes the whole page. Once
    // _hasil is set, later failures go through the branch below and appear above the old data.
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
    // The first page is emptied too, otherwise its spinner would live on out of sight and a search
    // for "bannerDetail" could find the banner of an earlier failed load.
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
