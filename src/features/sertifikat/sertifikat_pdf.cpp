/*
 * Opens and runs two pages, one for the server-made PDF of chosen certificates and one for editing
 * a training outline. The ids travel from buka() through the navigator's extra into the PDF page,
 * whose preview and download both send body() through kirimBerkunci(). That function registers the
 * request in the set of running actions under the key built from the ids, so bound buttons and a
 * reopened page see it even after the first page has closed. The outline page puts its save and
 * its delete under one key of the same set, and closes with true once either has succeeded.
 */
#include "features/sertifikat/sertifikat_pdf.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/sertifikat/daftar_materi.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/sertifikat_pdf.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_memuat.h"

#include <QCompleter>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStringListModel>
#include <QVBoxLayout>
#include <memory>

namespace sertifikat_pdf {

// Any count other than 1 takes the numbered form: 3 gives "PDF 3 Sertifikat".
QString judulHalaman(int jumlah)
{
    return jumlah == 1 ? QStringLiteral("PDF Sertifikat")
                       : QStringLiteral("PDF ") + QString::number(jumlah) + QStringLiteral(" Sertifikat");
}

// Only "cetak" is compared; any other value gets the soft-copy text.
QString penjelasanVersi(const QString& versi)
{
    if (versi == QLatin1String("cetak"))
        return QStringLiteral("Hanya teks + QR untuk kertas F4 (210 x 330 mm) yang sudah berdesain. Cetak skala 100% "
                              "(Actual size), tanda tangan basah.");
    return QStringLiteral("Soft-copy berlatar + tanda tangan & stempel, halaman 2 outline (bila sudah diisi).");
}

QString keteranganPratinjau(int jumlahId, const Json& reply)
{
    // jumlahId only decides whether there is a caption; the number shown is the "jumlah" of the
    // reply.
    if (jumlahId <= 1)
        return QString();
    return QStringLiteral("(") + json::teks(reply, "jumlah") + QStringLiteral(" sertifikat, urut nama)");
}

// Keeps the order of judul. Typing "k3" finds "Ahli K3 Umum", because the match may lie anywhere
// in the title.
QStringList saranJudul(const QStringList& judul, const QString& ketik)
{
    const QString cari = ketik.toLower();
    QStringList out;
    for (const QString& j : judul)
        if (j.toLower().contains(cari))
            out << j;
    return out;
}

std::vector<qint64> idDari(const Json& extra)
{
    std::vector<qint64> ids;
    // Entries that are neither number nor string are skipped. Order and duplicates are kept, and
    // both end up in the key made by kunci().
    for (const Json& v : json::larik(extra, "ids"))
        if (v.is_number() || v.is_string())
            ids.push_back(json::bulat(v));
    return ids;
}

// The key depends on the order: {3, 7} gives "sertifikat-pdf:3,7" and {7, 3} a different key.
// Callers that mean the same PDF must pass the ids in the same order.
QString kunci(const std::vector<qint64>& ids)
{
    QStringList no;
    for (qint64 id : ids)
        no << QString::number(id);
    return QStringLiteral("sertifikat-pdf:") + no.join(QLatin1Char(','));
}

namespace {

QCoro::Task<> bukaHalaman(QPointer<QWidget> konteks, std::vector<qint64> ids)
{
    // Without a living widget or a navigator there is nowhere to open the page, and the run simply
    // ends.
    Navigator* n = konteks ? navigasi::dari(konteks) : nullptr;
    if (!n)
        co_return;
    Json daftar = Json::array();
    for (qint64 id : ids)
        daftar.push_back(id);
    Json extra = Json::object();
    extra["ids"] = std::move(daftar);
    // The page reads this extra back with idDari(). The wait lasts until the page closes, which
    // keeps the page's key in buka() running that long.
    auto tugas = n->push(QStringLiteral("/sertifikat/pdf"), std::move(extra));
    co_await std::move(tugas);
}

// Posts a request for the PDF of the key kunci and keeps kunci running until its answer, whatever happens to the
// page meanwhile. A request while another one of the same PDF runs (a newer preview) posts without the key.
QCoro::Task<> kirimPdfKe(ApiClient* api, QString aksi, Json body, std::shared_ptr<Json> balasan)
{
    // The reply is handed over through balasan because this task itself carries no value; shared
    // ownership keeps the target alive for as long as either side needs it.
    auto kirim = api->post(std::move(aksi), std::move(body));
    *balasan = co_await std::move(kirim);
}

QCoro::Task<Json> kirimBerkunci(ApiClient* api, QPointer<AksiBerjalan> set, QString kunci, QString aksi, Json body)
{
    // Through the runner's door, which releases the key whatever happens (and not when the session ended meanwhile).
    if (set && !set->berjalan(kunci)) {
        auto balasan = std::make_shared<Json>();
        // The lambda copies aksi and body rather than moving them, since the plain request below
        // still needs both when the runner answers false.
        auto jalan =
            aksi_kit::buka(*set, kunci, [api, aksi, body, balasan] { return kirimPdfKe(api, aksi, body, balasan); });
        if (co_await std::move(jalan))
            co_return *balasan;
    }
    // Reached when the set is gone, the key is already running or the runner answered false. The
    // caller gets a reply this way too, but this request does not show in the set.
    auto kirim = api->post(aksi, std::move(body));
    co_return co_await std::move(kirim);
}

} // namespace

// Two keys are in play, for ids 3 and 7 "sertifikat-pdf:3,7" for making the PDF and
// "sertifikat-pdf:3,7:halaman" for the open page. With a single key, the open page would itself
// occupy the key that its preview and download want to run under.
QCoro::Task<> buka(QWidget* konteks, Layanan& layanan, std::vector<qint64> ids)
{
    AksiBerjalan& set = aksi_kit::berjalan(layanan);
    // Built before ids is moved into the lambda below.
    const QString k = kunci(ids);
    if (ids.empty() || set.berjalan(k))
        co_return;
    QPointer<QWidget> diri(konteks);
    auto tugas = aksi_kit::buka(set, k + QStringLiteral(":halaman"),
                                [diri, ids = std::move(ids)] { return bukaHalaman(diri, ids); });
    co_await std::move(tugas);
}

void ikat(QWidget* tombol, Layanan& layanan, const std::vector<qint64>& ids)
{
    // Bound to the key of the PDF, not to that of the open page. The key is computed at this call,
    // so a later change of the caller's list does not reach the button.
    aksi_kit::berjalan(layanan).ikat(tombol, kunci(ids));
}

} // namespace sertifikat_pdf

