/*
 * Runs the page of one toll card: its balance, the transactions of a chosen period and the linked
 * petty-cash lines, plus the sheets for adding or editing a record, choosing the period and
 * printing a report. The transactions come through muat_, whose change signal redraws the rows,
 * while the header follows the shared controller's card list. After a saved record the page first
 * reloads its transactions and then that card list, since the balance may have moved. Sheets are
 * awaited in coroutines, so code that touches the page afterwards first checks that it still
 * exists.
 */
#include "features/etoll/etoll_transaksi_screen.h"

#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/etoll/etoll_provider.h"
#include "features/etoll/etoll_transaksi_form.h"
#include "features/profil/profil_ringkas.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/batas_baris.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/sertifikat_pdf.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// The first day a period may contain. The message in periksaPeriode writes the same date out as
// text, so the two have to be changed together.
const QDate kAwalPilihan(2024, 1, 1);

QString warnaCss(QRgb w)
{
    return theme::css(w);
}

// A check that is already decided, in the shape a form's save takes.

// The chosen period's check: both days, inside 1 January 2024 to today, in order.
std::optional<QString> periksaPeriode(const std::optional<QDate>& d, const std::optional<QDate>& s)
{
    if (!d || !s)
        return QStringLiteral("Pilih tanggal awal dan akhir");
    // Three comparisons are enough: with the start not after the end, the start's lower limit also
    // covers the end, and the end's upper limit also covers the start. A period of a single day
    // passes.
    if (*d < kAwalPilihan || *s > QDate::currentDate() || *d > *s)
        return QStringLiteral("Periode harus di antara 01/01/2024 dan hari ini");
    return std::nullopt;
}

// The transaction sheet's save: a change of baris, or a new record on the card kodeKartu.
QCoro::Task<HasilAksi> simpanTransaksi(EtollController* ctrl, QPointer<FormTransaksi> form, std::optional<Json> baris,
                                       QString kodeKartu)
{
    // The sheet and its form can be gone by the time the save runs, and then there are no fields
    // left to read.
    if (!form)
        co_return HasilAksi::gagal(QStringLiteral("Form sudah ditutup"));
    auto hasil = form->form();
    // An input problem ends the save here with the form's own text, before any request is made.
    if (auto* pesan = std::get_if<QString>(&hasil))
        co_return HasilAksi::gagal(*pesan);
    Json f = std::get<Json>(std::move(hasil));
    // With a row this is an edit addressed by the row's id; without one it is a new record
    // addressed by the card's code.
    if (baris) {
        auto tugas = ctrl->ubah(json::bulat(*baris, "id"), std::move(f));
        co_return co_await std::move(tugas);
    }
    auto tugas = ctrl->catat(kodeKartu, std::move(f));
    co_return co_await std::move(tugas);
}

// The report sheet's save: the checks, then the PDF reply kept in laporan for opening once the sheet has closed.
QCoro::Task<std::optional<QString>> cetakLaporan(EtollController* ctrl, QPointer<FormLaporan> form, QString kodeKartu,
                                                 std::shared_ptr<Json> laporan)
{
    if (!form)
        co_return QStringLiteral("Form sudah ditutup");
    // The report's input is checked locally first, so a missing activity or an empty set of dates
    // never reaches the server.
    if (const auto pesan = etoll::periksaLaporan(form->kegiatan(), form->daftarTanggal()))
        co_return pesan;
    auto tugas = ctrl->laporan(kodeKartu, etoll::formLaporan(form->kegiatan(), form->daftarTanggal()));
    const Json reply = co_await std::move(tugas);
    // On a refusal laporan is left untouched and the message is returned. It is filled only when
    // the reply says ok, which is what the caller relies on when it opens the PDF.
    if (!json::benar(reply, "ok"))
        co_return hasil_aksi::pesan(reply, QStringLiteral("Gagal membuat laporan"));
    *laporan = reply;
    co_return std::nullopt;
}

} // namespace

