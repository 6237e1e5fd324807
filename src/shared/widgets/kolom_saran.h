// KolomSaran: a text field whose drop-down suggestions are asked for on every change of its text (no pause);
// a text shorter than minimal characters asks for nothing and shows none. An answer that comes after the field
// is gone is dropped.
#pragma once

#include "shared/widgets/kolom_teks.h"

#include <QStringList>
#include <qcorotask.h>

#include <functional>

class QCompleter;
class QLabel;
class QStringListModel;

class KolomSaran final : public KolomTeks {
    Q_OBJECT
public:
    using Penyaran = std::function<QCoro::Task<QStringList>(QString teks)>;
    KolomSaran(const QString& label, Penyaran penyaran, int minimal = 2, QWidget* parent = nullptr);
    QStringList saran() const;
    QCompleter* pelengkap() const { return pelengkap_; }
    // The list the suggestions come from could not be loaded: the field says so under itself (pesan), so that no
    // suggestion reads as no match; typing stays free. Nothing clears it.
    void setGagalSaran(const std::optional<QString>& pesan);
    std::optional<QString> gagalSaran() const;

signals:
    void saranDiterima(const QStringList& saran);

private:
    QCoro::Task<> tanya(QString teks);
    Penyaran penyaran_;
    int minimal_;
    QCompleter* pelengkap_;
    QStringListModel* model_;
    QLabel* gagal_ = nullptr;
};
