/*
 * Turns one suggestion's JSON row into a KartuBaris, the description of a list card. Sections are
 * given as a pair of functions: one makes the widgets without row data, the other fills them from
 * values captured for this row, so the same widgets can serve another row. The two halves agree
 * through layout positions and object names, which therefore have to change together. Presses and
 * typed comments go back to MasukanScreen through a QPointer, which is tested before use because a
 * card's handlers may run after the screen is gone.
 */
#include "features/masukan/kartu_masukan.h"

#include "core/json_nilai.h"
#include "features/masukan/masukan_screen.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// HexArgb writes the alpha channel too, so a translucent colour stays translucent in the style
// sheet.
QString gayaChip(const QColor& latar, const QColor& tinta)
{
    return QStringLiteral("QLabel { background: %1; color: %2; border-radius: 9px; padding: 2px 9px; }")
        .arg(latar.name(QColor::HexArgb), tinta.name(QColor::HexArgb));
}

// A small pill with a text (not a choice: the status, kind and priority shown on a card).
QLabel* chipMasukan(const QString& nama, const QString& gaya)
{
    auto* l = teks_label::teks(QString(), 11, 700, gaya);
    l->setObjectName(nama);
    return l;
}

// chipBaris finds these chips by position: 0 status, 1 kind, 2 priority. The status chip starts
// without a style because its colour depends on the row; the other two have fixed colours.
QWidget* barisChip()
{
    auto* w = new QWidget;
    auto* tc = new TataAlir(w, 6, 6);
    tc->addWidget(chipMasukan(QStringLiteral("chipStatus"), QString()));
    tc->addWidget(chipMasukan(QStringLiteral("chipJenis"),
                              gayaChip(theme::c(theme::warna::isianKolom), theme::c(theme::warna::tombolGaris))));
    tc->addWidget(chipMasukan(QStringLiteral("chipPrioritas"), gayaChip(theme::c(theme::warna::galat), Qt::white)));
    return w;
}

QPushButton* tombolKartu(const QString& teks, tombol::Gaya gaya, const char* nama)
{
    QPushButton* b = tombol::buat(teks, gaya);
    b->setObjectName(QString::fromLatin1(nama));
    return b;
}

// aksiBaris reads these by position: 0 support count, 1 support button, 2 decision, 3 delete. A
// widget inserted between them shifts the indexes, and the static_casts there would then hit the
// wrong type. No press is connected here, since what it does depends on the row.
QWidget* barisAksi()
{
    auto* w = new QWidget;
    auto* ta = new TataAlir(w, 8, 6);
    auto* dukungan = teks_label::teks(QString(), 13, 400, teks_label::abu());
    dukungan->setObjectName(QStringLiteral("labelDukungan"));
    ta->addWidget(dukungan);
    QPushButton* dukung = tombolKartu(QString(), tombol::Gaya::Outlined, "tombolDukung");
    dukung->setIconSize(QSize(18, 18));
    ta->addWidget(dukung);
    ta->addWidget(tombolKartu(QStringLiteral("Keputusan"), tombol::Gaya::Outlined, "tombolKeputusan"));
    QPushButton* hapus = tombolKartu(QStringLiteral("Hapus"), tombol::Gaya::Text, "tombolHapus");
    hapus->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
    ta->addWidget(hapus);
    return w;
}

