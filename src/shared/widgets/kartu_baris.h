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
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class NeuCard;
class QPushButton;
class QWidget;

class KartuBaris {
public:
    explicit KartuBaris(QString judul);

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

    // Makes the card (objectName "kartuBaris"; its parts "kartuJudul", "kartuDetail", "kartuJumlah", "pilStatus",
    // "kartuAksi"). The builder may be used once.
    NeuCard* buat(QWidget* parent = nullptr);
    // Fills kartu, made by buat for another row, with this builder's title, status, lines and click instead of
    // making a card: for a list that fills its cards again (HalamanDaftar::setPengisiKartu). Only a builder
    // without widgets or buttons of its own and without a footer fills a card (a footer the card has stays, for
    // the caller to fill), and only a card without them; false, with the card untouched, otherwise.
    bool isiUlang(QWidget* kartu);

private:
    struct Isi {
        enum class Jenis { Teks, Jumlah, Widget } jenis;
        QString teks;
        double rupiah = 0;
        QWidget* widget = nullptr;
    };
    QString judul_;
    std::optional<std::pair<QString, QColor>> status_;
    QList<Isi> isi_;
    QList<QPushButton*> aksi_;
    QWidget* catatan_ = nullptr;
    std::function<void()> klik_;
};

namespace kartu_baris {

// Makes w clickable: klik runs on a left click released inside w (its buttons take their own clicks first), and
// the pointer shows a hand over it.
void saatDiklik(QWidget* w, std::function<void()> klik);

// Marks w (a row's card) as the card of a row without its identifier, or clears the mark: while marked, every
// button, switch and input field inside w is disabled (those disabled before stay so when the mark is cleared) and a
// click on it opens nothing, so nothing is ever posted or opened with an empty identifier.
void setTanpaPengenal(QWidget* w, bool tanpa = true);
// Whether w or one of its ancestors is so marked.
bool tanpaPengenal(const QWidget* w);

} // namespace kartu_baris
