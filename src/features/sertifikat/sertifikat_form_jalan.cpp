// The certificate form at work: keeping the widgets in line with the kind, status and page, the outline, the
// participants fetch and the save.
#include "features/sertifikat/sertifikat_form.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/sertifikat/daftar_materi.h"
#include "features/sertifikat/sertifikat_form_baris.h"
#include "features/sertifikat/sertifikat_register.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/tombol_ikon_memuat.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using sertifikat_form::kLsp;

// Takes a snapshot of the form from its members and fields, which formData(), bodyPratinjau() and
// _simpan() build on. Fields that are hidden at the moment are read too, so what is left out for a
// kind or mode is not decided here.
sertifikat_form::NilaiForm SertifikatForm::nilai() const
{
    sertifikat_form::NilaiForm f;
    // The stored id as it came: a text id names the certificate as well as a number does.
    const Json* id = edit_ ? json::ambil(baris_, "id") : nullptr;
    // A new certificate, and a stored row whose id is missing or null, give the number 0.
    f.id = id && !id->is_null() ? *id : Json(0);
    f.jenis = jenisNilai_;
    f.noPnl = noPnl_;
    f.kodeSip = kodeSip_->teks();
    f.judulTraining = judul_->teks();
    f.perusahaan = perusahaan_->teks();
    f.namaPeserta = nama_->teks();
    f.emailPeserta = email_->teks();
    f.kodeLsp = kodeLsp_;
    f.bidang = bidang_->teks();
    f.kualifikasi = kualifikasi_->teks();
    f.nomorSertifikat = nomorSertifikat_->teks();
    f.nomorRegistrasi = nomorRegistrasi_->teks();
    f.nomorBlanko = nomorBlanko_->teks();
    // The status goes through the same mapping as in segarkan(), so the value sent fits the kind
    // even if the widgets were not refreshed since the kind changed.
    f.status = sertifikat_form::statusUntuk(jenisNilai_, statusNilai_);
    f.catatan = catatan_->teks();
    f.tanggalMulai = tglMulai_->nilai();
    f.tanggalSelesai = tglSelesai_->nilai();
    f.tanggalTerbit = tglTerbit_->nilai();
    f.berlakuSampai = tglBerlaku_->nilai();
    f.banyak = banyak_;
    f.daftarNama = daftarNama_->teks();
    return f;
}

Json SertifikatForm::formData() const
{
    return sertifikat_form::formData(nilai());
}

// The preview gets the outline text as it stands in the editor, inside the form object, so unsaved
// materials are sent as well. _simpan() instead passes the outline separately, as a decision
// beside the form.
Json SertifikatForm::bodyPratinjau() const
{
    Json form = formData();
    form["outline"] = json::s(outline_.teks);
    Json body = Json::object();
    body["form"] = std::move(form);
    body["versi"] = json::s(versiNilai_);
    return body;
}

