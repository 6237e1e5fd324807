// KartuBaris: builds the card of one list row on NeuCard: a title with the status pill at its right, grey detail
// lines, the amount in bold blue, the row's action buttons at the bottom right and an optional notes footer.
//
//   auto* kartu = KartuBaris(json::teks(r, "noRequest"))
//                     .status(status, theme::c(theme::warna::statusHijau))
//                     .baris(format::tanggalId(json::teks(r, "tanggal")))
//                     .jumlah(json::angka(r, "total"))
//                     .aksi(tombolHapus)
//                     .catatan(new KeteranganDok(...))
//                     .buat();
//
// A card that a list fills again for other rows (HalamanDaftar::setKartuBaris) names its parts of its own: a named
// part (bagian), a named button (aksi with Tombol) and a named footer (catatan with a maker and a filler) are made
// once and filled again for each row the card shows; those a row lacks are hidden and nameless.
#pragma once

#include "shared/widgets/neu_card.h"
#include "shared/widgets/tombol.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

class AksiBerjalan;
class NeuCard;
class QAbstractButton;
class QPushButton;
class QWidget;

class KartuBaris {
public:
    // A button of the card kept across rows: made once, named nama (its object name), and set for each row.
    struct Tombol {
        QString nama;
        QString teks;
        tombol::Gaya gaya = tombol::Gaya::Outlined;
        QString ikon;
        // Runs on a press, for the row the card shows at that moment.
        std::function<void()> klik;
        bool bahaya = false;
        bool aktif = true; // false: the row itself disables it
        QString tip;
        // A running key the button is bound to (AksiBerjalan::ikat), or none.
        AksiBerjalan* set = nullptr;
        QString kunci;
    };
    using BuatBagian = std::function<QWidget*()>;
    using IsiBagian = std::function<void(QWidget*)>;

    // An empty title leaves the title line out (the card starts with its first part).
    explicit KartuBaris(QString judul);
    ~KartuBaris();
    KartuBaris(KartuBaris&& o) noexcept;
    KartuBaris& operator=(KartuBaris&&) = delete;
    KartuBaris(const KartuBaris&) = delete;
    KartuBaris& operator=(const KartuBaris&) = delete;

    // The status pill right of the title (the server's word, unchanged).
    KartuBaris& status(QString teks, QColor warna);
    // A grey detail line; with a label it reads "label: nilai". Empty texts are left out.
    KartuBaris& baris(QString teks);
    KartuBaris& baris(const QString& label, const QString& nilai);
    // The amount as format::formatRupiah in bold primary blue.
    KartuBaris& jumlah(double rupiah);
    // Any widget of the card's own (a progress bar, a chip row), in order among the lines.
    KartuBaris& tambah(QWidget* w);
    // An action button in the row at the bottom right, in order.
    KartuBaris& aksi(QPushButton* tombol);
    // The footer under the card (as a rule the document notes).
    KartuBaris& catatan(QWidget* footer);
    // A click on the card outside its buttons (opening the detail page).
    KartuBaris& saatDiklik(std::function<void()> klik);

    // A part of the card's own among the lines, kept across rows: the card's part named nama (the n-th of that name
    // for the n-th such call) is filled again with isi, or made with buat and then filled; while a row lacks it, it is
    // hidden and it and its children are nameless. isi sets everything of
    // the part that depends on the row (texts through teks_label::setel, which of its children show, their own
    // disabled state, the clicks of its buttons through kartu_baris::saatDitekan).
    KartuBaris& bagian(QString nama, BuatBagian buat, IsiBagian isi);
    // A label part: a plain-text, word-wrapping label in the typeface (ukuran, bobot) and style sheet gaya, showing
    // isi as teks_label::setel shows it.
    KartuBaris& label(QString nama, const QString& isi, int ukuran = 13, int bobot = 400, QString gaya = {});
    // A button at the bottom right, kept across rows (in order among the row's buttons).
    KartuBaris& aksi(Tombol tombol);
    // The footer, kept across rows: made with buat, filled with isi for each row.
    KartuBaris& catatan(BuatBagian buat, IsiBagian isi);
    // The card's object name (default "kartuBaris") and a property set on it for each row.
    KartuBaris& nama(QString nama);
    KartuBaris& properti(const char* nama, QVariant nilai);

    // Makes the card (objectName "kartuBaris"; its parts "kartuJudul", "kartuDetail", "kartuJumlah", "pilStatus",
    // "kartuAksi"). The builder may be used once.
    NeuCard* buat(QWidget* parent = nullptr);
    // Fills kartu, made by buat for another row, with this builder's title, status, lines, named parts, buttons,
    // footer and click instead of making a card: for a list that fills its cards again
    // (HalamanDaftar::setPengisiKartu). Parts, buttons and lines the row lacks are hidden and nameless. Only a
    // builder whose own widgets, buttons and footer are all named fills a card (an unnamed footer the card has
    // stays, for the caller to fill, when the builder has no footer), and only a card whose parts are all named;
    // false, with the card untouched, otherwise. Widgets given to a builder that neither made nor filled a card
    // are deleted with it.
    bool isiUlang(QWidget* kartu);

private:
    struct Isi {
        enum class Jenis { Teks, Jumlah, Widget, Bagian } jenis;
        QString teks;
        double rupiah = 0;
        QWidget* widget = nullptr;
        BuatBagian buat = {};
        IsiBagian isi = {};
    };
    bool bisaDiisiUlang() const;
    QPushButton* buatTombol(const Tombol& t) const;
    static void setelTombol(QPushButton* b, Tombol& t);
    QWidget* buatBagian(Isi& i) const;

    QString judul_;
    QString nama_;
    std::optional<std::pair<QString, QColor>> status_;
    QList<Isi> isi_;
    QList<QPushButton*> aksi_;
    QList<Tombol> tombol_;
    QWidget* catatan_ = nullptr;
    BuatBagian buatCatatan_;
    IsiBagian isiCatatan_;
    QList<std::pair<QByteArray, QVariant>> properti_;
    std::function<void()> klik_;
};

namespace kartu_baris {

// Makes w clickable: klik runs on a left click released inside w (its buttons take their own clicks first), and
// the pointer shows a hand over it. A later call replaces what it runs (a card filled again for another row).
void saatDiklik(QWidget* w, std::function<void()> klik);
// What a press on b runs: connected once, replaced by each later call (a card filled again for another row gives
// its buttons that row's action).
void saatDitekan(QAbstractButton* b, std::function<void()> klik);
// Shows a part of a card filled again for a row that has it, named nama; hides it, nameless, for one that lacks it.
void tampilkanBagian(QWidget* w, bool ada, const char* nama);
// The content of w as a T when w is a card (NeuCard) named nama, else nullptr: how a list's refill knows a card it
// made for a row of its kind.
template <class T = QWidget> T* isiBernama(QWidget* w, QLatin1String nama)
{
    auto* kartu = qobject_cast<NeuCard*>(w);
    return kartu && kartu->objectName() == nama ? qobject_cast<T*>(kartu->child()) : nullptr;
}

// Marks w (a row's card) as the card of a row without its identifier, or clears the mark: while marked, every
// button, switch and input field inside w is disabled (those disabled before stay so when the mark is cleared) and a
// click on it opens nothing, so nothing is ever posted or opened with an empty identifier.
void setTanpaPengenal(QWidget* w, bool tanpa = true);
// Whether w or one of its ancestors is so marked.
bool tanpaPengenal(const QWidget* w);

} // namespace kartu_baris
