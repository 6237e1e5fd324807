/*
 * Shows the map from journal kinds to accounts, lets the user change a line, and asks the server
 * to make or post the journals. Two loads run side by side, one for the map with its summary and
 * one for the accounts; both lead to tampilkan, which hands over rows only when neither is
 * loading. kartu builds a card and isiKartu refills it, keeping the shown line's key and account
 * as widget properties for the choice's handler. Saving, making and posting go through
 * aksi_kit::jalankanTanya, and an outcome that comes back leads to a new _muat.
 */
#include "features/akuntansi/jurnal_otomatis_screen.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each key is used twice, in ikat for the button and in jalankanTanya for the action. The two uses
// must agree, or the button would be tied to a key that no action runs under.
const QString kSinkron = QStringLiteral("jurnal-otomatis:sinkron");
const QString kPosting = QStringLiteral("jurnal-otomatis:posting");

// A missing or null field reads as "0", so a sentence built from a partial reply still has a
// number in each place: without "dihapus" it ends in "dihapus 0".
QString angka(const Json& reply, std::string_view kunci)
{
    const Json* v = json::ambil(reply, kunci);
    return v && !v->is_null() ? json::teks(*v) : QStringLiteral("0");
}

} // namespace

// No request is sent from here directly: setMuat gives halaman_ the loader to run. The loaders are
// created before the signals are connected and before tampilkan, which reads both of them.
JurnalOtomatisScreen::JurnalOtomatisScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("peta-akun:"), QStringLiteral("Jurnal Otomatis"),
                                 QStringLiteral("Belum ada peta akun.")))
    , berjalan_(&aksi_kit::berjalan(layanan))
{
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat"), this);
    muatAkun_ = new MuatLayar(QStringLiteral("Gagal memuat akun"), this);
    connect(muat_, &MuatLayar::berubah, this, &JurnalOtomatisScreen::tampilkan);
    // Accounts are read only when their load has ended, with data or with an error. bacaAkun
    // finishes by calling tampilkan, so this signal needs no connection of its own to it.
    connect(muatAkun_, &MuatLayar::berubah, this, [this] {
        if (!muatAkun_->loading())
            bacaAkun();
    });
    setObjectName(QStringLiteral("jurnalOtomatisScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return _muat(); });
    // Rows are told apart by "kunci", the same value _ubah sends to the server and builds its
    // action key from.
    halaman_->setPengenal("kunci");
    halaman_->setPembuatKartu([this](const Json& r, int) { return kartu(r); });
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return isiKartu(r, w); });

    ringkasan_ = teks_label::teksPilih(QString(), 12, 400, theme::css(theme::warna::sekunder));
    ringkasan_->setObjectName(QStringLiteral("ringkasanJurnalOtomatis"));
    ringkasan_->setContentsMargins(0, 8, 0, 8);
    halaman_->tambahKepala(ringkasan_);

    auto* tombolBaris = new QWidget;
    auto* h = new QHBoxLayout(tombolBaris);
    h->setContentsMargins(0, 0, 0, 8);
    h->setSpacing(12);
    sinkron_ = tombol::buat(QStringLiteral("Buat/perbarui sekarang"), tombol::Gaya::Outlined, QStringLiteral("sync"));
    sinkron_->setObjectName(QStringLiteral("tombolSinkron"));
    posting_ =
        tombol::buat(QStringLiteral("Posting semua Draft otomatis"), tombol::Gaya::Filled, QStringLiteral("check"));
    posting_->setObjectName(QStringLiteral("tombolPostingSemua"));
    h->addWidget(sinkron_, 1);
    h->addWidget(posting_, 1);
    halaman_->tambahKepala(tombolBaris);
    // One press, one request: each button waits for its answer.
    berjalan_->ikat(sinkron_, kSinkron);
    berjalan_->ikat(posting_, kPosting);
    connect(sinkron_, &QPushButton::clicked, this, [this] { _sinkron(); });
    connect(posting_, &QPushButton::clicked, this, [this] { _posting(); });
    tampilkan();
}

JurnalOtomatisScreen::~JurnalOtomatisScreen() = default;

QString JurnalOtomatisScreen::pesanSinkron(const Json& reply)
{
    QString pesan = QStringLiteral("Dibuat ") + angka(reply, "dibuat") + QStringLiteral(", diperbarui ") +
                    angka(reply, "diperbarui") + QStringLiteral(", dihapus ") + angka(reply, "dihapus");
    // The count is compared as a number but printed as its text. At 0 or below the message stays a
    // single sentence.
    if (json::angka(reply, "perluCek") > 0)
        pesan += QStringLiteral(". ") + json::teks(reply, "perluCek") +
                 QStringLiteral(" jurnal Posted perlu jurnal pembalik.");
    return pesan;
}

