/*
 * List comparison heeds order, so the same keys reordered still signal.
 */
#include "core/izin.h"

Izin::Izin(QObject* parent)
    : QObject(parent)
{
}

void Izin::setKunci(const QStringList& kunci)
{
    if (kunci == kunci_)
        return;
    kunci_ = kunci;
    emit berubah();
}
