/*
 * Maps the load state to a new parentless widget, which the caller has to place or delete, or to
 * nullptr.
 */
#include "shared/widgets/keadaan_muat.h"

#include "core/muat_layar.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/tombol.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace keadaan_muat {

QWidget* buat(const MuatLayar& muat, std::function<void()> ulang, bool spinnerDiAtasData)
{
    // With spinnerDiAtasData false and data present, a running load skips the spinner and falls
    // through to the error check, so an error still held shows its banner even while loading.
    if (muat.loading() && (spinnerDiAtasData || !muat.adaData())) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("keadaanMuat"));
        auto* l = new QVBoxLayout(w);
        l->addWidget(new Spinner, 0, Qt::AlignCenter);
        return w;
    }
    if (!muat.error())
        return nullptr;
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("keadaanMuat"));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(4);
    l->addWidget(new ErrorBanner(*muat.error()));
    auto* coba = tombol::buat(QStringLiteral("Coba lagi"), tombol::Gaya::Text, QStringLiteral("refresh"));
    coba->setObjectName(QStringLiteral("tombolCobaLagi"));
    // With w as context the connection ends when w is destroyed; an empty ulang makes the press do
    // nothing.
    QObject::connect(coba, &QPushButton::clicked, w, [ulang = std::move(ulang)] {
        if (ulang)
            ulang();
    });
    l->addWidget(coba, 0, Qt::AlignLeft);
    l->addStretch(1);
    return w;
}

} // namespace keadaan_muat