// The suggestion's comment field and its send button; what is typed there is kept by the screen per suggestion
// (the field's "kasoraKomentarId"), so it outlives the card and follows the suggestion the card shows.
QWidget* barisKomentar(QPointer<MasukanScreen> layar)
{
    auto* w = new QWidget;
    auto* lk = new QHBoxLayout(w);
    lk->setContentsMargins(0, 4, 0, 0);
    lk->setSpacing(6);
    auto* kolom = new KolomTeks(QString(), QStringLiteral("Tulis komentar"));
    kolom->setObjectName(QStringLiteral("kolomKomentar"));
    kolom->setMaks(1000);
    // Read from the property at the moment of typing or sending, not captured as a number: the
    // field is made once but may be filled for another suggestion later, and a captured id would
    // still point at the first one.
    const auto id = [kolom] {
        return kolom->property("kasoraKomentarId").toLongLong();
    };
    // Each change is handed to the screen at once, which is what lets komentarBaris put the text
    // back when a card is filled again.
    QObject::connect(kolom, &KolomTeks::berubah, kolom, [layar, id](const QString& t) {
        if (layar)
            layar->setKomentar(id(), t);
    });
    // Enter and the send button share this handler. It passes just the id, not the text, so the
    // screen works from what setKomentar gave it.
    const auto kirim = [layar, id] {
        if (layar)
            layar->kirimKomentar(id());
    };
    QObject::connect(kolom->lineEdit(), &QLineEdit::returnPressed, kolom, kirim);
    lk->addWidget(kolom, 1);
    auto* tombolKirim = tombol::ikon(QStringLiteral("send"), QStringLiteral("Kirim komentar"));
    tombolKirim->setObjectName(QStringLiteral("tombolKirimKomentar"));
    QObject::connect(tombolKirim, &QToolButton::clicked, kolom, kirim);
    lk->addWidget(tombolKirim);
    return w;
}

void chipBaris(KartuBaris& k, const Json& baris)
{
    const QString status = json::teks(baris, "status");
    const QString jenis = masukan_screen::labelJenis(json::teks(baris, "jenis"));
    // Just the exact value "TINGGI" shows the priority chip; for other values, or none, the chip
    // is still made but hidden, which keeps the positions of the row fixed.
    const bool tinggi = json::teks(baris, "prioritas") == QLatin1String("TINGGI");
    k.bagian(QStringLiteral("chipMasukan"), &barisChip, [status, jenis, tinggi](QWidget* w) {
        QLayout* tc = w->layout();
        auto* s = static_cast<QLabel*>(tc->itemAt(0)->widget());
        teks_label::setel(s, status);
        const QString gaya = gayaChip(MasukanScreen::_warnaStatus(status), Qt::white);
        // Setting a style sheet makes Qt work out the widget's style again even when the text is
        // the same, so a refill with the same status colour skips it.
        if (s->styleSheet() != gaya)
            s->setStyleSheet(gaya);
        teks_label::setel(static_cast<QLabel*>(tc->itemAt(1)->widget()), jenis);
        auto* p = static_cast<QLabel*>(tc->itemAt(2)->widget());
        teks_label::setel(p, QStringLiteral("Prioritas tinggi"));
        kartu_baris::tampilkanBagian(p, tinggi, "chipPrioritas");
    });
}