// ---- HalamanPdfSertifikat ----

HalamanPdfSertifikat::HalamanPdfSertifikat(Layanan& layanan, const Json& extra, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ids_(sertifikat_pdf::idDari(extra))
{
    setObjectName(QStringLiteral("halamanPdfSertifikat"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    appBar_ = new AppBar(sertifikat_pdf::judulHalaman(static_cast<int>(ids_.size())));
    unduh_ = new TombolMemuat(QStringLiteral("Buka / Unduh"));
    unduh_->setObjectName(QStringLiteral("tombolUnduhPdf"));
    tombol::setGaya(unduh_, tombol::Gaya::Text);
    unduh_->setIcon(ikon::icon(QStringLiteral("download"), theme::c(theme::warna::primer), 20));
    appBar_->tambahAksi(unduh_);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(unduh_, &QPushButton::clicked, this, [this] { _unduh(); });
    l->addWidget(appBar_);

    auto* gulir = new GulirHalaman;
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto* isi = new QWidget;
    auto* kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(16, 12, 16, message_bar::kRuangTombolMengambang);
    kolom->setSpacing(10);
    pilihVersi_ = new PilihanSegmen(
        {{QStringLiteral("soft"), QStringLiteral("Soft-copy")}, {QStringLiteral("cetak"), QStringLiteral("Cetak F4")}},
        _versi);
    pilihVersi_->setObjectName(QStringLiteral("pilihVersiPdf"));
    kolom->addWidget(pilihVersi_, 0, Qt::AlignLeft);
    penjelasan_ = teks_label::teks(sertifikat_pdf::penjelasanVersi(_versi), 13, 400, teks_label::abu());
    penjelasan_->setObjectName(QStringLiteral("penjelasanVersi"));
    kolom->addWidget(penjelasan_);
    PratinjauPdf::Opsi opsi;
    // Copied so that the caption function does not depend on the page.
    const int jumlah = static_cast<int>(ids_.size());
    opsi.keterangan = [jumlah](const Json& r) {
        return sertifikat_pdf::keteranganPratinjau(jumlah, r);
    };
    // The preview is the PDF made by the server: it runs under the PDF's key, so the page closed and opened again
    // while it is made does not ask for it again.
    PratinjauPdf::Pengirim kirim = [api = &layanan_.apiClient(),
                                    set = QPointer<AksiBerjalan>(&aksi_kit::berjalan(layanan_)),
                                    k = sertifikat_pdf::kunci(ids_)](QString aksi, Json body) {
        // Nothing of the page is captured, so a request under way can finish and release its key
        // after the page is destroyed. The key can be computed once because ids_ stays the same
        // after construction.
        return sertifikat_pdf::kirimBerkunci(api, set, k, std::move(aksi), std::move(body));
    };
    // The body is passed as a function, so a request made after a change of version carries the
    // new one.
    pratinjau_ = new PratinjauPdf(
        std::move(kirim), QStringLiteral("pdf-sertifikat"), [this] { return body(); }, QStringLiteral("Pratinjau"),
        opsi);
    kolom->addWidget(pratinjau_);
    kolom->addStretch(1);
    gulir->setWidget(isi);
    l->addWidget(gulir, 1);

    connect(pilihVersi_, &PilihanSegmen::berubah, this, [this](const QString& kode) {
        // Must be set before jadwal(), because the preview's body() reads _versi.
        _versi = kode;
        penjelasan_->setText(sertifikat_pdf::penjelasanVersi(_versi));
        pratinjau_->jadwal();
    });
}

HalamanPdfSertifikat::~HalamanPdfSertifikat() = default;

// Shared by preview and download, so both ask for the same PDF, for example {"ids": [3, 7],
// "versi": "soft"}.
Json HalamanPdfSertifikat::body() const
{
    Json ids = Json::array();
    for (qint64 id : ids_)
        ids.push_back(id);
    Json b = Json::object();
    b["ids"] = std::move(ids);
    b["versi"] = json::s(_versi);
    return b;
}

QCoro::Task<> HalamanPdfSertifikat::_unduh()
{
    // A second click during a download is ignored. A running preview does not block it:
    // kirimBerkunci() then sends the request without the key.
    if (_sibuk)
        co_return;
    QPointer<HalamanPdfSertifikat> diri(this);
    _sibuk = true;
    unduh_->setMemuat(true);
    auto tugas = sertifikat_pdf::kirimBerkunci(&layanan_.apiClient(), &aksi_kit::berjalan(layanan_),
                                               sertifikat_pdf::kunci(ids_), QStringLiteral("pdf-sertifikat"), body());
    const Json r = co_await std::move(tugas);
    if (!diri)
        co_return;
    // Reset before the reply is judged, so that a failed download can be tried again.
    _sibuk = false;
    unduh_->setMemuat(false);
    if (const auto galat = hasil_aksi::galat(r, QStringLiteral("Gagal"))) {
        message_bar::galat(this, *galat);
        co_return;
    }
    co_await sertifikat_pdf::bukaPdfBase64(this, json::teks(r, "pdf"), json::teks(r, "namaFile"));
}

// ---- HalamanOutline ----

HalamanOutline::HalamanOutline(Layanan& layanan, const Json& extra, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , id_(json::bulat(extra, "id"))
    , saran_(json::daftarTeks(extra, "saran"))
    , _materi(json::teks(extra, "materi"))
{
    setObjectName(QStringLiteral("halamanOutline"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Id 0 stands for an outline that is not stored yet; it decides the title here, the key and
    // whether there is a delete button.
    form_ = new HalamanForm(id_ == 0 ? QStringLiteral("Outline Baru") : QStringLiteral("Ubah Outline"),
                            QStringLiteral("Simpan Outline"));
    l->addWidget(form_);

    // The save and the delete run under "outline:<id>" ("outline:baru" for a new one) in the whole-run set: one
    // at a time, and the page opened again while one runs finds both buttons disabled.
    AksiBerjalan& berjalan = aksi_kit::berjalan(layanan_);
    const QString kunci = QStringLiteral("outline:") + (id_ == 0 ? QStringLiteral("baru") : QString::number(id_));
    form_->setBerjalan(berjalan, kunci);
    // For a new outline hapus_ stays null, and so does the result of tombolHapus().
    if (id_ != 0) {
        hapus_ = tombol::buat(QStringLiteral("Hapus"), tombol::Gaya::Text, QStringLiteral("delete"));
        hapus_->setObjectName(QStringLiteral("tombolHapusOutline"));
        hapus_->setToolTip(QStringLiteral("Hapus outline"));
        tombol::setBahaya(hapus_);
        form_->appBar()->tambahAksi(hapus_);
        // The delete runs on the outline's key through the runner (aksi_kit::jalankanSimpan): disabled while the
        // save or the delete runs, here and on the page opened again.
        berjalan.ikat(hapus_, kunci);
        connect(hapus_, &QPushButton::clicked, this, [this, kunci] { _hapus(kunci); });
    }

    judul_ = new KolomTeks(QStringLiteral("Judul training (sama dengan judul di sertifikat)"));
    judul_->setObjectName(QStringLiteral("kolomJudulOutline"));
    judul_->setMaks(191);
    judul_->setTeks(json::teks(extra, "judul"));
    modelSaran_ = new QStringListModel(sertifikat_pdf::saranJudul(saran_, judul_->teks()), this);
    auto* pelengkap = new QCompleter(modelSaran_, this);
    // The model already holds just the titles that saranJudul() found. The completer's own prefix
    // matching would drop those that contain the text further in.
    pelengkap->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    pelengkap->setCaseSensitivity(Qt::CaseInsensitive);
    judul_->lineEdit()->setCompleter(pelengkap);
    // textEdited comes from typing, not from setText(), so filling the field from code does not
    // open the list.
    connect(judul_->lineEdit(), &QLineEdit::textEdited, this, [this, pelengkap](const QString& t) {
        modelSaran_->setStringList(sertifikat_pdf::saranJudul(saran_, t));
        if (judul_->lineEdit()->hasFocus() && !modelSaran_->stringList().isEmpty())
            pelengkap->complete();
    });
    form_->tambah(judul_);

    auto* petunjuk = teks_label::teks(QStringLiteral("Materi bernomor (Enter = materi baru, tempel daftar = dipecah "
                                                     "per baris)"),
                                      12, 400, teks_label::abu());
    petunjuk->setObjectName(QStringLiteral("petunjukMateri"));
    form_->tambah(petunjuk);
    // _materi mirrors the editor's text; the preview and _simpan() send this copy rather than
    // asking the editor.
    daftar_ = new DaftarMateri(_materi, [this](const QString& materi) {
        _materi = materi;
        if (pratinjau_)
            pratinjau_->jadwal();
    });
    form_->tambah(daftar_);

    // Only the materials are sent, which is why editing the title schedules no new preview.
    pratinjau_ = new PratinjauPdf(
        layanan_.apiClient(), QStringLiteral("pratinjau-outline-sertifikat"),
        [this] {
            Json b = Json::object();
            b["materi"] = json::s(_materi);
            return b;
        },
        QStringLiteral("Pratinjau halaman outline"));
    form_->setPratinjau(pratinjau_);
    form_->setSimpanHasil([this] { return _simpan(); }, QStringLiteral("Outline tersimpan"));
    // A successful save closes the page with true, the same result _hapus() gives.
    connect(form_, &HalamanForm::tersimpan, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop(true);
    });
}

HalamanOutline::~HalamanOutline() = default;

// The titles offered for the text last typed, not the full list in saran_.
QStringList HalamanOutline::saranSekarang() const
{
    return modelSaran_->stringList();
}

QCoro::Task<HasilAksi> HalamanOutline::_simpan()
{
    // Title and materials are sent for new and stored outlines alike, without the id. No member is
    // touched after the wait, so the save can finish when the page has closed.
    Json body = Json::object();
    body["judul"] = json::s(judul_->teks());
    body["materi"] = json::s(_materi);
    auto tugas = layanan_.apiClient().post(QStringLiteral("simpan-outline-sertifikat"), std::move(body));
    co_return HasilAksi::dari(co_await std::move(tugas), QStringLiteral("Gagal"));
}

namespace {
// A free function working on copies, so a delete already sent does not depend on the page that
// asked for it.
QCoro::Task<HasilAksi> hapusOutline(ApiClient* api, qint64 id)
{
    Json body = Json::object();
    body["id"] = id;
    auto tugas = api->post(QStringLiteral("hapus-outline-sertifikat"), std::move(body));
    co_return HasilAksi::dari(co_await std::move(tugas), QStringLiteral("Gagal"));
}
} // namespace

QCoro::Task<> HalamanOutline::_hapus(QString kunci)
{
    // Covers a save or delete already running from this form, before its state is changed here.
    if (form_->sibuk())
        co_return;
    QPointer<HalamanOutline> diri(this);
    // The fields wait with the save button; the door shows the delete that went through, a refusal goes to the banner.
    form_->setSibuk(true);
    // Captures the client and the id by value instead of the page, which may close while the
    // runner works.
    aksi_kit::SimpanHasil hapus = [api = &layanan_.apiClient(), id = id_] {
        return hapusOutline(api, id);
    };
    auto tugas = aksi_kit::jalankanSimpan(this, aksi_kit::berjalan(layanan_), std::move(kunci), std::move(hapus),
                                          QStringLiteral("Outline dihapus"));
    const HasilAksi hasil = co_await std::move(tugas);
    if (!diri)
        co_return;
    // Released for success and refusal alike; after a refusal the page stays open and usable, with
    // the reason shown.
    form_->setSibuk(false);
    if (!hasil.ok()) {
        form_->setError(hasil.pesan);
        co_return;
    }
    if (Navigator* n = navigasi::dari(this))
        n->pop(true);
}
