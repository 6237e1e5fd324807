/*
 * Builds the certificate list page and keeps it in step with the controller. The chips, search
 * field and two pickers write their value into the controller and then load, while drawing waits
 * for the controller's change signal, which runs one redraw from its state. That redraw also
 * derives the three id lists that the bulk buttons count, show and send. Cards are built once as
 * empty frames and filled by position, so building and filling must agree on the layout order. The
 * form and detail pages are pushed on the navigator, and the list reloads after they close, for
 * the form only when it reports success.
 */
#include "features/sertifikat/sertifikat_screen.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/sertifikat/sertifikat_pdf.h"
#include "features/sertifikat/sertifikat_pengaturan.h"
#include "features/sertifikat/sertifikat_register.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_cari.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keys in the shared running set. Approve and submit both use kBulk, so one holds off the other;
// the floating button and the many-participants button both use kTambah for the same reason.
const QString kBulk = QStringLiteral("sertifikat:bulk");
const QString kTambah = QStringLiteral("sertifikat:tambah");

} // namespace

namespace sertifikat_screen {

// The ink colour stands in when no colour is given. The object name set here is the general one;
// lencanaStatus replaces it afterwards.
PilStatus* _lencana(const QString& teks, std::optional<QColor> warna)
{
    auto* p = new PilStatus(teks, warna.value_or(theme::c(theme::warna::tinta)));
    p->setObjectName(QStringLiteral("lencana"));
    return p;
}

PilStatus* lencanaStatus(const QString& status)
{
    const auto warna = sertifikat::warnaStatus(status);
    // A status without a colour of its own is passed on as nullopt, so the neutral fallback is
    // chosen in one place, in _lencana.
    PilStatus* p = _lencana(status, warna ? std::optional<QColor>(theme::c(*warna)) : std::nullopt);
    p->setObjectName(QStringLiteral("lencanaStatus"));
    return p;
}

QString barisKedua(const Json& baris, const SertifikatController& ctrl)
{
    QString t = json::teks(baris, "judulTraining");
    const QString perusahaan = json::teks(baris, "perusahaan");
    // Each part brings its own separator, so an empty company leaves no doubled dot: title "A"
    // with body "C" and no company gives "A · C".
    if (!perusahaan.isEmpty())
        t += QStringLiteral(" · ") + perusahaan;
    const QString kodeLsp = json::teks(baris, "kodeLsp");
    // The body code counts only on an LSP row. A code present on a row of another kind is ignored,
    // and the controller turns the code into the name that is shown.
    if (json::teks(baris, "jenis") == QLatin1String("LSP") && !kodeLsp.isEmpty())
        t += QStringLiteral(" · ") + ctrl.namaLsp(kodeLsp);
    return t;
}

QString teksTampil(int jumlahBaris, qint64 total)
{
    // Greater-or-equal also covers an empty list (0 of 0) and a total lower than the rows held.
    // With 50 rows of 320 the text reads "Menampilkan 50 terbaru dari 320 sertifikat. ...".
    if (jumlahBaris >= total)
        return QString();
    return QStringLiteral("Menampilkan %1 terbaru dari %2 sertifikat. Pakai cari atau pilih tab/filter.")
        .arg(jumlahBaris)
        .arg(total);
}

} // namespace sertifikat_screen