void aksiBaris(KartuBaris& k, MasukanScreen& layar, const Json& baris)
{
    // The handlers below outlive this call, so they hold a guarded pointer and not the reference
    // layar.
    QPointer<MasukanScreen> diri(&layar);
    const bool admin = layar.admin();
    // admin is read now and captured by value, so a card follows a change of role when it is
    // described again.
    k.bagian(QStringLiteral("aksiMasukan"), &barisAksi, [diri, admin, baris](QWidget* w) {
        QLayout* ta = w->layout();
        const qint64 id = json::bulat(baris, "id");
        const qint64 dukung = json::bulat(baris, "dukung");
        const bool milikSaya = json::bendera(baris, "milikSaya");
        auto* dukungan = static_cast<QLabel*>(ta->itemAt(0)->widget());
        teks_label::setel(dukungan, QString::number(dukung) + QStringLiteral(" dukungan"));
        // The count and the support button exclude each other: with 3 supporters, the sender of
        // the suggestion reads "3 dukungan", while others get the button "Setuju (3)".
        kartu_baris::tampilkanBagian(dukungan, milikSaya, "labelDukungan");

        auto* tombolDukung = static_cast<QPushButton*>(ta->itemAt(1)->widget());
        kartu_baris::tampilkanBagian(tombolDukung, !milikSaya, "tombolDukung");
        const bool saya = json::bendera(baris, "sayaDukung");
        tombolDukung->setText(QStringLiteral("Setuju (%1)").arg(dukung));
        // Keeps the user's own support readable as a property on the button, beside the icon and
        // colour that show it.
        tombolDukung->setProperty("kasoraDidukung", saya);
        tombolDukung->setIcon(saya ? ikon::icon(u"thumb_up", theme::c(theme::warna::primer), 18)
                                   : ikon::garis(u"thumb_up", theme::c(theme::warna::tombolGaris), 18));
        // The server decides what a repeated press means.
        kartu_baris::saatDitekan(tombolDukung, [diri, id] {
            if (diri)
                diri->_aksi(QStringLiteral("dukung-masukan"), Json{{"id", id}});
        });

        auto* keputusan = static_cast<QPushButton*>(ta->itemAt(2)->widget());
        kartu_baris::tampilkanBagian(keputusan, admin, "tombolKeputusan");
        // Captures the whole row, since _ubahStatus takes the row itself; the support and delete
        // handlers need no more than the id.
        kartu_baris::saatDitekan(keputusan, [diri, baris] {
            if (diri)
                diri->_ubahStatus(baris);
        });

        auto* hapus = static_cast<QPushButton*>(ta->itemAt(3)->widget());
        // Whether delete is offered comes from the row's own flag, independent of admin.
        kartu_baris::tampilkanBagian(hapus, json::bendera(baris, "bolehHapus"), "tombolHapus");
        kartu_baris::saatDitekan(hapus, [diri, id] {
            if (diri)
                diri->_aksi(QStringLiteral("hapus-masukan"), Json{{"id", id}}, QStringLiteral("Dihapus"));
        });
    });
}

void komentarBaris(KartuBaris& k, MasukanScreen& layar, const Json& baris)
{
    QStringList komentar;
    for (const Json& c : json::larik(baris, "komentar"))
        komentar << json::teks(c, "nama") + QStringLiteral(": ") + json::teks(c, "isi");
    // Without comments the section isn't described at all, so such a card has no empty list in it,
    // whereas the comment field below is added for every row.
    if (!komentar.isEmpty()) {
        k.bagian(
            QStringLiteral("daftarKomentar"),
            [] {
                auto* w = new QWidget;
                auto* v = new QVBoxLayout(w);
                v->setContentsMargins(0, 0, 0, 0);
                v->setSpacing(6);
                return w;
            },
            [komentar](QWidget* w) {
                // The labels of the comments shown before are used again, more made as needed, the rest hidden.
                auto* v = static_cast<QVBoxLayout*>(w->layout());
                // Runs to the larger of labels present and comments wanted. With 5 labels and 2
                // comments, labels 2 to 4 are emptied and hidden; with 1 label and 3 comments, two
                // are added, and count() grows along with i, so the loop still ends at 3.
                for (int i = 0; i < std::max<int>(v->count(), static_cast<int>(komentar.size())); ++i) {
                    QLabel* l = nullptr;
                    if (i < v->count()) {
                        l = static_cast<QLabel*>(v->itemAt(i)->widget());
                    } else {
                        l = teks_label::teks(QString(), 13);
                        v->addWidget(l);
                    }
                    const bool ada = i < komentar.size();
                    teks_label::setel(l, ada ? komentar[i] : QString());
                    kartu_baris::tampilkanBagian(l, ada, "komentarMasukan");
                }
            });
    }

    QPointer<MasukanScreen> diri(&layar);
    const qint64 id = json::bulat(baris, "id");
    k.bagian(
        QStringLiteral("barisKomentar"), [diri] { return barisKomentar(diri); },
        [diri, id](QWidget* w) {
            auto* kolom = w->findChild<KolomTeks*>(QStringLiteral("kolomKomentar"));
            // The id has to change before setTeks below: a berubah raised while the text is
            // replaced would otherwise be stored under the suggestion shown before. The line edit
            // carries the same id, so both are set together.
            kolom->setProperty("kasoraKomentarId", id);
            kolom->lineEdit()->setProperty("kasoraKomentarId", id);
            if (!diri)
                return;
            kolom->setTeks(diri->komentar(id));
            // A value means this suggestion's field should have the focus, with the cursor at that
            // position. The focus is set from the event loop, after the current filling has
            // finished; e is also the timer's context, so the call is dropped if the field is
            // deleted first.
            if (const std::optional<int> kursor = diri->ambilFokusKomentar(id)) {
                QLineEdit* e = kolom->lineEdit();
                e->setCursorPosition(*kursor);
                QTimer::singleShot(0, e, [e] { e->setFocus(); });
            }
        });
}

} // namespace

