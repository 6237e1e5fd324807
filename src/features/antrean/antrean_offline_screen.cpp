/*
 * Turns the stored offline queue into a list of headings, cards and gaps, and starts sends from
 * its buttons. _muat reads the store and the sync service, bangunBaris arranges items_ into
 * baris_, and buatBaris makes the widget for one row when the list asks for it. A send is refused
 * while another runs; otherwise the screen turns busy and jalankan awaits the work, then clears
 * the busy state, reloads and reports an error. sibuk_ also follows the service's signal, so sends
 * begun elsewhere show here. An uncertain item first goes through a dialog where the user says
 * whether the server already has it.
 */
#include "features/antrean/antrean_offline_screen.h"

#include "core/antrean/antrean_store.h"
#include "core/antrean/antrean_sync_service.h"
#include "core/layanan.h"
#include "core/session.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace antrean_offline_screen {

QString _fmtTgl(const QDateTime& t)
{
    // The day can change with the zone: 20:30 in UTC reads 03:30 on the next day at UTC+7. An
    // invalid time gives an empty string.
    return t.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString labelAksi(const QString& endpoint)
{
    static const QHash<QString, QString> label{
        {QStringLiteral("buat-request"), QStringLiteral("Buat Request")},
        {QStringLiteral("upload-bukti"), QStringLiteral("Bukti Petty Cash")},
        {QStringLiteral("simpan-pengeluaran-pribadi"), QStringLiteral("Pengeluaran Pribadi")},
        {QStringLiteral("upload-file-pengeluaran-pribadi"), QStringLiteral("Foto Pengeluaran Pribadi")},
        {QStringLiteral("buat-po"), QStringLiteral("Buat PO")},
        {QStringLiteral("buat-pnl"), QStringLiteral("Buat PNL")},
        {QStringLiteral("approve-request"), QStringLiteral("Setujui Request")},
        {QStringLiteral("reject-request"), QStringLiteral("Tolak Request")},
    };
    // The endpoint is also the default value, so an action missing from the table still gets a
    // heading on its card and a name in the dialog.
    return label.value(endpoint, endpoint);
}

std::optional<QString> ruteDaftar(const QString& endpoint)
{
    // The keys are the same as in labelAksi. An action added there without an entry here still
    // works, but _dialogTidakPasti then offers no "Buka Daftar" button for it.
    static const QHash<QString, QString> rute{
        {QStringLiteral("buat-request"), QStringLiteral("/request/daftar")},
        {QStringLiteral("approve-request"), QStringLiteral("/approval")},
        {QStringLiteral("reject-request"), QStringLiteral("/approval")},
        {QStringLiteral("upload-bukti"), QStringLiteral("/pettycash")},
        {QStringLiteral("simpan-pengeluaran-pribadi"), QStringLiteral("/pengeluaranpribadi")},
        {QStringLiteral("upload-file-pengeluaran-pribadi"), QStringLiteral("/pengeluaranpribadi")},
        {QStringLiteral("buat-po"), QStringLiteral("/po")},
        {QStringLiteral("buat-pnl"), QStringLiteral("/pnl")},
    };
    const auto it = rute.constFind(endpoint);
    if (it == rute.constEnd())
        return std::nullopt;
    return *it;
}

QColor warnaStatus(StatusAntrean s)
{
    // Having no default case lets the compiler warn when a new status is not handled here. A value
    // that no case names ends in grey below.
    switch (s) {
    case StatusAntrean::menunggu:
        return theme::c(theme::warna::statusOranyeTua);
    case StatusAntrean::terkirim:
        return theme::c(theme::warna::statusHijau);
    case StatusAntrean::gagal:
        return theme::c(theme::warna::galat); // red
    case StatusAntrean::konflik:
        return theme::c(theme::warna::statusUngu);
    case StatusAntrean::tidakPasti:
        return theme::c(theme::warna::statusAbuBiru);
    }
    return theme::c(theme::warna::statusAbu);
}

QString badgeStatus(StatusAntrean s)
{
    switch (s) {
    case StatusAntrean::menunggu:
        return QStringLiteral("Menunggu");
    case StatusAntrean::terkirim:
        return QStringLiteral("Terkirim");
    case StatusAntrean::gagal:
        return QStringLiteral("Gagal");
    case StatusAntrean::konflik:
        return QStringLiteral("Konflik");
    case StatusAntrean::tidakPasti:
        return QStringLiteral("Tidak Pasti");
    }
    // A value that no case names gives an empty badge text; a new status needs its case here as
    // well as in warnaStatus.
    return {};
}

} // namespace antrean_offline_screen

