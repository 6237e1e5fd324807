// Building the certificate form: its fields in order, the two pages, and the preview column.
#include "features/sertifikat/sertifikat_form.h"

#include "core/layanan.h"
#include "features/sertifikat/sertifikat_form_baris.h"
#include "features/sertifikat/sertifikat_register.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol_ikon_memuat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Adding many takes precedence: when banyak is set, edit is not looked at.
QString judulHalaman(bool banyak, bool edit)
{
    if (banyak)
        return QStringLiteral("Tambah Banyak Peserta");
    return edit ? QStringLiteral("Ubah Sertifikat") : QStringLiteral("Tambah Sertifikat");
}

// The starting text is set before the caller can connect anything, so filling the form does not
// set off the change handlers added later in bangun().
KolomTeks* kolom(const QString& label, const char* nama, const QString& teks, int maks, const QString& hint = {})
{
    auto* k = new KolomTeks(label, hint);
    k->setObjectName(QString::fromLatin1(nama));
    k->setMaks(maks);
    k->setTeks(teks);
    return k;
}

BarisTanggal* tanggal(const QString& label, const char* nama, const QString& nilai)
{
    auto* t = new BarisTanggal(label, nilai);
    t->setObjectName(QString::fromLatin1(nama));
    return t;
}

} // namespace

