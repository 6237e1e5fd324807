/*
 * Shows a modal choice of offered requests and hands back the ticked ones. The rows are built from
 * a capped slice of the offer, and each row's tick signal edits one shared list of indices, which
 * also decides whether the confirm button is enabled. Only after the dialog closes are those
 * indices turned back into requests, in tick order.
 */
#include "features/permintaandana/permintaandana_pilih_request.h"

#include "features/permintaandana/permintaandana_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

QLabel* catatan(const QString& teks, const QString& nama)
{
    auto* l = new LabelTeks(teks);
    l->setObjectName(nama);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

} // namespace

QCoro::Task<std::vector<Json>> DialogPilihRequest::pilih(QWidget* konteks, std::vector<Json> tawaran, int batas)
{
    // The dialog is awaited, so the context widget can be destroyed in the meantime; the guarded
    // pointer lets the code after the await notice that.
    QPointer<QWidget> induk(konteks);
    auto* panel = new dialog_kit::Panel(konteks, QStringLiteral("Pilih dari Request"), dialog_kit::Bentuk::Dialog);
    panel->setObjectName(QStringLiteral("dialogPilihRequest"));
    auto* isi = new QWidget;
    isi->setMinimumWidth(420);
    auto* kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    // The ticked rows in the order they were ticked.
    auto urutan = std::make_shared<std::vector<int>>();
    panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QVariant(false));
    QPushButton* tambahkan =
        panel->tambahTombol(tombol::buat(QStringLiteral("Tambahkan"), tombol::Gaya::Filled), QVariant(true));
    tambahkan->setObjectName(QStringLiteral("tombolTambahkan"));
    tambahkan->setEnabled(false);
    // The inner max turns a negative batas into 0, which keeps the clamp's bounds in order. With
    // 30 requests and batas 12 this gives 12; with batas -3 it gives 0 and the "full" note
    // appears.
    const int ditawarkan = std::clamp(static_cast<int>(tawaran.size()), 0, std::max(0, batas));
    if (tawaran.empty()) {
        kolom->addWidget(
            catatan(QStringLiteral("Tidak ada Request Disetujui yang tersedia."), QStringLiteral("tawaranKosong")));
    } else if (ditawarkan == 0) {
        kolom->addWidget(catatan(QStringLiteral("Form sudah penuh: hapus baris dulu untuk menambah Request."),
                                 QStringLiteral("tawaranPenuh")));
    }
    for (int i = 0; i < ditawarkan; ++i) {
        const Json& r = tawaran[static_cast<std::size_t>(i)];
        const Json* nominal = json::ambil(r, "nominal");
        auto* baris = new BarisCentang(permintaan_dana::judulPilihanRequest(r),
                                       format::formatRupiah(nominal ? *nominal : Json(0)));
        baris->setObjectName(QStringLiteral("barisRequest"));
        // The amount stands in bold under the title.
        const QList<QLabel*> label = baris->findChildren<QLabel*>();
        if (label.size() > 1) {
            label.back()->setFont(theme::huruf(12, 700));
            label.back()->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::tinta)));
        }
        kolom->addWidget(baris);
        // The index i points into tawaran, and the shared list is captured by value, so it stays
        // alive for both the signal and the coroutine. Erasing i before adding it keeps each index
        // at most once and moves a request ticked again to the end.
        QObject::connect(baris, &BarisCentang::berubah, panel, [urutan, i, tambahkan](bool dicentang) {
            std::erase(*urutan, i);
            if (dicentang)
                urutan->push_back(i);
            tambahkan->setEnabled(!urutan->empty());
        });
    }
    // With 30 requests and room for 12, the note reports 18 left out. At 0 offered the "full" note
    // already stands, so this one is skipped.
    if (ditawarkan > 0 && ditawarkan < static_cast<int>(tawaran.size())) {
        kolom->addWidget(catatan(QStringLiteral("%1 Request lain tidak ditampilkan: form ini menampung paling "
                                                "banyak %2 baris rincian.")
                                     .arg(static_cast<int>(tawaran.size()) - ditawarkan)
                                     .arg(batas),
                                 QStringLiteral("tawaranTerpotong")));
    }
    auto* gulir = new GulirHalaman;
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setWidget(isi);
    // A short list gets just the height it needs plus 8 pixels; from 352 pixels of content on, the
    // minimum stays at 360 and the rest scrolls.
    gulir->setMinimumHeight(std::min(360, isi->sizeHint().height() + 8));
    panel->isi()->addWidget(gulir);

    const QVariant hasil = co_await dialog_kit::tampilkan(panel);
    std::vector<Json> terpilih;
    // A destroyed context, a result without a value and a cancelled dialog all give the same empty
    // list, so the caller can't tell them apart.
    if (!induk || !hasil.isValid() || !hasil.toBool())
        co_return terpilih;
    // The indices are still valid here because tawaran is the coroutine's own copy and isn't
    // changed after the rows are built.
    for (int i : *urutan)
        terpilih.push_back(tawaran[static_cast<std::size_t>(i)]);
    co_return terpilih;
}
