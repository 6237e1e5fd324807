#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/kelengkapan/minta_kelengkapan.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "features/permintaandana/permintaandana_provider.h"
#include "features/permintaandana/permintaandana_screen.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/batas_baris.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const char* kPropAksi = "kasoraAksiKartu"; // the card's own buttons (true: those of the request's actions)
const char* kPropNo = "kasoraNoPd";

// A request's key in the whole-run set of running actions: its PDF, edit, proof, delete and completeness request
// run one at a time, also across the list closed and opened again.
QString kunciPd(const QString& no)
{
    return QStringLiteral("pd:") + no;
}

QLabel* teks(const QString& isi, int ukuran, int bobot = 400, const QString& warnaCss = {})
{
    return teks_label::teksPilih(isi, ukuran, bobot, warnaCss);
}

} // namespace

PermintaanDanaListScreen::PermintaanDanaListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , controller_(permintaanDanaControllerProvider(layanan))
    , halaman_(new HalamanDaftar(QStringLiteral("Permintaan Dana"), QStringLiteral("Belum ada permintaan dana.")))
{
    setObjectName(QStringLiteral("permintaanDanaListScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setMuat([this]() -> QCoro::Task<> { return controller_.muat(); });
    halaman_->setPembuatKartu([this](const Json& baris, int) { return kartu(baris); });
    // A request without its number is shown, its buttons disabled: nothing is sent with an empty number.
    halaman_->setPengenal("no");
    connect(&controller_, &PermintaanDanaController::berubah, this, &PermintaanDanaListScreen::tampilkan);
    connect(halaman_->appBar(), &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    tampilkan();
}

PermintaanDanaListScreen::~PermintaanDanaListScreen() = default;

void PermintaanDanaListScreen::showEvent(QShowEvent* e)
{
    Navigator* n = navigasi::dari(this);
    halaman_->appBar()->setTombolKembali(n && n->bisaPop());
    QWidget::showEvent(e); // the list page loads right after its first frame
}

void PermintaanDanaListScreen::tampilkan()
{
    const PermintaanDanaState& s = controller_.state();
    if (s.loading)
        halaman_->tampilkan(true, std::nullopt, {});
    else
        halaman_->tampilkan(false, s.error, s.data);
}

bool PermintaanDanaListScreen::sedangDiproses(const QString& no) const
{
    return aksi_kit::berjalan(layanan_).berjalan(kunciPd(no));
}

QWidget* PermintaanDanaListScreen::kartu(const Json& baris)
{
    const QString no = json::teks(baris, "no");
    const QString status = json::teks(baris, "status");

    auto* isi = new QWidget;
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(16, 14, 16, 8);
    l->setSpacing(6);

    auto* atas = new QHBoxLayout;
    auto* nomor = teks(no, 15, 700);
    nomor->setObjectName(QStringLiteral("nomorPd"));
    atas->addWidget(nomor, 1);
    const QColor warna = permintaan_dana::warnaStatus(status);
    QColor latar = warna;
    latar.setAlphaF(0.12F);
    auto* chip = new QLabel(teks_label::potong(format::atauStrip(status)));
    chip->setObjectName(QStringLiteral("statusPd"));
    chip->setTextFormat(Qt::PlainText);
    chip->setFont(theme::huruf(11, 700));
    chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 3px 10px;")
                            .arg(theme::css(warna.rgba()), theme::css(latar.rgba())));
    atas->addWidget(chip, 0, Qt::AlignTop);
    l->addLayout(atas);

    const auto pemohon = json::teksOpsional(baris, "pemohon");
    const auto tanggal = json::teksOpsional(baris, "tanggal");
    l->addWidget(teks(format::atauStrip(pemohon.value_or(QString())) + QStringLiteral(" · ") +
                          format::atauStrip(tanggal.value_or(QString())),
                      12, 400, theme::css(theme::warna::sekunder)));

    auto* jumlah = new QHBoxLayout;
    const Json* diminta = json::ambil(baris, "diminta");
    auto* labelDiminta = teks(QStringLiteral("Diminta: ") + format::formatRupiah(diminta ? *diminta : Json(0)), 14, 700,
                              theme::css(theme::warna::primer));
    labelDiminta->setObjectName(QStringLiteral("dimintaPd"));
    jumlah->addWidget(labelDiminta, 1);
    const Json* disetujui = json::ambil(baris, "disetujui");
    if (disetujui && json::angka(*disetujui) != 0) {
        auto* labelSetuju = teks(QStringLiteral("Disetujui: ") + format::formatRupiah(*disetujui), 12, 500,
                                 theme::css(theme::warna::sukses));
        labelSetuju->setObjectName(QStringLiteral("disetujuiPd"));
        labelSetuju->setWordWrap(false);
        jumlah->addWidget(labelSetuju, 0, Qt::AlignRight);
    }
    l->addLayout(jumlah);

    const bool adaBukti = !json::teks(baris, "buktiTfUrl").isEmpty();
    if (adaBukti) {
        auto* bukti =
            teks(QStringLiteral("✓ Bukti transfer sudah diunggah"), 12, 600, theme::css(theme::warna::sukses));
        bukti->setObjectName(QStringLiteral("buktiTfPd"));
        l->addWidget(bukti);
    }

    auto* wadahTombol = new QWidget;
    auto* alir = new TataAlir(wadahTombol, 8, 8);
    auto tombolKecil = [&](const QString& label, const QString& ikon, const QString& nama) {
        QPushButton* b = tombol::buat(label, tombol::Gaya::Outlined, ikon);
        b->setObjectName(nama);
        b->setProperty(kPropAksi, nama != QLatin1String("tombolRincian"));
        b->setFont(theme::huruf(12, 600));
        b->setStyleSheet(QStringLiteral("padding: 6px 12px; border-radius: 10px;"));
        alir->addWidget(b);
        return b;
    };
    // The request's actions run under its key for the whole run: disabled while one runs (its dialog or page
    // open included), and a press meanwhile does nothing.
    AksiBerjalan& set = aksi_kit::berjalan(layanan_);
    const QString kunci = kunciPd(no);
    const Json row = baris;
    connect(tombolKecil(QStringLiteral("Rincian"), QStringLiteral("receipt_long"), QStringLiteral("tombolRincian")),
            &QPushButton::clicked, this, [this, row] { _rincian(row); });
    aksi_kit::sambung(tombolKecil(QStringLiteral("Download PDF"), QStringLiteral("picture_as_pdf"),
                                  QStringLiteral("tombolDownloadPdf")),
                      set, kunci, [this, row] { return _downloadPdf(row); });
    if (status == QLatin1String("Draft") || status == QLatin1String("Waiting Approval"))
        aksi_kit::sambung(tombolKecil(QStringLiteral("Edit"), QStringLiteral("edit"), QStringLiteral("tombolEdit")),
                          set, kunci, [this, row] { return _edit(row); });
    if (status == QLatin1String("Approved") && !adaBukti)
        aksi_kit::sambung(tombolKecil(QStringLiteral("Upload Bukti TF"), QStringLiteral("upload"),
                                      QStringLiteral("tombolUploadBuktiTf")),
                          set, kunci, [this, row] { return _uploadBuktiTf(row); });
    if (status == QLatin1String("Draft")) {
        QPushButton* hapus =
            tombolKecil(QStringLiteral("Hapus"), QStringLiteral("delete"), QStringLiteral("tombolHapus"));
        hapus->setStyleSheet(
            QStringLiteral("padding: 6px 12px; border-radius: 10px; color: %1;").arg(theme::css(theme::warna::galat)));
        hapus->setIcon(ikon::icon(QStringLiteral("delete"), theme::c(theme::warna::galat), 18));
        aksi_kit::sambung(hapus, set, kunci, [this, row] { return _hapus(row); });
    }
    aksi_kit::sambung(tombolKecil(QStringLiteral("Minta Kelengkapan"), QStringLiteral("assignment"),
                                  QStringLiteral("tombolMintaKelengkapan")),
                      set, kunci, [this, row] { return _mintaKelengkapan(row); });
    l->addWidget(wadahTombol);

    QPointer<PermintaanDanaController> ctrl(&controller_);
    auto* catatan = new KeteranganDok(layanan_, QStringLiteral("PD"), no, baris, [ctrl]() -> QCoro::Task<> {
        if (ctrl)
            co_await ctrl->muat();
    });
    auto* kartu = new NeuCard(isi, std::nullopt, std::nullopt, catatan);
    kartu->setObjectName(QStringLiteral("kartuPd"));
    kartu->setProperty(kPropNo, no);
    return kartu;
}

QCoro::Task<> PermintaanDanaListScreen::_rincian(Json baris)
{
    QPointer<PermintaanDanaListScreen> diri(this);
    const QString no = json::teks(baris, "no");
    const Json reply = co_await controller_.rincian(no);
    if (!diri)
        co_return;
    if (!json::benar(reply, "ok")) {
        message_bar::galat(this, hasil_aksi::pesan(reply, QStringLiteral("Gagal memuat rincian")));
        co_return;
    }
    auto* panel = new dialog_kit::Panel(this, QString(), dialog_kit::Bentuk::Lembar);
    panel->setObjectName(QStringLiteral("lembarRincian"));
    auto* isi = new QWidget;
    auto* kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(4, 0, 4, 8);
    kolom->setSpacing(10);
    auto* judul = teks(QStringLiteral("Rincian ") + no, 16, 700);
    judul->setObjectName(QStringLiteral("judulRincian"));
    kolom->addWidget(judul);
    const Json& data = json::larik(reply, "data");
    if (data.empty()) {
        auto* kosong = teks(QStringLiteral("Tidak ada rincian."), 13, 400, theme::css(theme::warna::sekunder));
        kosong->setObjectName(QStringLiteral("rincianKosong"));
        kolom->addWidget(kosong);
    }
    batas_baris::tambah(kolom, data, QStringLiteral("rincian"), [&](const Json& r) {
        auto* barisW = new QWidget;
        barisW->setObjectName(QStringLiteral("barisRincianPd"));
        auto* h = new QHBoxLayout(barisW);
        h->setContentsMargins(0, 0, 0, 0);
        auto* kiri = new QVBoxLayout;
        kiri->setSpacing(2);
        kiri->addWidget(teks(format::atauStrip(json::teks(r, "keterangan")), 13));
        const QString kelompok = json::teks(r, "kelompok");
        if (!kelompok.isEmpty())
            kiri->addWidget(teks(kelompok, 11, 400, theme::css(theme::warna::sekunder)));
        h->addLayout(kiri, 1);
        const Json* nominal = json::ambil(r, "nominal");
        h->addWidget(teks(format::formatRupiah(nominal ? *nominal : Json(0)), 13, 700), 0, Qt::AlignTop);
        kolom->addWidget(barisW);
    });
    kolom->addStretch();
    auto* gulir = new QScrollArea;
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setWidget(isi);
    gulir->setMinimumHeight(std::min(520, isi->sizeHint().height() + 8));
    panel->isi()->addWidget(gulir);
    panel->tambahTombol(tombol::buat(QStringLiteral("Tutup"), tombol::Gaya::Text), QVariant());
    co_await dialog_kit::tampilkan(panel);
}

QCoro::Task<> PermintaanDanaListScreen::_downloadPdf(Json baris)
{
    QPointer<PermintaanDanaListScreen> diri(this);
    const QString no = json::teks(baris, "no");
    ApiClient& api = layanan_.apiClient();
    Json body = permintaan_dana::bodyNo(no);
    const Json reply = co_await api.post(QStringLiteral("export-pdf-permintaan-dana"), std::move(body));
    std::optional<QByteArray> file;
    const QString url = json::teks(reply, "url");
    if (json::benar(reply, "ok") && !url.isEmpty())
        file = co_await api.unduhFile(url);
    if (!diri)
        co_return;
    if (!file) {
        message_bar::galat(this, hasil_aksi::pesan(reply, QStringLiteral("Gagal mengunduh PDF")));
        co_return;
    }
    // The number becomes part of a file name: only safe characters, and always inside the documents folder.
    const dokumen_lokal::Simpanan simpan =
        dokumen_lokal::simpanUnduhan(*file, permintaan_dana::namaFilePdf(no), dokumen_lokal::Boleh::Pdf);
    const std::optional<QString>& path = simpan.path;
    if (!path) {
        message_bar::galat(this, QStringLiteral("Gagal menyimpan PDF: ") + simpan.alasan);
        co_return;
    }
    pdfTerakhir_ = *path;
    co_await dokumen_lokal::bukaDokumenLokal(this, *path);
}

QCoro::Task<> PermintaanDanaListScreen::_edit(Json baris)
{
    QPointer<PermintaanDanaListScreen> diri(this);
    const QString no = json::teks(baris, "no");
    const Json reply = co_await controller_.rincian(no);
    if (!diri)
        co_return;
    if (!json::benar(reply, "ok")) {
        message_bar::galat(this, hasil_aksi::pesan(reply, QStringLiteral("Gagal memuat rincian")));
        co_return;
    }
    Navigator* nav = navigasi::dari(this);
    if (!nav)
        co_return;
    Json extra = Json::object();
    extra["no"] = json::s(no);
    extra["rincian"] = json::larik(reply, "data");
    const Json hasil = co_await nav->push(QStringLiteral("/permintaandana/buat"), std::move(extra));
    if (hasil.is_boolean() && hasil.get<bool>()) {
        QPointer<PermintaanDanaController> ctrl(&controller_);
        if (ctrl)
            ctrl->muat();
    }
}

QCoro::Task<> PermintaanDanaListScreen::_uploadBuktiTf(Json baris)
{
    QPointer<PermintaanDanaListScreen> diri(this);
    const QString no = json::teks(baris, "no");
    const std::optional<pilih_foto::FileFoto> foto = co_await pilih_foto::pilihSumberFoto(this);
    if (!diri || !foto)
        co_return;
    QFile f(foto->path);
    if (!f.open(QIODevice::ReadOnly)) {
        message_bar::galat(this, QStringLiteral("Foto tidak bisa dibaca: ") + f.errorString());
        co_return;
    }
    const QString base64 = QString::fromLatin1(f.readAll().toBase64());
    f.close();
    const std::optional<QString> error = co_await controller_.uploadBuktiTf(no, base64);
    if (!diri)
        co_return;
    if (error)
        message_bar::galat(this, *error);
    else
        message_bar::sukses(this, QStringLiteral("Bukti transfer tersimpan"));
}

QCoro::Task<> PermintaanDanaListScreen::_hapus(Json baris)
{
    QPointer<PermintaanDanaListScreen> diri(this);
    const QString no = json::teks(baris, "no");
    const QString judul = QStringLiteral("Hapus Permintaan?");
    const QString pesan = QStringLiteral("Permintaan Dana %1 (Draft) akan dihapus. Lanjutkan?").arg(no);
    const QString teksYa = QStringLiteral("Hapus");
    const bool ya = co_await dialog_kit::konfirmasi(this, judul, pesan, teksYa);
    if (!diri || !ya)
        co_return;
    const std::optional<QString> error = co_await controller_.hapus(no);
    if (!diri)
        co_return;
    if (error)
        message_bar::galat(this, *error);
    else
        message_bar::sukses(this, QStringLiteral("Dihapus"));
}

QCoro::Task<> PermintaanDanaListScreen::_mintaKelengkapan(Json baris)
{
    const QString jenis = QStringLiteral("PERMINTAAN_DANA");
    const QString no = json::teks(baris, "no");
    co_await kelengkapan_provider::bukaMintaKelengkapan(this, layanan_, jenis, no);
}
