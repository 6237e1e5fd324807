/*
 * Builds two list pages on one pattern, for audit rows and for outgoing e-mails. Each screen gives
 * its HalamanDaftar a way to load, a way to make a card and a way to refill a card for another
 * row. Data returns by a separate path: the controller changes its state and emits berubah, and
 * tampilkan passes that state to the page. The e-mail page adds one action, sending a failed
 * e-mail again from its card.
 */
#include "features/admin/auditlog_screen.h"
#include "core/json_nilai.h"

#include "features/admin/admin_kartu.h"
#include "features/admin/admin_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using format::atauStrip;

namespace {

// Putting the page into the layout makes it a child of layar, so the returned pointer stays good
// as long as the screen and must not be deleted by the caller.
HalamanDaftar* pasangHalaman(QWidget* layar, Layanan& layanan, const QString& awalan, const QString& judul,
                             const QString& kosong)
{
    auto* h = new HalamanDaftar(layanan, awalan, judul, kosong);
    h->setKembaliOtomatis();
    auto* l = new QVBoxLayout(layar);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(h);
    return h;
}

} // namespace

// ---- audit log ----

AuditLogScreen::AuditLogScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(auditLogControllerProvider(layanan))
{
    setObjectName(QStringLiteral("auditLogScreen"));
    halaman_ = pasangHalaman(this, layanan, QStringLiteral("audit:"), QStringLiteral("Log Audit"),
                             QStringLiteral("Tidak ada log 30 hari terakhir."));
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setPembuatKartu([](const Json& r, int) {
        auto* k = admin_kartu::ringkas(judul(r), baris(r));
        k->setObjectName(QStringLiteral("kartuAudit"));
        return k;
    });
    halaman_->setPengisiKartu(
        [](const Json& r, int, QWidget* w) { return admin_kartu::isiRingkas(w, judul(r), baris(r)); });
    // The controller outlives the screen: with this as receiver, Qt drops the connection when the
    // screen goes. The direct call below shows rows loaded earlier without waiting for a signal.
    connect(&ctrl_, &AuditLogController::berubah, this, &AuditLogScreen::tampilkan);
    tampilkan();
}

QString AuditLogScreen::judul(const Json& row)
{
    return atauStrip(json::teks(row, "action")) + QStringLiteral(", ") + atauStrip(json::teks(row, "entity")) +
           QLatin1Char(' ') + json::teks(row, "refId");
}

// Gives one or two lines, the second only when there is a description. User Ani, time 08.00 and
// channel web give "Ani · 08.00 · web" as the first.
QStringList AuditLogScreen::baris(const Json& row)
{
    QString sub = atauStrip(json::teks(row, "namaUser")) + QStringLiteral(" · ") + atauStrip(json::teks(row, "waktu"));
    const QString channel = json::teks(row, "channel");
    if (!channel.isEmpty())
        sub += QStringLiteral(" · ") + channel;
    QStringList out{sub};
    const QString ket = json::teks(row, "keterangan");
    if (!ket.isEmpty())
        out << ket;
    return out;
}

void AuditLogScreen::tampilkan()
{
    const AuditLogState& s = ctrl_.state();
    halaman_->tampilkan(s.loading, s.error, s.data);
}

// ---- e-mail queue ----

EmailQueueScreen::EmailQueueScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(emailQueueControllerProvider(layanan))
{
    setObjectName(QStringLiteral("emailQueueScreen"));
    halaman_ = pasangHalaman(this, layanan, QStringLiteral("email:"), QStringLiteral("Antrean Email"),
                             QStringLiteral("Tidak ada email 30 hari terakhir."));
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setPengenal("id");
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiKartu(r, w); });
    connect(&ctrl_, &EmailQueueController::berubah, this, &EmailQueueScreen::tampilkan);
    tampilkan();
}

// The failure test is the one that decides whether the resend button shows, so a red pill comes
// with a button.
QColor EmailQueueScreen::_warnaStatus(const QString& status)
{
    if (status == QLatin1String("Terkirim") || status == QLatin1String("Sent"))
        return theme::c(theme::warna::statusHijau);
    if (EmailQueueController::gagal(status))
        return theme::c(theme::warna::statusMerah);
    return theme::c(theme::warna::statusOranye);
}

void EmailQueueScreen::tampilkan()
{
    const EmailQueueState& s = ctrl_.state();
    halaman_->tampilkan(s.loading, s.error, s.data);
}

