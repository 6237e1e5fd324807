// The list "Masukan Menu": every suggestion sent from the sheet, with support, comments, delete and decisions.
#include "features/masukan/masukan_screen.h"
#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"

#include "core/api_client.h"
#include "core/layanan.h"
#include "features/masukan/masukan_dialog.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* teks(const QString& isi, const QString& nama, int ukuran = 14, int bobot = 400,
             QRgb warna = theme::warna::tinta)
{
    auto* l = new QLabel(teks_label::potong(isi));
    l->setObjectName(nama);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(theme::huruf(ukuran, bobot));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(warna)));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A small pill with a text (not a choice: the status, kind and priority shown on a card).
QLabel* chip(const QString& isi, const QString& nama, const QColor& latar, const QColor& tinta)
{
    auto* l = new QLabel(teks_label::potong(isi));
    l->setObjectName(nama);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(theme::huruf(11, 700));
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 9px; padding: 2px 9px; }")
                         .arg(latar.name(QColor::HexArgb), tinta.name(QColor::HexArgb)));
    return l;
}

QString nomor(qint64 id)
{
    return QString::number(id);
}

} // namespace

MasukanScreen::MasukanScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , halaman_(new HalamanDaftar(QStringLiteral("Masukan Menu"), QStringLiteral("Belum ada masukan.")))
    , pilihStatus_(new KolomPilihan(QStringLiteral("Status"), QStringLiteral("Semua")))
    , spinner_(new Spinner(24, 2.5))
{
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("masukanScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);

    auto* petunjuk = teks(QStringLiteral("Kirim usulan lewat tombol \"Beri Masukan\" di layar yang mau diubah. "
                                         "Yang paling banyak didukung tampil di atas."),
                          QStringLiteral("petunjukMasukan"), 13, 400, theme::warna::sekunder);
    petunjuk->setContentsMargins(4, 4, 4, 8);
    halaman_->tambahKepala(petunjuk);
    pilihStatus_->setObjectName(QStringLiteral("filterStatus"));
    pilihStatus_->setOpsi(masukan_dialog::opsiStatus());
    connect(pilihStatus_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& kode) {
        filter_ = kode.value_or(QString());
        _muat();
    });
    halaman_->tambahKepala(pilihStatus_);
    spinner_->setObjectName(QStringLiteral("spinnerMasukan"));
    spinner_->hide();
    halaman_->tambahKepala(spinner_);

    halaman_->setMuat([this] { return _muat(); });
    halaman_->setPengenal("id");
    // A suggestion's actions run under "masukan:<id>" in the whole-run set, so the list opened again while one
    // runs shows that card's buttons disabled.
    halaman_->setBerjalan(aksi_kit::berjalan(layanan_), QStringLiteral("masukan:"));
    halaman_->setPembuatKartu([this](const Json& baris, int) { return _kartu(baris); });
    connect(halaman_->appBar(), &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    tampilkan();
}

MasukanScreen::~MasukanScreen() = default;

void MasukanScreen::showEvent(QShowEvent* e)
{
    Navigator* n = navigasi::dari(this);
    halaman_->appBar()->setTombolKembali(n && n->bisaPop());
    QWidget::showEvent(e);
}

QColor MasukanScreen::_warnaStatus(const QString& status)
{
    if (status == QLatin1String("DISETUJUI"))
        return theme::c(theme::warna::primer);
    if (status == QLatin1String("DIKERJAKAN"))
        return theme::c(theme::warna::peringatan);
    if (status == QLatin1String("SELESAI"))
        return theme::c(theme::warna::sukses);
    if (status == QLatin1String("DITOLAK"))
        return theme::c(theme::warna::galat);
    return theme::c(theme::warna::abuNetral);
}

void MasukanScreen::tampilkan()
{
    // The cards are made again; the comment field being typed in keeps the focus and its cursor.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) {
        const QVariant id = f->property("kasoraKomentarId");
        if (id.isValid()) {
            fokusKomentar_ = id.toLongLong();
            if (auto* e = qobject_cast<QLineEdit*>(f))
                kursorKomentar_ = e->cursorPosition();
        }
    }
    spinner_->setVisible(loading_ && !rows_.empty());
    halaman_->tampilkan(loading_, error_, rows_);
}