// Opens with the current month so far: on 17 March 2025 the period is 2025-03-01 to 2025-03-17.
// The card passed in extra is kept as a snapshot for its code and as a fallback for the header.
EtollTransaksiScreen::EtollTransaksiScreen(Layanan& layanan, const Json& extra, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(etollControllerProvider(layanan))
    , kartu_(json::objek(extra, "kartu"))
    , kelola_(json::benar(extra, "kelola"))
    , dari_(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1))
    , sampai_(QDate::currentDate())
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("etoll-transaksi:"), QString(),
                                 QStringLiteral("Belum ada transaksi tol. Catat manual, atau tempel kartu lewat app "
                                                "HP Android.")))
{
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat transaksi"), this);
    connect(muat_, &MuatLayar::berubah, this, &EtollTransaksiScreen::tampilkan);
    setObjectName(QStringLiteral("etollTransaksiScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this]() -> QCoro::Task<> { return _muat(); });
    halaman_->setPengenal("id");
    // A transaction's actions run under "etoll-transaksi:<id>", a new one's save under
    // "etoll-transaksi:baru:<card>" in the whole-run set, so the page opened again while one runs shows its
    // buttons disabled.
    halaman_->setPembuatKartu([this](const Json& r, int) { return kartu(r); });
    // Refills an existing card widget for another row. The result tells the list whether the
    // widget was one that could be filled.
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return isiKartu(r, w); });
    auto* cetak = halaman_->appBar()->tambahAksiIkon(QStringLiteral("print"), QStringLiteral("Cetak laporan"));
    cetak->setObjectName(QStringLiteral("tombolCetakLaporan"));
    connect(cetak, &QToolButton::clicked, this, [this] { _laporan(); });

    // The header: the balance as the card list holds it now.
    auto* isiKepala = new QWidget;
    auto* kl = new QVBoxLayout(isiKepala);
    kl->setContentsMargins(16, 14, 16, 14);
    saldo_ = teks_label::teksPilih(QString(), 26, 700, warnaCss(theme::warna::primer));
    saldo_->setObjectName(QStringLiteral("saldoKartu"));
    dibaca_ = teks_label::teks(QString(), 13, 400, teks_label::abu());
    dibaca_->setObjectName(QStringLiteral("saldoDibaca"));
    kl->addWidget(saldo_);
    kl->addWidget(dibaca_);
    halaman_->tambahKepala(new NeuCard(isiKepala));

    periode_ = tombol::buat(QString(), tombol::Gaya::Outlined, QStringLiteral("calendar_today"));
    periode_->setObjectName(QStringLiteral("chipPeriode"));
    connect(periode_, &QPushButton::clicked, this, [this] { _pilihPeriode(); });
    auto* barisPeriode = new QWidget;
    auto* hp = new QHBoxLayout(barisPeriode);
    hp->setContentsMargins(0, 4, 0, 4);
    hp->addWidget(periode_);
    hp->addStretch(1);
    halaman_->tambahKepala(barisPeriode);

    // The petty-cash top-ups and usage linked to the card; shown only when there are some.
    aktivitasKotak_ = new QWidget;
    aktivitasKotak_->setObjectName(QStringLiteral("aktivitasPettyCash"));
    aktivitasIsi_ = new QVBoxLayout(aktivitasKotak_);
    aktivitasIsi_->setContentsMargins(0, 4, 0, 4);
    halaman_->tambahKepala(aktivitasKotak_);

    fab_ = new TombolMelayang(this, QStringLiteral("Catat tol"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolCatatTol"));
    fab_->beriRuang(halaman_->daftar());
    // Ties the add button to the key that _form uses when it saves a new record. Both build it
    // from "baru:" and the card's code; if they differed, the button would not follow the running
    // save.
    halaman_->berjalan().ikat(fab_->tombol(), halaman_->kunciAksi(QStringLiteral("baru:") + kode()));
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _form(); });

    // The controller outlives the page. Because the page is the receiver, Qt drops this connection
    // when the page is destroyed.
    connect(&ctrl_, &EtollController::berubah, this, &EtollTransaksiScreen::gambarKepala);
    // Both parts are drawn once by hand, since the signals connected above fire only on later
    // changes.
    gambarKepala();
    tampilkan();
}

// Read from the card the page was opened with, not from kartuSekarang(), which itself needs this
// code to look up the card.
QString EtollTransaksiScreen::kode() const
{
    return json::teks(kartu_, "kode");
}

const Json& EtollTransaksiScreen::balasan() const
{
    // A failed load withdraws the rows and every write: the page shows only its error.
    static const Json kosong = Json::object();
    // Returns a reference, so the empty object has to be static; a local one would be gone by the
    // time the caller read it.
    return muat_->error() ? kosong : muat_->data();
}

// Returns a copy of the rows, so callers can go on using them when the next reply arrives.
std::vector<Json> EtollTransaksiScreen::data() const
{
    return muat_->error() ? std::vector<Json>() : muat_->barisObjek();
}

// Read from the reply at each call and not stored, so the add button and a newly opened row sheet
// follow the latest load.
bool EtollTransaksiScreen::bolehTulis() const
{
    return json::bendera(balasan(), "bolehTulis");
}

