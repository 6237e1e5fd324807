/*
 * Shows the chat rooms as a searchable list and leads into a room, either from its card or through
 * a new private chat. The timer and the page itself both load through muat(), whose result lands
 * in muat_; its change signal then redraws the page from the data held there. The search text
 * filters that same data without a new request. Cards are built once as an empty shell and filled
 * by a separate step that can also refill them for another room. The coroutines that go on using
 * the screen after a wait first check that it still exists.
 */
#include "features/pesan/pesan_list_screen.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/pesan/pesan.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/lencana.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace pesan_list {

bool ruangTerlihat(const Json& ruang, const QString& cari)
{
    if (cari.isEmpty())
        return true;
    return json::teks(ruang, "judul").toLower().contains(cari.toLower());
}

QString ringkasan(const Json& ruang)
{
    const Json* terakhir = json::ambil(ruang, "terakhir");
    // A `terakhir` that is present but not an object, such as null, counts as no message.
    if (!terakhir || !terakhir->is_object())
        return QStringLiteral("Belum ada pesan");
    const QString dari = json::teks(*terakhir, "dari");
    const QString isi = json::teks(*terakhir, "isi");
    return dari.isEmpty() ? isi : dari + QStringLiteral(": ") + isi;
}

} // namespace pesan_list

// ---- PesanListScreen ----