// Wires the page from top to bottom; the header widgets are added in the order of the tambahKepala
// calls. The connection to the controller and the first draw come last, because tampilkan touches
// the label, the bulk row and its three buttons, which must exist by then.
SertifikatScreen::SertifikatScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(layanan.kontroler<SertifikatController>())
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("sertifikat:"), QStringLiteral("Sertifikat"),
                                 QStringLiteral("Belum ada sertifikat.")))
    , berjalan_(aksi_kit::berjalan(layanan))
{
    setObjectName(QStringLiteral("sertifikatScreen"));
    // Runs before anything below reads the controller's state, such as the group the chips start
    // on.
    ctrl_.mulai();
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return _muat(); });
    halaman_->setPengenal("id");
    // The maker and the filler are a pair: the filler receives a card and another row, and answers
    // false when the card is not of the shape _kartu builds.
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiKartu(r, w); });

    QToolButton* atur = halaman_->appBar()->tambahAksiIkon(QStringLiteral("settings"), QStringLiteral("Pengaturan"));
    atur->setObjectName(QStringLiteral("tombolPengaturan"));
    connect(atur, &QToolButton::clicked, this, [this] { _pengaturan(); });
    tambahBanyak_ =
        halaman_->appBar()->tambahAksiIkon(QStringLiteral("group_add"), QStringLiteral("Tambah banyak peserta"));
    tambahBanyak_->setObjectName(QStringLiteral("tombolTambahBanyak"));
    // One new-certificate form at a time: a press while one is open does nothing.
    aksi_kit::sambung(tambahBanyak_, berjalan_, kTambah, [this] { return _form(nullptr, true); });

    chip_ = new BarisChip({{QStringLiteral("proses"), QStringLiteral("Belum Terbit")},
                           {QStringLiteral("terbit"), QStringLiteral("Terbit")},
                           {QStringLiteral("batal"), QStringLiteral("Dicabut / Diganti")},
                           {QString(), QStringLiteral("Semua")}});
    chip_->setObjectName(QStringLiteral("chipKelompok"));
    // Chosen before the signal is connected, so setting the starting chip does not itself start a
    // load.
    chip_->pilih({ctrl_.state().kelompok});
    halaman_->tambahKepala(chip_);
    // A click on any chip, the chosen one too, loads.
    // One click can report more than one change (the chip turned off, then the one turned on): they are taken
    // together, once the click is over.
    connect(chip_, &BarisChip::berubah, this, [this] {
        // The flag is up from the first change until the timer below runs, so the later changes of
        // the same click are dropped and one load follows instead of two.
        if (chipTertunda_)
            return;
        chipTertunda_ = true;
        // The screen is the timer's context object, so Qt drops the call if the screen is
        // destroyed first. The chips are read when the timer fires, not when the signal came, and
        // so show the final choice.
        QTimer::singleShot(0, this, [this] {
            chipTertunda_ = false;
            const QStringList terpilih = chip_->terpilih();
            if (terpilih.isEmpty()) {
                // Clicking the chosen chip turns it off and leaves nothing selected. With "terbit"
                // in the state, "terbit" is switched on again; the blocker keeps that from being
                // reported as a new change, which would schedule a second load.
                const QSignalBlocker blok(chip_);
                chip_->pilih({ctrl_.state().kelompok});
            } else {
                // The "Semua" chip has an empty string as its code, so choosing it passes an empty
                // group, which differs from having no chip selected.
                ctrl_.setKelompok(terpilih.front());
            }
            // Reached from both branches. The returned task is dropped on purpose here and in the
            // handlers below: a QCoro task starts at once and needs no one awaiting it.
            _muat();
        });
    });

    cari_ = new KolomCari(QStringLiteral("Cari nama, nomor, training, perusahaan"));
    cari_->setObjectName(QStringLiteral("cariSertifikat"));
    cari_->setJeda(400);
    halaman_->tambahKepala(cari_);
    // The text must be in the controller before the load starts, since _muat takes no arguments
    // and the controller is its one source for the filters.
    connect(cari_, &KolomCari::cari, this, [this](const QString& t) {
        ctrl_.setCari(t);
        _muat();
    });

    tampil_ = teks_label::teks(QString(), 12, 400, teks_label::abu());
    tampil_->setObjectName(QStringLiteral("labelTampil"));
    halaman_->tambahKepala(tampil_);

    auto* filter = new QWidget;
    auto* fl = new QHBoxLayout(filter);
    fl->setContentsMargins(0, 4, 0, 4);
    fl->setSpacing(12);
    jenis_ = new KolomPilihan(QStringLiteral("Jenis"), QStringLiteral("Semua"));
    jenis_->setObjectName(QStringLiteral("pilihJenis"));
    jenis_->setOpsi({{QStringLiteral("QOR"), QStringLiteral("QOR")}, {QStringLiteral("LSP"), QStringLiteral("LSP")}});
    status_ = new KolomPilihan(QStringLiteral("Status"), QStringLiteral("Semua"));
    status_->setObjectName(QStringLiteral("pilihStatus"));
    std::vector<OpsiPilihan> opsiStatus;
    // A status serves as its own code and label, so the picker hands back exactly the string that
    // the rows carry.
    for (const QString& s : sertifikat::semuaStatus())
        opsiStatus.push_back({s, s});
    status_->setOpsi(opsiStatus);
    fl->addWidget(jenis_, 1);
    fl->addWidget(status_, 1);
    halaman_->tambahKepala(filter);
    connect(jenis_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& k) {
        // The picker reports no choice as nullopt; the controller takes an empty string for it, as
        // it does for the group and the status.
        ctrl_.setJenis(k.value_or(QString()));
        _muat();
    });
    connect(status_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& k) {
        ctrl_.setStatus(k.value_or(QString()));
        _muat();
    });

    // The three buttons are created without text, because their captions hold counts. tampilkan
    // writes the captions and decides which buttons, and whether the row itself, can be seen.
    bulk_ = new QWidget;
    bulk_->setObjectName(QStringLiteral("tombolBulk"));
    auto* bl = new TataAlir(bulk_, 6, 6);
    tombolPdf_ = tombol::buat(QString(), tombol::Gaya::Outlined, QStringLiteral("picture_as_pdf"));
    tombolPdf_->setObjectName(QStringLiteral("tombolPdfBulk"));
    tombolSetujui_ = tombol::buat(QString(), tombol::Gaya::Filled, QStringLiteral("check"));
    tombolSetujui_->setObjectName(QStringLiteral("tombolSetujuiBulk"));
    tombolAjukan_ = tombol::buat(QString(), tombol::Gaya::Outlined, QStringLiteral("send"));
    tombolAjukan_->setObjectName(QStringLiteral("tombolAjukanBulk"));
    bl->addWidget(tombolPdf_);
    bl->addWidget(tombolSetujui_);
    bl->addWidget(tombolAjukan_);
    halaman_->tambahKepala(bulk_);
    // One bulk decision at a time for the whole run (its question included); the ids are taken at the press.
    connect(tombolPdf_, &QPushButton::clicked, this, [this] { _bukaPdf(); });
    // Through the runner's door, which shows the outcome; the list reloads after.
    aksi_kit::pasang(
        tombolSetujui_, this, berjalan_, kBulk, [this] { return _ajukanAtauSetujui(idSetujui_, true); }, QString(),
        [this] { return _muat(); });
    aksi_kit::pasang(
        tombolAjukan_, this, berjalan_, kBulk, [this] { return _ajukanAtauSetujui(idAjukan_, false); }, QString(),
        [this] { return _muat(); });

    tambah_ = new TombolMelayang(this, QStringLiteral("Tambah Sertifikat"), QStringLiteral("add"));
    tambah_->tombol()->setObjectName(QStringLiteral("tombolTambahSertifikat"));
    tambah_->beriRuang(halaman_);
    aksi_kit::sambung(tambah_->tombol(), berjalan_, kTambah, [this] { return _form(); });

    connect(&ctrl_, &SertifikatController::berubah, this, &SertifikatScreen::tampilkan);
    // A card emits the signal instead of opening the page itself, so the detail page is opened
    // from this one connection and other listeners can hear the click too.
    connect(this, &SertifikatScreen::kartuDiklik, this, [this](qint64 id) { _bukaDetail(id); });
    // Draws the state the controller already holds; without this the page would stay unfilled
    // until the next change signal.
    tampilkan();
}