// Prefers the row in the shared list, whose balance is renewed by reloads, and falls back to the
// opening snapshot when the list does not hold this card.
Json EtollTransaksiScreen::kartuSekarang() const
{
    return ctrl_.kartu(kode()).value_or(kartu_);
}

void EtollTransaksiScreen::gambarKepala()
{
    const Json k = kartuSekarang();
    halaman_->appBar()->setJudul(json::teks(k, "kendaraan"));
    saldo_->setText(teks_label::potong(format::formatRupiah(json::angka(k, "saldo"))));
    const QString dibaca = json::teks(k, "saldoDibacaAt");
    // Without a reading time the balance is labelled as recorded. With one, the text is cut to 16
    // characters, so "2025-03-05 07:05:33" is shown as "2025-03-05 07:05".
    QString t = dibaca.isEmpty() ? QStringLiteral("Saldo tercatat")
                                 : QStringLiteral("Dibaca dari kartu ") + etoll::enamBelas(dibaca);
    const QString pemegang = json::teks(k, "pemegang");
    if (!pemegang.isEmpty())
        t += QStringLiteral(" · ") + pemegang;
    dibaca_->setText(t);
}

// Redraws all that depends on the transactions reply. It runs on each change of muat_, including
// loading and failure, so it has to cope with an empty reply.
void EtollTransaksiScreen::tampilkan()
{
    const std::vector<Json> rows = data();
    std::vector<Json> aktivitas;
    // Entries that are not objects are skipped, because the drawing below reads named fields from
    // each one.
    for (const Json& r : json::larik(balasan(), "aktivitas"))
        if (r.is_object())
            aktivitas.push_back(r);
    // The count covers all rows but the sum only those of type PEMAKAIAN: three usages and one
    // top-up read as "4 transaksi" with the total of the three.
    periode_->setText(etoll::iso(dari_) + QStringLiteral(" s/d ") + etoll::iso(sampai_) + QStringLiteral(" · ") +
                      QString::number(rows.size()) + QStringLiteral(" transaksi · pemakaian ") +
                      format::formatRupiah(etoll::totalPemakaian(rows)));
    fab_->tombol()->setVisible(bolehTulis());

    // takeAt hands over the layout item, which must be deleted here, but the item does not own its
    // widget, so that is deleted separately. Without this step each redraw would add the lines
    // again below the old ones.
    while (QLayoutItem* it = aktivitasIsi_->takeAt(0)) {
        if (QWidget* w = it->widget())
            w->deleteLater();
        delete it;
    }
    aktivitasKotak_->setVisible(!aktivitas.empty());
    if (!aktivitas.empty()) {
        aktivitasIsi_->addWidget(teks_label::teks(QStringLiteral("Top up / pemakaian dari Petty Cash"), 14, 700));
        // The petty-cash lines sit above the list: the newest ones, and how many more there are.
        batas_baris::tambah(aktivitasIsi_, aktivitas, QStringLiteral("baris"), [this](const Json& a) {
            auto* baris = new QWidget;
            baris->setObjectName(QStringLiteral("barisAktivitas"));
            auto* h = new QHBoxLayout(baris);
            h->setContentsMargins(0, 2, 0, 2);
            auto* kiri = new QVBoxLayout;
            kiri->addWidget(teks_label::teks(json::teks(a, "keterangan"), 13));
            // Petty-cash lines spell the top-up kind "TOP_UP", while card transactions use
            // "TOPUP". The two are separate codes and must not be merged into one constant.
            kiri->addWidget(
                teks_label::teks(json::teks(a, "tanggal") + QStringLiteral(" · ") +
                                     (json::teks(a, "tipe") == QLatin1String("TOP_UP") ? QStringLiteral("Top up")
                                                                                       : QStringLiteral("Pemakaian")),
                                 12, 400, teks_label::abu()));
            h->addLayout(kiri, 1);
            h->addWidget(teks_label::teks(format::formatRupiah(json::angka(a, "nominal")), 13, 700));
            aktivitasIsi_->addWidget(baris);
        });
    }
    halaman_->tampilkan(muat_->loading(), muat_->error(), rows);
}

