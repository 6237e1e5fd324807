/*
 * Joins a text field and an optional row of chips, each reporting by its own path. A text change,
 * typed or set by code, restarts the single-shot jeda_; its timeout or Enter reaches kirim(),
 * which trims the text, compares it with terakhir_ and emits cari(). Chip changes are passed on as
 * chipBerubah() at once, without the pause.
 */
#include "shared/widgets/kolom_cari.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/pilihan_kit.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

KolomCari::KolomCari(const QString& petunjuk, const std::vector<OpsiPilihan>& chip, bool banyak, QWidget* parent)
    : QWidget(parent)
    , edit_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("kolomCari"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    edit_->setObjectName(QStringLiteral("teksCari"));
    edit_->setPlaceholderText(petunjuk);
    edit_->addAction(ikon::icon(QStringLiteral("search"), theme::c(theme::warna::sekunder), 20),
                     QLineEdit::LeadingPosition);
    // The clear button drawn from the kit's icons: the style's own is a picture file read without naming its
    // format, which loads every image-format plugin the first time a field shows it.
    auto* hapus = edit_->addAction(ikon::icon(QStringLiteral("close"), theme::c(theme::warna::sekunder), 18),
                                   QLineEdit::TrailingPosition);
    hapus->setObjectName(QStringLiteral("hapusCari"));
    hapus->setText(QStringLiteral("Hapus pencarian"));
    hapus->setToolTip(hapus->text());
    hapus->setVisible(false);
    connect(hapus, &QAction::triggered, edit_, [this] {
        if (edit_->text().isEmpty())
            return;
        // QLineEdit::clear() emits textChanged, which hides this button and starts the pause, but
        // not textEdited, which Qt keeps for edits by the user. That one is emitted by hand so
        // that its listeners see the click as an edit too.
        edit_->clear();
        emit edit_->textEdited(QString());
    });
    connect(edit_, &QLineEdit::textChanged, hapus, [hapus](const QString& t) { hapus->setVisible(!t.isEmpty()); });
    label_kit::tandai(edit_, label_kit::Jenis::Kolom, petunjuk);
    l->addWidget(edit_);
    // Without chips both chip_ and gulir_ stay null, so callers of chip() and gulirChip() must
    // check before use.
    if (!chip.empty()) {
        chip_ = new BarisChip(chip, banyak);
        gulir_ = new GulirHalaman(this);
        gulir_->setObjectName(QStringLiteral("gulirChip"));
        gulir_->setFrameShape(QFrame::NoFrame);
        gulir_->setWidgetResizable(true);
        gulir_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        gulir_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        gulir_->setWidget(chip_);
        gulir_->setFixedHeight(chip_->sizeHint().height() + 12);
        l->addWidget(gulir_);
        connect(chip_, &BarisChip::berubah, this, &KolomCari::chipBerubah);
    }
    jeda_.setSingleShot(true);
    // The wait after typing is never cut short: a coarse timer may end it up to 5% early.
    jeda_.setTimerType(Qt::PreciseTimer);
    jeda_.setInterval(kJedaMs);
    connect(&jeda_, &QTimer::timeout, this, &KolomCari::kirim);
    connect(edit_, &QLineEdit::textChanged, this, [this] { jeda_.start(); });
    connect(edit_, &QLineEdit::returnPressed, this, [this] {
        jeda_.stop();
        kirim();
    });
}

QString KolomCari::teks() const
{
    return edit_->text().trimmed();
}

void KolomCari::setTeks(const QString& teks)
{
    edit_->setText(teks);
}

void KolomCari::setJeda(int ms)
{
    jeda_.setInterval(ms);
}

QStringList KolomCari::terpilih() const
{
    return chip_ ? chip_->terpilih() : QStringList();
}

void KolomCari::kirim()
{
    const QString t = teks();
    // terakhir_ starts empty, so a field that was never filled sends nothing. After "abc" was
    // sent, typing "abc " or changing the text and restoring it within the pause sends nothing
    // either.
    if (t == terakhir_)
        return;
    terakhir_ = t;
    emit cari(t);
}
