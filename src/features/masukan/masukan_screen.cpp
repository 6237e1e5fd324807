// The list "Masukan Menu": every suggestion sent from the sheet, with support, comments, delete and decisions.
#include "features/masukan/masukan_screen.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"

#include "core/api_client.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/masukan/kartu_masukan.h"
#include "features/masukan/masukan_dialog.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Writes an id as decimal text, 42 as "42", the form in which kirimKomentar asks the list page
// whether an action of that suggestion is running.
QString nomor(qint64 id)
{
    return QString::number(id);
}

} // namespace

// Builds the page and hands it _muat as its loader, without starting a load here. From then on
// each change reported by muat_ leads to tampilkan, the one place that fills the page.
MasukanScreen::MasukanScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("masukan:"), QStringLiteral("Masukan Menu"),
                                 QStringLiteral("Belum ada masukan.")))
    , pilihStatus_(new KolomPilihan(QStringLiteral("Status"), QStringLiteral("Semua")))
    , spinner_(new Spinner(24, 2.5))
{
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat"), this);
    connect(muat_, &MuatLayar::berubah, this, &MasukanScreen::tampilkan);
    setObjectName(QStringLiteral("masukanScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);

    auto* petunjuk = teks_label::teksPilih(QStringLiteral("Kirim usulan lewat tombol \"Beri Masukan\" di layar yang "
                                                          "mau diubah. Yang paling banyak didukung tampil di atas."),
                                           13, 400, theme::css(theme::warna::sekunder));
    petunjuk->setObjectName(QStringLiteral("petunjukMasukan"));
    petunjuk->setContentsMargins(4, 4, 4, 8);
    halaman_->tambahKepala(petunjuk);
    pilihStatus_->setObjectName(QStringLiteral("filterStatus"));
    pilihStatus_->setOpsi(masukan_dialog::opsiStatus());
    // Clearing the choice gives an empty filter, which stands for all statuses. The load is
    // started without waiting for it; its result arrives through muat_.
    connect(pilihStatus_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& kode) {
        filter_ = kode.value_or(QString());
        _muat();
    });
    halaman_->tambahKepala(pilihStatus_);
    spinner_->setObjectName(QStringLiteral("spinnerMasukan"));
    spinner_->hide();
    halaman_->tambahKepala(spinner_);

    halaman_->setMuat([this] { return _muat(); });
    halaman_->setPengenal("id");
    // A suggestion's actions run under "masukan:<id>" in the whole-run set, so the list opened again while one
    // runs shows that card's buttons disabled.
    halaman_->setKartuBaris([this](const Json& baris, int) { return kartu_masukan::kartu(*this, baris); });
    connect(halaman_->appBar(), &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    // Shows the state before any load, so the page is not left unfilled until muat_ first reports
    // a change.
    tampilkan();
}

MasukanScreen::~MasukanScreen() = default;

void MasukanScreen::showEvent(QShowEvent* e)
{
    // Asked at each showing and not once in the constructor, because whether there is a page to go
    // back to depends on the navigator at that moment.
    Navigator* n = navigasi::dari(this);
    halaman_->appBar()->setTombolKembali(n && n->bisaPop());
    QWidget::showEvent(e);
}

// BARU has no case of its own and shares the neutral grey with any status not listed here.
QColor MasukanScreen::_warnaStatus(const QString& status)
{
    if (status == QLatin1String("DISETUJUI"))
        return theme::c(theme::warna::primer);
    if (status == QLatin1String("DIKERJAKAN"))
        return theme::c(theme::warna::peringatan);
    if (status == QLatin1String("SELESAI"))
        return theme::c(theme::warna::sukses);
    if (status == QLatin1String("DITOLAK"))
        return theme::c(theme::warna::galat);
    return theme::c(theme::warna::abuNetral);
}

void MasukanScreen::tampilkan()
{
    // The cards are made again; the comment field being typed in keeps the focus and its cursor.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) {
        // This has to happen before the page is filled below, while the old field still has the
        // focus. The property tells which suggestion the field belongs to; a focused widget
        // without it, such as the filter, leaves the remembered field unchanged.
        // ambilFokusKomentar hands the place over afterwards.
        const QVariant id = f->property("kasoraKomentarId");
        if (id.isValid()) {
            fokusKomentar_ = id.toLongLong();
            if (auto* e = qobject_cast<QLineEdit*>(f))
                kursorKomentar_ = e->cursorPosition();
        }
    }
    const std::vector<Json> baris = rows();
    // The small spinner is for reloading over rows already shown. With no rows it stays hidden,
    // and the page gets the loading state itself through the call below.
    spinner_->setVisible(muat_->loading() && !baris.empty());
    halaman_->tampilkan(muat_->loading(), muat_->error(), baris);
}

bool MasukanScreen::memuat() const
{
    return muat_->loading();
}

std::optional<QString> MasukanScreen::error() const
{
    return muat_->error();
}

bool MasukanScreen::admin() const
{
    // After a failed load this is false even if an earlier answer said otherwise, in step with
    // rows(), which is then empty.
    return !muat_->error() && json::bendera(muat_->data(), "admin");
}

std::vector<Json> MasukanScreen::rows() const
{
    // A failed load shows its error alone: the rows of an earlier answer go with it.
    return muat_->error() ? std::vector<Json>() : muat_->barisObjek();
}

QCoro::Task<> MasukanScreen::_muat()
{
    // With SELESAI chosen the body is {"filter":{"status":"SELESAI"}}; without a choice the status
    // is sent as an empty text.
    Json body = Json::object();
    body["filter"]["status"] = json::s(filter_);
    // A newer load (another filter, another action) answers for the screen.
    auto muat = muat_->muat(layanan_.apiClient().post(QStringLiteral("daftar-masukan"), body));
    co_await std::move(muat);
}

QCoro::Task<bool> MasukanScreen::_aksi(QString aksi, Json body, std::optional<QString> pesanSukses)
{
    // The id in the body decides under which key the action runs, so callers must put the
    // suggestion's "id" there; without one the key is made from an empty text.
    const QString kunci = json::pengenal(body, "id").value_or(QString());
    // The run covers the whole of kirim, post and reload together. The action's name and body are
    // copied into the lambda, so they do not depend on the caller's variables.
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(kunci),
        [this, aksi, body] { return aksi_kit::pasti(kirim(aksi, body)); }, pesanSukses.value_or(QString()));
    const std::optional<HasilAksi> hasil = co_await std::move(tugas);
    // False both when the server refused and when the runner gave no outcome at all.
    co_return hasil && hasil->ok();
}