// Defined here and not in the header, where TombolMelayang is only forward-declared.
QPushButton* SertifikatScreen::tombolTambah() const
{
    return tambah_->tombol();
}

SertifikatScreen::~SertifikatScreen() = default;

// A plain forward of the controller's task, not a coroutine: it uses nothing of the screen after
// the call, so it needs no guard for a screen that closes during the load.
QCoro::Task<> SertifikatScreen::_muat()
{
    return ctrl_.muat();
}

// The single place where state becomes display. It can run any number of times, because it
// overwrites the texts, ids and visibility it handles and keeps nothing from the previous pass.
void SertifikatScreen::tampilkan()
{
    const SertifikatState& s = ctrl_.state();
    if (s.loading) {
        // While loading, the list gets neither the error nor the rows. The label and the bulk
        // buttons below are still worked out from the rows in the state.
        halaman_->tampilkan(true, std::nullopt, {});
    } else {
        halaman_->tampilkan(false, s.error, s.data);
    }
    const QString t = sertifikat_screen::teksTampil(static_cast<int>(s.data.size()), s.total);
    tampil_->setText(t);
    tampil_->setVisible(!t.isEmpty());

    // The ids come from the loaded rows alone, not from the total: with 50 of 320 rows loaded, a
    // bulk action covers at most those 50. The permission to approve is an input too, so it must
    // be current in the state.
    const sertifikat::IdBulk ids = sertifikat::idBulk(s.data, s.bolehSetujui);
    idCetak_ = ids.cetak;
    idSetujui_ = ids.setujui;
    idAjukan_ = ids.ajukan;
    tombolPdf_->setText(QStringLiteral("PDF %1 QOR Terbit").arg(idCetak_.size()));
    // Bound again on each pass because the binding takes the id list, which may have just changed.
    sertifikat_pdf::ikat(tombolPdf_, layanan_, idCetak_);
    tombolSetujui_->setText(QStringLiteral("Setujui %1 QOR").arg(idSetujui_.size()));
    tombolAjukan_->setText(QStringLiteral("Ajukan %1 QOR").arg(idAjukan_.size()));
    tombolPdf_->setVisible(!idCetak_.empty());
    tombolSetujui_->setVisible(!idSetujui_.empty());
    tombolAjukan_->setVisible(!idAjukan_.empty());
    // The row is hidden as a whole when all three lists are empty, so that no bare strip is left
    // in the header. With 3 printable ids and nothing else, the row shows just "PDF 3 QOR Terbit".
    bulk_->setVisible(!idCetak_.empty() || !idSetujui_.empty() || !idAjukan_.empty());
}

