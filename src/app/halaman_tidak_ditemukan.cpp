#include "app/halaman_tidak_ditemukan.h"

#include "shared/navigasi.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HalamanTidakDitemukan::HalamanTidakDitemukan(const QString& path, Navigator& nav, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("halamanTidakDitemukan"));

    auto* judul = new QLabel(QStringLiteral("Halaman tidak ditemukan"), this);
    judul->setObjectName(QStringLiteral("judulTidakDitemukan"));
    judul->setAlignment(Qt::AlignCenter);
    QFont f = judul->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    judul->setFont(f);

    // Shown as plain text: the path may hold anything.
    auto* jalur = new QLabel(path, this);
    jalur->setObjectName(QStringLiteral("jalurTidakDitemukan"));
    jalur->setTextFormat(Qt::PlainText);
    jalur->setAlignment(Qt::AlignCenter);
    jalur->setWordWrap(true);
    jalur->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* kembali = new QPushButton(QStringLiteral("Kembali ke Dashboard"), this);
    kembali->setObjectName(QStringLiteral("tombolKeDashboard"));
    kembali->setCursor(Qt::PointingHandCursor);
    QPointer<Navigator> n(&nav);
    connect(kembali, &QPushButton::clicked, this, [n] {
        if (n)
            n->go(QStringLiteral("/dashboard"));
    });

    auto* kolom = new QVBoxLayout(this);
    kolom->addStretch(1);
    kolom->addWidget(judul);
    kolom->addSpacing(6);
    kolom->addWidget(jalur);
    kolom->addSpacing(18);
    kolom->addWidget(kembali, 0, Qt::AlignHCenter);
    kolom->addStretch(2);
}