// An object under "sertifikat" in extra means editing that certificate; anything else there, or
// nothing, means a new one. The title is worked out in the initialiser list from banyak_ and
// edit_, and members are initialised in declaration order, so both must stay declared before hal_.
// All widgets must exist before the options and the refresh are applied, hence bangun() comes
// first.
SertifikatForm::SertifikatForm(Layanan& layanan, const Json& extra, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(layanan.kontroler<SertifikatController>())
    , baris_(json::objek(extra, "sertifikat"))
    , edit_(json::ambil(extra, "sertifikat") && json::ambil(extra, "sertifikat")->is_object())
    , banyak_(json::benar(extra, "banyak"))
    , hal_(new HalamanForm(judulHalaman(banyak_, edit_)))
{
    setObjectName(QStringLiteral("sertifikatForm"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hal_);
    bangun();

    // The page's door shows the save (green, or orange when the outline failed after it).
    hal_->setSimpanHasil([this] { return _simpan(); }, QString());
    // The save runs under the certificate's key for the whole run: the form opened again while it runs cannot send
    // it again.
    hal_->setBerjalan(aksi_kit::berjalan(layanan_), QStringLiteral("sertifikat-simpan:") +
                                                        (edit_ ? json::teks(baris_, "id") : QStringLiteral("baru")));
    // The navigator is looked up when the save is done, not kept, and without one the form just
    // stays. hasil_ goes back to the page that opened it.
    connect(hal_, &HalamanForm::tersimpan, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop(hasil_);
    });
    // Connected before pastikanPnl(), so that a change it brings about reaches the drop-downs. The
    // direct call after it covers lists the controller already holds, for which no signal would
    // come.
    connect(&ctrl_, &SertifikatController::berubah, this, &SertifikatForm::isiOpsi);
    isiOpsi();
    segarkan();
    ctrl_.pastikanPnl();
    muatOutline();
}

SertifikatForm::~SertifikatForm() = default;

// Creates every field for both kinds and for single and bulk entry alike, then connects them.
// Handlers store the new choice in a member first and call segarkan() after it, so the refresh
// sees the new value.
void SertifikatForm::bangun()
{
    const sertifikat_form::NilaiForm awal = edit_ ? sertifikat_form::dariBaris(baris_) : sertifikat_form::NilaiForm{};
    // These choices live in members beside their drop-downs, because the event and LSP lists can
    // arrive later and be replaced; isiOpsi() selects again from noPnl_ and kodeLsp_ each time.
    jenisNilai_ = awal.jenis;
    statusNilai_ = awal.status;
    noPnl_ = awal.noPnl;
    kodeLsp_ = awal.kodeLsp;

    segmen_ = new PilihanSegmen({{QStringLiteral("depan"), QStringLiteral("Halaman depan")},
                                 {QStringLiteral("belakang"), QStringLiteral("Belakang (outline)")}});
    segmen_->setObjectName(QStringLiteral("pilihHalaman"));
    connect(segmen_, &PilihanSegmen::berubah, this, [this](const QString& k) { pilihHalaman(k); });
    hal_->tambah(segmen_);

    depan_ = new QWidget;
    depan_->setObjectName(QStringLiteral("halamanDepan"));
    auto* d = new QVBoxLayout(depan_);
    d->setContentsMargins(0, 0, 0, 0);
    d->setSpacing(12);

    jenis_ = new KolomPilihan(QStringLiteral("Jenis"), QString());
    jenis_->setObjectName(QStringLiteral("pilihJenisSertifikat"));
    jenis_->setOpsi({{sertifikat_form::kQor, QStringLiteral("QOR (internal)")},
                     {sertifikat_form::kLsp, QStringLiteral("LSP (eksternal)")}});
    jenis_->pilih(jenisNilai_);
    // The kind is fixed once a certificate exists; it can be chosen just for a new one.
    jenis_->setEnabled(!edit_);
    // mengisi_ is true while isiOpsi() refills the lists. Signals caused by that are not choices
    // of the user and must not overwrite the stored values.
    connect(jenis_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& k) {
        if (mengisi_)
            return;
        jenisNilai_ = k.value_or(sertifikat_form::kQor);
        segarkan();
    });

    pnl_ = new KolomPilihan(QStringLiteral("Kegiatan / PNL (opsional)"), QStringLiteral("- tanpa PNL -"));
    pnl_->setObjectName(QStringLiteral("pilihPnl"));
    // This handler uses judul_ and perusahaan_, which are created further down. That works because
    // the members are read when it runs, and the first selection in pnl_ is made by isiOpsi()
    // after bangun() has finished.
    connect(pnl_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& k) {
        if (mengisi_)
            return;
        // An empty string stands for no event. While the event list is not loaded, the search
        // below runs on an empty list.
        noPnl_ = k.value_or(QString());
        // A chosen event fills the title and the company only where they are still empty.
        if (const auto p = sertifikat_form::cariPnl(ctrl_.state().pnl.value_or(std::vector<Json>{}), noPnl_)) {
            if (judul_->teks().isEmpty())
                judul_->setTeks(json::teks(*p, "judul"));
            if (perusahaan_->teks().isEmpty())
                perusahaan_->setTeks(json::teks(*p, "klien"));
        }
        segarkan();
    });

    kodeSip_ = kolom(QStringLiteral("Kode SIP (opsional)"), "kolomKodeSip", awal.kodeSip, 60);
    judul_ = kolom(QStringLiteral("Judul training"), "kolomJudulTraining", awal.judulTraining, 191);
    tglMulai_ = tanggal(QStringLiteral("Tanggal mulai"), "tanggalMulai", awal.tanggalMulai);
    tglSelesai_ = tanggal(QStringLiteral("Tanggal selesai"), "tanggalSelesai", awal.tanggalSelesai);
    perusahaan_ = kolom(QStringLiteral("Perusahaan"), "kolomPerusahaan", awal.perusahaan, 191);

    daftarNama_ = new KolomTeks(QStringLiteral("Nama peserta, satu nama per baris (maks. 100)"), {}, 4);
    daftarNama_->setObjectName(QStringLiteral("kolomDaftarNama"));
    // Caps the box at ten text lines plus 16 pixels: a line spacing of 18 gives 18 * 10 + 16 =
    // 196, so a long list of names does not push the other fields far down.
    daftarNama_->textEdit()->setMaximumHeight(daftarNama_->textEdit()->fontMetrics().lineSpacing() * 10 + 16);
    tombolPeserta_ = new TombolIkonMemuat(QStringLiteral("Ambil peserta dari PNL / kode SIP"), tombol::Gaya::Outlined,
                                          QStringLiteral("group"));
    tombolPeserta_->setObjectName(QStringLiteral("tombolAmbilPeserta"));
    // Two replies would add the same names twice: a press while the fetch runs does nothing.
    aksi_kit::sambungMuat(tombolPeserta_, [this] { return _ambilPeserta(); });
    nama_ = kolom(QStringLiteral("Nama peserta (sesuai sertifikat)"), "kolomNamaPeserta", awal.namaPeserta, 150);
    email_ = kolom(QStringLiteral("Email peserta (opsional)"), "kolomEmailPeserta", awal.emailPeserta, 191);
    email_->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    lsp_ = new KolomPilihan(QStringLiteral("LSP penerbit"), QStringLiteral("- pilih LSP -"));
    lsp_->setObjectName(QStringLiteral("pilihLsp"));
    // Besides the refresh, the new code changes the suggestions of the scheme field, which reads
    // kodeLsp_ in its callback.
    connect(lsp_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& k) {
        if (mengisi_)
            return;
        kodeLsp_ = k.value_or(QString());
        segarkan();
    });
    // The callback reads the schemes and the LSP code each time it is called, so later loads and
    // another LSP need no update of this field.
    bidang_ = new KolomSkema(QStringLiteral("Bidang / skema"), [this](const QString& teks) {
        return sertifikat_form::saranSkema(ctrl_.state().skema, kodeLsp_, teks);
    });
    bidang_->setObjectName(QStringLiteral("kolomBidang"));
    bidang_->setMaks(191);
    bidang_->setTeks(awal.bidang);
    // The validity date is completed first, so the refresh that follows already works with it.
    // Typing free text does not come through this signal.
    connect(bidang_, &KolomSkema::skemaDipilih, this, [this] {
        isiMasaBerlaku();
        segarkan();
    });
    kualifikasi_ = kolom(QStringLiteral("Kualifikasi / kompetensi"), "kolomKualifikasi", awal.kualifikasi, 191);
    nomorSertifikat_ = kolom(QStringLiteral("Nomor sertifikat"), "kolomNomorSertifikat", awal.nomorSertifikat, 80,
                             QStringLiteral("Nomor resmi dari LSP"));
    nomorRegistrasi_ =
        kolom(QStringLiteral("Nomor registrasi (No. Reg)"), "kolomNomorRegistrasi", awal.nomorRegistrasi, 80);
    nomorBlanko_ = kolom(QStringLiteral("Nomor blanko"), "kolomNomorBlanko", awal.nomorBlanko, 40);
    tglTerbit_ = tanggal(QStringLiteral("Tanggal terbit"), "tanggalTerbit", awal.tanggalTerbit);
    catatanNomor_ =
        teks_label::teks(QStringLiteral("Nomor sertifikat & tanggal terbit dibuat otomatis saat disetujui."), 12, 400,
                         teks_label::abu());
    catatanNomor_->setObjectName(QStringLiteral("catatanNomorOtomatis"));
    tglBerlaku_ = tanggal(QStringLiteral("Berlaku sampai"), "berlakuSampai", awal.berlakuSampai);

    status_ = new KolomPilihan(QStringLiteral("Status"), QString());
    status_->setObjectName(QStringLiteral("pilihStatusSertifikat"));
    connect(status_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& k) {
        if (mengisi_)
            return;
        // A cleared choice falls back to the planned status, so statusNilai_ always holds a value
        // after a choice.
        statusNilai_ = k.value_or(sertifikat_form::kDirencanakan);
        segarkan();
    });
    catatan_ = kolom(QStringLiteral("Catatan"), "kolomCatatan", awal.catatan, 500);
    auto* bantuan = teks_label::teks(
        QStringLiteral("QOR: pilih Menunggu Persetujuan kalau data sudah benar. LSP: status Terbit wajib ada nomor "
                       "sertifikat, tanggal terbit, nomor registrasi, dan nomor blanko. Setelah Terbit, data tidak "
                       "bisa diubah (pakai Ganti)."),
        12, 400, teks_label::abu());
    bantuan->setObjectName(QStringLiteral("bantuanSertifikat"));

    // The order of this list is the order on the page. The element type is spelled out because the
    // pointers have different widget types, from which the loop could not deduce a common one.
    // Adding them to the layout also makes depan_ their parent.
    for (QWidget* w :
         std::initializer_list<QWidget*>{jenis_,           pnl_,         kodeSip_,    judul_,         tglMulai_,
                                         tglSelesai_,      perusahaan_,  daftarNama_, tombolPeserta_, nama_,
                                         email_,           lsp_,         bidang_,     kualifikasi_,   nomorSertifikat_,
                                         nomorRegistrasi_, nomorBlanko_, tglTerbit_,  catatanNomor_,  tglBerlaku_,
                                         status_,          catatan_,     bantuan})
        d->addWidget(w);
    hal_->tambah(depan_);

    // Any of the four dates chosen on the picker may complete the validity date of an LSP certificate.
    for (BarisTanggal* t : {tglMulai_, tglSelesai_, tglTerbit_, tglBerlaku_}) {
        // Does nothing for the other kind, whose validity date is not completed from here. It
        // listens to dipilih, while the refresh below is tied to berubah.
        connect(t, &BarisTanggal::dipilih, this, [this] {
            if (jenisNilai_ == sertifikat_form::kLsp)
                isiMasaBerlaku();
        });
        connect(t, &BarisTanggal::berubah, this, &SertifikatForm::segarkan);
    }

    belakang_ = new QWidget;
    belakang_->setObjectName(QStringLiteral("halamanBelakang"));
    kolomBelakang_ = new QVBoxLayout(belakang_);
    kolomBelakang_->setContentsMargins(0, 0, 0, 0);
    kolomBelakang_->setSpacing(12);
    teksOutline_ = teks_label::teks(QString(), 12, 400, teks_label::abu());
    teksOutline_->setObjectName(QStringLiteral("teksOutline"));
    kolomBelakang_->addWidget(teksOutline_);
    galatOutline_ =
        teks_label::teks(QString(), 12, 400, QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
    galatOutline_->setObjectName(QStringLiteral("galatOutline"));
    // Stays out of the layout until there is an error to show, so no blank line is left under the
    // outline text.
    galatOutline_->hide();
    kolomBelakang_->addWidget(galatOutline_);
    hal_->tambah(belakang_);

    // Built last, after all fields exist, since the preview's request body is made from the form.
    hal_->setPratinjau(bangunPratinjau());

    // The title names the outline's title on the outline page; title and names change the preview.
    connect(judul_, &KolomTeks::berubah, this, [this] {
        segarkan();
        if (pratinjau_ && jenisNilai_ != sertifikat_form::kLsp)
            pratinjau_->jadwal();
    });
    // The single name and the bulk list are treated alike, as either can supply the name for the
    // preview. Unlike the title, they do not call segarkan().
    for (KolomTeks* k : {nama_, daftarNama_})
        connect(k, &KolomTeks::berubah, this, [this] {
            if (pratinjau_ && jenisNilai_ != sertifikat_form::kLsp)
                pratinjau_->jadwal();
        });
}

