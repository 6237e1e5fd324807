// KolomSaran: a text field whose drop-down suggestions are asked for on every change of its text (no pause);
// a text shorter than minimal characters asks for nothing and shows none. An answer that comes after the field
// is gone is dropped.
#pragma once

#include "shared/widgets/kolom_teks.h"

#include <QStringList>
#include <qcorotask.h>

#include <functional>

class QCompleter;
class QStringListModel;

class KolomSaran final : public KolomTeks {
    Q_OBJECT
public:
    using Penyaran = std::function<QCoro::Task<QStringList>(QString teks)>;
    KolomSaran(const QString& label, Penyaran penyaran, int minimal = 2, QWidget* parent = nullptr);
    QStringList saran() const;
    QCompleter* pelengkap() const { return pelengkap_; }

signals:
    void saranDiterima(const QStringList& saran);

private:
    QCoro::Task<> tanya(QString teks);
    Penyaran penyaran_;
    int minimal_;
    QCompleter* pelengkap_;
    QStringListModel* model_;
};