QCoro::Task<HasilAksi> MasukanScreen::kirim(QString aksi, Json body)
{
    QPointer<MasukanScreen> diri(this);
    auto tugas = layanan_.apiClient().post(aksi, body);
    const HasilAksi hasil = HasilAksi::dari(co_await std::move(tugas), QStringLiteral("Gagal"));
    // The screen may be gone once the reply arrives. The outcome is still returned, but no member
    // is touched and nothing is reloaded.
    if (!diri)
        co_return hasil;
    // Only a comment has to be given back, since kirimKomentar emptied its field before posting.
    // This runs before the reload, so the cards filled again find the text in komentar_.
    if (!hasil.ok() && aksi == QLatin1String("komentar-masukan")) {
        // The comment goes back into its field (before whatever was typed there meanwhile).
        const qint64 id = json::bulat(body, "id");
        const QString dikirim = json::teks(body, "isi");
        const QString kini = komentar_.value(id);
        // If "bagus" was refused and "tapi" has been typed meanwhile, the field gets "bagus tapi";
        // an empty field gets just "bagus".
        komentar_[id] = kini.isEmpty() ? dikirim : dikirim + QLatin1Char(' ') + kini;
        // Only the cards that exist now have a field to update; for the others the text waits in
        // komentar_. Cards are reused for other suggestions while scrolling, so the field is
        // matched by the id it carries and not by its row number.
        for (int i : halaman_->daftar()->barisTerbuat()) {
            QWidget* w = halaman_->daftar()->widgetBaris(i);
            auto* k = w ? w->findChild<KolomTeks*>(QStringLiteral("kolomKomentar")) : nullptr;
            if (k && k->property("kasoraKomentarId").toLongLong() == id)
                k->setTeks(komentar_.value(id));
        }
    }
    // The card stays disabled until the list shows the outcome.
    co_await _muat();
    // This is the outcome of the post; a reload that fails shows on the page and does not change
    // it.
    co_return hasil;
}