using namespace antrean_offline_screen;

namespace {
QLabel* teks(const QString& s, const QString& gaya = {})
{
    auto* l = new LabelTeks(s);
    // QLabel otherwise guesses whether a text is rich text. Stored error messages pass through
    // here, and one containing "<b>" must show those characters instead of being formatted.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!gaya.isEmpty())
        l->setStyleSheet(gaya);
    return l;
}

QString rgba(const QColor& c, double alfa)
{
    // The colour parts run from 0 to 255 and alfa from 0 to 1: pure red at 0.12 gives
    // "rgba(255,0,0,0.12)", the faint tint behind a badge.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alfa);
}
} // namespace

AntreanOfflineScreen::AntreanOfflineScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
{
    auto* kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    appBar_ = new AppBar(QStringLiteral("Antrean Offline"));
    tombolSinkron_ = tombol::ikon(QStringLiteral("sync"), QStringLiteral("Sinkron sekarang"));
    cincin_ = new Spinner(20, 2);
    cincin_->setToolTip(QStringLiteral("Sinkron sekarang"));
    cincin_->hide();
    appBar_->tambahAksi(cincin_);
    appBar_->tambahAksi(tombolSinkron_);
    connect(tombolSinkron_, &QToolButton::clicked, this, [this] { _sinkronSekarang(); });
    // The navigator is looked up when the button is pressed, not when the screen is built, and may
    // be absent; the press then does nothing.
    connect(appBar_, &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    kolom->addWidget(appBar_);

    tumpuk_ = new QStackedWidget;
    kosong_ = new LabelTeks(QStringLiteral("Tidak ada data yang tertunda."));
    kosong_->setAlignment(Qt::AlignCenter);
    kosong_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    daftar_ = new DaftarKartu;
    daftar_->setPadding(QMargins(16, 8, 16, 16));
    daftar_->setPembuat([this](int i) { return buatBaris(i); });
    tumpuk_->addWidget(kosong_);
    tumpuk_->addWidget(daftar_);
    kolom->addWidget(tumpuk_, 1);
    // A send runs for the whole run, not for this screen: one opened (or opened again) while it runs shows its
    // buttons disabled until it ends, and a send started elsewhere disables them here too.
    auto& kirim = layanan_.kontroler<AntreanSyncService>();
    connect(&kirim, &AntreanSyncService::sibukBerubah, this, [this](bool ya) {
        // A send started here has already set sibuk_ before the service reports it, and repeating
        // setSibuk would only rebuild the cards. At the end of a send this handler and jalankan
        // may both reload, which is harmless because _muat reads everything afresh.
        if (ya == sibuk_)
            return;
        setSibuk(ya);
        if (!ya)
            _muat();
    });
    // The signal tells only of later changes, so a send already running has to be asked for once.
    // This comes before _muat so that the first cards are built with their buttons disabled.
    if (kirim.sibuk())
        setSibuk(true);
    _muat();
}

void AntreanOfflineScreen::showEvent(QShowEvent* e)
{
    // Checked at each showing, because whether there is a page to go back to depends on the
    // navigator at that time.
    Navigator* n = navigasi::dari(this);
    appBar_->setTombolKembali(n && n->bisaPop());
    QWidget::showEvent(e);
}

AntreanOfflineScreen::~AntreanOfflineScreen() = default;

void AntreanOfflineScreen::_muat()
{
    const auto user = layanan_.session().namaUser();
    // Without a signed-in user the list is empty; it does not fall back to the items of all users.
    items_ = user ? layanan_.antreanStore().milikUser(*user) : std::vector<AntreanItem>{};
    perluKonfirmasi_.clear();
    // Only the ids are kept, for the lookup in _kartu. An id that belongs to no item in items_ has
    // no effect.
    for (const AntreanItem& it : layanan_.kontroler<AntreanSyncService>().itemPerluKonfirmasi())
        perluKonfirmasi_.insert(it.idAksi);
    bangunBaris();
}

void AntreanOfflineScreen::bangunBaris()
{
    // Rows hold positions in items_, not copies, so this must run each time items_ is replaced;
    // old rows would point at other items or past the end.
    baris_.clear();
    std::vector<int> menunggu;
    std::vector<int> riwayat;
    // Whatever is not waiting counts as history, including failed, conflicting and uncertain
    // items. Waiting items keep the order the store gave.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
        (items_[i].status == StatusAntrean::menunggu ? menunggu : riwayat).push_back(i);
    const auto waktuSelesai = [this](int i) {
        // An item with no finish time is placed by its creation time.
        return items_[i].selesaiPada.value_or(items_[i].dibuatPada);
    };
    // Newest first: items finished at 10:00 and 12:00 and one without a finish time created at
    // 11:00 come out as 12:00, 11:00, 10:00. Being stable, the sort keeps the store's order for
    // equal times.
    std::stable_sort(riwayat.begin(), riwayat.end(), [&](int a, int b) { return waktuSelesai(a) > waktuSelesai(b); });
    if (!menunggu.empty()) {
        baris_.push_back({Baris::Jenis::Judul, QStringLiteral("Menunggu dikirim")});
        for (int i : menunggu)
            baris_.push_back({Baris::Jenis::Item, {}, i});
        baris_.push_back({Baris::Jenis::Jarak, {}});
    }
    if (!riwayat.empty()) {
        baris_.push_back({Baris::Jenis::Judul, QStringLiteral("Riwayat")});
        for (int i : riwayat)
            baris_.push_back({Baris::Jenis::Item, {}, i});
    }
    // The cast gives both branches of the conditional one common pointer type.
    tumpuk_->setCurrentWidget(items_.empty() ? static_cast<QWidget*>(kosong_) : daftar_);
    // The cards are made again even when the count is unchanged, since the same row number may now
    // stand for another item or another status.
    daftar_->setJumlah(static_cast<int>(baris_.size()), true);
}

QWidget* AntreanOfflineScreen::buatBaris(int i)
{
    // i counts rows, with headings and gaps included, so it is not a position in items_; for an
    // item row that position is b.indeks.
    const Baris& b = baris_.at(static_cast<std::size_t>(i));
    switch (b.jenis) {
    case Baris::Jenis::Judul: {
        auto* l = teks(b.judul, QStringLiteral("font-weight: 700; font-size: 15px; padding: 8px 4px 4px 4px;"));
        return l;
    }
    case Baris::Jenis::Jarak: {
        auto* w = new QWidget;
        w->setFixedHeight(16);
        return w;
    }
    case Baris::Jenis::Item:
        return _kartu(items_.at(static_cast<std::size_t>(b.indeks)));
    }
    // Reached only for a kind that no case names; the list still gets a widget instead of null.
    return new QWidget;
}

QWidget* AntreanOfflineScreen::_kartu(const AntreanItem& item)
{
    const QColor warna = warnaStatus(item.status);
    const QString abu = QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder));
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(6);

    auto* atas = new QHBoxLayout;
    auto* label = teks(labelAksi(item.endpoint), QStringLiteral("font-weight: 700;"));
    label->setObjectName(QStringLiteral("labelAksi"));
    atas->addWidget(label, 1);
    auto* badge = teks(badgeStatus(item.status),
                       QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 2px 10px; "
                                      "font-size: 11px; font-weight: 700;")
                           .arg(warna.name(), rgba(warna, 0.12)));
    badge->setWordWrap(false);
    badge->setObjectName(QStringLiteral("badge"));
    atas->addWidget(badge, 0, Qt::AlignTop);
    v->addLayout(atas);

    v->addWidget(teks(QStringLiteral("Dibuat: ") + _fmtTgl(item.dibuatPada), abu + QStringLiteral("font-size: 12px;")));
    if (item.bergantungPada)
        v->addWidget(teks(QStringLiteral("Item susulan (menunggu data induk terkirim dulu)"),
                          abu + QStringLiteral("font-style: italic; font-size: 12px;")));
    // The message takes the colour of the status, so the same text is red on a failed item and
    // purple on a conflicting one.
    if (item.pesanError) {
        auto* pesan = teks(*item.pesanError, QStringLiteral("color: %1;").arg(warna.name()));
        pesan->setObjectName(QStringLiteral("pesanError"));
        v->addWidget(pesan);
    }

    if (perluKonfirmasi_.contains(item.idAksi)) {
        v->addWidget(teks(QStringLiteral("Sudah cukup lama menunggu, kirim manual?"), abu));
        auto* kirim = tombol::buat(QStringLiteral("Kirim Sekarang"), tombol::Gaya::Filled, QStringLiteral("send"));
        // The state is fixed when the card is built. It follows later changes only because
        // setSibuk has the cards made again.
        kirim->setEnabled(!sibuk_);
        const QString id = item.idAksi;
        // The id is copied because item refers to an element of items_, which _muat replaces while
        // the card's button may still exist. The two handlers below copy the whole item for the
        // same reason.
        connect(kirim, &QPushButton::clicked, this, [this, id] { _kirimSatu(id); });
        v->addWidget(kirim);
    }
    if (item.status == StatusAntrean::gagal) {
        auto* coba = tombol::buat(QStringLiteral("Coba Kirim Lagi"), tombol::Gaya::Outlined, QStringLiteral("refresh"));
        coba->setEnabled(!sibuk_);
        connect(coba, &QPushButton::clicked, this, [this, item] { _cobaLagi(item); });
        v->addWidget(coba);
    }
    if (item.status == StatusAntrean::tidakPasti) {
        auto* cek = tombol::buat(QStringLiteral("Cek & Putuskan"), tombol::Gaya::Outlined, QStringLiteral("help"));
        cek->setEnabled(!sibuk_);
        connect(cek, &QPushButton::clicked, this, [this, item] { _dialogTidakPasti(item); });
        v->addWidget(cek);
    }
    auto* kartu = new NeuCard(isi);
    kartu->setProperty("idAksi", item.idAksi);
    return kartu;
}

