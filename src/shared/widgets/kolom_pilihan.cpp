/*
 * Draws a labelled box around a drop-down and keeps its list in step with opsi_ plus at most one
 * stored code the options lack. A change of the list goes through isiDaftar(), which rebuilds the
 * rows, and then pilihBaris(), which finds the choice by its code, since row numbers do not
 * survive a rebuild. mengisi_ is true meanwhile, so the index changes are not reported as
 * dipilih(). Options are handed to setOpsi() or fetched by muatOpsi(), which needs setMuatOpsi()
 * first and ends in setOpsi() or setGagalMuat().
 */
#include "shared/widgets/kolom_pilihan.h"

#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "shared/warna.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// A closed drop-down hands the mouse wheel to the page around it, so scrolling never changes the choice; the open
// list scrolls as usual.
class ComboTanpaRoda final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // Qt passes an ignored wheel event on to the parent widget, which is how the page gets to
    // scroll.
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }
};

} // namespace

KolomPilihan::KolomPilihan(const QString& label, const QString& teksKosong, QWidget* parent)
    : QWidget(parent)
    , teksKosong_(teksKosong)
    , combo_(new ComboTanpaRoda)
    , pesan_(new LabelTeks)
    , isian_(new QWidget)
{
    setObjectName(QStringLiteral("kolomPilihan"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label_kit::tandai(this, label_kit::Jenis::Kolom, label);
    auto* luar = new QVBoxLayout(this);
    luar->setContentsMargins(0, 0, 0, 0);
    luar->setSpacing(4);
    auto* dalam = new QVBoxLayout(isian_);
    dalam->setContentsMargins(14, 8, 10, 8);
    dalam->setSpacing(2);
    judul_ = new LabelTeks(teks_label::potong(label));
    judul_->setTextFormat(Qt::PlainText);
    judul_->setWordWrap(true);
    judul_->setFont(theme::huruf(13, 600));
    judul_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    judul_->setVisible(!label.isEmpty());
    label_kit::abaikan(judul_);
    dalam->addWidget(judul_);
    combo_->setProperty("kasoraDalamKolom", true);
    // The width hint comes from the minimum length set below, not from the longest option, so a
    // long name cannot push the form wider.
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_->setMinimumContentsLength(8);
    combo_->setMaxVisibleItems(10);
    combo_->setFocusPolicy(Qt::StrongFocus); // no focus from a passing wheel either
    label_kit::abaikan(combo_);
    dalam->addWidget(combo_);
    luar->addWidget(isian_);
    pesan_->setTextFormat(Qt::PlainText);
    pesan_->setWordWrap(true);
    pesan_->setFont(theme::huruf(12));
    pesan_->setStyleSheet(QStringLiteral("color: %1; padding-left: 14px;").arg(theme::css(theme::warna::galat)));
    pesan_->hide();
    luar->addWidget(pesan_);
    setFocusProxy(combo_);
    // The focus line is drawn here, around the drop-down: drawn again whenever the drop-down gains or loses the
    // keyboard, so it never stays while another field has the caret.
    // (Pointers taken as they are: the drop-down also loses the keyboard while this field is being destroyed.)
    connect(qApp, &QApplication::focusChanged, this,
            [diri = static_cast<QWidget*>(this), combo = static_cast<QWidget*>(combo_)](QWidget* lama, QWidget* baru) {
                if (lama == combo || baru == combo)
                    diri->update();
            });
    connect(combo_, &QComboBox::currentIndexChanged, this, [this] {
        if (!mengisi_)
            emit dipilih(kode());
    });
    // Puts the empty row in place from the start. kode() is nothing before and after, so no
    // dipilih() is emitted.
    setOpsi({});
}

std::vector<OpsiPilihan> KolomPilihan::dariBaris(const Json& baris, std::string_view kunciKode,
                                                 std::string_view kunciNama)
{
    std::vector<OpsiPilihan> hasil;
    if (!baris.is_array())
        return hasil;
    for (const Json& b : baris) {
        const QString kode = json::teks(b, kunciKode);
        if (kode.isEmpty())
            continue;
        QString nama = json::teks(b, kunciNama);
        hasil.push_back({kode, nama.isEmpty() ? kode : nama});
    }
    return hasil;
}

std::vector<OpsiPilihan> KolomPilihan::dariKategori(const Json& peta)
{
    std::vector<OpsiPilihan> opsi;
    if (!peta.is_object())
        return opsi;
    for (auto it = peta.begin(); it != peta.end(); ++it) {
        if (!it.value().is_array())
            continue;
        const QString grup = QString::fromStdString(it.key());
        for (const Json& r : it.value()) {
            const QString kode = json::teks(r, "kode");
            if (!kode.isEmpty())
                opsi.push_back({kode, grup + QStringLiteral(", ") + json::teks(r, "nama")});
        }
    }
    return opsi;
}

bool KolomPilihan::ditawarkan(const QString& kode) const
{
    return std::any_of(opsi_.begin(), opsi_.end(), [&kode](const OpsiPilihan& o) { return o.kode == kode; });
}

void KolomPilihan::isiDaftar()
{
    combo_->clear();
    // The empty row carries an invalid QVariant, and kode() reads that as no choice; an option row
    // carries its code as a string.
    if (!teksKosong_.isEmpty())
        combo_->addItem(teksKosong_, QVariant());
    for (const auto& o : opsi_)
        combo_->addItem(o.nama, o.kode);
    if (tersimpan_)
        combo_->addItem(tersimpan_->nama, tersimpan_->kode);
}

void KolomPilihan::setOpsi(const std::vector<OpsiPilihan>& opsi)
{
    setGagalMuat(std::nullopt);
    // The choice must be read before the list is rebuilt. With B chosen, new options A and C drop
    // it and emit dipilih() once with nothing; new options that hold B on another row emit no
    // signal, because codes are compared, not rows.
    const auto sebelum = kode();
    mengisi_ = true;
    opsi_ = opsi;
    // The stored code is now a regular option; keeping it as well would list it twice.
    if (tersimpan_ && ditawarkan(tersimpan_->kode))
        tersimpan_.reset();
    isiDaftar();
    pilihBaris(sebelum);
    mengisi_ = false;
    if (kode() != sebelum)
        emit dipilih(kode());
}

std::optional<QString> KolomPilihan::kode() const
{
    const QVariant v = combo_->currentData();
    if (!v.isValid() || combo_->currentIndex() < 0)
        return std::nullopt;
    return v.toString();
}

QString KolomPilihan::nama() const
{
    return kode() ? combo_->currentText() : QString();
}

void KolomPilihan::pilih(const std::optional<QString>& kode, const QString& nama)
{
    // Only a code that is neither offered nor already kept needs a new row. With options A and B
    // and B chosen, pilih("X") rebuilds the list as empty row, A, B, X and silently selects B
    // again, so the last line makes the one visible change and emits dipilih() once. An earlier
    // kept code is replaced, and a code already kept retains its first label.
    if (kode && !ditawarkan(*kode) && (!tersimpan_ || tersimpan_->kode != *kode)) {
        const auto sebelum = this->kode();
        const bool mengisi = mengisi_;
        mengisi_ = true;
        tersimpan_ = OpsiPilihan{*kode, nama.isEmpty() ? *kode : nama};
        isiDaftar();
        pilihBaris(sebelum);
        mengisi_ = mengisi;
    }
    pilihBaris(kode);
}

void KolomPilihan::setelUlang(const std::vector<OpsiPilihan>& opsi, const std::optional<QString>& kode,
                              const QString& nama)
{
    const bool mengisi = mengisi_;
    // The guard also covers the final selection, unlike in pilih(), so nothing is emitted. The old
    // value is put back afterwards, so a call made during another fill does not end that fill's
    // silence.
    mengisi_ = true;
    opsi_ = opsi;
    tersimpan_.reset();
    if (kode && !ditawarkan(*kode))
        tersimpan_ = OpsiPilihan{*kode, nama.isEmpty() ? *kode : nama};
    isiDaftar();
    pilihBaris(kode);
    mengisi_ = mengisi;
}

void KolomPilihan::pilihBaris(const std::optional<QString>& kode)
{
    // A code that is not in the list falls back the same way as no code: to the empty row at index
    // 0, or to -1 when there is no such row.
    int indeks = teksKosong_.isEmpty() ? -1 : 0;
    if (kode) {
        const int i = combo_->findData(*kode);
        if (i >= 0)
            indeks = i;
    }
    combo_->setCurrentIndex(indeks);
}

void KolomPilihan::setBisaDicari(bool bisa)
{
    if (bisa == combo_->isEditable())
        return;
    const auto sebelum = kode();
    combo_->setEditable(bisa);
    if (bisa) {
        // Otherwise Enter would add the typed text to the list as a new item, one without a code.
        combo_->setInsertPolicy(QComboBox::NoInsert);
        auto* pelengkap = combo_->completer();
        pelengkap->setFilterMode(Qt::MatchContains);
        pelengkap->setCaseSensitivity(Qt::CaseInsensitive);
        pelengkap->setCompletionMode(QCompleter::PopupCompletion);
        // Leaving the field with a text that names no option shows the chosen option again.
        connect(combo_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
            if (combo_->isEditable() && combo_->lineEdit()->text() != combo_->currentText())
                combo_->lineEdit()->setText(combo_->currentText());
        });
    }
    pilihBaris(sebelum);
}

void KolomPilihan::setLabel(const QString& label)
{
    judul_->setText(teks_label::potong(label));
    judul_->setVisible(!label.isEmpty());
    label_kit::tandai(this, label_kit::Jenis::Kolom, label);
}

QString KolomPilihan::label() const
{
    return judul_->text();
}

void KolomPilihan::setError(const std::optional<QString>& error)
{
    pesan_->setText(teks_label::potong(error.value_or(QString())));
    pesan_->setVisible(!pesan_->text().isEmpty());
    // paintEvent() picks the border colour from the message text, so a new message needs a repaint
    // of the whole field.
    update();
}

void KolomPilihan::setGagalMuat(const std::optional<QString>& pesan)
{
    if (!pesan && !gagalMuat_)
        return;
    gagalMuat_ = pesan;
    // A blank message gets a text here, so a set gagalMuat_ has something to show and pesanWajib()
    // can rely on it.
    if (gagalMuat_ && gagalMuat_->trimmed().isEmpty())
        gagalMuat_ = QStringLiteral("Gagal memuat pilihan");
    if (!gagal_ && gagalMuat_) {
        gagal_ = new QWidget(this);
        gagal_->setObjectName(QStringLiteral("gagalMuatPilihan"));
        auto* h = new QHBoxLayout(gagal_);
        h->setContentsMargins(14, 0, 0, 0);
        h->setSpacing(8);
        teksGagal_ = new LabelTeks;
        teksGagal_->setObjectName(QStringLiteral("teksGagalMuat"));
        teksGagal_->setTextFormat(Qt::PlainText);
        teksGagal_->setWordWrap(true);
        teksGagal_->setFont(theme::huruf(12));
        teksGagal_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
        h->addWidget(teksGagal_, 1);
        auto* coba = tombol::buat(QStringLiteral("Coba lagi"), tombol::Gaya::Text, QStringLiteral("refresh"));
        coba->setObjectName(QStringLiteral("tombolCobaLagi"));
        connect(coba, &QPushButton::clicked, this, &KolomPilihan::cobaLagi);
        h->addWidget(coba, 0, Qt::AlignVCenter);
        // The cast relies on the constructor having installed a QVBoxLayout. The line is added
        // after pesan_, and once built it is only shown or hidden.
        static_cast<QVBoxLayout*>(layout())->addWidget(gagal_);
    }
    if (gagal_) {
        teksGagal_->setText(teks_label::potong(gagalMuat_.value_or(QString())));
        gagal_->setVisible(gagalMuat_.has_value());
    }
    update();
}

void KolomPilihan::setMuatOpsi(MuatOpsi muat, BacaOpsi baca, QString cadangan)
{
    muat_ = std::move(muat);
    baca_ = std::move(baca);
    cadangan_ = std::move(cadangan);
    // Loader and connection are made once; a later call only swaps the functions. Connecting again
    // would start several loads for one press of "Coba lagi".
    if (!pemuat_) {
        pemuat_ = new PemuatLayar(this);
        connect(this, &KolomPilihan::cobaLagi, this, [this] { muatOpsi(); });
    }
}

QCoro::Task<std::optional<Json>> KolomPilihan::muatOpsi()
{
    if (!muat_ || !pemuat_)
        co_return std::nullopt;
    // The field can be destroyed during the wait, so this guard is checked before a member is
    // touched again.
    QPointer<KolomPilihan> diri(this);
    auto tugas = pemuat_->ambil(muat_());
    std::optional<Json> reply = co_await std::move(tugas);
    if (!diri || !reply)
        co_return std::nullopt;
    if (json::benar(*reply, "ok"))
        setOpsi(baca_ ? baca_(*reply) : dariBaris(json::larik(*reply, "data")));
    else
        setGagalMuat(hasil_aksi::pesan(*reply, cadangan_));
    // A reply whose "ok" is not true is returned as well, so the caller still has to look at "ok".
    co_return reply;
}

QString KolomPilihan::pesanWajib(const QString& wajib) const
{
    if (!gagalMuat_)
        return wajib;
    // The load's own fallback names it; a server's text is put after it.
    if (cadangan_.isEmpty() || *gagalMuat_ == cadangan_)
        return *gagalMuat_;
    return cadangan_ + QStringLiteral(": ") + *gagalMuat_;
}

void KolomPilihan::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(theme::c(theme::warna::isianKolom));
    // An error or a failed load outranks focus, so the red border stays while the user is in the
    // field.
    if (!pesan_->text().isEmpty() || gagalMuat_)
        p.setPen(QPen(theme::c(theme::warna::galat), 1.0));
    else if (combo_->hasFocus())
        p.setPen(QPen(theme::c(theme::warna::primer), 1.4));
    else
        p.setPen(Qt::NoPen);
    // The inset of 0.7 is half the widest pen, 1.4, so the stroke stays inside the box and is not
    // cut off. Messages lie outside isian_ and so outside the border.
    p.drawRoundedRect(QRectF(isian_->geometry()).adjusted(0.7, 0.7, -0.7, -0.7), 14, 14);
}
