/*
 * Edits a journal as a list of lines and sends it through the controller once debit equals credit.
 * Each BarisJurnal holds one line and remembers the stored values it was filled with; the screen
 * reads the lines twice over, in ringkasan for the live balance card and in _submit for what is
 * sent. Both get their amounts from senBaris in whole cents, so the card and the save add up the
 * same figures. In edit mode _muatExisting first fetches the journal, makes as many lines as it
 * has, gives them their account choices and then fills them.
 */
#include "features/akuntansi/jurnal_create_screen.h"

#include "core/hasil_aksi.h"
#include "core/nominal.h"
#include "features/akuntansi/akuntansi_provider.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pesan_form.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdlib>

namespace akuntansi {

// The sign is taken off before the digits are written and put in front of "Rp": -200 cents is
// written from 200 and reads "-Rp2".
QString rupiahTepat(qint64 sen)
{
    return sen < 0 ? QStringLiteral("-Rp") + nominal::tulisRupiah(-sen)
                   : QStringLiteral("Rp") + nominal::tulisRupiah(sen);
}

std::optional<qint64> senBaris(const KolomRupiahTersimpan* k)
{
    // An untouched field is read from its stored number, not from its text, so the result does not
    // depend on how the field writes it.
    if (!k->diubah())
        return nominal::dariReal(k->nilaiReal());
    const nominal::Bacaan b = k->bacaan();
    // An emptied field counts as zero. Were it reported as unreadable, _submit would refuse each
    // line that has only a debit or only a credit typed and the other side cleared.
    if (b.kosong)
        return qint64(0);
    return b.sen;
}

} // namespace akuntansi

namespace {

const QDate kTanggalAwal(2015, 1, 1);
const QDate kTanggalAkhir(2035, 1, 1);

// An empty number becomes no number, so the screen opens for a new journal and does not enter edit
// mode with nothing to fetch.
std::optional<QString> noDari(const Json& extra)
{
    const QString no = json::teks(extra, "noJurnal");
    return no.isEmpty() ? std::nullopt : std::optional<QString>(no);
}

} // namespace