// Brings the widgets in line with the members, in that direction only. The members are corrected
// first, since the choosers, the visibility and the preview options below all read them.
void SertifikatForm::segarkan()
{
    const bool lsp = jenisNilai_ == kLsp;
    statusNilai_ = sertifikat_form::statusUntuk(jenisNilai_, statusNilai_);
    // This kind has no page chooser (segmen_ is hidden below), so it goes back to the front;
    // otherwise a form left on "belakang" would stay there with no control to return.
    if (lsp)
        halamanNilai_ = QStringLiteral("depan");

    // True just while the choosers are set from the members, so a change signal arriving in this
    // span can be told from a choice of the user.
    mengisi_ = true;
    jenis_->pilih(jenisNilai_);
    std::vector<OpsiPilihan> opsiStatus;
    for (const QString& s : sertifikat_form::statusBoleh(jenisNilai_))
        opsiStatus.push_back({s, s});
    // The options are replaced only when they differ, and before the status is selected, so that
    // the selected value is among them.
    if (status_->opsi() != opsiStatus)
        status_->setOpsi(opsiStatus);
    status_->pilih(statusNilai_);
    segmen_->pilih(halamanNilai_);
    versi_->pilih(versiNilai_);
    mengisi_ = false;

    segmen_->setVisible(!lsp);
    // Any value other than "belakang" counts as the front, so exactly one of the two pages is
    // shown.
    depan_->setVisible(halamanNilai_ != QLatin1String("belakang"));
    belakang_->setVisible(halamanNilai_ == QLatin1String("belakang"));
    daftarNama_->setVisible(banyak_);
    tombolPeserta_->setVisible(banyak_);
    nama_->setVisible(!banyak_);
    email_->setVisible(!banyak_);
    for (QWidget* w : std::initializer_list<QWidget*>{lsp_, bidang_, kualifikasi_})
        w->setVisible(lsp);
    // Numbers and issue date belong to a single certificate of kind kLsp. A single one of another
    // kind shows catatanNomor_ instead, and with banyak_ set neither appears.
    for (QWidget* w : std::initializer_list<QWidget*>{nomorSertifikat_, nomorRegistrasi_, nomorBlanko_, tglTerbit_})
        w->setVisible(lsp && !banyak_);
    catatanNomor_->setVisible(!lsp && !banyak_);
    status_->setVisible(!banyak_);

    const QString judul = judul_->teks().trimmed();
    // A blank title reads as "ini" in the sentence, so the hint makes sense before a title is
    // typed.
    teksOutline_->setText(
        QStringLiteral("Outline training: materi bernomor 1, 2, 3, ... berlaku untuk semua sertifikat "
                       "dengan judul \"%1\", tersimpan saat klik Simpan. Enter = materi baru.")
            .arg(judul.isEmpty() ? QStringLiteral("ini") : judul));
    pasangMateri();

    catatanLsp_->setVisible(lsp);
    barisVersi_->setVisible(!lsp);
    pratinjau_->setVisible(!lsp);
    if (!lsp) {
        const bool cetak = versiNilai_ == QLatin1String("cetak");
        PratinjauPdf::Opsi opsi;
        // The options are built anew on each refresh because page and version feed them:
        // "belakang" asks for page 2, anything else for page 1.
        opsi.halaman = halamanNilai_ == QLatin1String("belakang") ? 2 : 1;
        opsi.pesanKosong = cetak ? QStringLiteral("Versi Cetak F4 hanya 1 halaman (tanpa halaman belakang).")
                                 : QStringLiteral("Halaman belakang belum ada: isi materi outline.");
        opsi.keterangan = [](const Json&) {
            return QStringLiteral("(nomor & QR muncul setelah disetujui)");
        };
        pratinjau_->perbarui(QStringLiteral("pratinjau-sertifikat"), std::move(opsi));
    }
}

void SertifikatForm::pasangMateri()
{
    // A replaced outline needs a new editor; the one in use keeps the rows (and the focus) the user works in.
    if (materi_ && revisiTerpasang_ == outline_.revisi)
        return;
    // Recorded together with the replacement, so the next segarkan() with the same revision leaves
    // the editor alone.
    revisiTerpasang_ = outline_.revisi;
    delete materi_;
    // The callback changes the text but not the revision. Typing therefore updates what is
    // previewed and saved without making the next segarkan() replace the editor under the cursor.
    materi_ = new DaftarMateri(outline_.teks, [this](const QString& teks) {
        outline_.teks = teks;
        if (jenisNilai_ != kLsp)
            pratinjau_->jadwal();
    });
    materi_->setObjectName(QStringLiteral("daftarMateriForm"));
    kolomBelakang_->addWidget(materi_);
}

void SertifikatForm::pilihHalaman(const QString& halaman)
{
    halamanNilai_ = halaman;
    // The outline is looked up for the title as it is now, before segarkan(), whose pasangMateri()
    // then puts the resulting text in the editor.
    if (halaman == QLatin1String("belakang"))
        sertifikat_form::ambilOutline(outline_, outlines_, judul_->teks());
    segarkan();
}

void SertifikatForm::isiMasaBerlaku()
{
    // No value means there is nothing to fill in, and the date in the field stays as it is.
    const std::optional<QString> tgl = sertifikat_form::isiMasaBerlaku(ctrl_.state().skema, kodeLsp_, bidang_->teks(),
                                                                       tglTerbit_->nilai(), tglBerlaku_->nilai());
    if (tgl)
        tglBerlaku_->setNilai(*tgl);
}

