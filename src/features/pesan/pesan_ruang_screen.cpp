/*
 * Shows one chat room, fetches its new messages by polling and sends text or a photo. Each fetch
 * asks for what follows the last message held; ambil() appends the result to pesan_, updates the
 * title, read mark and internal-note right, and then redraws only what changed. List rows are
 * built from pesan_ by index, so the data must be updated before the list is told. Sending runs
 * under a key per room in a set shared by the whole run, and the input row follows that set rather
 * than a flag of its own. A successful send clears the input and fetches at once.
 */
#include "features/pesan/pesan_ruang_screen.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/pesan/gelembung_pesan.h"
#include "features/pesan/pesan.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Page numbers of the stacked area; they must match the order in which the constructor inserts the
// pages.
enum Area { kSpinner = 0, kKeterangan = 1, kDaftar = 2 };
} // namespace

PesanRuangScreen::PesanRuangScreen(Layanan& layanan, qint64 ruangId, const QString& judulAwal, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , muat_(new MuatLayar(QStringLiteral("Gagal memuat pesan"), this))
    , ruangId_(ruangId)
    , judul_(judulAwal)
{
    setObjectName(QStringLiteral("pesanRuangScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    bar_ = new AppBar(judul_, this);
    bar_->setTombolKembali(true);
    connect(bar_, &AppBar::kembali, this, [this] {
        // A room opened with nothing beneath it goes back to the room list.
        if (Navigator* nav = navigasi::dari(this))
            nav->bisaPop() ? nav->pop() : nav->go(QStringLiteral("/pesan"));
    });
    l->addWidget(bar_);

    area_ = new QStackedWidget(this);
    auto* halSpinner = new QWidget;
    auto* ls = new QVBoxLayout(halSpinner);
    ls->addStretch();
    ls->addWidget(new Spinner(36, 3), 0, Qt::AlignHCenter);
    ls->addStretch();
    keterangan_ = new LabelTeks;
    keterangan_->setObjectName(QStringLiteral("keteranganRuang"));
    keterangan_->setTextFormat(Qt::PlainText);
    keterangan_->setAlignment(Qt::AlignCenter);
    keterangan_->setWordWrap(true);
    keterangan_->setContentsMargins(24, 24, 24, 24);
    daftar_ = new DaftarKartu;
    daftar_->setObjectName(QStringLiteral("daftarPesan"));
    daftar_->setPadding(QMargins(0, 8, 0, 8));
    // Both callbacks read pesan_ at the moment the list asks for a row, so they are given an index
    // and no message.
    daftar_->setPembuat([this](int i) { return buatBaris(i); });
    daftar_->setPengisi([this](int i, QWidget* w) { return isiBaris(i, w); });
    // Inserted in ascending order: an index past the end is simply appended, so another order
    // could leave a page under the wrong number.
    area_->insertWidget(kSpinner, halSpinner);
    area_->insertWidget(kKeterangan, keterangan_);
    area_->insertWidget(kDaftar, daftar_);
    l->addWidget(area_, 1);

    internal_ = new BarisCentang(QStringLiteral("Catatan internal (hanya Finance, Direktur & penyetuju)"), {}, this);
    internal_->setObjectName(QStringLiteral("centangInternal"));
    internal_->setContentsMargins(12, 0, 12, 0);
    // The choice is only stored here and read when a message is sent; sending does not reset it,
    // so it holds for the following messages too.
    connect(internal_, &BarisCentang::berubah, this, [this](bool ya) { pilihInternal_ = ya; });
    l->addWidget(internal_);

    auto* baris = new QWidget(this);
    baris->setObjectName(QStringLiteral("barisInput"));
    auto* lb = new QHBoxLayout(baris);
    lb->setContentsMargins(8, 6, 8, 12);
    lb->setSpacing(6);
    lampir_ = tombol::ikon(QStringLiteral("attach_file"), QStringLiteral("Lampirkan foto"), baris);
    lampir_->setObjectName(QStringLiteral("tombolLampir"));
    connect(lampir_, &QToolButton::clicked, this, [this] { lampirFoto(); });
    input_ = new KolomTeks(QString(), QStringLiteral("Tulis pesan"), 2, baris);
    input_->setObjectName(QStringLiteral("inputPesan"));
    input_->textEdit()->setObjectName(QStringLiteral("isianPesan"));
    input_->textEdit()->setTabChangesFocus(true);
    connect(input_, &KolomTeks::berubah, this, [this] { aturTinggiInput(); });
    kirim_ = tombol::ikon(QStringLiteral("send"), QStringLiteral("Kirim"), baris);
    kirim_->setObjectName(QStringLiteral("tombolKirim"));
    kirim_->setIcon(ikon::icon(u"send", theme::c(theme::warna::primer)));
    connect(kirim_, &QToolButton::clicked, this, [this] { kirim(); });
    // A child of the button outside any layout; perbaruiInput centres it whenever it is shown.
    spinnerKirim_ = new Spinner(18, 2, kirim_);
    spinnerKirim_->setObjectName(QStringLiteral("spinnerKirim"));
    spinnerKirim_->hide();
    lb->addWidget(lampir_, 0, Qt::AlignBottom);
    lb->addWidget(input_, 1);
    lb->addWidget(kirim_, 0, Qt::AlignBottom);
    l->addWidget(baris);
    // The change signal comes only with an edit, so the height of the empty field is set once by
    // hand.
    aturTinggiInput();

    timer_.setObjectName(QStringLiteral("pollRuang"));
    timer_.setInterval(kJedaPollMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // A tick is skipped while a fetch is on its way, so a slow connection does not pile up
        // polls. The fetch after a send does not pass this test and may overlap one.
        if (mengambil_ == 0)
            ambil();
    });
    // The send of this room runs on the whole-run set: its state shows here too when another screen started it.
    connect(&aksi_kit::berjalan(layanan_), &AksiBerjalan::berubah, this, [this](const QString& kunci, bool) {
        if (kunci == kunciKirim())
            perbaruiInput();
    });
    // A failed fetch decides here (a good one is merged by the fetch itself): its error shows while no message is.
    connect(muat_, &MuatLayar::berubah, this, [this] {
        if (muat_->loading() || !muat_->error())
            return;
        perbaruiArea();
        emit diambil();
    });
    perbaruiArea();
    perbaruiInput();
    timer_.start();
    ambil();
}

bool PesanRuangScreen::memuat() const
{
    return muat_->loading() && !muat_->adaData() && !muat_->error();
}

std::optional<QString> PesanRuangScreen::error() const
{
    return muat_->error();
}

PesanRuangScreen::~PesanRuangScreen() = default;

void PesanRuangScreen::aturTinggiInput()
{
    QPlainTextEdit* e = input_->textEdit();
    // The document of a plain text edit reports its height in lines, wrapped ones included, not in
    // pixels. Six lines are held to 4, which at a line spacing of 20 gives 4 * 20 + 12 = 92;
    // beyond that the text scrolls.
    const int baris = std::clamp(static_cast<int>(e->document()->size().height()), 1, 4);
    e->setFixedHeight(e->fontMetrics().lineSpacing() * baris + 12);
}

int PesanRuangScreen::indeksMilikTerakhir() const
{
    // The index is signed so that the loop can run down past 0; an empty list starts at -1 and
    // finds nothing.
    for (int i = static_cast<int>(pesan_.size()) - 1; i >= 0; --i) {
        if (json::bendera(pesan_[static_cast<std::size_t>(i)], "milikSaya"))
            return i;
    }
    return -1;
}

int PesanRuangScreen::indeksDibaca() const
{
    // Only a private room shows a read mark, and only on the newest own message.
    if (tipe_ != QLatin1String("PRIBADI"))
        return -1;
    const int i = indeksMilikTerakhir();
    if (i < 0)
        return -1;
    // The mark is the highest id the other side has read: with an own last message of id 40, a
    // mark of 42 gives its row and a mark of 39 gives -1, even if older own messages were read.
    return dibacaLawan_ >= json::bulat(pesan_[static_cast<std::size_t>(i)], "id") ? i : -1;
}

QWidget* PesanRuangScreen::buatBaris(int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= pesan_.size())
        return nullptr;
    // A bubble takes at most 78% of the window, so 312 of 400. The read label follows the stored
    // dibacaTampil_, not a fresh calculation, so that ambil() knows which row carries it.
    const int lebarMaks = static_cast<int>(window()->width() * 0.78);
    return gelembung_pesan::buatBaris(pesan_[static_cast<std::size_t>(i)], i == dibacaTampil_, lebarMaks,
                                      layanan_.apiClient());
}

bool PesanRuangScreen::isiBaris(int i, QWidget* w)
{
    // An index outside the messages held leaves the row untouched and reports that it was not
    // filled.
    if (i < 0 || static_cast<std::size_t>(i) >= pesan_.size())
        return false;
    const int lebarMaks = static_cast<int>(window()->width() * 0.78);
    return gelembung_pesan::isiUlang(w, pesan_[static_cast<std::size_t>(i)], i == dibacaTampil_, lebarMaks,
                                     layanan_.apiClient());
}

void PesanRuangScreen::perbaruiArea()
{
    if (memuat()) {
        area_->setCurrentIndex(kSpinner);
    } else if (pesan_.empty()) {
        // An error takes the area only while there are no messages; once some are held, a failed
        // poll leaves them on view.
        const std::optional<QString> error = muat_->error();
        const bool galat = error.has_value();
        keterangan_->setText(galat ? *error : QString::fromUtf8(kKosong));
        keterangan_->setStyleSheet(
            QStringLiteral("color: %1;").arg(theme::css(galat ? theme::warna::galat : theme::warna::sekunder)));
        area_->setCurrentIndex(kKeterangan);
    } else {
        area_->setCurrentIndex(kDaftar);
    }
}

void PesanRuangScreen::perbaruiInput()
{
    internal_->setVisible(bolehInternal_);
    // Read from the shared set each time, so a screen opened in the middle of a send starts out
    // locked.
    const bool mengirim = this->mengirim();
    lampir_->setEnabled(!mengirim);
    kirim_->setEnabled(!mengirim);
    kirim_->setIcon(mengirim ? QIcon() : ikon::icon(u"send", theme::c(theme::warna::primer)));
    spinnerKirim_->setVisible(mengirim);
    if (mengirim) {
        // Centred by the button's present size: a button 40 wide and a spinner 18 wide give an
        // offset of 11.
        const QSize s = spinnerKirim_->sizeHint();
        spinnerKirim_->setGeometry((kirim_->width() - s.width()) / 2, (kirim_->height() - s.height()) / 2, s.width(),
                                   s.height());
    }
}

QCoro::Task<> PesanRuangScreen::ambil()
{
    QPointer<PesanRuangScreen> self(this);
    // The point the fetch continues from, 0 while nothing is held. It is kept in a local because
    // pesan_ may have grown by the time the reply arrives.
    const qint64 setelahId = pesan_.empty() ? 0 : json::bulat(pesan_.back(), "id");
    Json body = {{"ruangId", ruangId_}, {"setelahId", setelahId}};
    // Fetches overlap (a poll tick and the fetch after a send): the newest started one decides, so an older
    // reply never puts back an older read mark or the internal-note right.
    auto tugas = muat_->muat(layanan_.apiClient().post(QStringLiteral("isi-pesan"), std::move(body)));
    // A count and not a flag, because fetches can overlap: the first to end must not make the
    // timer believe that none is left.
    ++mengambil_;
    const bool baik = co_await std::move(tugas);
    if (!self)
        co_return;
    // Lowered before the result is looked at, so that a failed or superseded fetch is counted off
    // too; otherwise the timer would never poll again.
    --mengambil_;
    if (!baik)
        co_return; // a newer fetch decides, or this one failed (shown through the loader's change)
    // A reference into the loader, usable to the end because no further wait follows in which
    // another fetch could replace the data.
    const Json& reply = muat_->data();

    // Only messages after the last one held when this fetch started, and never one already shown: two fetches
    // that overlap (a poll tick and the fetch after a send) may both carry the same messages.
    int tambah = 0;
    for (const Json& m : json::larik(reply, "data")) {
        const qint64 id = json::bulat(m, "id");
        if (id <= setelahId || idTampil_.contains(id))
            continue;
        idTampil_.insert(id);
        pesan_.push_back(m);
        ++tambah;
    }
    if (const Json* ruang = json::ambil(reply, "ruang"); ruang && ruang->is_object()) {
        // A reply without a title keeps the one shown, at first the one the screen was opened
        // with.
        judul_ = json::teksOpsional(*ruang, "judul").value_or(judul_);
        tipe_ = json::teks(*ruang, "tipe");
        bar_->setJudul(judul_);
    }
    // Without a read mark in the reply the last known one stays, so the label does not vanish.
    if (json::teksOpsional(reply, "dibacaLawanSampai"))
        dibacaLawan_ = json::bulat(reply, "dibacaLawanSampai");
    bolehInternal_ = json::bendera(reply, "bolehInternal");

    const int dibacaLama = dibacaTampil_;
    // Worked out after the messages, room kind and read mark are updated, since it depends on all
    // three, and before the list is touched, since the rows read it. If row 5 was marked and a new
    // own message arrives as row 7, the result is -1 until the mark reaches that message, then 7.
    dibacaTampil_ = indeksDibaca();
    if (tambah > 0) {
        daftar_->setJumlah(static_cast<int>(pesan_.size()), true);
    } else if (dibacaLama != dibacaTampil_) {
        // With no new message only the row that lost the label and the one that gained it are
        // rebuilt; -1 stands for no row.
        if (dibacaLama >= 0)
            daftar_->buatUlang(dibacaLama);
        if (dibacaTampil_ >= 0)
            daftar_->buatUlang(dibacaTampil_);
    }
    perbaruiArea();
    perbaruiInput();
    // Scrolls only when something was added, so a poll without news leaves the reader at the place
    // they scrolled to.
    if (tambah > 0)
        keBawah();
    emit diambil();
}

void PesanRuangScreen::keBawah()
{
    QPointer<PesanRuangScreen> self(this);
    // Put off to the next turn of the event loop, so that the list can take in the new rows before
    // the end of the scroll bar is read. By then the screen may be gone or the list hidden, and
    // both are checked.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->daftar_->isVisible())
            return;
        QScrollBar* sb = self->daftar_->verticalScrollBar();
        auto* anim = new QPropertyAnimation(sb, "value", self->daftar_);
        anim->setObjectName(QStringLiteral("gulirKeBawah"));
        anim->setDuration(250);
        anim->setEasingCurve(QEasingCurve::OutCubic);
        anim->setStartValue(sb->value());
        anim->setEndValue(sb->maximum());
        QPointer<QScrollBar> psb(sb);
        connect(anim, &QPropertyAnimation::finished, sb, [psb] {
            // Rows measured on the way may have moved the end.
            if (psb)
                psb->setValue(psb->maximum());
        });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

QString PesanRuangScreen::kunciKirim() const
{
    // Room 12 gives "pesan:12". The number keeps rooms apart, so a send in one does not lock
    // another.
    return QStringLiteral("pesan:%1").arg(ruangId_);
}

bool PesanRuangScreen::mengirim() const
{
    return aksi_kit::berjalan(layanan_).berjalan(kunciKirim());
}

QCoro::Task<> PesanRuangScreen::kirim(std::optional<Json> file)
{
    const QString teks = input_->teks().trimmed();
    // One message of a room at a time for the whole run: a room closed and opened again while its message is on
    // its way shows the send running and cannot send it a second time.
    if ((teks.isEmpty() && !file) || mengirim())
        co_return;
    QPointer<PesanRuangScreen> self(this);
    Json body = {{"ruangId", ruangId_}, {"isi", json::s(teks)}};
    if (file)
        body["file"] = *file;
    if (pilihInternal_)
        body["internal"] = true;
    // The action captures this pointer and the body but not the screen, so a send already under
    // way does not depend on the screen staying open.
    Layanan* layanan = &layanan_;
    const std::optional<HasilAksi> hasil = co_await aksi_kit::jalankanTanya(
        this, aksi_kit::berjalan(layanan_), kunciKirim(),
        [layanan, body = std::move(body)] {
            return aksi_kit::pasti(aksi_kit::dariBalasan(layanan->apiClient().post(QStringLiteral("kirim-pesan"), body),
                                                         QStringLiteral("Pesan gagal dikirim")));
        },
        QString());
    // On failure the typed text stays in the field for another try.
    if (!self || !hasil || !hasil->ok())
        co_return;
    input_->setTeks(QString());
    // Fetches without waiting for the timer, so the sent message appears as soon as the reply is
    // in.
    ambil();
}

QCoro::Task<> PesanRuangScreen::lampirFoto()
{
    // Spares the user picking a photo that could not go out now. kirim() tests again, because a
    // send may start while the picker is open.
    if (mengirim())
        co_return;
    QPointer<PesanRuangScreen> self(this);
    const std::optional<pilih_foto::FileFoto> foto = co_await pilih_foto::pilihSumberFoto(this);
    if (!self || !foto)
        co_return;
    const auto terlaluBesar = [self] {
        message_bar::tampilkan(self, QStringLiteral("Foto maksimal 5 MB"), theme::c(theme::warna::tinta),
                               std::chrono::seconds(4));
    };
    // The size is checked before the file is read, and again on what was read.
    if (QFileInfo(foto->path).size() > kMaksFoto) {
        terlaluBesar();
        co_return;
    }
    QFile f(foto->path);
    if (!f.open(QIODevice::ReadOnly)) {
        message_bar::tampilkan(this, QStringLiteral("Foto tidak bisa dibaca"), theme::c(theme::warna::galat));
        co_return;
    }
    // Reads one byte more than allowed: enough to recognise a file that has grown past the limit
    // since the first check, without loading all of it.
    const QByteArray isi = f.read(kMaksFoto + 1);
    if (isi.size() > kMaksFoto) {
        terlaluBesar();
        co_return;
    }
    // Base64 turns every 3 bytes into 4 characters, so the body is about a third larger than the
    // photo; the limit applies to the raw bytes.
    Json file = {{"namaFile", json::s(foto->nama)}, {"dataBase64", isi.toBase64().toStdString()}};
    // kirim() reads the input field itself, so text already typed goes out in the same message as
    // the photo.
    co_await kirim(std::move(file));
}
