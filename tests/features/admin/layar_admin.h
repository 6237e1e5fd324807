// Small helpers the administration screen tests share: the visible widgets of a screen, their texts, and the
// message bars shown.
#pragma once

#include "lingkungan_layar.h"
#include "shared/widgets/message_bar.h"

#include <QLabel>
#include <QWidget>

namespace layar_admin {

inline Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

template <class T = QWidget> QList<T*> terlihat(QWidget* akar, const QString& nama = {})
{
    QList<T*> out;
    for (T* w : akar->findChildren<T*>(nama))
        if (w->isVisibleTo(akar))
            out << w;
    return out;
}

// The text of a label, or the texts of the visible labels inside w, in order.
inline QStringList teks(QWidget* w)
{
    QStringList out;
    if (auto* sendiri = qobject_cast<QLabel*>(w))
        return {sendiri->text()};
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && !l->text().isEmpty())
            out << l->text();
    return out;
}

inline QStringList bar(QWidget* w)
{
    QStringList out;
    for (const auto& b : MessageBarHost::dari(w)->terlihat())
        out << b.teks + QLatin1Char('|') + b.warna.name();
    return out;
}

} // namespace layar_admin
