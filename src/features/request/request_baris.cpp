/*
 * Builds the name-and-amount rows shared by the item list and the budget lines, and keeps the
 * caller's vector and the layout in step. A row is made by buat, entered by pasang and taken out
 * by buang; the caller connects the delete button and refreshes its own state afterwards.
 * BarisIsian is a plain set of pointers, so copies of it refer to the same widgets.
 */
#include "features/request/request_baris.h"

#include "shared/warna.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

request_form::Baris BarisIsian::isi() const
{
    // Unchanged needs all three: a stored line, the same name and an untouched amount. Retyping
    // the old name counts as unchanged again, while a new row never does.
    const bool utuh = tersimpan && nama->teks() == namaAwal && !nominal->diubah();
    return request_form::Baris{nama->teks(), nominal->nilaiAda(), utuh};
}

namespace request_baris {

BarisIsian buat(bool budget, const request_form::Baris& isi)
{
    BarisIsian b;
    b.widget = new QWidget;
    auto* h = new QHBoxLayout(b.widget);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    b.nama = new KolomTeks(budget ? QStringLiteral("Pos") : QStringLiteral("Nama item"));
    b.nama->setObjectName(budget ? QStringLiteral("budgetPos") : QStringLiteral("itemNama"));
    if (!budget)
        b.nama->setMaks(request_form::kMaksNamaItem);
    b.nama->setTeks(isi.nama);
    b.tersimpan = isi.tersimpan;
    b.namaAwal = isi.nama;
    b.nominal = new KolomRupiahTersimpan(QStringLiteral("Nominal"));
    b.nominal->setObjectName(budget ? QStringLiteral("budgetNominal") : QStringLiteral("itemNominal"));
    b.nominal->setTersimpan(isi.nominal);
    b.hapus = tombol::ikon(QStringLiteral("close"), QStringLiteral("Hapus baris"));
    b.hapus->setObjectName(budget ? QStringLiteral("budgetHapus") : QStringLiteral("itemHapus"));
    h->addWidget(b.nama, budget ? 2 : 3);
    h->addWidget(b.nominal, budget ? 1 : 2);
    h->addWidget(b.hapus, 0, Qt::AlignBottom);
    return b;
}

void pasang(std::vector<BarisIsian>& daftar, QVBoxLayout* wadah, const BarisIsian& b)
{
    wadah->addWidget(b.widget);
    b.widget->show();
    daftar.push_back(b);
}

bool buang(std::vector<BarisIsian>& daftar, QWidget* w)
{
    // The form keeps at least one row, so the last one is refused here even if its button were
    // still enabled.
    if (daftar.size() <= 1)
        return false;
    for (auto it = daftar.begin(); it != daftar.end(); ++it) {
        if (it->widget == w) {
            daftar.erase(it);
            w->hide();
            // The call comes from the clicked signal of a button inside w, so deleting w at once
            // would destroy the sender while it is still emitting. Hiding it first closes the gap
            // in the layout right away.
            w->deleteLater();
            return true;
        }
    }
    return false;
}

QLabel* catatan(const QString& s)
{
    auto* l = new LabelTeks(s);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(theme::huruf(12));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    return l;
}

QLabel* judulBagian(const QString& s)
{
    auto* l = new LabelTeks(s);
    l->setTextFormat(Qt::PlainText);
    l->setFont(theme::huruf(14, 700));
    return l;
}

} // namespace request_baris
