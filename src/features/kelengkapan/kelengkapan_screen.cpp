/*
 * Shows completeness requests as cards in one list page that switches between two sources: the
 * controller's own state and a full list held by the screen itself. semua_ selects the source, and
 * tampilkan hands its loading flag, error and rows to the page. A load writes just its own source,
 * so a reply arriving after a switch does not replace the view on screen. A card's button runs
 * through the shared set of running actions, whose change signal makes that card again; a success
 * in the full view then loads the full list anew.
 */
#include "features/kelengkapan/kelengkapan_screen.h"

#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/kelengkapan/kelengkapan_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kOranye(0xEF, 0x6C, 0x00);
const QString kKosongSaya = QStringLiteral("Tidak ada dokumen yang perlu dilengkapi. 🎉");
const QString kKosongSemua = QStringLiteral("Tidak ada permintaan kelengkapan aktif.");

// Id 42 gives "42"; a row without a whole-number id gets an empty key. Behind the page's prefix
// the same text names the running action, which is how buatUlangKartu finds the card.
QString kunci(const Json& row)
{
    const auto id = kelengkapan_provider::idBaris(row);
    return id ? QString::number(*id) : QString();
}
} // namespace

KelengkapanScreen::KelengkapanScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(kelengkapanControllerProvider(layanan))
{
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("kelengkapanScreen"));
    halaman_ =
        new HalamanDaftar(layanan, QStringLiteral("kelengkapan:"), QStringLiteral("Kelengkapan Dokumen"), kKosongSaya);
    halaman_->setKembaliOtomatis();
    // semua_ is read at each call, not once here, so a reload fetches the view shown at that
    // moment.
    halaman_->setMuat([this] { return semua_ ? _muatSemua() : ctrl_.muat(); });
    halaman_->setKunci(&kunci);
    // "Tandai Selesai" runs in the whole-run set: a list opened again while it runs shows the card running.
    const QString awalan = halaman_->awalan();
    // The set also reports actions of other pages, and the prefix sorts those out. With the prefix
    // "kelengkapan:", the key "kelengkapan:42" is passed on as "42", while one starting with
    // "kelengkapan-minta:" is ignored.
    connect(&halaman_->berjalan(), &AksiBerjalan::berubah, this, [this, awalan](const QString& k) {
        if (k.startsWith(awalan))
            buatUlangKartu(k.mid(awalan.size()));
    });
    halaman_->setKartuBaris([this](const Json& r, int) { return _kartu(r, semua_); });
    tombolLihat_ =
        halaman_->appBar()->tambahAksiIkon(QStringLiteral("group"), QStringLiteral("Lihat semua (Finance/Admin)"));
    tombolLihat_->setObjectName(QStringLiteral("tombolLihat"));
    connect(tombolLihat_, &QToolButton::clicked, this, &KelengkapanScreen::gantiTampilan);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    // The controller can change while the full view is shown. That change is skipped here and not
    // lost, since gantiTampilan reads the current state on the way back.
    connect(&ctrl_, &KelengkapanController::berubah, this, [this] {
        if (!semua_)
            tampilkan();
    });
    // Fills the page with what the controller already holds, without waiting for its next change.
    tampilkan();
}

KelengkapanScreen::~KelengkapanScreen() = default;

void KelengkapanScreen::tampilkan()
{
    if (semua_) {
        halaman_->setKalimatKosong(kKosongSemua);
        halaman_->tampilkan(semuaMemuat_, semuaError_, semuaRows_);
    } else {
        const KelengkapanState& s = ctrl_.state();
        halaman_->setKalimatKosong(kKosongSaya);
        halaman_->tampilkan(s.loading, s.error, s.rows);
    }
}

void KelengkapanScreen::gantiTampilan()
{
    semua_ = !semua_;
    // Icon and tooltip describe the view the next press leads to, not the one shown: in the full
    // view they offer the own list.
    tombolLihat_->setIcon(
        ikon::icon(semua_ ? QStringLiteral("person") : QStringLiteral("group"), theme::c(theme::warna::tinta), 22));
    tombolLihat_->setToolTip(semua_ ? QStringLiteral("Lihat punya saya")
                                    : QStringLiteral("Lihat semua (Finance/Admin)"));
    // Back in the own view the controller's current list shows; nothing is loaded.
    tampilkan();
    // The task is not awaited, since a QCoro task starts at once and runs on by itself. Until its
    // reply comes, the rows of an earlier full load stay visible.
    if (semua_)
        _muatSemua();
}

QCoro::Task<> KelengkapanScreen::_muatSemua()
{
    QPointer<KelengkapanScreen> diri(this);
    // The number marks this load. When load 2 starts while load 1 still waits, load 1 drops its
    // reply, whichever of the two arrives first.
    const quint64 ke = pemuat_->mulai();
    semuaMemuat_ = true;
    if (semua_)
        tampilkan();
    const Json reply = co_await ctrl_.daftarSemuaAktif();
    // The screen is tested first, because pemuat_ may not be touched once it is gone. An outdated
    // load leaves before it clears semuaMemuat_, so the page keeps showing the newer one as
    // loading.
    if (!diri || !pemuat_->masihTerbaru(ke))
        co_return;
    semuaMemuat_ = false;
    if (json::benar(reply, "ok")) {
        const Json& data = json::larik(reply, "data");
        semuaRows_.assign(data.begin(), data.end());
        semuaError_.reset();
    } else {
        // The rows of the last good load are kept and shown together with the error.
        semuaError_ = hasil_aksi::pesan(reply, QStringLiteral("Gagal memuat, khusus Finance/Admin"));
    }
    if (semua_)
        tampilkan();
}