// Stacks the LSP note, the version choice and the preview in one column. All three are created
// whatever the kind, so switching it needs no rebuilding.
QWidget* SertifikatForm::bangunPratinjau()
{
    auto* kanan = new QWidget;
    kanan->setObjectName(QStringLiteral("kolomPratinjau"));
    auto* v = new QVBoxLayout(kanan);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    catatanLsp_ = teks_label::teks(QStringLiteral("Sertifikat LSP dicetak oleh LSP, tidak ada PDF dari sistem."), 13,
                                   400, teks_label::abu());
    catatanLsp_->setObjectName(QStringLiteral("catatanLsp"));
    v->addWidget(catatanLsp_);

    barisVersi_ = new QWidget;
    auto* h = new QHBoxLayout(barisVersi_);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    versi_ = new KolomPilihan(QStringLiteral("Versi"), QString());
    versi_->setObjectName(QStringLiteral("pilihVersi"));
    versi_->setOpsi(
        {{QStringLiteral("soft"), QStringLiteral("Soft-copy")}, {QStringLiteral("cetak"), QStringLiteral("Cetak F4")}});
    // Selected before the handler is connected, so the starting version does not call segarkan()
    // in the middle of the build.
    versi_->pilih(versiNilai_);
    versi_->setFixedWidth(200);
    h->addWidget(versi_);
    connect(versi_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& k) {
        if (mengisi_)
            return;
        // A cleared choice counts as the soft copy.
        versiNilai_ = k.value_or(QStringLiteral("soft"));
        segarkan();
    });
    v->addWidget(barisVersi_);

    // The body is given as a function and not as a value, so it can be built from the fields as
    // they stand when a preview is requested.
    pratinjau_ = new PratinjauPdf(
        layanan_.apiClient(), QStringLiteral("pratinjau-sertifikat"), [this] { return bodyPratinjau(); },
        QStringLiteral("Pratinjau"));
    pratinjau_->setObjectName(QStringLiteral("pratinjauSertifikat"));
    // The stretch of 1 gives the preview the spare height while it is visible, against 0 for the
    // spacer after it.
    v->addWidget(pratinjau_, 1);
    v->addStretch(0); // keeps the LSP note at the top while the preview is away
    return kanan;
}