QCoro::Task<> JurnalOtomatisScreen::_muat()
{
    // The map and the accounts are asked for at once; of each, the newest started load decides.
    ApiClient& api = layanan_.apiClient();
    // A QCoro::Task starts running when it is created, so both requests are under way before the
    // first co_await. Awaiting one directly in its call would make the accounts wait for the map.
    auto peta = muat_->muat(api.post(QStringLiteral("daftar-peta-akun"), Json::object()));
    auto akun = muatAkun_->muat(api.post(QStringLiteral("daftar-akun"), Json::object()));
    co_await std::move(peta);
    co_await std::move(akun);
}

void JurnalOtomatisScreen::bacaAkun()
{
    akunAktif_.clear();
    namaAkun_ = Json::object();
    // While the accounts' last load failed the choices offer none (no account of an older load is picked).
    if (!muatAkun_->error()) {
        for (const Json& a : json::larik(muatAkun_->data(), "data")) {
            const QString kode = json::teks(a, "kodeAkun");
            // Without a code an account could be neither looked up by isiKartu nor sent as
            // kodeAkun.
            if (kode.isEmpty())
                continue;
            // The name is stored before the inactive check. An inactive account 1101 "Kas" is then
            // missing from the choices, yet a line mapped to it can still read "1101 Kas
            // (nonaktif)"; storing it after the check would make isiKartu report it as not in the
            // account list.
            namaAkun_[json::s(kode)] = json::s(json::teks(a, "namaAkun"));
            const Json* aktif = json::ambil(a, "isAktif");
            if (aktif && !aktif->is_null() && !json::bendera(*aktif))
                continue; // only an account marked inactive is left out (false, 0, "0"); a missing mark is active
            akunAktif_.push_back({kode, kode + QLatin1Char(' ') + json::teks(a, "namaAkun")});
        }
    }
    tampilkan();
}

void JurnalOtomatisScreen::tampilkan()
{
    const Json& ringkasan = muat_->data();
    // An absent start date and an empty one are treated alike, and both show "-".
    const std::optional<QString> mulai = json::teksOpsional(ringkasan, "mulai");
    ringkasan_->setText(teks_label::potong(QStringLiteral("Jurnal Draft dibuat sendiri dari transaksi mulai ") +
                                           (mulai && !mulai->isEmpty() ? *mulai : QStringLiteral("-")) +
                                           QStringLiteral(". Saat ini ") + angka(ringkasan, "draft") +
                                           QStringLiteral(" Draft, ") + angka(ringkasan, "posted") +
                                           QStringLiteral(" Posted. Koreksi akun lewat peta di bawah.")));
    // The map's rows are drawn once the accounts answered too, so no choice is drawn without its options.
    const bool loading = muat_->loading() || muatAkun_->loading();
    // Only the map's error goes to the list. A failed account load leaves the rows visible and is
    // shown at each choice by isiKartu instead.
    halaman_->tampilkan(loading, muat_->error(), loading ? std::vector<Json>{} : muat_->baris());
}

// A map line's card: made once and filled by isiKartu, also again for other lines as the list scrolls; its choice
// changes the line the card shows when it is picked.
QWidget* JurnalOtomatisScreen::kartu(const Json& baris)
{
    auto* pilihan = new KolomPilihan(QString(), QStringLiteral("- belum dipetakan -"));
    pilihan->setObjectName(QStringLiteral("pilihanPeta"));
    // The accounts could not be loaded: "Coba lagi" under the choice loads the page again.
    connect(pilihan, &KolomPilihan::cobaLagi, this, [this] { halaman_->muatUlang(); });
    QPointer<JurnalOtomatisScreen> diri(this);
    // The key is read from the property at the moment of picking, because the card may by then
    // show another line than the one it was made for. An empty pick, or the account already
    // mapped, sends nothing.
    connect(pilihan, &KolomPilihan::dipilih, this, [diri, pilihan](const std::optional<QString>& dipilih) {
        const QString kunci = pilihan->property("kunciPeta").toString();
        if (diri && dipilih && !dipilih->isEmpty() && *dipilih != pilihan->property("kodeAkun").toString())
            diri->_ubah(kunci, *dipilih);
    });
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 10, 16, 10);
    v->addWidget(pilihan);
    auto* k = new NeuCard(isi);
    k->setObjectName(QStringLiteral("kartuPeta"));
    // The first fill uses the same path as later refills, so new and reused cards cannot differ.
    // isiKartu finds its widgets by object name, so both names must be set before this call.
    isiKartu(baris, k);
    return k;
}