QCoro::Task<> MasukanScreen::_muat()
{
    QPointer<MasukanScreen> diri(this);
    loading_ = true;
    tampilkan();
    Json body = Json::object();
    body["filter"]["status"] = json::s(filter_);
    auto muat = pemuat_->ambil(layanan_.apiClient().post(QStringLiteral("daftar-masukan"), body));
    const std::optional<Json> balasan = co_await std::move(muat);
    // A newer load (another filter, another action) answers for the screen.
    if (!diri || !balasan)
        co_return;
    const Json& reply = *balasan;
    loading_ = false;
    if (json::benar(reply, "ok")) {
        error_.reset();
    } else {
        const QString e = hasil_aksi::pesan(reply, QString());
        error_ = e.isEmpty() ? QStringLiteral("Gagal memuat") : e;
    }
    admin_ = json::bendera(reply, "admin");
    rows_.clear();
    for (const Json& b : json::larik(reply, "data"))
        if (b.is_object())
            rows_.push_back(b);
    tampilkan();
}

QCoro::Task<bool> MasukanScreen::_aksi(QString aksi, Json body, std::optional<QString> pesanSukses)
{
    const QString kunci = json::pengenal(body, "id").value_or(QString());
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(kunci),
        [this, aksi, body] { return aksi_kit::pasti(kirim(aksi, body)); }, pesanSukses.value_or(QString()));
    const std::optional<HasilAksi> hasil = co_await std::move(tugas);
    co_return hasil && hasil->ok();
}

QCoro::Task<HasilAksi> MasukanScreen::kirim(QString aksi, Json body)
{
    QPointer<MasukanScreen> diri(this);
    auto tugas = layanan_.apiClient().post(aksi, body);
    const HasilAksi hasil = HasilAksi::dari(co_await std::move(tugas), QStringLiteral("Gagal"));
    if (!diri)
        co_return hasil;
    if (!hasil.ok() && aksi == QLatin1String("komentar-masukan")) {
        // The comment goes back into its field (before whatever was typed there meanwhile).
        const qint64 id = json::bulat(body, "id");
        const QString dikirim = json::teks(body, "isi");
        const QString kini = komentar_.value(id);
        komentar_[id] = kini.isEmpty() ? dikirim : dikirim + QLatin1Char(' ') + kini;
        for (int i : halaman_->daftar()->barisTerbuat()) {
            QWidget* w = halaman_->daftar()->widgetBaris(i);
            auto* k = w ? w->findChild<KolomTeks*>(QStringLiteral("kolomKomentar")) : nullptr;
            if (k && k->property("kasoraKomentarId").toLongLong() == id)
                k->setTeks(komentar_.value(id));
        }
    }
    // The card stays disabled until the list shows the outcome.
    co_await _muat();
    co_return hasil;
}

QCoro::Task<> MasukanScreen::kirimKomentar(qint64 id)
{
    if (halaman_->sedangBerjalan(nomor(id)))
        co_return;
    // Taken as typed (the server answers for an empty one); the field empties at once.
    const QString isi = komentar_.value(id);
    komentar_[id].clear();
    for (int i : halaman_->daftar()->barisTerbuat()) {
        QWidget* w = halaman_->daftar()->widgetBaris(i);
        auto* k = w ? w->findChild<KolomTeks*>(QStringLiteral("kolomKomentar")) : nullptr;
        if (k && k->property("kasoraKomentarId").toLongLong() == id)
            k->setTeks(QString());
    }
    const QString aksi = QStringLiteral("komentar-masukan");
    Json body = Json::object();
    body["id"] = id;
    body["isi"] = json::s(isi);
    co_await _aksi(aksi, body);
}

QCoro::Task<> MasukanScreen::_ubahStatus(Json baris)
{
    // The dialog and its post run under the suggestion's key: a press meanwhile does nothing.
    auto tugas =
        halaman_->bukaAksi(json::pengenal(baris, "id").value_or(QString()), [this, baris] { return putuskan(baris); });
    co_await std::move(tugas);
}

