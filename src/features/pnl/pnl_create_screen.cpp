/*
 * Builds the form for a new PnL header, gathers its fields into a PnlFormBaru and sends that
 * through the PnlController. The constructor lays the fields out and hands _submit to the form
 * page as its save step; the page's tersimpan signal then closes the route. The two dates live in
 * the screen itself, because their buttons only display them, so segarkanTanggal has to follow a
 * change of either one. Both coroutines hold a QPointer to the screen and test it after their
 * wait, since the page can be closed while a calendar or a request is still open.
 */
#include "features/pnl/pnl_create_screen.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilih_tanggal.h"
#include "shared/widgets/snackbar_hasil.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The controller is kept by reference, so the one from the provider must outlive this screen.
// halaman_ is created without a parent; adding it to the layout below makes it a child of the
// screen, which then deletes it.
PnlCreateScreen::PnlCreateScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(pnlControllerProvider(layanan))
    , halaman_(new HalamanForm(QStringLiteral("Buat PNL")))
{
    setObjectName(QStringLiteral("pnlCreateScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);

    auto* info = new LabelTeks(QStringLiteral("PNL yang dibuat dari sini cuma header (Draft), rincian budget per pos "
                                              "(revenue/cost) dilengkapi belakangan lewat web, layarnya lebih pas di "
                                              "sana."));
    info->setObjectName(QStringLiteral("infoPnl"));
    info->setTextFormat(Qt::PlainText);
    info->setWordWrap(true);
    info->setFont(theme::huruf(13));
    info->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 12px; padding: 10px 12px; }")
                            .arg(theme::css(theme::warna::infoIsi), theme::css(theme::warna::infoTeks)));
    halaman_->tambah(info);

    judul_ = new KolomTeks(QStringLiteral("Judul PNL"));
    judul_->setObjectName(QStringLiteral("kolomJudul"));
    halaman_->tambah(judul_);

    jenis_ = new KolomPilihan(QStringLiteral("Jenis"), QString());
    jenis_->setObjectName(QStringLiteral("pilihanJenis"));
    jenis_->setOpsi(
        {{QStringLiteral("inhouse"), QStringLiteral("Inhouse")}, {QStringLiteral("public"), QStringLiteral("Publik")}});
    // Preselected so that the kind is set from the start. form() falls back on the same code when
    // the field returns none, so the two places have to change together.
    jenis_->pilih(QStringLiteral("inhouse"));
    halaman_->tambah(jenis_);

    klien_ = new KolomTeks(QStringLiteral("Klien (opsional)"));
    klien_->setObjectName(QStringLiteral("kolomKlien"));
    halaman_->tambah(klien_);

    // The code field and its hint share one container, so the page takes them as a single entry
    // and the hint stays 4 px below its field.
    auto* kodeBlok = new QWidget;
    auto* kv = new QVBoxLayout(kodeBlok);
    kv->setContentsMargins(0, 0, 0, 0);
    kv->setSpacing(4);
    kode_ = new KolomTeks(QStringLiteral("Kode Kegiatan / SIP (opsional)"));
    kode_->setObjectName(QStringLiteral("kolomKodeKegiatan"));
    kv->addWidget(kode_);
    auto* bantu = teks_label::teks(QStringLiteral("Dipakai buat cocokkan otomatis ke Invoice/Hutang LSP kalau ada"), 12,
                                   400, teks_label::abu());
    bantu->setContentsMargins(12, 0, 12, 0);
    kv->addWidget(bantu);
    halaman_->tambah(kodeBlok);

    auto* tanggal = new QWidget;
    auto* th = new QHBoxLayout(tanggal);
    th->setContentsMargins(0, 0, 0, 0);
    th->setSpacing(8);
    // Both date buttons start without a text; segarkanTanggal supplies it at the end of the
    // constructor.
    tombolMulai_ = tombol::buat(QString(), tombol::Gaya::Outlined, QStringLiteral("event"));
    tombolMulai_->setObjectName(QStringLiteral("tombolMulai"));
    tombolSelesai_ = tombol::buat(QString(), tombol::Gaya::Outlined, QStringLiteral("event"));
    tombolSelesai_->setObjectName(QStringLiteral("tombolSelesai"));
    th->addWidget(tombolMulai_, 1);
    th->addWidget(tombolSelesai_, 1);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs to its end
    // without an owner, so the click handler returns while the calendar is still open.
    connect(tombolMulai_, &QPushButton::clicked, this, [this] { _pilihTanggal(true); });
    connect(tombolSelesai_, &QPushButton::clicked, this, [this] { _pilihTanggal(false); });
    halaman_->tambah(tanggal);

    peserta_ = new KolomBulat(QStringLiteral("Jumlah Peserta (opsional)"));
    peserta_->setObjectName(QStringLiteral("kolomPeserta"));
    halaman_->tambah(peserta_);

    // Has to come after both buttons are created, because it writes to them without a null check.
    segarkanTanggal();
    halaman_->setSimpanHasil([this] { return _submit(); }, QString());
    // The save runs under one key for the whole run: the page opened again while it runs cannot send it again.
    halaman_->setBerjalan(aksi_kit::berjalan(layanan_), QStringLiteral("pnl-simpan:baru"));
    // This is where the route is closed, with true as its result. When no Navigator is found
    // around the screen, nothing is popped and the page stays.
    connect(halaman_, &HalamanForm::tersimpan, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop(true);
    });
}