QCoro::Task<> MasukanScreen::kirimKomentar(qint64 id)
{
    // Checked before the field is emptied, so a comment typed while another action of this
    // suggestion runs stays where it is.
    if (halaman_->sedangBerjalan(nomor(id)))
        co_return;
    // Taken as typed (the server answers for an empty one); the field empties at once.
    const QString isi = komentar_.value(id);
    // isi holds its own copy, so emptying the kept text does not affect what is posted. Both the
    // map and the visible field are emptied, or the next filling of the card would bring the sent
    // text back.
    komentar_[id].clear();
    for (int i : halaman_->daftar()->barisTerbuat()) {
        QWidget* w = halaman_->daftar()->widgetBaris(i);
        auto* k = w ? w->findChild<KolomTeks*>(QStringLiteral("kolomKomentar")) : nullptr;
        if (k && k->property("kasoraKomentarId").toLongLong() == id)
            k->setTeks(QString());
    }
    const QString aksi = QStringLiteral("komentar-masukan");
    Json body = Json::object();
    body["id"] = id;
    body["isi"] = json::s(isi);
    co_await _aksi(aksi, body);
}

QCoro::Task<> MasukanScreen::_ubahStatus(Json baris)
{
    // The dialog and its post run under the suggestion's key: a press meanwhile does nothing; the door shows the
    // outcome.
    const QString id = json::pengenal(baris, "id").value_or(QString());
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(id), [this, baris] { return putuskan(baris); },
        QStringLiteral("Status disimpan"));
    co_await std::move(tugas);
}

QCoro::Task<std::optional<HasilAksi>> MasukanScreen::putuskan(Json baris)
{
    QPointer<MasukanScreen> diri(this);
    auto tugas = masukan_dialog::mintaKeputusan(this, {json::teks(baris, "status"), json::teks(baris, "balasan")});
    const std::optional<masukan_dialog::Keputusan> k = co_await std::move(tugas);
    // A cancelled dialog gives no outcome, as opposed to a failed one: nothing is posted and the
    // list is not reloaded.
    if (!diri || !k)
        co_return std::nullopt;
    Json body = Json::object();
    body["id"] = json::bulat(baris, "id");
    body["status"] = json::s(k->status);
    body["balasan"] = json::s(k->balasan);
    // Goes through kirim like the card actions, so the list is reloaded before the outcome is
    // returned and the run under the suggestion's key ends.
    auto kerja = kirim(QStringLiteral("status-masukan"), body);
    co_return co_await std::move(kerja);
}

QCoro::Task<> MasukanScreen::_lihatFoto(QString alamat)
{
    QPointer<MasukanScreen> diri(this);
    const std::optional<QByteArray> isi = co_await layanan_.apiClient().unduhFile(alamat);
    if (!diri)
        co_return;
    // A failed download and bytes that cannot be read as an image both end as a null image, so one
    // check and one message serve both.
    QImage gambar = isi ? foto_terproteksi::baca(*isi) : QImage();
    if (gambar.isNull()) {
        message_bar::tampilkan(this, QStringLiteral("Gagal memuat foto"), theme::c(theme::warna::galat),
                               std::chrono::milliseconds(4000));
        co_return;
    }
    co_await masukan_dialog::lihatFoto(this, std::move(gambar));
}

void MasukanScreen::setKomentar(qint64 id, const QString& teks)
{
    komentar_[id] = teks;
}

std::optional<int> MasukanScreen::ambilFokusKomentar(qint64 id)
{
    // An empty fokusKomentar_ never equals an id, so without a remembered field this returns
    // nothing.
    if (fokusKomentar_ != id)
        return std::nullopt;
    // Forgotten as soon as it is taken: a second call for the same id gets nothing, so a card
    // filled again later does not pull the focus back.
    fokusKomentar_.reset();
    return kursorKomentar_;
}