QCoro::Task<> MasukanScreen::putuskan(Json baris)
{
    QPointer<MasukanScreen> diri(this);
    auto tugas = masukan_dialog::mintaKeputusan(this, {json::teks(baris, "status"), json::teks(baris, "balasan")});
    const std::optional<masukan_dialog::Keputusan> k = co_await std::move(tugas);
    if (!diri || !k)
        co_return;
    Json body = Json::object();
    body["id"] = json::bulat(baris, "id");
    body["status"] = json::s(k->status);
    body["balasan"] = json::s(k->balasan);
    auto kerja = kirim(QStringLiteral("status-masukan"), body);
    const HasilAksi hasil = co_await std::move(kerja);
    if (diri)
        aksi_kit::tampilkanHasil(this, hasil, QStringLiteral("Status disimpan"));
}

QCoro::Task<> MasukanScreen::_lihatFoto(QString alamat)
{
    QPointer<MasukanScreen> diri(this);
    const std::optional<QByteArray> isi = co_await layanan_.apiClient().unduhFile(alamat);
    if (!diri)
        co_return;
    QImage gambar = isi ? foto_terproteksi::baca(*isi) : QImage();
    if (gambar.isNull()) {
        message_bar::tampilkan(this, QStringLiteral("Gagal memuat foto"), theme::c(theme::warna::galat),
                               std::chrono::milliseconds(4000));
        co_return;
    }
    co_await masukan_dialog::lihatFoto(this, std::move(gambar));
}

