/*
 * Shows the parcel shipments as a list of cards and runs the actions on them: add, edit, enter the
 * airway bill, cancel. _muat() posts for the list through muat_, whose change signal leads to
 * tampilkan(), and the page builds each card with _kartu(). The buttons on a card start _form(),
 * _resi() or _batal(), which run their request under a key for that parcel and reload the list
 * after success. Because these are coroutines that wait on dialogs and the network, the screen and
 * its sheets are held through QPointer and checked again after a wait.
 */
#include "features/pengiriman/pengiriman_screen.h"

#include "core/antrean/lampiran_foto.h"
#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/pengiriman/pengiriman_aturan.h"
#include "features/pengiriman/pengiriman_form.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Statuses are compared as exact text, and one that is not listed gets grey instead of failing.
QColor warnaStatus(const QString& status)
{
    if (status == QLatin1String("SIAP_KIRIM"))
        return theme::c(theme::warna::statusBiru);
    if (status == QLatin1String("TERKIRIM"))
        return theme::c(theme::warna::statusHijau);
    if (status == QLatin1String("BATAL"))
        return theme::c(theme::warna::statusMerah);
    if (status == QLatin1String("DRAFT"))
        return theme::c(theme::warna::statusOranye);
    return theme::c(theme::warna::statusAbu);
}

} // namespace

