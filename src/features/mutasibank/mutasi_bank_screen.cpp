/*
 * Lets the user pair incoming money from a bank statement with unpaid invoices and record it as
 * payments. Invoices arrive from the server on first show, and the statement comes from a chosen
 * file; either may come first. gambar rereads the statement into entries and unread rows, then the
 * list asks kartu for one card per index, with suggestions computed as the card is built.
 * Recording asks for confirmation, posts the payment and lowers the invoice's rest in memory.
 * Recorded entries and running actions are held outside the screen, so they survive its closing.
 */
#include "features/mutasibank/mutasi_bank_screen.h"

#include "core/api_client.h"
#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/nominal.h"
#include "features/mutasibank/mutasi_bank_tercatat.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <variant>

using mutasi_bank::Entri;

namespace {

// Both arrays follow the index used for kolom_ and in its selection handler: 0 is the date, 1 the
// description, 2 the incoming amount. Changing the order here means changing that handler and
// isiPilihanKolom too.
const char* const kLabelKolom[3] = {"Tanggal", "Keterangan", "Nominal masuk"};
const char* const kNamaKolom[3] = {"pilihKolomTanggal", "pilihKolomKeterangan", "pilihKolomNominal"};

// A statement amount with its cents, as it stands in the file ("Rp1.500.000", "Rp1.500.000,50").
QString rupiah(qint64 sen)
{
    return QStringLiteral("Rp") + nominal::tulisRupiah(sen);
}

// The invoice number of a row as text.
QString noInvoice(const Json& inv)
{
    return json::teks(inv, "noInvoice");
}

} // namespace

MutasiBankScreen::MutasiBankScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , appBar_(new AppBar(QStringLiteral("Cocokkan Mutasi Bank")))
    , banner_(new ErrorBanner)
    , tombolFile_(tombol::buat(QStringLiteral("Pilih file CSV"), tombol::Gaya::Filled, QStringLiteral("upload_file")))
    , barisKolom_(new QWidget)
    , jumlah_(teks_label::teks(QString(), 13, 600))
    , daftar_(new DaftarKartu)
    , berjalan_(aksi_kit::berjalan(layanan))
    , tercatat_(layanan.kontroler<MutasiBankTercatat>())
{
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("mutasiBankScreen"));
    // A payment recorded from a screen closed meanwhile, or the session's end, shows at once.
    connect(&tercatat_, &MutasiBankTercatat::berubah, this, [this] {
        // Before a file has been read there are no entry cards whose state could have changed, so
        // there is nothing to redraw.
        if (mutasi_)
            gambar();
    });
    auto* muat = appBar_->tambahAksiIkon(QStringLiteral("refresh"), QStringLiteral("Muat ulang daftar invoice"));
    muat->setObjectName(QStringLiteral("tombolMuatInvoice"));
    connect(muat, &QToolButton::clicked, this, [this] { _muatInvoice(); });

    auto* kepala = new QWidget;
    auto* kv = new QVBoxLayout(kepala);
    kv->setContentsMargins(16, 4, 16, 4);
    kv->setSpacing(10);
    banner_->setObjectName(QStringLiteral("bannerInvoice"));
    kv->addWidget(banner_);
    auto* petunjuk =
        teks_label::teks(QStringLiteral("Unduh mutasi rekening (CSV) dari internet banking lalu pilih "
                                        "filenya. Hanya uang masuk yang dicocokkan ke invoice belum lunas."),
                         12, 400, teks_label::abu());
    petunjuk->setObjectName(QStringLiteral("petunjukMutasi"));
    kv->addWidget(petunjuk);
    tombolFile_->setObjectName(QStringLiteral("tombolPilihFile"));
    kv->addWidget(tombolFile_, 0, Qt::AlignLeft);
    connect(tombolFile_, &QPushButton::clicked, this, [this] { _pilihFile(); });

    auto* hk = new QHBoxLayout(barisKolom_);
    hk->setContentsMargins(0, 0, 0, 0);
    hk->setSpacing(10);
    for (int i = 0; i < 3; ++i) {
        kolom_[i] = new KolomPilihan(QString::fromUtf8(kLabelKolom[i]), QString());
        kolom_[i]->setObjectName(QString::fromLatin1(kNamaKolom[i]));
        hk->addWidget(kolom_[i], 1);
        connect(kolom_[i], &KolomPilihan::dipilih, this, [this, i](const std::optional<QString>& kode) {
            // isiPilihanKolom also sets these selectors from code. A signal raised meanwhile is
            // not a user's choice and must not alter the guessed columns, least of all clear the
            // debit or mark column below.
            if (mengisiKolom_ || !mutasi_ || !kode)
                return;
            const int nilai = kode->toInt();
            // A reference into mutasi_, so the assignment below changes the columns that the next
            // baca uses.
            int& sasaran = i == 0   ? mutasi_->kolom.tanggal
                           : i == 1 ? mutasi_->kolom.keterangan
                                    : mutasi_->kolom.nominal;
            // Choosing the column already in use changes nothing, so the list is not rebuilt and
            // keeps its place.
            if (sasaran == nilai)
                return;
            sasaran = nilai;
            // The user says this column holds the money coming in: it is no longer read as the debit or the mark.
            if (i == 2 && mutasi_->kolom.debit == nilai)
                mutasi_->kolom.debit = -1;
            if (i == 2 && mutasi_->kolom.tanda == nilai)
                mutasi_->kolom.tanda = -1;
            // Another column can yield quite different entries, so the old scroll position has no
            // meaning and is not kept.
            gambar(false);
        });
    }
    kv->addWidget(barisKolom_);
    jumlah_->setObjectName(QStringLiteral("jumlahTransaksi"));
    kv->addWidget(jumlah_);
    // Column selectors and the count describe a loaded statement; they stay hidden until gambar
    // finds one in mutasi_.
    barisKolom_->hide();
    jumlah_->hide();

    daftar_->setObjectName(QStringLiteral("daftarMutasi"));
    daftar_->setPadding(QMargins(16, 4, 16, message_bar::kRuangTombolMengambang));
    // Cards are built by index from entri_ and takTerbaca_ as they stand at that moment, so
    // whoever changes either list must also give the new total to setJumlah, as gambar does.
    daftar_->setPembuat([this](int i) { return kartu(i); });

    // The widgets above were created without a parent. Adding them to this layout makes the screen
    // their parent, which then deletes them.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(appBar_);
    l->addWidget(kepala);
    l->addWidget(daftar_, 1);
}