QWidget* MasukanScreen::_kartu(const Json& baris)
{
    const qint64 id = json::bulat(baris, "id");
    auto* isi = new QWidget;
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(16, 14, 16, 12);
    l->setSpacing(6);

    // 1. Status, kind of change and a high priority.
    auto* barisChip = new QWidget;
    auto* tc = new TataAlir(barisChip, 6, 6);
    const QString status = json::teks(baris, "status");
    tc->addWidget(chip(status, QStringLiteral("chipStatus"), _warnaStatus(status), Qt::white));
    tc->addWidget(chip(masukan_screen::labelJenis(json::teks(baris, "jenis")), QStringLiteral("chipJenis"),
                       theme::c(theme::warna::isianKolom), theme::c(theme::warna::tombolGaris)));
    if (json::teks(baris, "prioritas") == QLatin1String("TINGGI"))
        tc->addWidget(chip(QStringLiteral("Prioritas tinggi"), QStringLiteral("chipPrioritas"),
                           theme::c(theme::warna::galat), Qt::white));
    l->addWidget(barisChip);

    // 2.-5. What it is about, who sent it when, the suggestion and its reason.
    QString judul = json::teks(baris, "judulHalaman");
    if (const QString bagian = json::teks(baris, "bagian"); !bagian.isEmpty())
        judul += QStringLiteral(" · ") + bagian;
    l->addWidget(teks(judul, QStringLiteral("judulMasukan"), 15, 700));
    l->addWidget(teks(json::teks(baris, "pengusul") + QStringLiteral(" · ") + json::teks(baris, "waktu"),
                      QStringLiteral("pengusulMasukan"), 12, 400, theme::warna::sekunder));
    l->addWidget(teks(json::teks(baris, "usulan"), QStringLiteral("usulanMasukan")));
    if (const QString alasan = json::teks(baris, "alasan"); !alasan.isEmpty())
        l->addWidget(teks(QStringLiteral("Alasan: ") + alasan, QStringLiteral("alasanMasukan"), 13, 400,
                          theme::warna::sekunder));

    // 6. The attached photo.
    if (const QString foto = json::teks(baris, "foto"); !foto.isEmpty()) {
        auto* lihat = tombol::buat(QStringLiteral("Lihat foto"), tombol::Gaya::Text, QStringLiteral("image"));
        lihat->setObjectName(QStringLiteral("tombolLihatFoto"));
        connect(lihat, &QPushButton::clicked, this, [this, foto] { _lihatFoto(foto); });
        l->addWidget(lihat, 0, Qt::AlignLeft);
    }

    // 7. The administrator's reply.
    if (const QString balasan = json::teks(baris, "balasan"); !balasan.isEmpty()) {
        auto* kotak = teks(QStringLiteral("Balasan Admin: ") + balasan, QStringLiteral("balasanMasukan"), 13);
        QColor pucat = theme::c(theme::warna::primer);
        pucat.setAlpha(0x1A);
        kotak->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 8px 10px; }")
                .arg(pucat.name(QColor::HexArgb), theme::css(theme::warna::tinta)));
        l->addWidget(kotak);
    }

    // 8. Support, decision and delete.
    auto* barisAksi = new QWidget;
    auto* ta = new TataAlir(barisAksi, 8, 6);
    const qint64 dukung = json::bulat(baris, "dukung");
    if (json::bendera(baris, "milikSaya")) {
        ta->addWidget(teks(QString::number(dukung) + QStringLiteral(" dukungan"), QStringLiteral("labelDukungan"), 13,
                           400, theme::warna::sekunder));
    } else {
        const bool saya = json::bendera(baris, "sayaDukung");
        auto* b = tombol::buat(QStringLiteral("Setuju (%1)").arg(dukung), tombol::Gaya::Outlined);
        b->setObjectName(QStringLiteral("tombolDukung"));
        b->setProperty("kasoraDidukung", saya);
        b->setIconSize(QSize(18, 18));
        b->setIcon(saya ? ikon::icon(u"thumb_up", theme::c(theme::warna::primer), 18)
                        : ikon::garis(u"thumb_up", theme::c(theme::warna::tombolGaris), 18));
        // The server decides what a repeated press means.
        connect(b, &QPushButton::clicked, this, [this, id] {
            _aksi(QStringLiteral("dukung-masukan"), Json{{"id", id}});
        });
        ta->addWidget(b);
    }
    if (admin_) {
        auto* b = tombol::buat(QStringLiteral("Keputusan"), tombol::Gaya::Outlined);
        b->setObjectName(QStringLiteral("tombolKeputusan"));
        connect(b, &QPushButton::clicked, this, [this, baris] { _ubahStatus(baris); });
        ta->addWidget(b);
    }
    if (json::bendera(baris, "bolehHapus")) {
        auto* b = tombol::buat(QStringLiteral("Hapus"), tombol::Gaya::Text);
        b->setObjectName(QStringLiteral("tombolHapus"));
        b->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
        connect(b, &QPushButton::clicked, this, [this, id] {
            _aksi(QStringLiteral("hapus-masukan"), Json{{"id", id}}, QStringLiteral("Dihapus"));
        });
        ta->addWidget(b);
    }
    if (ta->count() > 0)
        l->addWidget(barisAksi);
    else
        delete barisAksi;

    // 9. Comments.
    for (const Json& k : json::larik(baris, "komentar")) {
        auto* kom = teks(json::teks(k, "nama") + QStringLiteral(": ") + json::teks(k, "isi"),
                         QStringLiteral("komentarMasukan"), 13);
        l->addWidget(kom);
    }

    // 10. The suggestion's own comment field; what is typed there outlives the card.
    auto* barisKomentar = new QWidget;
    auto* lk = new QHBoxLayout(barisKomentar);
    lk->setContentsMargins(0, 4, 0, 0);
    lk->setSpacing(6);
    auto* kolom = new KolomTeks(QString(), QStringLiteral("Tulis komentar"));
    kolom->setObjectName(QStringLiteral("kolomKomentar"));
    kolom->setProperty("kasoraKomentarId", id);
    kolom->lineEdit()->setProperty("kasoraKomentarId", id);
    kolom->setMaks(1000);
    kolom->setTeks(komentar_.value(id));
    connect(kolom, &KolomTeks::berubah, this, [this, id](const QString& t) { komentar_[id] = t; });
    connect(kolom->lineEdit(), &QLineEdit::returnPressed, this, [this, id] { kirimKomentar(id); });
    lk->addWidget(kolom, 1);
    auto* kirim = tombol::ikon(QStringLiteral("send"), QStringLiteral("Kirim komentar"));
    kirim->setObjectName(QStringLiteral("tombolKirimKomentar"));
    connect(kirim, &QToolButton::clicked, this, [this, id] { kirimKomentar(id); });
    lk->addWidget(kirim);
    l->addWidget(barisKomentar);

    if (fokusKomentar_ == id) {
        fokusKomentar_.reset();
        QLineEdit* e = kolom->lineEdit();
        e->setCursorPosition(kursorKomentar_);
        QTimer::singleShot(0, e, [e] { e->setFocus(); });
    }

    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuMasukan"));
    kartu->setProperty("kasoraIdMasukan", id);
    return kartu;
}