PengirimanScreen::PengirimanScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("kiriman:"), QStringLiteral("Pengiriman Paket"),
                                 QStringLiteral("Belum ada pengiriman.")))
{
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat"), this);
    // Connected before any load can start, so each change of the loading state, error or rows
    // redraws the page through one path.
    connect(muat_, &MuatLayar::berubah, this, &PengirimanScreen::tampilkan);
    setObjectName(QStringLiteral("pengirimanScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    // The page receives the load as a function and can run it itself; _form() and _resi() call the
    // same _muat() after a successful save.
    halaman_->setMuat([this]() -> QCoro::Task<> { return _muat(); });
    // Names the field that identifies a row, the same "id" from which the action keys are made.
    halaman_->setPengenal("id");
    halaman_->setKartuBaris([this](const Json& r, int) { return _kartu(r); });
    halaman_->tambahKepala(teks_label::teks(
        QStringLiteral(
            "Catat paket, isi penawaran ongkir, pilih layanan (saran = termurah yang sampai sebelum tenggat; "
            "pilihan lain wajib alasan), lalu isi nomor resi dan foto resi."),
        12, 400, teks_label::abu()));
    fab_ = new TombolMelayang(this, QStringLiteral("Paket baru"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolPaketBaru"));
    fab_->beriRuang(halaman_->daftar());
    // A new parcel's save runs under "kiriman:baru", a parcel's writes under "kiriman:<id>".
    halaman_->berjalan().ikat(fab_->tombol(), halaman_->kunciAksi(QStringLiteral("baru")));
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _form(); });
    // Draws the starting state once, before muat_ has reported a change.
    tampilkan();
}

void PengirimanScreen::tampilkan()
{
    // A failed load shows its error alone: the rows of an earlier answer go with it.
    halaman_->tampilkan(muat_->loading(), muat_->error(), muat_->error() ? std::vector<Json>() : muat_->barisObjek());
}

// Returns nothing to the caller: the answer or the error ends up in muat_, from which tampilkan()
// reads it.
QCoro::Task<> PengirimanScreen::_muat()
{
    auto tugas = muat_->muat(layanan_.apiClient().post(QStringLiteral("daftar-pengiriman"), Json::object()));
    co_await std::move(tugas);
}

// Builds one card from a stored parcel. Values that depend on the row are copied into the button
// handlers, because they run long after this call has returned.
KartuBaris PengirimanScreen::_kartu(const Json& p)
{
    const QString status = json::teks(p, "status");
    const QString perusahaan = json::teks(p, "perusahaan");
    // The company is the title when there is one, otherwise the recipient. The recipient appears
    // in the line below in both cases.
    KartuBaris k(perusahaan.isEmpty() ? json::teks(p, "penerima") : perusahaan);
    k.status(pengiriman::labelStatus(status), warnaStatus(status));
    QString baris = json::teks(p, "noKirim") + QStringLiteral(" · Attn ") + json::teks(p, "penerima");
    const QString telepon = json::teks(p, "telepon");
    if (!telepon.isEmpty())
        baris += QStringLiteral(", ") + telepon;
    k.baris(baris);
    QString alamat = json::teks(p, "alamat");
    const QString kodePos = json::teks(p, "kodePos");
    if (!kodePos.isEmpty())
        alamat += QLatin1Char(' ') + kodePos;
    k.baris(alamat);
    // Any content other than BARANG is shown as Dokumen, including a missing one.
    QString isi =
        json::teks(p, "isi") == QLatin1String("BARANG") ? QStringLiteral("Barang") : QStringLiteral("Dokumen");
    isi += QLatin1Char(' ') + json::teks(p, "beratKg") + QStringLiteral(" kg");
    const QString tenggat = json::teks(p, "tenggat");
    if (!tenggat.isEmpty())
        isi += QStringLiteral(" · sampai paling lambat ") + format::tanggalId(tenggat);
    isi += QStringLiteral(" · dicatat ") + json::teks(p, "pembuat");
    k.baris(isi);

    // Both are places in the stored quotes, counted from 0. Either key may be missing or null, so
    // the loop tests the pointer and the number type before comparing.
    const Json* rek = json::ambil(p, "rekomendasi");
    const Json* pil = json::ambil(p, "pilihan");
    int i = 0;
    for (const Json& q : json::larik(p, "penawaran")) {
        QString t = json::teks(q, "kurir") + QLatin1Char(' ') + json::teks(q, "layanan") + QStringLiteral(": ") +
                    format::formatRupiah(json::angka(q, "ongkir")) + QStringLiteral(" · ") + json::teks(q, "hari") +
                    QStringLiteral(" hari");
        // With rekomendasi 0 and pilihan 1, the first line is marked "(saran)" and the second
        // "(dipilih)". When both are the same place, that line carries both marks.
        if (rek && rek->is_number() && json::bulat(*rek) == i)
            t += QStringLiteral("  (saran)");
        if (pil && pil->is_number() && json::bulat(*pil) == i)
            t += QStringLiteral("  (dipilih)");
        k.label(QStringLiteral("barisPenawaranKartu"), t, 13);
        // Must advance once per quote, since i is what ties a line to the two stored places.
        ++i;
    }
    const QString alasan = json::teks(p, "alasanPilihan");
    if (!alasan.isEmpty())
        k.label(QStringLiteral("alasanPilihanKartu"), QStringLiteral("Beda dari saran: ") + alasan, 13, 400,
                QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));

    // The handlers below keep a guarded pointer, so a click handled after the screen is gone does
    // nothing to it.
    QPointer<PengirimanScreen> diri(this);
    if (status == QLatin1String("TERKIRIM")) {
        k.baris(QStringLiteral("Resi ") + json::teks(p, "noResi") + QStringLiteral(" · dikirim ") +
                format::tanggalId(json::teks(p, "tanggalKirim")));
        const QString biaya = json::teks(p, "keteranganBiaya");
        // The section comes in two functions: the first builds the empty widgets and the second
        // fills in this parcel's text and click handler. They find each other's widgets by object
        // name, so a name changed in one must be changed in the other, or findChild() returns
        // null.
        k.bagian(
            QStringLiteral("biayaKirim"),
            [] {
                auto* catatan = new QWidget;
                auto* h = new QHBoxLayout(catatan);
                h->setContentsMargins(0, 0, 0, 0);
                auto* teks = teks_label::teksPilih(QString(), 12);
                teks->setObjectName(QStringLiteral("keteranganBiaya"));
                teks->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
                h->addWidget(teks, 1);
                auto* salin = tombol::ikon(QStringLiteral("content_copy"), QStringLiteral("Salin keterangan biaya"));
                salin->setObjectName(QStringLiteral("tombolSalinBiaya"));
                h->addWidget(salin);
                return catatan;
            },
            [diri, biaya](QWidget* w) {
                teks_label::setel(w->findChild<QLabel*>(QStringLiteral("keteranganBiaya")), biaya);
                kartu_baris::saatDitekan(w->findChild<QToolButton*>(QStringLiteral("tombolSalinBiaya")), [diri, biaya] {
                    // Copying needs just the captured text, so it comes before the check; only the
                    // message needs the screen.
                    QGuiApplication::clipboard()->setText(biaya);
                    if (diri)
                        message_bar::sukses(diri, QStringLiteral("Tersalin"));
                });
            });
    }
    // p is a reference that need not outlive this call, so the handlers capture their own copy of
    // the parcel.
    const Json row = p;
    // Parcels in other states, such as TERKIRIM and BATAL, get no buttons. A draft can be edited
    // or cancelled, and the airway bill is offered only from SIAP_KIRIM on a card.
    if (status == QLatin1String("DRAFT") || status == QLatin1String("SIAP_KIRIM")) {
        k.aksi({.nama = QStringLiteral("tombolUbahPaket"),
                .teks = status == QLatin1String("DRAFT") ? QStringLiteral("Isi ongkir & pilih kurir")
                                                         : QStringLiteral("Ubah"),
                .klik = [diri, row] {
                    if (diri)
                        diri->_form(row);
                }});
        if (status == QLatin1String("SIAP_KIRIM"))
            k.aksi({.nama = QStringLiteral("tombolIsiResi"),
                    .teks = QStringLiteral("Isi resi"),
                    .gaya = tombol::Gaya::Raised,
                    .klik = [diri, row] {
                        if (diri)
                            diri->_resi(row);
                    }});
        k.aksi({.nama = QStringLiteral("tombolBatalkanPaket"),
                .teks = QStringLiteral("Batalkan"),
                .gaya = tombol::Gaya::Text,
                .klik =
                    [diri, row] {
                        if (diri)
                            diri->_batal(row);
                    },
                .bahaya = true});
    }
    return k;
}

namespace {

// The parcel sheet's save; noKirim receives the number the server gave the parcel.
QCoro::Task<std::optional<QString>> simpanPaket(ApiClient* api, QPointer<FormPengiriman> form,
                                                std::shared_ptr<QString> noKirim)
{
    // The sheet may have been closed before the save begins. As elsewhere in this flow, a returned
    // text is an error to show and an empty optional means success.
    if (!form)
        co_return QStringLiteral("Form sudah ditutup");
    Json body = Json::object();
    // The sheet is read in full before the first wait, so closing it during the request does not
    // affect what is sent.
    body["form"] = form->form();
    auto tugas = api->post(QStringLiteral("simpan-pengiriman"), std::move(body));
    const Json reply = co_await std::move(tugas);
    // Without a true "ok" the reply's own message is used, with "Gagal" as the fallback, and
    // noKirim stays untouched.
    if (!json::benar(reply, "ok"))
        co_return hasil_aksi::pesan(reply, QStringLiteral("Gagal"));
    *noKirim = json::teks(reply, "noKirim");
    co_return std::nullopt;
}

// The save as an outcome that names the saved parcel.
QCoro::Task<HasilAksi> hasilPaket(ApiClient* api, QPointer<FormPengiriman> form, std::shared_ptr<QString> noKirim)
{
    auto simpan = simpanPaket(api, form, noKirim);
    // The wait must finish before noKirim is read, because simpanPaket() fills it only on success.
    const std::optional<QString> galat = co_await std::move(simpan);
    co_return galat ? HasilAksi::gagal(*galat) : HasilAksi::sukses(QStringLiteral("Tersimpan: ") + *noKirim);
}

} // namespace

// The parcel is taken by value, so it lives in the coroutine's frame across the waits. Without one
// the sheet is for a new parcel.
QCoro::Task<> PengirimanScreen::_form(std::optional<Json> parcel)
{
    QPointer<PengirimanScreen> self(this);
    auto* form = new FormPengiriman(parcel);
    // The save function gets this guarded pointer and not the raw one, since the dialog can go
    // away with the sheet inside it.
    QPointer<FormPengiriman> f(form);
    const QString judul =
        parcel ? QStringLiteral("Ubah ") + json::teks(*parcel, "noKirim") : QStringLiteral("Paket baru");
    // New parcels share the key ending in "baru", which is also bound to the floating button,
    // while an edit uses the parcel's id. Edits of different parcels therefore do not block each
    // other.
    const QString kunci = halaman_->kunciAksi(parcel ? json::teks(*parcel, "id") : QStringLiteral("baru"));
    // Shared ownership lets the save write the number and the outcome text read it later,
    // whichever coroutine frame ends first.
    auto noKirim = std::make_shared<QString>();
    ApiClient* api = &layanan_.apiClient();
    // The last step is passed as a function, so the request starts when the dialog calls it, with
    // the sheet's contents at that moment.
    auto tugas = aksi_kit::jalankanFormHasil(
        this, halaman_->berjalan(), kunci, judul, form, [api, f, noKirim] { return hasilPaket(api, f, noKirim); },
        QString(), dialog_kit::Bentuk::Lembar);
    const bool jadi = co_await std::move(tugas);
    // A sheet closed without saving leaves the list as it is, and a screen that has gone must not
    // be reloaded.
    if (!self || !jadi)
        co_return;
    co_await _muat();
}

QCoro::Task<> PengirimanScreen::_resi(Json parcel)
{
    QPointer<PengirimanScreen> self(this);
    auto* form = new FormResi;
    QPointer<FormResi> f(form);
    const Json* id = json::ambil(parcel, "id");
    // The id is copied as JSON to keep its stored type, with null when the parcel has none.
    const Json idNilai = id ? *id : Json(nullptr);
    ApiClient* api = &layanan_.apiClient();
    // The key is the one that editing and cancelling this parcel also use, so the three actions
    // exclude one another. kirimResi() reports an optional error text, which dariGalat() turns
    // into the outcome the dialog expects.
    auto tugas = aksi_kit::jalankanFormHasil(
        this, halaman_->berjalan(), halaman_->kunciAksi(json::teks(parcel, "id")),
        QStringLiteral("Resi ") + json::teks(parcel, "noKirim"), form,
        [api, f, idNilai] { return aksi_kit::dariGalat(kirimResi(api, f, idNilai)); }, QStringLiteral("Resi tersimpan"),
        dialog_kit::Bentuk::Lembar, QStringLiteral("Simpan resi"));
    const bool jadi = co_await std::move(tugas);
    if (!self || !jadi)
        co_return;
    co_await _muat();
}

// Checks the sheet, the photo's presence, its readability and its type in that order, and stops at
// the first problem before anything is posted. The sheet is not touched after the wait.
QCoro::Task<std::optional<QString>> PengirimanScreen::kirimResi(ApiClient* api, QPointer<FormResi> form, Json id)
{
    if (!form)
        co_return QStringLiteral("Form sudah ditutup");
    if (form->foto().isEmpty())
        co_return QStringLiteral("Foto resi wajib diunggah");
    // The photo travels with its real type, told from its first bytes.
    QFile f(form->foto());
    if (!f.open(QIODevice::ReadOnly))
        co_return QStringLiteral("Foto resi tidak bisa dibaca, pilih ulang");
    // The type comes from the content, not the file name, so a renamed file is judged by what it
    // holds. Sixteen bytes are enough for the formats named below: the WEBP mark, the longest of
    // them, ends at byte 12.
    const QString mime = pilih_foto::jenisMime(f.read(16));
    f.close();
    if (mime.isEmpty())
        co_return QStringLiteral("Foto resi harus JPG, PNG atau WEBP");
    Json isi = Json::object();
    isi["id"] = std::move(id);
    isi["noResi"] = json::s(form->noResi());
    isi["tanggalKirim"] = json::s(form->tanggalKirim());
    Json foto = Json::object();
    // The attachment is described by path and type, not by the bytes just read, so the file must
    // still be there when the request is prepared.
    foto["dataBase64"] = LampiranFoto{form->foto(), mime}.keJson();
    isi["foto"] = std::move(foto);
    Json body = Json::object();
    body["form"] = std::move(isi);
    // Declared outside the try block because the result is read after it.
    Json reply;
    // The photo can vanish or become unreadable after the check above. That failure arrives as an
    // exception and is turned into the same message as a failed open.
    try {
        auto tugas = api->post(QStringLiteral("kirim-pengiriman"), std::move(body));
        reply = co_await std::move(tugas);
    } catch (const LampiranGagalDibaca&) {
        co_return QStringLiteral("Foto resi tidak bisa dibaca, pilih ulang");
    }
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal"));
}

namespace {

// Asks before a parcel is cancelled; nothing when the user declines.
QCoro::Task<std::optional<HasilAksi>> tanyaBatal(QPointer<QWidget> layar, ApiClient* api, Json parcel)
{
    auto tanya = dialog_kit::konfirmasi(layar, QStringLiteral("Batalkan pengiriman?"),
                                        QStringLiteral("Paket yang dibatalkan tidak bisa diaktifkan lagi."),
                                        QStringLiteral("Batalkan"), QStringLiteral("Tidak"), true);
    const bool ya = co_await std::move(tanya);
    // Declining, or the screen closing while the question is open, ends here with no request sent.
    // An empty result is distinct from a failed outcome, which carries a message.
    if (!layar || !ya)
        co_return std::nullopt;
    Json body = Json::object();
    const Json* id = json::ambil(parcel, "id");
    // Keeps the id's stored type, as the airway bill does, and sends null when it is missing.
    body["id"] = id ? *id : Json(nullptr);
    auto tugas = api->post(QStringLiteral("batal-pengiriman"), std::move(body));
    co_return HasilAksi::dari(co_await std::move(tugas), QStringLiteral("Gagal"));
}

} // namespace

QCoro::Task<> PengirimanScreen::_batal(Json parcel)
{
    // The question and the post run under the parcel's key: a press meanwhile does nothing.
    QPointer<QWidget> layar(this);
    ApiClient* api = &layanan_.apiClient();
    // Unlike the two sheets, the reload is handed over as a function along with the question, so
    // this coroutine has nothing left to do after the wait.
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(json::teks(parcel, "id")),
        [layar, api, parcel] { return tanyaBatal(layar, api, parcel); }, QStringLiteral("Dibatalkan"),
        [this] { return _muat(); });
    co_await std::move(tugas);
}