PesanListScreen::PesanListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("ruang:"), QStringLiteral("Pesan"),
                                 QStringLiteral("Belum ada percakapan"), this))
{
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat pesan"), this);
    // Drawn when an answer decides: the start of a poll changes nothing on the page.
    connect(muat_, &MuatLayar::berubah, this, [this] {
        if (!muat_->loading())
            tampilkan();
    });
    setObjectName(QStringLiteral("pesanListScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);

    halaman_->appBar()->setTombolKembali(true);
    connect(halaman_->appBar(), &AppBar::kembali, this, [this] {
        // With no page beneath this one to return to, the back button leads to the dashboard
        // instead.
        if (Navigator* nav = navigasi::dari(this))
            nav->bisaPop() ? nav->pop() : nav->go(QStringLiteral("/dashboard"));
    });

    cari_ = pesan::kolomCari(QStringLiteral("Cari percakapan"), this);
    cari_->lineEdit()->setObjectName(QStringLiteral("cariPercakapan"));
    connect(cari_, &KolomTeks::berubah, this, [this](const QString& t) {
        // The text is kept in a field because later polls redraw the list too and must apply the
        // same filter.
        teksCari_ = t;
        tampilkan();
    });
    auto* jarak = new QWidget(this);
    auto* lj = new QVBoxLayout(jarak);
    lj->setContentsMargins(0, 4, 0, 4);
    lj->addWidget(cari_);
    halaman_->tambahKepala(jarak);
    // Room at the end so that the floating button never covers the last card.
    halaman_->daftar()->setPadding(QMargins(0, 4, 0, 88));
    halaman_->setPembuatKartu([this](const Json& baris, int) { return kartuRuang(baris); });
    halaman_->setPengisiKartu([this](const Json& baris, int, QWidget* w) { return isiRuang(baris, w); });
    halaman_->setPengenal("id"); // a room without its number opens nothing
    halaman_->setMuat([this]() { return muat(); });

    chatBaru_ = tombol::buat(QStringLiteral("Chat baru"), tombol::Gaya::Filled, QStringLiteral("edit"), this);
    chatBaru_->setObjectName(QStringLiteral("tombolChatBaru"));
    chatBaru_->setMinimumHeight(48);
    chatBaru_->setCursor(Qt::PointingHandCursor);
    // One new chat at a time for the whole run: a press while the people are loaded, the sheet is open or the room
    // is asked for (also on the list opened again) does nothing.
    aksi_kit::sambung(chatBaru_, aksi_kit::berjalan(layanan_), QStringLiteral("pesan:chatBaru"),
                      [this] { return chatBaru(); });
    chatBaru_->raise();

    timer_.setObjectName(QStringLiteral("pollDaftarRuang"));
    timer_.setInterval(kJedaPollMs);
    // A tick does not wait for a load still on its way; muat_ settles which of the two counts.
    connect(&timer_, &QTimer::timeout, this, [this] { muat(); });
    timer_.start();
    tampilkan();
    // The first load runs at once (the page's own first showing would only repeat it while it runs).
    halaman_->muatUlang();
}

void PesanListScreen::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The floating button is in no layout, so it has to be placed again on each change of size.
    tataTombol();
}

void PesanListScreen::tataTombol()
{
    // At least 148 by 48, kept 20 from the right and bottom edges: on a 400 by 700 screen a button
    // of that size sits at x 232, y 632. The list's bottom padding of 88 covers the 48 + 20 taken
    // here and leaves 20 free.
    const QSize s = chatBaru_->sizeHint().expandedTo(QSize(148, 48));
    chatBaru_->setGeometry(width() - s.width() - 20, height() - s.height() - 20, s.width(), s.height());
    chatBaru_->raise();
}

QCoro::Task<> PesanListScreen::muat()
{
    // The outcome is not looked at here, since the loader's change signal does the drawing.
    // Nothing of the screen is touched after the wait, so this coroutine needs no guard pointer.
    auto muat = muat_->muat(layanan_.apiClient().post(QStringLiteral("daftar-ruang-pesan"), Json::object()));
    co_await std::move(muat);
}

std::vector<Json> PesanListScreen::ruang() const
{
    return muat_->baris();
}

bool PesanListScreen::memuat() const
{
    return muat_->loading() && !muat_->adaData() && !muat_->error();
}

std::optional<QString> PesanListScreen::error() const
{
    return muat_->error();
}

void PesanListScreen::tampilkan()
{
    // Matching rows are copied, not moved: the full set must stay in muat_ for the next change of
    // the search text.
    std::vector<Json> terlihat;
    for (const Json& r : json::larik(muat_->data(), "data")) {
        if (pesan_list::ruangTerlihat(r, teksCari_))
            terlihat.push_back(r);
    }
    halaman_->tampilkan(memuat(), muat_->error(), std::move(terlihat));
}

QWidget* PesanListScreen::kartuRuang(const Json& ruang)
{
    // isiRuang finds these two by position, the time at 0 and the badge at 1, and casts them
    // without a check. A change of order or type here must be made there as well.
    auto* ujung = new QWidget;
    auto* lu = new QVBoxLayout(ujung);
    lu->setContentsMargins(0, 0, 0, 0);
    lu->setSpacing(4);
    auto* jam = new LabelTeks;
    jam->setTextFormat(Qt::PlainText);
    jam->setFont(theme::huruf(11));
    jam->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    lu->addWidget(jam, 0, Qt::AlignRight);
    lu->addWidget(new Lencana, 0, Qt::AlignRight);

    auto* tile = new TileDaftar(TileDaftar::avatarIkon(QString()), QString(), QString(), ujung);
    auto* kartu = new NeuCard(tile);
    // The name must be set before isiRuang runs, because the card is looked up under it.
    kartu->setObjectName(QStringLiteral("kartuRuang"));
    isiRuang(ruang, kartu);
    return kartu;
}

// Sets every part that depends on the room, also when its value is empty or zero, because the card
// may still carry the title, badge and press handler of another room.
bool PesanListScreen::isiRuang(const Json& ruang, QWidget* kartu)
{
    auto* tile = kartu_baris::isiBernama<TileDaftar>(kartu, QLatin1String("kartuRuang"));
    if (!tile)
        return false;
    const std::optional<qint64> id = json::nomor(ruang, "id");
    const QString judul = json::teks(ruang, "judul");
    const qint64 belum = json::bulat(ruang, "belumDibaca");
    const Json* terakhir = json::ambil(ruang, "terakhir");
    const bool adaTerakhir = terakhir && terakhir->is_object();

    TileDaftar::setAvatarIkon(tile->findChild<QLabel*>(QStringLiteral("avatarIkon")),
                              pesan::ikonTipe(json::teks(ruang, "tipe")));
    tile->setTeks(judul, pesan_list::ringkasan(ruang));
    tile->setObjectName(QStringLiteral("ruang:") + (id ? QString::number(*id) : QString()));
    // One unread message is enough for the heavy title; with none it goes back to 600, which
    // matters on a reused card.
    tile->labelJudul()->setFont(theme::huruf(15, belum >= 1 ? 800 : 600));
    tile->labelSubjudul()->setVisible(true);
    // A room without a number above 0 opens nothing (never room 0).
    if (id)
        kartu_baris::saatDitekan(tile, [this, no = *id, judul] { buka(no, judul); });
    else
        kartu_baris::saatDitekan(tile, {});

    // The end widget is the last item of the tile's layout, as kartuRuang handed it over; its own
    // layout holds the time and the badge.
    QLayout* ujung = tile->layout()->itemAt(tile->layout()->count() - 1)->widget()->layout();
    auto* jam = static_cast<QLabel*>(ujung->itemAt(0)->widget());
    teks_label::setel(jam, adaTerakhir ? pesan::jam(json::teks(*terakhir, "waktu")) : QString());
    kartu_baris::tampilkanBagian(jam, adaTerakhir, "jamRuang");
    auto* badge = static_cast<Lencana*>(ujung->itemAt(1)->widget());
    badge->setTeks(QString::number(belum));
    kartu_baris::tampilkanBagian(badge, belum > 0, "lencanaRuang");
    return true;
}

QCoro::Task<> PesanListScreen::buka(qint64 ruangId, QString judul)
{
    // The screen may be destroyed while the room is open, so the pointer is checked before the
    // reload. The title is taken by value because the coroutine can outlive the caller's string.
    QPointer<PesanListScreen> self(this);
    Navigator* nav = navigasi::dari(this);
    if (!nav)
        co_return;
    co_await nav->push(pesan::ruteRuang(ruangId), json::dariTeks(judul));
    if (!self)
        co_return;
    // Brings the unread counts and last messages up to date now instead of at the next tick, up to
    // 30 s later.
    muat();
}

QCoro::Task<> PesanListScreen::chatBaru()
{
    QPointer<PesanListScreen> self(this);
    // The sheet opens at once and loads the people itself: its spinner, then the list, or the error with
    // "Coba lagi".
    auto* panel = new dialog_kit::Panel(this, QString(), dialog_kit::Bentuk::Lembar);
    auto* pilih = new PilihUserMuat(layanan_.apiClient());
    // Three quarters of the window less 60, but no less than 200: a height of 800 gives 540, while
    // 300 would give 165 and so gets 200.
    pilih->setMinimumHeight(std::max(200, window()->height() * 3 / 4 - 60));
    panel->isi()->addWidget(pilih);
    QPointer<dialog_kit::Panel> p(panel);
    // Shared between the handler and this coroutine, so the choice can still be read after the
    // sheet has closed, whichever of them ends first.
    auto dipilih = std::make_shared<Json>();
    connect(pilih, &PilihUserMuat::dipilih, panel, [p, dipilih](const Json& user) {
        *dipilih = user;
        if (p)
            p->tutup(true);
    });
    const QVariant jawaban = co_await dialog_kit::tampilkan(panel);
    // Stops when the screen is gone, when the sheet closed without an answer, or when no user
    // object was picked.
    if (!self || !jawaban.isValid() || !dipilih->is_object())
        co_return;
    const Json* id = json::ambil(*dipilih, "userId");
    if (!id || !json::pengenal(*id))
        co_return;

    Json body = Json::object();
    // The id is checked above but sent just as the row held it, so a number stays a number and a
    // text stays a text.
    body["userId"] = *id;
    const Json hasil = co_await layanan_.apiClient().post(QStringLiteral("buka-chat-pribadi"), std::move(body));
    if (!self)
        co_return;
    // A good reply that names no room opens none.
    const std::optional<qint64> ruang = pesan::ruangDari(hasil);
    if (!ruang) {
        const QString cadangan = QStringLiteral("Gagal membuka chat");
        // Two cases end here: a failed reply shows its own message, and a good reply without a
        // room has none, so the fallback is shown.
        message_bar::galat(this, hasil_aksi::galat(hasil, cadangan).value_or(cadangan));
        co_return;
    }
    // Not awaited: this task ends now, so the running state of the new-chat button does not last
    // for as long as the room stays open.
    buka(*ruang, json::teks(*dipilih, "nama"));
}