void AntreanOfflineScreen::setSibuk(bool ya)
{
    // Set before the list is refreshed at the end, because _kartu reads sibuk_ to enable or
    // disable its buttons.
    sibuk_ = ya;
    tombolSinkron_->setVisible(!ya);
    tombolSinkron_->setEnabled(!ya);
    cincin_->setVisible(ya);
    daftar_->setJumlah(static_cast<int>(baris_.size()), true); // cards are made again with their buttons' state
}

QCoro::Task<> AntreanOfflineScreen::jalankan(QCoro::Task<> tugas)
{
    QPointer<AntreanOfflineScreen> diri(this);
    std::optional<QString> galat;
    try {
        // An exception thrown inside a coroutine is kept in its task and comes out at this
        // co_await, so a failure from before the first suspension is caught here too.
        co_await std::move(tugas);
    } catch (const std::exception& e) {
        galat = QStringLiteral("Gagal memproses antrean: ") + QString::fromUtf8(e.what());
    }
    // The work may outlast the screen; after that no member may be touched, and the error is
    // dropped.
    if (!diri)
        co_return;
    // The busy state is cleared before the reload so that _muat builds the new cards with working
    // buttons. The message comes last, once the list shows the new state.
    setSibuk(false);
    _muat();
    if (galat)
        message_bar::tampilkan(this, *galat, theme::c(theme::warna::galat));
}