MutasiBankScreen::~MutasiBankScreen() = default;

void MutasiBankScreen::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A widget receives a show event each time it becomes visible again; the flag limits the
    // automatic load to the first one. Later reloads come from the refresh button.
    if (!sudahTampil_) {
        sudahTampil_ = true;
        _muatInvoice();
    }
}

QCoro::Task<> MutasiBankScreen::_muatInvoice()
{
    QPointer<MutasiBankScreen> diri(this);
    // The number is taken before the request is sent. If refresh is pressed twice, the reply to
    // the first request no longer holds the latest number and is dropped, so it cannot overwrite
    // the newer list.
    const quint64 ke = pemuat_->mulai();
    auto tugas = layanan_.apiClient().post(QStringLiteral("daftar-invoice"), Json::object());
    const Json reply = co_await std::move(tugas);
    // The screen may have been destroyed during the wait. diri is tested first because pemuat_ is
    // a member and may not be touched once the screen is gone.
    if (!diri || !pemuat_->masihTerbaru(ke))
        co_return;
    const std::optional<QString> galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat daftar invoice"));
    if (!galat) {
        // The whole list is replaced, including rests that _dicatat lowered locally; from here on
        // the server's figures count.
        invoice_ = mutasi_bank::invoiceBelumLunas(reply);
        invoiceDimuat_ = true;
        banner_->setTeks(std::nullopt);
    } else if (!invoiceDimuat_) {
        // Without the invoices no entry can get a suggestion: say so instead of listing them as unmatched.
        banner_->setTeks(QStringLiteral("Daftar invoice belum lunas tidak bisa dimuat, jadi belum ada saran: ") +
                         *galat);
    } else {
        // The invoices loaded before (with what was recorded here) stay.
        _pesan(*galat, false);
    }
    // Suggestions depend on invoice_, so a statement that was read before the invoices arrived
    // gets them with this redraw.
    gambar();
}

