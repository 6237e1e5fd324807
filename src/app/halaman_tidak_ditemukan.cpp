/*
 * Builds a centred column with a title, the path that was asked for and a button that leads to the
 * dashboard. Everything is set up in the constructor; afterwards the page only reacts to the
 * button, through the navigator it was given.
 */
#include "app/halaman_tidak_ditemukan.h"

#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HalamanTidakDitemukan::HalamanTidakDitemukan(const QString& path, Navigator& nav, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("halamanTidakDitemukan"));

    auto* judul = new LabelTeks(QStringLiteral("Halaman tidak ditemukan"), this);
    judul->setObjectName(QStringLiteral("judulTidakDitemukan"));
    judul->setAlignment(Qt::AlignCenter);
    judul->setFont(theme::huruf(20, 800));

    // Shown as plain text: the path may hold anything.
    auto* jalur = new LabelTeks(path, this);
    jalur->setObjectName(QStringLiteral("jalurTidakDitemukan"));
    jalur->setTextFormat(Qt::PlainText);
    jalur->setAlignment(Qt::AlignCenter);
    jalur->setWordWrap(true);
    jalur->setTextInteractionFlags(Qt::TextSelectableByMouse);
    jalur->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));

    QPushButton* kembali =
        tombol::buat(QStringLiteral("Kembali ke Dashboard"), tombol::Gaya::Filled, QStringLiteral("home"), this);
    kembali->setObjectName(QStringLiteral("tombolKeDashboard"));
    kembali->setCursor(Qt::PointingHandCursor);
    // The page does not own the navigator. The guarded pointer turns null if the navigator is
    // destroyed first, and a click then does nothing.
    QPointer<Navigator> n(&nav);
    connect(kembali, &QPushButton::clicked, this, [n] {
        if (n)
            n->go(QStringLiteral("/dashboard"));
    });

    auto* kolom = new QVBoxLayout(this);
    // Spare height is split 1 to 2 with the stretch at the end: of 300 spare pixels, 100 go above
    // and 200 below, so the block sits higher than the middle.
    kolom->addStretch(1);
    kolom->addWidget(judul);
    kolom->addSpacing(6);
    kolom->addWidget(jalur);
    kolom->addSpacing(18);
    kolom->addWidget(kembali, 0, Qt::AlignHCenter);
    kolom->addStretch(2);
}