QCoro::Task<> AntreanOfflineScreen::_sinkronSekarang()
{
    // sibuk_ covers work this screen has begun, and the service's flag covers a send begun
    // elsewhere. Either one makes the press do nothing.
    if (sibuk_ || layanan_.kontroler<AntreanSyncService>().sibuk())
        co_return;
    setSibuk(true);
    // The task starts as soon as sinkronkan() is called, before jalankan is entered, which is why
    // the screen is set busy first.
    co_await jalankan(layanan_.kontroler<AntreanSyncService>().sinkronkan());
}

QCoro::Task<> AntreanOfflineScreen::_kirimSatu(QString idAksi)
{
    if (sibuk_ || layanan_.kontroler<AntreanSyncService>().sibuk())
        co_return;
    // This has the cards made again, possibly with the button whose click led here. idAksi is the
    // coroutine's own copy, so it does not depend on that button's handler.
    setSibuk(true);
    co_await jalankan(layanan_.kontroler<AntreanSyncService>().kirimSatuPaksa(idAksi));
}

QCoro::Task<> AntreanOfflineScreen::_cobaLagi(AntreanItem item)
{
    if (sibuk_ || layanan_.kontroler<AntreanSyncService>().sibuk())
        co_return;
    setSibuk(true);
    AntreanItem::Perubahan p;
    p.resetPesanError = true;
    try {
        // The send below is given only the id, not this changed copy, so the waiting status and
        // the cleared error must be stored before it starts.
        layanan_.antreanStore().simpanSegera(item.salin(StatusAntrean::menunggu, p));
    } catch (const std::exception& e) {
        // jalankan has not been reached on this path, so the busy state is cleared by hand;
        // otherwise the buttons would stay disabled.
        setSibuk(false);
        message_bar::tampilkan(this, QStringLiteral("Gagal memproses antrean: ") + QString::fromUtf8(e.what()),
                               theme::c(theme::warna::galat));
        co_return;
    }
    co_await jalankan(layanan_.kontroler<AntreanSyncService>().kirimSatuPaksa(item.idAksi));
}