// Builds the frame with empty texts and lets _isiKartu write the first row, so new and reused
// cards take the same path. The order of the addWidget and addLayout calls is a contract:
// _isiKartu finds the parts by index, and a widget inserted between them shifts the rest.
QWidget* SertifikatScreen::_kartu(const Json& baris)
{
    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("kartuSertifikat"));
    auto* h = new QHBoxLayout(isi);
    h->setContentsMargins(16, 12, 16, 12);
    h->setSpacing(12);

    auto* kiri = new QVBoxLayout;
    kiri->setSpacing(4);
    auto* atas = new QWidget;
    auto* alir = new TataAlir(atas, 6, 4);
    alir->setContentsMargins(0, 0, 0, 0);
    auto* nama = teks_label::teks(QString(), 15, 700);
    nama->setObjectName(QStringLiteral("namaPeserta"));
    nama->setWordWrap(false);
    alir->addWidget(nama);
    // The badges sit at fixed places after the name: 1 kind, 2 status, 3 last sending. The third
    // is created for every card and merely hidden when a row has nothing to show in it.
    alir->addWidget(sertifikat_screen::_lencana(QString()));
    alir->addWidget(sertifikat_screen::lencanaStatus(QString()));
    alir->addWidget(sertifikat_screen::_lencana(QString()));
    kiri->addWidget(atas);
    auto* kedua = teks_label::teks(QString(), 12, 400, teks_label::abu());
    kedua->setObjectName(QStringLiteral("barisKedua"));
    kiri->addWidget(kedua);
    h->addLayout(kiri, 1);

    auto* kanan = new QVBoxLayout;
    kanan->setSpacing(2);
    // The certificate number is larger, bold and in the default colour, the other two are small
    // and grey. qstrcmp compares the characters; == on these pointers would compare addresses.
    for (const char* n : {"nomorSertifikat", "nomorBlanko", "jumlahFile"}) {
        auto* l = teks_label::teks(QString(), qstrcmp(n, "nomorSertifikat") == 0 ? 13 : 12,
                                   qstrcmp(n, "nomorSertifikat") == 0 ? 600 : 400,
                                   qstrcmp(n, "nomorSertifikat") == 0 ? QString() : teks_label::abu());
        l->setObjectName(QString::fromLatin1(n));
        l->setAlignment(Qt::AlignRight);
        kanan->addWidget(l);
    }
    // The stretch comes after the labels, so they keep the indices 0 to 2 that the filler uses.
    kanan->addStretch(1);
    h->addLayout(kanan);

    auto* kartu = new NeuCard(isi, QMargins(0, 0, 0, 8));
    // The name must be set before _isiKartu is called, which looks up the content by it.
    kartu->setObjectName(QStringLiteral("kartuBaris"));
    _isiKartu(baris, kartu);
    return kartu;
}