QCoro::Task<> MutasiBankScreen::_pilihFile()
{
    QPointer<MutasiBankScreen> diri(this);
    auto tugas = dialog_kit::bukaFile(this, QStringLiteral("Pilih file CSV"), QStringLiteral("CSV (*.csv *.txt)"));
    const std::optional<QString> path = co_await std::move(tugas);
    // An empty result means no file was chosen; the statement already on screen stays as it is.
    if (!diri || !path || path->isEmpty())
        co_return;
    _bacaFile(*path);
}

void MutasiBankScreen::_bacaFile(const QString& path)
{
    auto hasil = mutasi_bank::bacaFile(path);
    if (const auto* gagal = std::get_if<mutasi_bank::GagalBaca>(&hasil)) {
        _pesan(mutasi_bank::pesanGagal(*gagal), false);
        // Leaving before mutasi_ is assigned keeps the earlier statement, its columns and its
        // cards after a failed read.
        return;
    }
    mutasi_ = std::get<mutasi_bank::Mutasi>(std::move(hasil));
    // Must follow the assignment above, because it reads the header and the guessed columns from
    // mutasi_.
    isiPilihanKolom();
    gambar(false);
}

// Fills the three selectors from the statement's header; mutasi_ must hold a value. An option's
// code is its column index as text, which the selection handler turns back with toInt, so two
// columns with the same title remain distinct. A column with an empty title at index 2 is shown as
// "Kolom 3".
void MutasiBankScreen::isiPilihanKolom()
{
    mengisiKolom_ = true;
    std::vector<OpsiPilihan> opsi;
    for (int i = 0; i < mutasi_->header.size(); ++i) {
        const QString sel = mutasi_->header.at(i);
        opsi.push_back({QString::number(i), sel.isEmpty() ? QStringLiteral("Kolom %1").arg(i + 1) : sel});
    }
    const int pilihan[3] = {mutasi_->kolom.tanggal, mutasi_->kolom.keterangan, mutasi_->kolom.nominal};
    for (int i = 0; i < 3; ++i) {
        kolom_[i]->setOpsi(opsi);
        kolom_[i]->pilih(QString::number(pilihan[i]));
    }
    mengisiKolom_ = false;
}

// The returned indexes point into invoice_ as it is now, so they must be used before that list is
// replaced.
std::vector<mutasi_bank::Saran> MutasiBankScreen::_cocok(const QString& keterangan, double nominal) const
{
    return mutasi_bank::cocokkan(invoice_, keterangan, nominal);
}

// Rebuilds everything shown from mutasi_, so a changed column or a new file needs no other update.
// Entries come first and unread rows after them: 5 entries and 2 unread rows make 7 cards, with
// the unread ones at indexes 5 and 6. kartu relies on this order.
void MutasiBankScreen::gambar(bool pertahankanPosisi)
{
    barisKolom_->setVisible(mutasi_.has_value());
    jumlah_->setVisible(mutasi_.has_value());
    mutasi_bank::Bacaan bacaan = mutasi_ ? mutasi_bank::baca(*mutasi_) : mutasi_bank::Bacaan{};
    entri_ = std::move(bacaan.masuk);
    takTerbaca_ = std::move(bacaan.takTerbaca);
    QString jumlah = QString::number(entri_.size()) + QStringLiteral(" transaksi masuk");
    if (!takTerbaca_.empty())
        jumlah += QStringLiteral(" · ") + QString::number(takTerbaca_.size()) + QStringLiteral(" baris tidak terbaca");
    jumlah_->setText(jumlah);
    // Unread rows are listed after the entries, each with its reason; none of them is offered for matching.
    daftar_->setJumlah(static_cast<int>(entri_.size() + takTerbaca_.size()), pertahankanPosisi);
}

