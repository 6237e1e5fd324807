// Screen feedback: the sheet "Beri Masukan" that sends a suggestion about the screen being shown, the walk
// that reads that screen's labels, and the list "Masukan Menu" at "/masukan".
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class MuatLayar;
class HalamanDaftar;
class KolomPilihan;
class Layanan;
class QLabel;
class Spinner;

namespace masukan_screen {

// The kinds of change and the priorities: code → label, in the order they are offered.
struct Kode {
    const char* kode;
    const char* label;
};
const std::vector<Kode>& jenisPerubahan();
const std::vector<Kode>& prioritas();
// The label of a kind of change; the code itself when it is not one of ours.
QString labelJenis(const QString& kode);

// "app" + the location lower-cased with every run of characters other than a-z and 0-9 made one "-",
// trailing "-" removed, then cut to 40 characters.
QString kunciHalaman(const QString& lokasi);

// The largest photo the sheet takes, in bytes (3.6 MiB, rounded down).
inline constexpr qint64 kMaksFoto = 3774873;

// The labels shown on the screen, each with its kind's prefix ("Kolom: ", "Tombol: ", "Tab: ", "Pilihan: ",
// "Judul: "): those of the topmost page under elemen and of the dialogs and sheets open above it, in that
// order, each once. elemen is the navigator's view (or a widget holding it); labels of pages lower in the
// navigation history and of widgets that belong to no page are not offered.
QStringList bagianDiLayar(const QWidget* elemen);

// Opens the sheet "Beri Masukan" over konteks for the page at lokasi; completes when it closes, answering
// true when the suggestion was sent (the green message bar is then shown while konteks is still shown).
QCoro::Task<bool> bukaFormMasukan(QWidget* konteks, Layanan& layanan, QString lokasi);

// Whether the floating button shows for a user with these permission keys at a location.
bool tombolTampil(const QStringList& izin, const QString& lokasi);
// Where the floating button of a size stands in a window of a size: 20 from the bottom, 280 from the left
// in a window at least 900 wide (right of the docked side menu), else 12.
QPoint posisiTombol(QSize jendela, QSize tombol);

} // namespace masukan_screen

// The list "Masukan Menu": suggestions with support, comments, delete and the administrator's decision.
class MasukanScreen final : public QWidget {
    Q_OBJECT
public:
    explicit MasukanScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~MasukanScreen() override;

    // Loads the list with the present filter (opening, F5, the refresh button, a filter change, every action).
    QCoro::Task<> _muat();
    // Posts one of the card actions; a message when it failed (or succeeded with a text), then a reload.
    // Answers whether the server accepted it.
    QCoro::Task<bool> _aksi(QString aksi, Json body, std::optional<QString> pesanSukses = std::nullopt);
    // The decision dialog of a row (administrators only).
    QCoro::Task<> _ubahStatus(Json baris);
    // Fetches the photo at an address and shows it in a dialog that zooms and moves.
    QCoro::Task<> _lihatFoto(QString alamat);
    // Sends the comment typed on a card; a comment whose post fails goes back into its field.
    QCoro::Task<> kirimKomentar(qint64 id);

    bool memuat() const;
    // What the last load gave; nothing while its last answer is a failure (the page then shows only the error).
    bool admin() const;
    std::optional<QString> error() const;
    QString filter() const { return filter_; }
    std::vector<Json> rows() const;
    HalamanDaftar* halaman() const { return halaman_; }
    // The text kept for a suggestion's comment field, and what was typed there now.
    QString komentar(qint64 id) const { return komentar_.value(id); }
    void setKomentar(qint64 id, const QString& teks);
    // Where the cursor stood in the comment field of suggestion id when the cards were filled again, once, when that
    // field had the focus then.
    std::optional<int> ambilFokusKomentar(qint64 id);

    // The colour of a status chip.
    static QColor _warnaStatus(const QString& status);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Posts a card action, puts a refused comment back into its field and reloads; answers the outcome.
    QCoro::Task<HasilAksi> kirim(QString aksi, Json body);
    QCoro::Task<std::optional<HasilAksi>> putuskan(Json baris);
    void tampilkan();

    Layanan& layanan_;
    HalamanDaftar* halaman_;
    KolomPilihan* pilihStatus_;
    Spinner* spinner_;
    QString filter_;
    // The comment typed per suggestion id; it outlives the cards, which are made again at every load.
    QHash<qint64, QString> komentar_;
    // The comment field that had the focus when the cards were made again, and where its cursor stood.
    std::optional<qint64> fokusKomentar_;
    int kursorKomentar_ = 0;
    MuatLayar* muat_ = nullptr; // the newest load decides what the screen shows
};