// Writes every part on each call, empty values included, because the card may have shown another
// certificate before and a skipped part would keep the old text.
bool SertifikatScreen::_isiKartu(const Json& baris, QWidget* kartu)
{
    QWidget* isi = kartu_baris::isiBernama(kartu, QLatin1String("kartuBaris"));
    // The unchecked casts below rest on this test: only content with this name has the layout they
    // assume.
    if (!isi || isi->objectName() != QLatin1String("kartuSertifikat"))
        return false;
    auto* h = static_cast<QHBoxLayout*>(isi->layout());
    auto* kiri = h->itemAt(0)->layout();
    QLayout* alir = kiri->itemAt(0)->widget()->layout();
    teks_label::setel(static_cast<QLabel*>(alir->itemAt(0)->widget()), json::teks(baris, "namaPeserta"));
    const QString jenis = json::teks(baris, "jenis");
    static_cast<PilStatus*>(alir->itemAt(1)->widget())->setStatus(jenis, theme::c(theme::warna::tinta));
    const QString status = json::teks(baris, "status");
    const auto warna = sertifikat::warnaStatus(status);
    static_cast<PilStatus*>(alir->itemAt(2)->widget())
        ->setStatus(status, warna ? theme::c(*warna) : theme::c(theme::warna::tinta));
    const QString kirim = json::teks(baris, "kirimTerakhir");
    auto* lencanaKirim = static_cast<PilStatus*>(alir->itemAt(3)->widget());
    lencanaKirim->setStatus(QStringLiteral("Kirim: ") + kirim, theme::c(theme::warna::tinta));
    // The badge's text was set even for an empty value; visibility is what keeps a bare "Kirim: "
    // from showing. The blanko label below works the same way.
    kartu_baris::tampilkanBagian(lencanaKirim, !kirim.isEmpty(), "lencanaKirim");
    teks_label::setel(static_cast<QLabel*>(kiri->itemAt(1)->widget()), sertifikat_screen::barisKedua(baris, ctrl_));

    QLayout* kanan = h->itemAt(1)->layout();
    const QString nomor = json::teks(baris, "nomorSertifikat");
    teks_label::setel(static_cast<QLabel*>(kanan->itemAt(0)->widget()), nomor.isEmpty() ? QStringLiteral("-") : nomor);
    const QString blanko = json::teks(baris, "nomorBlanko");
    auto* labelBlanko = static_cast<QLabel*>(kanan->itemAt(1)->widget());
    teks_label::setel(labelBlanko, QStringLiteral("Blanko ") + blanko);
    kartu_baris::tampilkanBagian(labelBlanko, !blanko.isEmpty(), "nomorBlanko");
    const qint64 file = json::bulat(baris, "jumlahFile");
    // A count of 2 gives "2 file"; zero or less gives the words for no file.
    teks_label::setel(static_cast<QLabel*>(kanan->itemAt(2)->widget()),
                      file > 0 ? QStringLiteral("%1 file").arg(file) : QStringLiteral("belum ada file"));

    const qint64 id = json::bulat(baris, "id");
    QPointer<SertifikatScreen> diri(this);
    // Set on each fill because the handler carries the id; a reused card would otherwise still
    // open its earlier certificate. The guarded pointer covers a click that arrives after the
    // screen is gone.
    kartu_baris::saatDiklik(kartu, [diri, id] {
        if (diri)
            emit diri->kartuDiklik(id);
    });
    return true;
}