// A transaction's card: made empty and filled by isiKartu, also again for other rows as the list scrolls.
QWidget* EtollTransaksiScreen::kartu(const Json& baris)
{
    // The labels and the button start without row data. Their object names are how isiKartu finds
    // them again, so a name changed here has to be changed there too.
    auto* isi = new QWidget;
    auto* h = new QHBoxLayout(isi);
    h->setContentsMargins(16, 12, 16, 12);
    auto* kiri = new QVBoxLayout;
    auto* judul = teks_label::teks(QString(), 14, 600);
    judul->setObjectName(QStringLiteral("judulTransaksi"));
    judul->setMaximumHeight(judul->fontMetrics().lineSpacing() * 2 + 4); // at most two lines
    kiri->addWidget(judul);
    auto* ket = teks_label::teks(QString(), 12, 400, teks_label::abu());
    ket->setObjectName(QStringLiteral("keteranganTransaksi"));
    kiri->addWidget(ket);
    h->addLayout(kiri, 1);
    auto* nominal = teks_label::teks(QString(), 15, 700);
    nominal->setObjectName(QStringLiteral("nominalTransaksi"));
    h->addWidget(nominal);
    auto* klik = tombol::buat(QStringLiteral("Aksi"), tombol::Gaya::Text, QStringLiteral("more_horiz"));
    klik->setObjectName(QStringLiteral("tombolAksiTransaksi"));
    h->addWidget(klik);
    auto* k = new NeuCard(isi);
    // The name has to be set before isiKartu is called, which looks for it to recognise the card.
    k->setObjectName(QStringLiteral("kartuTransaksi"));
    isiKartu(baris, k);
    return k;
}

// Puts one row's data into a card made by kartu(). It returns false, changing nothing, when the
// widget is not such a card.
bool EtollTransaksiScreen::isiKartu(const Json& baris, QWidget* w)
{
    QWidget* isi = kartu_baris::isiBernama(w, QLatin1String("kartuTransaksi"));
    if (!isi)
        return false;
    teks_label::setel(isi->findChild<QLabel*>(QStringLiteral("judulTransaksi")), etoll::judulTransaksi(baris));
    teks_label::setel(isi->findChild<QLabel*>(QStringLiteral("keteranganTransaksi")),
                      etoll::keteranganTransaksi(baris));
    auto* nominal = isi->findChild<QLabel*>(QStringLiteral("nominalTransaksi"));
    teks_label::setel(nominal, etoll::nominalTransaksi(baris));
    const bool topUp = json::teks(baris, "tipe") == QLatin1String("TOPUP");
    // A usage gets an empty style on purpose: a reused card may still be green from the top-up it
    // showed before.
    const QString gaya = topUp ? QStringLiteral("color: %1;").arg(warnaCss(theme::warna::statusHijau)) : QString();
    // Setting a style sheet makes Qt work out the widget's style again, so it is skipped when
    // nothing changed, which matters while scrolling.
    if (nominal->styleSheet() != gaya)
        nominal->setStyleSheet(gaya);
    // The row's actions open under its key (the page binds the card to it): one sheet at a time per transaction.
    QPointer<EtollTransaksiScreen> diri(this);
    // The handler holds its own copy of the row, so it has to be set at every filling; otherwise
    // the button would act on the row shown earlier. The page is held weakly and checked at the
    // press.
    kartu_baris::saatDitekan(isi->findChild<QPushButton*>(QStringLiteral("tombolAksiTransaksi")), [diri, baris] {
        if (EtollTransaksiScreen* s = diri)
            s->halaman_->bukaAksi(json::pengenal(baris, "id").value_or(QString()),
                                  [s, baris] { return s->_aksi(baris); });
    });
    return true;
}

// Asks for the period as dari_ and sampai_ stand at this moment, so they must be set before the
// call. The outcome reaches the screen through muat_ and its signal, not through a return value.
QCoro::Task<> EtollTransaksiScreen::_muat()
{
    auto muat = muat_->muat(ctrl_.daftarTransaksi(kode(), etoll::iso(dari_), etoll::iso(sampai_)));
    co_await std::move(muat);
}

// Used after a change that can move the balance. The transactions come first; the card list
// follows, and its change signal redraws the header. With kelola_ set, the list of entries waiting
// for a card is reloaded as well.
QCoro::Task<> EtollTransaksiScreen::_segarkanSemua()
{
    QPointer<EtollTransaksiScreen> self(this);
    co_await _muat();
    // The page may have been closed during the first load, and both ctrl_ and kelola_ are reached
    // through it.
    if (!self)
        co_return;
    auto tugas = ctrl_.muat(kelola_);
    co_await std::move(tugas);
}