namespace kartu_masukan {

// The optional parts (reason, photo, reply, comment list) are added just when the row has text or
// entries for them, so two rows can give cards with different sets of sections.
KartuBaris kartu(MasukanScreen& layar, const Json& baris)
{
    KartuBaris k{QString()};
    // 1. Status, kind of change and a high priority.
    chipBaris(k, baris);

    // 2.-5. What it is about, who sent it when, the suggestion and its reason.
    QString judul = json::teks(baris, "judulHalaman");
    // A part of the page is appended when given: "Stok" with "Tabel" reads "Stok · Tabel", and
    // without it the title is "Stok" alone.
    if (const QString bagian = json::teks(baris, "bagian"); !bagian.isEmpty())
        judul += QStringLiteral(" · ") + bagian;
    const QString tinta = QStringLiteral("color: %1;").arg(theme::css(theme::warna::tinta));
    k.label(QStringLiteral("judulMasukan"), judul, 15, 700, tinta);
    k.label(QStringLiteral("pengusulMasukan"),
            json::teks(baris, "pengusul") + QStringLiteral(" · ") + json::teks(baris, "waktu"), 12, 400,
            teks_label::abu());
    k.label(QStringLiteral("usulanMasukan"), json::teks(baris, "usulan"), 14, 400, tinta);
    if (const QString alasan = json::teks(baris, "alasan"); !alasan.isEmpty())
        k.label(QStringLiteral("alasanMasukan"), QStringLiteral("Alasan: ") + alasan, 13, 400, teks_label::abu());

    // 6. The attached photo.
    if (const QString foto = json::teks(baris, "foto"); !foto.isEmpty()) {
        QPointer<MasukanScreen> diri(&layar);
        k.bagian(
            QStringLiteral("fotoMasukan"),
            [] {
                auto* w = new QWidget;
                auto* h = new QHBoxLayout(w);
                h->setContentsMargins(0, 0, 0, 0);
                QPushButton* lihat =
                    tombol::buat(QStringLiteral("Lihat foto"), tombol::Gaya::Text, QStringLiteral("image"));
                lihat->setObjectName(QStringLiteral("tombolLihatFoto"));
                h->addWidget(lihat);
                h->addStretch(1);
                return w;
            },
            [diri, foto](QWidget* w) {
                // The press is set while filling, not while making the button, because foto
                // belongs to the row.
                kartu_baris::saatDitekan(w->findChild<QPushButton*>(QStringLiteral("tombolLihatFoto")), [diri, foto] {
                    if (diri)
                        diri->_lihatFoto(foto);
                });
            });
    }

    // 7. The administrator's reply.
    if (const QString balasan = json::teks(baris, "balasan"); !balasan.isEmpty()) {
        QColor pucat = theme::c(theme::warna::primer);
        // 0x1A is 26 of 255, about a tenth, which leaves a pale tint of the primary colour behind
        // the reply.
        pucat.setAlpha(0x1A);
        k.label(QStringLiteral("balasanMasukan"), QStringLiteral("Balasan Admin: ") + balasan, 13, 400,
                QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 8px 10px; }")
                    .arg(pucat.name(QColor::HexArgb), theme::css(theme::warna::tinta)));
    }

    // 8. Support, decision and delete. 9. Comments. 10. The comment field.
    aksiBaris(k, layar, baris);
    komentarBaris(k, layar, baris);

    k.nama(QStringLiteral("kartuMasukan"));
    // Stores the suggestion's id on the card, so a card can be matched to its row without reading
    // its labels.
    k.properti("kasoraIdMasukan", json::bulat(baris, "id"));
    return k;
}

} // namespace kartu_masukan