QWidget* MutasiBankScreen::kartuTakTerbaca(const mutasi_bank::TakTerbaca& t)
{
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(4);
    auto* judul = teks_label::teks(QStringLiteral("Tidak terbaca: ") + t.alasan, 13, 700,
                                   QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
    judul->setObjectName(QStringLiteral("alasanTakTerbaca"));
    v->addWidget(judul);
    // baris counts data rows from 0 and leaves out the header, so the first row after the header
    // is shown as 1.
    auto* baris = teks_label::teksPilih(QStringLiteral("Baris data ke-%1: ").arg(t.baris + 1) + t.isi, 12);
    baris->setObjectName(QStringLiteral("isiTakTerbaca"));
    v->addWidget(baris);
    auto* k = new NeuCard(isi);
    k->setObjectName(QStringLiteral("kartuTakTerbaca"));
    return k;
}

// Builds the card for one list index, or returns null when the index is outside both lists. With 5
// entries and 2 unread rows, index 4 is the last entry, index 6 is takTerbaca_[1], and index 7
// gives null.
QWidget* MutasiBankScreen::kartu(int i)
{
    // The order of these tests matters: a negative index is ruled out before the cast to an
    // unsigned type, and the entry count is compared before it is subtracted, so the difference
    // cannot wrap round.
    if (i >= 0 && static_cast<std::size_t>(i) >= entri_.size() &&
        static_cast<std::size_t>(i) - entri_.size() < takTerbaca_.size())
        return kartuTakTerbaca(takTerbaca_[static_cast<std::size_t>(i) - entri_.size()]);
    if (i < 0 || static_cast<std::size_t>(i) >= entri_.size())
        return nullptr;
    const Entri e = entri_[static_cast<std::size_t>(i)];
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(4);
    auto* judul = teks_label::teksPilih(rupiah(e.sen) + QStringLiteral("  ·  ") + e.tgl, 14, 700);
    judul->setObjectName(QStringLiteral("judulEntri"));
    v->addWidget(judul);
    auto* ket = teks_label::teks(e.ket, 13);
    ket->setObjectName(QStringLiteral("keteranganEntri"));
    v->addWidget(ket);
    // The stored value is the number of the invoice paid. A recorded entry shows it in place of
    // suggestions, so its card offers no button for recording it again.
    if (auto it = tercatat_.semua().constFind(e.id); it != tercatat_.semua().constEnd()) {
        auto* sudah = teks_label::teks(QStringLiteral("Sudah dicatat ") + *it, 13, 600,
                                       QStringLiteral("color: %1;").arg(theme::css(theme::warna::statusHijau)));
        sudah->setObjectName(QStringLiteral("sudahDicatat"));
        v->addWidget(sudah);
    } else {
        QPointer<MutasiBankScreen> diri(this);
        for (const mutasi_bank::Saran& s : _cocok(e.ket, e.nominal)) {
            // Copied, since the button's handler keeps it: a reload may replace invoice_ while the
            // card is still shown, and an index would then point at another invoice.
            const Json inv = invoice_[static_cast<std::size_t>(s.indeks)];
            auto* baris = new QWidget;
            baris->setObjectName(QStringLiteral("saranInvoice"));
            auto* h = new QHBoxLayout(baris);
            h->setContentsMargins(0, 0, 0, 0);
            const Json* sisa = json::ambil(inv, "kurangBayar");
            auto* teks = teks_label::teks(noInvoice(inv) + QStringLiteral(" · ") + json::teks(inv, "perusahaan") +
                                              QStringLiteral(" · sisa ") + format::formatRupiah(sisa ? *sisa : Json(0)),
                                          13);
            teks->setObjectName(QStringLiteral("teksSaran"));
            h->addWidget(teks, 1);
            auto* catat = tombol::buat(QStringLiteral("Catat"), tombol::Gaya::Outlined);
            catat->setObjectName(QStringLiteral("tombolCatat"));
            connect(catat, &QPushButton::clicked, this, [diri, e, inv] {
                if (diri)
                    diri->_catat(e, inv);
            });
            // Every suggestion of this entry is bound to the same key, so recording against one
            // invoice also holds back the buttons for the others.
            berjalan_.ikat(catat, kunciEntri(e));
            h->addWidget(catat);
            v->addWidget(baris);
        }
    }
    auto* k = new NeuCard(isi);
    k->setObjectName(QStringLiteral("kartuEntri"));
    return k;
}

namespace {

// Asks, then records the entry as a payment of the invoice; nothing when the user declines.
// What was recorded is kept by the whole-run controller as soon as the answer is in, also when the screen was
// closed meanwhile.
QCoro::Task<std::optional<HasilAksi>> tanyaCatatMutasi(QPointer<QWidget> layar, ApiClient* api,
                                                       QPointer<MutasiBankTercatat> tercatat, quint64 sesi,
                                                       mutasi_bank::Entri entri, Json invoice)
{
    auto tanya = dialog_kit::konfirmasi(layar, QStringLiteral("Catat pembayaran?"),
                                        rupiah(entri.sen) + QStringLiteral(" sebagai pembayaran invoice ") +
                                            noInvoice(invoice) + QLatin1Char('.'),
                                        QStringLiteral("Catat"), QStringLiteral("Batal"));
    const bool ya = co_await std::move(tanya);
    // Nothing has been sent yet, so closing the screen during the question counts as declining.
    // Past this point the screen is not used, and the payment runs on without it.
    if (!layar || !ya)
        co_return std::nullopt;
    Json body = Json::object();
    // The number goes back as the JSON value the server gave, not as the display text, so its type
    // is preserved; a missing one is sent as null.
    const Json* nomor = json::ambil(invoice, "noInvoice");
    body["noInvoice"] = nomor ? *nomor : Json(nullptr);
    body["nominal"] = Json(entri.nominal);
    auto tulis = aksi_kit::dariBalasan(api->post(QStringLiteral("catat-pembayaran-invoice"), std::move(body)),
                                       QStringLiteral("Gagal mencatat"));
    const HasilAksi hasil = co_await std::move(tulis);
    // Recorded only after a successful answer, so a failed payment leaves the entry open for
    // another try. sesi is the value read before the question was asked, not the one current when
    // the answer arrives.
    if (hasil.ok() && tercatat)
        tercatat->catat(sesi, entri.id, noInvoice(invoice));
    co_return hasil;
}

} // namespace

// Built from the entry's id, not its list position, so the same statement line has the same key
// after the file is read again or in a new screen. The prefix separates these keys from others in
// the shared set.
QString MutasiBankScreen::kunciEntri(const Entri& entri)
{
    return QStringLiteral("mutasi:") + entri.id;
}

// Entry and invoice are taken by value because the coroutine outlives the click that started it,
// and the card's copies may be deleted while it waits.
QCoro::Task<> MutasiBankScreen::_catat(Entri entri, Json invoice)
{
    // One press, one write, in the whole-run set: a statement closed and read again while the answer waits shows
    // the entry's buttons disabled.
    if (tercatat_.invoice(entri.id))
        co_return;
    // The action below captures these guarded pointers and plain values instead of the screen,
    // since it can still be running after the screen has been closed.
    QPointer<QWidget> layar(this);
    QPointer<MutasiBankTercatat> tercatat(&tercatat_);
    const quint64 sesi = tercatat_.sesi();
    ApiClient* api = &layanan_.apiClient();
    const QString no = noInvoice(invoice);
    co_await aksi_kit::jalankanTanya(
        this, berjalan_, kunciEntri(entri),
        [layar, api, tercatat, sesi, entri, invoice] {
            return tanyaCatatMutasi(layar, api, tercatat, sesi, entri, invoice);
        },
        QStringLiteral("Pembayaran ") + no + QStringLiteral(" dicatat"),
        [this, entri, no] { return _dicatat(entri, no); });
}

// Lowers the paid invoice's rest in invoice_ without asking the server again. With a rest of
// 2,000,000 and an entry of 1,500,000, it computes 200,000,000 - 150,000,000 = 50,000,000 cents
// and stores 500,000. If the number is no longer in the list, nothing is changed.
QCoro::Task<> MutasiBankScreen::_dicatat(Entri entri, QString no)
{
    for (Json& inv : invoice_) {
        if (noInvoice(inv) == no) {
            // In cents: the rest shown next is the rest less exactly what was recorded.
            const qint64 sisa = nominal::dariReal(json::angka(inv, "kurangBayar")).value_or(0);
            inv["kurangBayar"] = nominal::keReal(sisa - entri.sen);
            break;
        }
    }
    // Other entries may have suggested the same invoice. Drawing the list again matches them
    // against the lowered rest, so an amount that no longer fits loses that suggestion.
    gambar();
    co_return;
}

const QHash<QString, QString>& MutasiBankScreen::tercatat() const
{
    return tercatat_.semua();
}

void MutasiBankScreen::_pesan(const QString& teks, bool sukses)
{
    if (sukses)
        message_bar::sukses(this, teks);
    else
        message_bar::galat(this, teks);
}