PnlCreateScreen::~PnlCreateScreen() = default;

// An unset date and an invalid one both give the prompt, so a caller needs no check of its own.
QString PnlCreateScreen::teksTanggal(const QString& awalan, const std::optional<QDate>& d)
{
    if (!d || !d->isValid())
        return awalan + QStringLiteral(": Pilih tanggal");
    // The arg calls bind to the literal before the prefix is joined on, so a percent sign in
    // awalan is never taken for a placeholder. Day and month are plain integers, hence "5/3" and
    // not "05/03".
    return awalan + QStringLiteral(": %1/%2/%3").arg(d->day()).arg(d->month()).arg(d->year());
}

void PnlCreateScreen::segarkanTanggal()
{
    tombolMulai_->setText(teksTanggal(QStringLiteral("Mulai"), mulai_));
    tombolSelesai_->setText(teksTanggal(QStringLiteral("Selesai"), selesai_));
}

// The texts are taken as the fields return them; the check for a blank title is made in _submit,
// so calling this on a half-filled form is fine.
PnlFormBaru PnlCreateScreen::form() const
{
    PnlFormBaru f;
    f.judul = judul_->teks();
    f.jenis = jenis_->kode().value_or(QStringLiteral("inhouse"));
    f.klien = klien_->teks();
    f.kodeKegiatan = kode_->teks();
    f.mulai = mulai_;
    f.selesai = selesai_;
    f.peserta = peserta_->teks();
    return f;
}

QCoro::Task<> PnlCreateScreen::_pilihTanggal(bool mulai)
{
    QPointer<PnlCreateScreen> diri(this);
    const QDate hariIni = QDate::currentDate();
    // The bounds follow the current year: on any day in 2025 the calendar gets 1 January 2024 and
    // 1 January 2027.
    auto tugas = pilih_tanggal::pilih(this, mulai ? QStringLiteral("Tanggal Mulai") : QStringLiteral("Tanggal Selesai"),
                                      hariIni, QDate(hariIni.year() - 1, 1, 1), QDate(hariIni.year() + 2, 1, 1));
    const std::optional<QDate> d = co_await std::move(tugas);
    // The screen is tested before any member is touched. A calendar closed without a choice gives
    // no date, and the one picked earlier then stays.
    if (!diri || !d)
        co_return;
    (mulai ? mulai_ : selesai_) = *d;
    segarkanTanggal();
}

QCoro::Task<HasilAksi> PnlCreateScreen::_submit()
{
    QPointer<PnlCreateScreen> diri(this);
    // A snapshot from before the wait: what is typed while the request runs does not change what
    // was sent.
    const PnlFormBaru f = form();
    // A title of spaces only counts as empty and is refused here, before any request is made.
    if (f.judul.trimmed().isEmpty())
        co_return HasilAksi::gagal(QStringLiteral("Judul PNL wajib diisi"));
    auto tugas = ctrl_.buat(f.json());
    const Json reply = co_await std::move(tugas);
    if (!diri)
        co_return HasilAksi::gagal(QStringLiteral("Gagal membuat PNL"));
    HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("Gagal membuat PNL"));
    // Only the kind Ok has its message replaced by one with the number from the reply; each other
    // kind keeps the text that HasilAksi::dari gave it.
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = QStringLiteral("PNL ") + json::teks(reply, "noPnl") +
                      QStringLiteral(" tersimpan sebagai Draft, lengkapi rincian budget lewat web");
    co_return hasil;
}