BarisJurnal::BarisJurnal(QWidget* parent)
    : QWidget(parent)
    , akun_(new KolomPilihan(QStringLiteral("Akun"), QStringLiteral("- pilih akun -")))
    , debit_(new KolomRupiahTersimpan(QStringLiteral("Debit"), nominal::Sen::Boleh))
    , kredit_(new KolomRupiahTersimpan(QStringLiteral("Kredit"), nominal::Sen::Boleh))
    , ket_(new KolomTeks(QStringLiteral("Keterangan baris (opsional)")))
{
    setObjectName(QStringLiteral("barisJurnal"));
    akun_->setObjectName(QStringLiteral("pilihanAkun"));
    debit_->setObjectName(QStringLiteral("kolomDebit"));
    kredit_->setObjectName(QStringLiteral("kolomKredit"));
    ket_->setObjectName(QStringLiteral("kolomKeteranganBaris"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(akun_);
    auto* h = new QHBoxLayout;
    h->setSpacing(8);
    h->addWidget(debit_, 1);
    h->addWidget(kredit_, 1);
    v->addLayout(h);
    v->addWidget(ket_);
    v->addWidget(garisPemisah());
}

std::optional<QString> BarisJurnal::kodeAkun() const
{
    const std::optional<QString> kode = akun_->kode();
    // Trimming is only for the test: a code of spaces counts as none, but a real code is returned
    // exactly as chosen, so it still matches the chart.
    if (!kode || kode->trimmed().isEmpty())
        return std::nullopt;
    return kode;
}

void BarisJurnal::setTersimpan(const Json& baris)
{
    kodeAwal_ = json::teks(baris, "kodeAkun");
    // The label passed along serves an account that is not among the choices, such as one no
    // longer active.
    akun_->pilih(kodeAwal_.isEmpty() ? std::nullopt : std::optional<QString>(kodeAwal_),
                 kodeAwal_ + QStringLiteral(", ") + json::teks(baris, "namaAkun"));
    // Stored amounts keep their decimals; a zero shows as an empty field.
    const double d = json::angka(baris, "debit");
    const double k = json::angka(baris, "kredit");
    debit_->setTersimpan(d > 0 ? std::optional<double>(d) : std::nullopt);
    kredit_->setTersimpan(k > 0 ? std::optional<double>(k) : std::nullopt);
    ketAwal_ = json::teks(baris, "keterangan");
    ket_->setTeks(ketAwal_);
    // The texts are read back from the fields after filling, not built from the numbers, because
    // utuh later compares them with what the same fields show.
    debitAwal_ = debit_->teks();
    kreditAwal_ = kredit_->teks();
    // Keeps the amounts as they were read, zeros included, though a zero shows as an empty field.
    // The note is added only in utuh, and other stored keys are not kept.
    Json r = Json::object();
    r["kodeAkun"] = json::s(kodeAwal_);
    r["debit"] = d;
    r["kredit"] = k;
    tersimpan_ = std::move(r);
}

// Compares each field with its snapshot from setTersimpan. A field that was filled with an amount
// must also be unedited, while one that began empty is judged by its text alone: typing 5 in an
// empty debit and clearing it again still leaves the line as stored.
std::optional<Json> BarisJurnal::utuh() const
{
    // A stored line without its account is checked like a typed one: its amounts need an account.
    if (!tersimpan_ || kodeAwal_.trimmed().isEmpty() || akun_->kode().value_or(QString()) != kodeAwal_ ||
        ket_->teks() != ketAwal_ || debit_->teks() != debitAwal_ || kredit_->teks() != kreditAwal_ ||
        (!debitAwal_.isEmpty() && debit_->diubah()) || (!kreditAwal_.isEmpty() && kredit_->diubah()))
        return std::nullopt;
    Json r = *tersimpan_;
    // The note has not changed at this point, but it goes out trimmed, as the notes of typed lines
    // do.
    r["keterangan"] = json::s(ket_->teks().trimmed());
    return r;
}

JurnalCreateScreen::JurnalCreateScreen(Layanan& layanan, const Json& extra, QWidget* parent)
    : JurnalCreateScreen(layanan, noDari(extra), parent)
{
}

JurnalCreateScreen::JurnalCreateScreen(Layanan& layanan, std::optional<QString> noJurnal, QWidget* parent)
    : QWidget(parent)
    , ctrl_(akuntansiControllerProvider(layanan))
    , noJurnal_(std::move(noJurnal))
{
    setObjectName(QStringLiteral("jurnalCreateScreen"));
    halaman_ = new HalamanForm(_modeEdit() ? QString(QStringLiteral("Edit Jurnal ") + *noJurnal_)
                                           : QStringLiteral("Buat Jurnal"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);

    ket_ = new KolomTeks(QStringLiteral("Keterangan"));
    ket_->setObjectName(QStringLiteral("kolomKeterangan"));
    tanggal_ = new KolomTanggal(QStringLiteral("Tanggal"));
    tanggal_->setObjectName(QStringLiteral("kolomTanggal"));
    tanggal_->setBatas(kTanggalAwal, kTanggalAkhir);
    tanggal_->setTanggal(QDate::currentDate());
    // The editor makes its lines through this function, so each is a BarisJurnal; the cast in
    // baris and the filling in _muatExisting depend on that.
    baris_ = new EditorBaris([](int) { return new BarisJurnal; }, 2, 0, QStringLiteral("Tambah Baris"));
    baris_->setObjectName(QStringLiteral("editorBarisJurnal"));

    auto* isiKartu = new QWidget;
    auto* kv = new QVBoxLayout(isiKartu);
    kv->setContentsMargins(16, 12, 16, 12);
    kv->setSpacing(4);
    auto* angka = new QHBoxLayout;
    debit_ = teks_label::teksPilih(QString(), 14, 600);
    debit_->setObjectName(QStringLiteral("totalDebit"));
    kredit_ = teks_label::teksPilih(QString(), 14, 600);
    kredit_->setObjectName(QStringLiteral("totalKredit"));
    angka->addWidget(debit_, 1);
    angka->addWidget(kredit_, 1);
    kv->addLayout(angka);
    status_ = teks_label::teksPilih(QString(), 14, 700);
    status_->setObjectName(QStringLiteral("statusBalance"));
    kv->addWidget(status_);
    kartu_ = new NeuCard(isiKartu);
    kartu_->setObjectName(QStringLiteral("kartuBalance"));

    halaman_->tambah(ket_);
    halaman_->tambah(tanggal_);
    halaman_->tambah(teks_label::teks(QStringLiteral("Baris Jurnal"), 15, 700));
    halaman_->tambah(baris_);
    halaman_->tambah(kartu_);
    halaman_->setSimpanHasil([this] { return _submit(); }, QStringLiteral("Jurnal tersimpan"));
    // The save runs in the whole-run set under the journal's key: the editor closed and opened again for the same
    // journal while it runs cannot save it again.
    halaman_->setBerjalan(aksi_kit::berjalan(layanan),
                          noJurnal_ ? QStringLiteral("jurnal:") + *noJurnal_ : QStringLiteral("jurnal-baru"));
    // The result true tells the page below that something was saved. Without a Navigator around
    // the screen, nothing is closed.
    connect(halaman_, &HalamanForm::tersimpan, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop(true);
    });
    // A line just added has no choices yet, so the options are handed out on each change, before
    // the balance is worked out again.
    connect(baris_, &EditorBaris::berubah, this, [this] {
        isiOpsiAkun();
        perbaruiBalance();
    });
    // The choices follow the chart the hub's controller holds, through every reload.
    connect(&ctrl_, &AkuntansiController::berubah, this, &JurnalCreateScreen::isiOpsiAkun);
    isiOpsiAkun();
    perbaruiBalance();
    // Comes last because the load runs at once up to its first wait and uses the form built above.
    if (_modeEdit())
        _muatExisting();
}

JurnalCreateScreen::~JurnalCreateScreen() = default;

// Gives null when the editor's widget is not a BarisJurnal; the loops over the lines test for
// that.
BarisJurnal* JurnalCreateScreen::baris(int i) const
{
    return qobject_cast<BarisJurnal*>(baris_->baris(i));
}

void JurnalCreateScreen::isiOpsiAkun()
{
    std::vector<OpsiPilihan> opsi;
    for (const Json& a : ctrl_.state().akun) {
        // Inactive accounts are not offered for new choices; a stored line that uses one keeps it
        // through setTersimpan.
        if (!akuntansi::akunAktif(a))
            continue;
        const QString kode = json::teks(a, "kodeAkun");
        if (!kode.isEmpty())
            opsi.push_back({kode, kode + QStringLiteral(", ") + json::teks(a, "namaAkun")});
    }
    // This runs on each change in the editor, typing included, so a line that already has the same
    // list is left alone instead of having its choices set again.
    for (int i = 0; i < baris_->jumlah(); ++i)
        if (BarisJurnal* b = baris(i); b && b->akun()->opsi() != opsi)
            b->akun()->setOpsi(opsi);
}

// Sorts each line into one outcome: unreadable, without an account, or added to the totals. Take
// 1500.50 debit on one account, 1500.50 credit on another and 200 on a line with no account: both
// totals are 150050 cents and tanpaAkun is 1. Adding integers keeps the comparison exact, where
// sums of doubles such as 0.1 and 0.2 would miss 0.3.
JurnalCreateScreen::Ringkasan JurnalCreateScreen::ringkasan() const
{
    Ringkasan r;
    for (int i = 0; i < baris_->jumlah(); ++i) {
        BarisJurnal* b = baris(i);
        if (!b)
            continue;
        const auto d = akuntansi::senBaris(b->debit());
        const auto k = akuntansi::senBaris(b->kredit());
        // One unreadable side leaves out the whole line, so a readable debit next to it is not in
        // the total either.
        if (!d || !k) {
            ++r.takTerbaca;
            continue;
        }
        // An empty line without an account is no problem and is not counted.
        if (!b->kodeAkun()) {
            if (*d != 0 || *k != 0)
                ++r.tanpaAkun;
            continue;
        }
        r.debit += *d;
        r.kredit += *k;
    }
    return r;
}

// Reads all lines again on each call and turns the sum into rupiah only at the end, after the
// cents are added.
double JurnalCreateScreen::_totalDebit() const
{
    return nominal::keReal(ringkasan().debit);
}

double JurnalCreateScreen::_totalKredit() const
{
    return nominal::keReal(ringkasan().kredit);
}

void JurnalCreateScreen::perbaruiBalance()
{
    const Ringkasan r = ringkasan();
    debit_->setText(QStringLiteral("Debit: ") + akuntansi::rupiahTepat(r.debit));
    kredit_->setText(QStringLiteral("Kredit: ") + akuntansi::rupiahTepat(r.kredit));
    // Green only when the lines that will be sent agree to the cent and no typed amount is left out of them.
    QStringList masalah;
    if (r.takTerbaca > 0)
        masalah << QStringLiteral("%1 baris nominalnya tidak terbaca").arg(r.takTerbaca);
    if (r.tanpaAkun > 0)
        masalah << QStringLiteral("%1 baris belum memilih akun").arg(r.tanpaAkun);
    // The difference is put first in the list, ahead of the line counts. With 150050 cents debit
    // and 150000 credit it reads "Selisih Rp0,50".
    if (r.debit != r.kredit)
        masalah.prepend(QStringLiteral("Selisih ") + akuntansi::rupiahTepat(std::abs(r.debit - r.kredit)));
    // A form with nothing typed also passes, since zero equals zero; the minimum of two lines is
    // checked only in _submit.
    const bool pas = masalah.isEmpty();
    const QRgb warna = pas ? theme::warna::statusHijau : theme::warna::peringatan;
    status_->setText(pas ? QStringLiteral("Balance ✓") : masalah.join(QStringLiteral(" · ")));
    status_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(warna)));
    // The card on a pale tint of the same colour.
    QColor isi = theme::c(warna);
    isi.setAlphaF(0.12f);
    QColor dasar = theme::c(theme::warna::permukaan);
    // Mixes 88 parts of the surface colour with 12 of the status colour, channel by channel: 240
    // and 40 give (21120 + 480) / 100 = 216. The result is an opaque colour.
    const QColor campur((dasar.red() * 88 + isi.red() * 12) / 100, (dasar.green() * 88 + isi.green() * 12) / 100,
                        (dasar.blue() * 88 + isi.blue() * 12) / 100);
    kartu_->setWarna(campur);
}