QCoro::Task<> AntreanOfflineScreen::_dialogTidakPasti(AntreanItem item)
{
    QPointer<AntreanOfflineScreen> diri(this);
    const QString label = labelAksi(item.endpoint);
    const auto rute = ruteDaftar(item.endpoint);
    auto* panel =
        new dialog_kit::Panel(this, QStringLiteral("Cek dulu sebelum kirim ulang"), dialog_kit::Bentuk::Dialog);
    panel->isi()->addWidget(teks(QStringLiteral("Data ini mungkin sudah masuk ke server. Cek dulu di daftar ") + label +
                                 QStringLiteral(" sebelum mengirim ulang, supaya tidak tercatat dua kali.")));
    // The second argument of each button is the value compared below, so the two texts must stay
    // equal.
    if (rute)
        panel->tambahTombol(tombol::buat(QStringLiteral("Buka Daftar"), tombol::Gaya::Text), QStringLiteral("buka"));
    panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QStringLiteral("batal"));
    panel->tambahTombol(tombol::buat(QStringLiteral("Sudah Ada di Daftar"), tombol::Gaya::Outlined),
                        QStringLiteral("sudahAda"));
    panel->tambahTombol(tombol::buat(QStringLiteral("Belum Ada, Kirim Ulang"), tombol::Gaya::Filled),
                        QStringLiteral("belumAda"));
    const QVariant hasil = co_await dialog_kit::tampilkan(panel);
    // An invalid result carries no button's value and is treated like "batal": the item stays
    // uncertain.
    if (!diri || !hasil.isValid())
        co_return;
    const QString pilihan = hasil.toString();
    if (pilihan == QLatin1String("buka")) {
        if (auto* nav = navigasi::dari(this); nav && rute)
            nav->push(*rute); // going back returns here
        co_return;
    }
    if (pilihan == QLatin1String("batal"))
        co_return;
    if (pilihan == QLatin1String("sudahAda")) {
        // Checked again because a send may have begun while the dialog was open.
        if (sibuk_)
            co_return;
        setSibuk(true);
        co_await jalankan(layanan_.kontroler<AntreanSyncService>().tandaiTerkirimManual(item.idAksi));
        co_return;
    }
    // Only "belumAda" gets this far, as the other three answers have returned. _cobaLagi does its
    // own busy check, so none is needed here, and setting the screen busy first would make it
    // return at once.
    co_await _cobaLagi(item);
}