bool JurnalOtomatisScreen::isiKartu(const Json& baris, QWidget* w)
{
    QWidget* isi = kartu_baris::isiBernama(w, QLatin1String("kartuPeta"));
    auto* pilihan = isi ? isi->findChild<KolomPilihan*>(QStringLiteral("pilihanPeta")) : nullptr;
    if (!pilihan)
        return false;
    const QString kode = json::teks(baris, "kodeAkun");
    // These two properties must change together with the shown line: the handler in kartu saves
    // under kunciPeta and compares the pick with kodeAkun.
    pilihan->setProperty("kunciPeta", json::teks(baris, "kunci"));
    pilihan->setProperty("kodeAkun", kode);
    pilihan->setLabel(json::teks(baris, "label"));
    // A mapped account that is inactive or gone is shown for what it is, not as an empty choice.
    QString label;
    if (!kode.isEmpty()) {
        const Json* nama = json::ambil(namaAkun_, json::s(kode).c_str());
        label = nama ? QString(kode + QLatin1Char(' ') + json::teks(*nama) + QStringLiteral(" (nonaktif)"))
                     : QString(kode + QStringLiteral(" (tidak ada di daftar akun)"));
    }
    pilihan->setelUlang(akunAktif_, kode.isEmpty() ? std::nullopt : std::optional<QString>(kode), label);
    // The accounts could not be loaded: the choice says so.
    pilihan->setGagalMuat(muatAkun_->error());
    return true;
}

QCoro::Task<> JurnalOtomatisScreen::_ubah(QString kunci, QString kodeAkun)
{
    QPointer<JurnalOtomatisScreen> diri(this);
    Json body = Json::object();
    body["kunci"] = json::s(kunci);
    body["kodeAkun"] = json::s(kodeAkun);
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(kunci),
        [this, body] {
            // pasti fits a request that asks no question to the optional outcome jalankanTanya
            // works with; tanyaPostingOtomatis returns such an optional by itself.
            return aksi_kit::pasti(aksi_kit::dariBalasan(
                layanan_.apiClient().post(QStringLiteral("ubah-peta-akun"), body), QStringLiteral("Gagal")));
        },
        QStringLiteral("Peta disimpan. Klik \"Buat/perbarui\" untuk menerapkan."));
    // The screen can be destroyed while this waits, so diri is checked before any member is
    // touched. The test is for an outcome being present, not for ok(), so the reload does not
    // depend on success.
    const std::optional<HasilAksi> hasil = co_await std::move(tugas);
    if (diri && hasil)
        co_await _muat();
}

namespace {

// A run over every automatic journal: the outcome carries the text its reply makes.
QCoro::Task<HasilAksi> jalankanJurnalOtomatis(ApiClient* api, QString aksi, std::function<QString(const Json&)> teks)
{
    // aksi and teks are taken by value because the coroutine may resume after the caller's
    // variables are gone. api is a plain pointer, so the client has to outlive the request.
    auto tugas = api->post(aksi, Json::object());
    const Json reply = co_await std::move(tugas);
    const HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("Gagal"));
    // The counts are turned into text only for a successful reply; a failed outcome is passed on
    // unchanged, with its own message.
    co_return hasil.ok() ? HasilAksi::sukses(teks(reply)) : hasil;
}

// Asks before every Draft is posted; nothing when the user declines.
QCoro::Task<std::optional<HasilAksi>> tanyaPostingOtomatis(QPointer<QWidget> layar, ApiClient* api)
{
    auto tanya = dialog_kit::konfirmasi(
        layar, QStringLiteral("Posting semua Draft otomatis?"),
        QStringLiteral("Setelah Posted, angka terkunci (koreksi lewat jurnal pembalik)."), QStringLiteral("Posting"));
    const bool ya = co_await std::move(tanya);
    // If the screen closed while the question was open, nothing is posted, even when the answer
    // was yes.
    if (!layar || !ya)
        co_return std::nullopt;
    std::function<QString(const Json&)> teks = [](const Json& r) -> QString {
        // A reply with "diposting" at 5 gives "5 jurnal diposting"; without the field it says 0.
        return angka(r, "diposting") + QStringLiteral(" jurnal diposting");
    };
    auto kirim = jalankanJurnalOtomatis(api, QStringLiteral("posting-jurnal-otomatis"), std::move(teks));
    co_return co_await std::move(kirim);
}

} // namespace

QCoro::Task<> JurnalOtomatisScreen::_sinkron()
{
    QPointer<JurnalOtomatisScreen> diri(this);
    ApiClient* api = &layanan_.apiClient();
    // Unlike _ubah, no fixed success text is given, since the outcome carries the one pesanSinkron
    // made from the reply. The callback holds only api, so the request itself does not use the
    // screen.
    const auto hasil = co_await aksi_kit::jalankanTanya(
        this, *berjalan_, kSinkron,
        [api] {
            return aksi_kit::pasti(
                jalankanJurnalOtomatis(api, QStringLiteral("sinkron-jurnal-otomatis"), &pesanSinkron));
        },
        QString());
    if (diri && hasil)
        co_await _muat();
}

QCoro::Task<> JurnalOtomatisScreen::_posting()
{
    QPointer<JurnalOtomatisScreen> diri(this);
    QPointer<QWidget> layar(this);
    ApiClient* api = &layanan_.apiClient();
    // The question is part of the action run under kPosting, not a step before it. Declining makes
    // the callback return no outcome.
    const auto hasil = co_await aksi_kit::jalankanTanya(
        this, *berjalan_, kPosting, [layar, api] { return tanyaPostingOtomatis(layar, api); }, QString());
    if (diri && hasil)
        co_await _muat();
}