// The card of an email: made with all its parts (those a row lacks hidden and nameless) and filled by _isiKartu,
// also again for other rows as the list scrolls.
QWidget* EmailQueueScreen::_kartu(const Json& row)
{
    auto* isi = new QWidget;
    // The order of adding is a contract with _isiKartu, which finds the parts by position: 0 the
    // line with subject and pill, 1 the address, 2 the attempts, 3 the error, 4 the button. A part
    // put in between would make its casts hit the wrong widget.
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(4);
    auto* atas = new QHBoxLayout;
    atas->setSpacing(8);
    auto* subjek = new LabelPotong;
    // Left to detect the format itself, a QLabel would render a subject that looks like HTML as
    // markup.
    subjek->setTextFormat(Qt::PlainText);
    subjek->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    subjek->setFont(theme::huruf(14, 700));
    atas->addWidget(subjek, 1);
    atas->addWidget(new PilStatus(QString(), theme::c(theme::warna::statusOranye)), 0, Qt::AlignVCenter);
    v->addLayout(atas);
    for (int i = 0; i < 2; ++i)
        v->addWidget(teks_label::teksPilih(QString(), 12, 400, theme::css(theme::warna::sekunder)));
    v->addWidget(teks_label::teksPilih(QString(), 12, 400, theme::css(theme::warna::galat)));
    auto* b = tombol::buat(QStringLiteral("Kirim Ulang"), tombol::Gaya::Text);
    v->addWidget(b, 0, Qt::AlignRight);
    auto* k = new NeuCard(isi);
    k->setObjectName(QStringLiteral("kartuEmail"));
    // Must follow the naming, since _isiKartu refuses a card not called kartuEmail.
    _isiKartu(row, k);
    return k;
}

// Answers false, touching nothing, for a widget that is not an e-mail card. Otherwise it sets
// every part again, hidden ones too, because the card may still hold another row.
bool EmailQueueScreen::_isiKartu(const Json& row, QWidget* w)
{
    auto* k = qobject_cast<NeuCard*>(w);
    if (!k || k->objectName() != QLatin1String("kartuEmail"))
        return false;
    auto* v = static_cast<QVBoxLayout*>(k->child()->layout());
    const auto bagian = [v](int i) {
        return v->itemAt(i)->widget();
    };
    const QString status = json::teks(row, "status");
    QLayout* atas = v->itemAt(0)->layout();
    auto* subjek = static_cast<QLabel*>(atas->itemAt(0)->widget());
    subjek->setObjectName(QStringLiteral("kartuJudul"));
    teks_label::setel(subjek, atauStrip(json::teks(row, "subject")));
    static_cast<PilStatus*>(atas->itemAt(1)->widget())->setStatus(atauStrip(status), _warnaStatus(status));
    auto* email = static_cast<QLabel*>(bagian(1));
    email->setObjectName(QStringLiteral("kartuDetail"));
    teks_label::setel(email, atauStrip(json::teks(row, "email")));
    auto* percobaan = static_cast<QLabel*>(bagian(2));
    percobaan->setObjectName(QStringLiteral("kartuDetail"));
    teks_label::setel(percobaan, QStringLiteral("Percobaan ") + json::teks(row, "attempt") + QLatin1Char('/') +
                                     json::teks(row, "maxAttempt") + QStringLiteral(" · ") +
                                     atauStrip(json::teks(row, "createdAt")));
    const QString lastError = json::teks(row, "lastError");
    auto* galat = static_cast<QLabel*>(bagian(3));
    teks_label::setel(galat, lastError.isEmpty() ? QString() : QStringLiteral("Error: ") + lastError);
    kartu_baris::tampilkanBagian(galat, !lastError.isEmpty(), "emailError");
    auto* kirim = static_cast<QPushButton*>(bagian(4));
    kartu_baris::tampilkanBagian(kirim, EmailQueueController::gagal(status), "tombolKirimUlang");
    // The press comes after this call has ended, so the handler keeps its own copy of the row
    // instead of the reference.
    kartu_baris::saatDitekan(kirim, [this, row] { _kirimUlang(row); });
    k->setProperty("idEmail", json::teks(row, "id"));
    return true;
}

// Takes the row by value because the coroutine's frame must own it while the sending is awaited.
QCoro::Task<> EmailQueueScreen::_kirimUlang(Json row)
{
    // Two forms of one id: text for the key that marks this row's action as running, and below it
    // the JSON value as received, so that a numeric id goes back as a number. Without an id, a
    // null value is sent.
    const QString kunci = json::pengenal(row, "id").value_or(QString());
    const Json* id = json::ambil(row, "id");
    const Json idEmail = id ? *id : Json();
    // On success the controller has reloaded the list before it answers, so the refreshed rows
    // arrive through berubah, not from here.
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(kunci),
        [this, idEmail] { return aksi_kit::pasti(aksi_kit::dariGalat(ctrl_.kirimUlang(idEmail))); },
        QStringLiteral("Dikirim ulang"));
    co_await std::move(tugas);
}