QCoro::Task<> SertifikatForm::muatOutline()
{
    QPointer<SertifikatForm> diri(this);
    auto tugas = layanan_.apiClient().post(QStringLiteral("daftar-outline-sertifikat"), Json::object());
    const Json r = co_await std::move(tugas);
    if (!diri)
        co_return;
    // An empty editor after a failed load would look like a title without an outline: say so.
    const std::optional<QString> galat = hasil_aksi::galat(r, QStringLiteral("Gagal memuat"));
    galatOutline_->setText(galat ? QStringLiteral("Outline tersimpan tidak bisa dimuat: ") + *galat : QString());
    galatOutline_->setVisible(galat.has_value());
    // The list is replaced as a whole and entries that are not objects are dropped, so later
    // lookups by title meet objects only.
    outlines_.clear();
    for (const Json& o : json::larik(r, "data"))
        if (o.is_object())
            outlines_.push_back(o);
    // The stored outline of the title, unless the user has begun one meanwhile.
    sertifikat_form::ambilOutline(outline_, outlines_, judul_->teks());
    segarkan();
}

QCoro::Task<> SertifikatForm::_ambilPeserta()
{
    QPointer<SertifikatForm> diri(this);
    tombolPeserta_->setMemuat(true);
    Json body = Json::object();
    body["noPnl"] = json::s(noPnl_);
    body["kodeSip"] = json::s(kodeSip_->teks());
    auto tugas = layanan_.apiClient().post(QStringLiteral("daftar-peserta-sertifikat"), std::move(body));
    const Json r = co_await std::move(tugas);
    if (!diri)
        co_return;
    tombolPeserta_->setMemuat(false);
    if (const auto galat = hasil_aksi::galat(r, QStringLiteral("Gagal"))) {
        hal_->setError(*galat);
        co_return;
    }
    // An empty participant list is told but does not end the run; any other answer clears an
    // earlier error.
    hal_->setError(sertifikat_form::pesertaKosong(r)
                       ? std::optional<QString>(QStringLiteral(
                             "Belum ada data peserta untuk kegiatan ini (invoice / registrasi web kantor)."))
                       : std::nullopt);
    // The field is read after the wait, so names typed during the fetch take part in the merge.
    daftarNama_->setTeks(sertifikat_form::gabungPeserta(daftarNama_->teks(), r));
    // An activity code already entered wins over the one in the reply.
    if (kodeSip_->teks().isEmpty())
        kodeSip_->setTeks(json::teks(r, "kodeSip"));
}

QCoro::Task<HasilAksi> SertifikatForm::_simpan()
{
    QPointer<SertifikatForm> diri(this);
    const sertifikat_form::NilaiForm n = nilai();
    // Copied before the wait because the page may be gone afterwards; the success text below uses
    // this copy, not the member.
    const bool banyak = banyak_;
    // The outline's fate is decided now, against the outlines loaded when the form opened; one the user did not
    // change stays as stored.
    const sertifikat_form::KeputusanOutline outline =
        sertifikat_form::keputusanOutline(n.jenis, n.judulTraining, outline_, outlines_);
    // The pointer to this page lets the controller see, when the save is done, whether the page
    // still exists; if not, the controller reloads the register itself.
    auto tugas = ctrl_.simpanForm(sertifikat_form::formData(n), banyak_, outline, QPointer<QObject>(this));
    const HasilSimpanForm h = co_await std::move(tugas);
    const HasilAksi hasil = HasilAksi::dari(h.reply, QStringLiteral("Gagal menyimpan"));
    if (!hasil.ok())
        co_return hasil;
    // The only member touched after the wait, hence the check. The result is still returned when
    // the page is gone.
    if (diri)
        hasil_ = h.reply;
    // Saved, but the outline failed: one orange bar from the page's door says both.
    if (h.galatOutline)
        co_return HasilAksi::peringatan(QStringLiteral("Sertifikat tersimpan, outline gagal: ") + *h.galatOutline);
    co_return HasilAksi::sukses(sertifikat_form::pesanSimpan(h.reply, banyak));
}