// Checks the required fields, then the lines in order, then the count and the totals. The first
// failure ends it with its message, and the controller is called only after every check has
// passed. Lines are named from 1 in the messages, while the loop counts from 0.
QCoro::Task<HasilAksi> JurnalCreateScreen::_submit()
{
    if (auto pesan = pesan_form::periksaWajib({ket_, tanggal_}))
        co_return HasilAksi::gagal(*pesan);
    const QString keterangan = ket_->teks().trimmed();
    Json kirim = Json::array();
    qint64 debit = 0;
    qint64 kredit = 0;
    for (int i = 0; i < baris_->jumlah(); ++i) {
        BarisJurnal* b = baris(i);
        if (!b)
            continue;
        const auto senD = akuntansi::senBaris(b->debit());
        const auto senK = akuntansi::senBaris(b->kredit());
        if (!senD || !senK)
            co_return HasilAksi::gagal(
                QStringLiteral("Baris %1: %2").arg(i + 1).arg(nominal::contoh(nominal::Sen::Boleh)));
        // A stored line left as it was goes back as it came, also one of zero amounts.
        if (std::optional<Json> r = b->utuh()) {
            // The line is sent from its stored values, but its cents still go into the totals, so
            // the balance is checked over the whole journal and not just the changed lines.
            kirim.push_back(std::move(*r));
            debit += *senD;
            kredit += *senK;
            continue;
        }
        // Reached only by typed or changed lines, as unchanged stored ones have already been added
        // above.
        const std::optional<QString> kode = b->kodeAkun();
        if (!kode) {
            // An amount without its account is never dropped silently: the totals would not be what was typed.
            if (*senD != 0 || *senK != 0)
                co_return HasilAksi::gagal(QStringLiteral("Baris %1: pilih akun untuk jumlah yang diisi").arg(i + 1));
            continue;
        }
        // A line with an account but no amount is left out without a message, and so does not help
        // to reach the two lines needed below.
        if (*senD <= 0 && *senK <= 0)
            continue;
        // What is sent is what the field shows: a stored amount untouched, else the amount read from the text.
        const double d = b->debit()->nilaiReal();
        const double k = b->kredit()->nilaiReal();
        Json r = Json::object();
        r["kodeAkun"] = json::s(*kode);
        r["debit"] = d;
        r["kredit"] = k;
        r["keterangan"] = json::s(b->keterangan()->teks().trimmed());
        kirim.push_back(std::move(r));
        debit += *senD;
        kredit += *senK;
    }
    // Counts the lines that will be sent, not those on screen; an unchanged stored line of zero
    // amounts counts too.
    if (kirim.size() < 2)
        co_return HasilAksi::gagal(QStringLiteral("Jurnal minimal 2 baris (1 Debit + 1 Kredit)"));
    // An exact comparison in cents with no tolerance: 1500.50 against 1500.00 is 150050 against
    // 150000 and is refused.
    if (debit != kredit)
        co_return HasilAksi::gagal(QStringLiteral("Total Debit harus sama dengan total Kredit"));

    Json form = Json::object();
    form["tanggal"] = json::s(tanggal_->kirim());
    form["keterangan"] = json::s(keterangan);
    form["baris"] = std::move(kirim);
    // After the wait only the reply is used and no member is read. Code added there that touches
    // the screen would need a QPointer test like the one in _muatExisting.
    auto tugas = _modeEdit() ? ctrl_.ubahJurnal(*noJurnal_, std::move(form)) : ctrl_.buatJurnal(std::move(form));
    // The page's door shows the save.
    co_return HasilAksi::dari(co_await std::move(tugas), QStringLiteral("Gagal menyimpan jurnal"));
}