// The ids are taken by value, so they live in the coroutine's frame: a redraw while the question
// is open rewrites the member lists without changing what was asked about. A nullopt result means
// nothing was done, whether the list was empty, the answer was no or the screen has gone.
QCoro::Task<std::optional<HasilAksi>> SertifikatScreen::_ajukanAtauSetujui(std::vector<qint64> ids, bool setujui)
{
    if (ids.empty())
        co_return std::nullopt;
    QPointer<SertifikatScreen> diri(this);
    // Counted now, since the list is moved away once the answer is yes.
    const QString n = QString::number(ids.size());
    auto tanya = setujui ? dialog_kit::konfirmasi(
                               this, QStringLiteral("Setujui %1 sertifikat?").arg(n),
                               QStringLiteral("Nomor sertifikat dibuat sekarang dengan tanggal terbit hari ini dan "
                                              "tidak bisa diubah."),
                               QStringLiteral("Setujui"), QStringLiteral("Batal"))
                         : dialog_kit::konfirmasi(this, QStringLiteral("Ajukan %1 sertifikat QOR?").arg(n),
                                                  QStringLiteral("Sertifikat dikirim untuk disetujui."),
                                                  QStringLiteral("Ajukan"), QStringLiteral("Batal"));
    const bool ya = co_await std::move(tanya);
    // The screen is tested before anything else, because ctrl_ below is reached through it.
    if (!diri || !ya)
        co_return std::nullopt;
    // The date is read after the answer, not at the press: a question opened at 23:59 and
    // confirmed at 00:01 carries the new day.
    auto tugas = ctrl_.ajukanAtauSetujui(std::move(ids), setujui, QDate::currentDate());
    const Json r = co_await std::move(tugas);
    // From here only local values are used, so a screen closed during the request does no harm. A
    // failure keeps the message drawn from the reply; success gets one composed from the bulk
    // reply.
    HasilAksi hasil = HasilAksi::dari(r, QStringLiteral("Gagal"));
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = sertifikat::pesanBulk(r, setujui);
    co_return hasil;
}

QCoro::Task<> SertifikatScreen::_pengaturan()
{
    auto tugas = pengaturan_sertifikat::buka(this, layanan_, ctrl_);
    co_await std::move(tugas);
}

// The arguments select what the page receives: {} for a new certificate, {"sertifikat": row} for
// an edit, {"banyak": true} for many participants.
QCoro::Task<> SertifikatScreen::_form(Json baris, bool banyak)
{
    QPointer<SertifikatScreen> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    Json extra = Json::object();
    if (baris.is_object())
        extra["sertifikat"] = std::move(baris);
    if (banyak)
        extra["banyak"] = true;
    auto tugas = n->push(QStringLiteral("/sertifikat/form"), std::move(extra));
    // Resumes when the page closes and yields its result. Closing without a true "ok" leaves the
    // list as it is, and the screen may have gone in the meantime.
    const Json hasil = co_await std::move(tugas);
    // The form's own door showed the save; the list takes it in.
    if (diri && json::benar(hasil, "ok"))
        _muat();
}

QCoro::Task<> SertifikatScreen::_bukaPdf()
{
    auto tugas = sertifikat_pdf::buka(this, layanan_, idCetak_);
    co_await std::move(tugas);
}

// No result is read from the detail page, so the list reloads however it was closed. The guard is
// needed because this call stays suspended for as long as the page is open.
QCoro::Task<> SertifikatScreen::_bukaDetail(qint64 id)
{
    QPointer<SertifikatScreen> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    Json extra = Json::object();
    extra["id"] = id;
    auto tugas = n->push(QStringLiteral("/sertifikat/detail"), std::move(extra));
    co_await std::move(tugas);
    if (diri)
        _muat();
}