// A part has one function that makes its widget and one that fills it, so a widget once made can
// take another row's values. The fill functions hold copies of those values and do not depend on
// row staying alive.
KartuBaris KelengkapanScreen::_kartu(const Json& row, bool tampilTarget)
{
    KartuBaris k{QString()};
    const QString label = format::atauStrip(json::teks(row, "label"));
    const QString refId = format::atauStrip(json::teks(row, "refId"));
    k.bagian(
        QStringLiteral("kepalaKelengkapan"),
        [] {
            auto* w = new QWidget;
            auto* atas = new QHBoxLayout(w);
            atas->setContentsMargins(0, 0, 0, 0);
            atas->addWidget(new PilStatus(QString(), kOranye));
            atas->addStretch(1);
            auto* ref = teks_label::teksPilih(QString(), 12, 400, theme::css(theme::warna::sekunder));
            ref->setObjectName(QStringLiteral("refIdKelengkapan"));
            atas->addWidget(ref);
            return w;
        },
        [label, refId](QWidget* w) {
            w->findChild<PilStatus*>()->setStatus(label, kOranye);
            teks_label::setel(w->findChild<QLabel*>(QStringLiteral("refIdKelengkapan")), refId);
        });
    k.label(QStringLiteral("catatanKelengkapan"), format::atauStrip(json::teks(row, "catatan")), 14);
    QString info = QStringLiteral("Diminta: ") + format::atauStrip(json::teks(row, "tanggal"));
    // The own view lists requests addressed to the signed-in user, so the target is named just in
    // the full view.
    if (tampilTarget)
        info += QStringLiteral(" · Untuk: ") + format::atauStrip(json::teks(row, "targetNama"));
    k.label(QStringLiteral("infoKartu"), info, 12, 400, teks_label::abu());

    const auto id = kelengkapan_provider::idBaris(row);
    // The running state is captured when the card is described, not followed live. That is why
    // buatUlangKartu has to make the card again when its action starts or ends.
    const bool jalan = id && halaman_->sedangBerjalan(QString::number(*id));
    k.bagian(
        QStringLiteral("tombolTandaiSelesai"),
        [] { return tombol::buat(QStringLiteral("Tandai Selesai"), tombol::Gaya::Outlined, QString()); },
        [this, id, jalan](QWidget* w) {
            auto* b = static_cast<QPushButton*>(w);
            tombol::setIkon(b, jalan ? QString() : QStringLiteral("check"));
            // While the mark runs a spinner stands in the icon's place.
            auto* sp = b->findChild<Spinner*>(QStringLiteral("spinnerTandai"));
            if (jalan && !sp) {
                // A widget takes one layout at a time, so one already on the button is used again.
                auto* lb = b->layout() ? static_cast<QHBoxLayout*>(b->layout()) : new QHBoxLayout(b);
                lb->setContentsMargins(14, 0, 14, 0);
                sp = new Spinner(16, 2);
                sp->setObjectName(QStringLiteral("spinnerTandai"));
                lb->addWidget(sp, 0, Qt::AlignVCenter);
                lb->addStretch(1);
            } else if (!jalan && sp) {
                // Deleting a layout leaves its widgets alive, so the spinner needs its own delete.
                // With the layout gone too, the next run can put a fresh one on the button.
                delete b->layout();
                delete sp;
            }
            // Without its number the server could not tell which request is meant.
            b->setEnabled(id.has_value());
            b->setToolTip(id ? QString() : QStringLiteral("Permintaan ini tidak punya nomor"));
            // A row without an id passes an empty handler, so a button filled again does not keep
            // acting on the previous row's request.
            kartu_baris::saatDitekan(b, id ? std::function<void()>([this, nilai = *id] { _tandaiSelesai(nilai); })
                                           : std::function<void()>());
        });
    k.properti("idKelengkapan", kunci(row));
    return k;
}

// Visits just the rows whose cards exist; other cards read the running state when they are made.
// An index outside the current rows is skipped.
void KelengkapanScreen::buatUlangKartu(const QString& k)
{
    DaftarKartu* d = halaman_->daftar();
    const auto& rows = halaman_->baris();
    for (int i : d->barisTerbuat())
        if (i >= 0 && static_cast<std::size_t>(i) < rows.size() && kunci(rows[static_cast<std::size_t>(i)]) == k)
            d->buatUlang(i);
}

QCoro::Task<> KelengkapanScreen::_tandaiSelesai(qint64 id)
{
    QPointer<KelengkapanScreen> diri(this);
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(QString::number(id)),
        [this, id] { return aksi_kit::pasti(aksi_kit::dariGalat(ctrl_.tandaiDilengkapi(id))); },
        QStringLiteral("Ditandai selesai"));
    const std::optional<HasilAksi> hasil = co_await std::move(tugas);
    // tandaiDilengkapi has already reloaded the own list, but the full list belongs to this screen
    // and needs its own load. After a refusal or without a result, nothing is reloaded.
    if (diri && hasil && hasil->ok() && semua_)
        _muatSemua();
}