// Must be called only in edit mode, because it reads noJurnal_ without testing it.
QCoro::Task<> JurnalCreateScreen::_muatExisting()
{
    QPointer<JurnalCreateScreen> diri(this);
    loading_ = true;
    halaman_->setSibuk(true); // nothing can be saved before the stored journal is in the form
    auto tugas = ctrl_.detailJurnal(*noJurnal_);
    const Json reply = co_await std::move(tugas);
    // The editor may have been closed while the journal was being fetched; no member may be used
    // before this test.
    if (!diri)
        co_return;
    loading_ = false;
    // Released before the reply is judged, so the form does not stay busy after a failed load.
    halaman_->setSibuk(false);
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat jurnal"))) {
        halaman_->setGagalMuat(*galat);
        co_return;
    }
    const Json& data = json::objek(reply, "data");
    ket_->setTeks(json::teks(data, "keterangan"));
    const QString tanggal = json::teks(data, "tanggal");
    if (!tanggal.isEmpty()) {
        // A date stored in another writing is shown and sent back as it came until a date is picked.
        tanggal_->setTersimpan(tanggal);
    }
    const Json& rows = json::larik(data, "baris");
    // A journal without lines keeps the editor's own empty lines; its note and date are already in
    // place.
    if (rows.empty())
        co_return;
    // The order matters: first the right number of lines, then their choices, then the stored
    // values, so that each account is picked with the current chart already in the line.
    baris_->aturUlang(static_cast<int>(rows.size()));
    isiOpsiAkun();
    for (int i = 0; i < baris_->jumlah() && i < static_cast<int>(rows.size()); ++i)
        baris(i)->setTersimpan(rows.at(static_cast<std::size_t>(i)));
    // Works out the balance once more with all lines filled, whether or not the filling itself
    // reported changes.
    perbaruiBalance();
}