QCoro::Task<> EtollTransaksiScreen::_pilihPeriode()
{
    QPointer<EtollTransaksiScreen> self(this);
    auto* form = new KolomRentangTanggal;
    form->setObjectName(QStringLiteral("rentangPeriode"));
    form->setMinimumWidth(380);
    form->dari()->setBatas(kAwalPilihan, QDate::currentDate());
    form->sampai()->setBatas(kAwalPilihan, QDate::currentDate());
    form->dari()->setTanggal(dari_);
    form->sampai()->setTanggal(sampai_);
    // Shared with the save step so that the two days outlive the form, which is not read again
    // once the sheet has closed.
    auto pilihan = std::make_shared<std::pair<QDate, QDate>>();
    auto tugas = dialog_kit::jalankanForm(
        this, QStringLiteral("Pilih periode"), form,
        [form, pilihan] {
            const auto d = form->dari()->tanggal();
            const auto s = form->sampai()->tanggal();
            const auto pesan = periksaPeriode(d, s);
            // Written only after the check has passed, which also guarantees that both optionals
            // hold a date when they are dereferenced.
            if (!pesan)
                *pilihan = {*d, *s};
            return dialog_kit::langsung(pesan);
        },
        dialog_kit::Bentuk::Dialog, QStringLiteral("Terapkan"));
    const bool jadi = co_await std::move(tugas);
    if (!self || !jadi)
        co_return;
    // The page's period changes only after a confirmed sheet; cancelling leaves the old dates and
    // loads nothing.
    dari_ = pilihan->first;
    sampai_ = pilihan->second;
    co_await _muat();
}

// Serves both adding and editing: a row given means edit, none means a new record on this card.
// The operator choices are taken from the latest reply.
QCoro::Task<> EtollTransaksiScreen::_form(std::optional<Json> baris)
{
    QPointer<EtollTransaksiScreen> self(this);
    auto* form = new FormTransaksi(baris, json::objek(balasan(), "operator"));
    // The save step runs later, from the sheet, so it gets a weak pointer to the form plus its own
    // copies of the row and the card's code, and needs nothing from the page.
    QPointer<FormTransaksi> f(form);
    EtollController* ctrl = &ctrl_;
    const QString kodeKartu = kode();
    aksi_kit::SimpanHasil simpan = [ctrl, f, baris, kodeKartu] {
        return simpanTransaksi(ctrl, f, baris, kodeKartu);
    };
    const QString judul = baris ? QStringLiteral("Ubah transaksi tol") : QStringLiteral("Catat transaksi tol");
    const QString sukses = QStringLiteral("Transaksi tol tersimpan");
    bool jadi = false;
    if (baris) {
        // A row's sheet is opened from its actions, which hold the row's key already (aksi_kit::sambung).
        auto tugas =
            aksi_kit::jalankanFormHasil(this, judul, form, std::move(simpan), sukses, dialog_kit::Bentuk::Lembar);
        jadi = co_await std::move(tugas);
    } else {
        // A new record has no row key yet, so the save runs under "baru:" and the card's code, the
        // key the add button is bound to.
        auto tugas = aksi_kit::jalankanFormHasil(this, halaman_->berjalan(),
                                                 halaman_->kunciAksi(QStringLiteral("baru:") + kodeKartu), judul, form,
                                                 std::move(simpan), sukses, dialog_kit::Bentuk::Lembar);
        jadi = co_await std::move(tugas);
    }
    if (!self || !jadi)
        co_return;
    co_await _segarkanSemua();
}

// Printing has two stages: the sheet's save fetches the PDF while the sheet is still open, so an
// error can be shown there, and the file is opened after it has closed.
QCoro::Task<> EtollTransaksiScreen::_laporan()
{
    QPointer<EtollTransaksiScreen> self(this);
    auto* form = new FormLaporan(profil_ringkas::namaTampil(layanan_));
    QPointer<FormLaporan> f(form);
    EtollController* ctrl = &ctrl_;
    const QString kodeKartu = kode();
    // Carries the reply from the save step to the code after the sheet. Both hold a share, so it
    // stays valid if the page is closed while the request runs.
    auto laporan = std::make_shared<Json>();
    // The key contains the card's code and lies in the set taken from layanan_, so reports for two
    // different cards do not share a key.
    auto tugas = aksi_kit::jalankanFormHasil(
        this, aksi_kit::berjalan(layanan_), QStringLiteral("etoll-laporan:") + kodeKartu,
        QStringLiteral("Cetak laporan pemakaian e-Toll"), form,
        [ctrl, f, kodeKartu, laporan] { return aksi_kit::dariGalat(cetakLaporan(ctrl, f, kodeKartu, laporan)); },
        QString(), dialog_kit::Bentuk::Lembar, QStringLiteral("Cetak PDF"));
    const bool jadi = co_await std::move(tugas);
    if (!self || !jadi)
        co_return;
    // Reached only when the sheet reports success, and by then cetakLaporan has filled the shared
    // reply with the PDF text and the file name.
    auto buka = sertifikat_pdf::bukaPdfBase64(this, json::teks(*laporan, "pdf"), json::teks(*laporan, "namaFile"));
    co_await std::move(buka);
}