// Rebuilds the event and LSP lists from the controller's state and restores the stored choices. It
// runs once from the constructor and again on each change of the controller, possibly while the
// user is filling in the form, so it must leave noPnl_ and kodeLsp_ as they are.
void SertifikatForm::isiOpsi()
{
    // Stored choices the lists lack (or every choice, when a list failed to load) stay as options of their own.
    const SertifikatState& s = ctrl_.state();
    // Must be set before the first setOpsi() and cleared after the last pilih(). A return in
    // between would leave it on, and the drop-down handlers would then ignore the user's choices.
    mengisi_ = true;
    std::vector<OpsiPilihan> opsiPnl;
    for (const Json& p : s.pnl.value_or(std::vector<Json>{})) {
        // Events without a number are skipped, because an empty code already means that no event
        // is chosen.
        const QString no = json::teks(p, "noPnl");
        if (!no.isEmpty())
            opsiPnl.push_back({no, sertifikat_form::labelPnl(p)});
    }
    pnl_->setOpsi(opsiPnl);
    // The empty string is turned into nullopt, so the list shows no choice instead of looking for
    // an option with an empty code.
    pnl_->pilih(noPnl_.isEmpty() ? std::nullopt : std::optional<QString>(noPnl_));
    std::vector<OpsiPilihan> opsiLsp;
    for (const Json& b : s.lsp) {
        const QString kode = json::teks(b, "kode");
        const QString nama = json::teks(b, "nama");
        // An entry without a code cannot be stored and is left out; one without a name shows its
        // code, so code "X1" with no name is listed as "X1".
        if (!kode.isEmpty())
            opsiLsp.push_back({kode, nama.isEmpty() ? kode : nama});
    }
    lsp_->setOpsi(opsiLsp);
    lsp_->pilih(kodeLsp_.isEmpty() ? std::nullopt : std::optional<QString>(kodeLsp_));
    // From here on, choices come from the user again and the handlers act on them.
    mengisi_ = false;
}
