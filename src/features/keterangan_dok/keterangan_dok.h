// KeteranganDok: the "Status & Keterangan" block at the end of a document's list card (automatic note, user
// notes, add and delete, the document's discussion room), and keterangan_dok::bukaDiskusiDokumen.
// Any feature's list card may include this header.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Layanan;
class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace keterangan_dok {

struct Referensi {
    QString tipe;
    QString id;
    bool operator==(const Referensi&) const = default;
};

// The discussion reference of a row: `diskusi` as a list of at least two items (each as text) wins; a shorter
// list is no reference; otherwise (jenis, noDokumen) for "RQ", "PD", "PC" and "PO"; nothing for other kinds.
std::optional<Referensi> referensiDiskusi(const QString& jenis, const QString& noDokumen, const Json& data);

// "Catatan untuk " + the number without a leading kind prefix of capitals and underscores and a colon.
QString judulCatatan(const QString& noDokumen);

// Asks the server for the document's discussion room and opens it ("Diskusi <refId>"); completes when the room
// is closed again, or at once on failure (shown in a red message bar).
QCoro::Task<> bukaDiskusiDokumen(QWidget* konteks, Layanan& layanan, QString refTipe, QString refId);

// A "Diskusi" button of a card without the notes block: opens the document's room through bukaDiskusiDokumen under
// the document's key in the whole-run set of running actions (the one the notes block uses), so a press while
// the room is being asked for or is open does nothing, also on a list opened again.
void sambungDiskusi(QAbstractButton* tombol, QWidget* konteks, Layanan& layanan, QString refTipe, QString refId);
// The same button as a card's named button (objectName nama), for a card filled again for other rows.
KartuBaris::Tombol tombolDiskusi(QString nama, QWidget* konteks, Layanan& layanan, QString refTipe, QString refId);

// Fills a list card that KartuBaris made with this block as its footer for another document's row (a list page's
// refill): its content from isi, its notes block for (noDokumen, data); false, with the card untouched, when the
// card cannot show that row.
bool isiUlangKartu(QWidget* kartu, KartuBaris& isi, const QString& noDokumen, const Json& data);
// This block as the named footer of a card the list fills again (HalamanDaftar::setKartuBaris): made once, shown
// for (noDokumen, data) at every fill; muatUlang runs after a note was added or a deletion tried.
void catatanKartu(KartuBaris& kartu, Layanan& layanan, QString jenis, QString noDokumen, Json data,
                  std::function<QCoro::Task<>()> muatUlang);

} // namespace keterangan_dok

class KeteranganDok final : public QWidget {
    Q_OBJECT
public:
    // Run after a note was added, or a deletion was tried; the card reloads its list.
    using Berubah = std::function<QCoro::Task<>()>;

    KeteranganDok(Layanan& layanan, QString jenis, QString noDokumen, Json data, Berubah onBerubah,
                  QWidget* parent = nullptr);

    // Shows another document of the same kind (a list card filled again for another row).
    void isi(QString noDokumen, Json data);

    QString jenis() const { return jenis_; }
    QString noDokumen() const { return noDokumen_; }

    // The add-note dialog through the runner's door under the document's key: posts "tambah-catatan-dokumen" and
    // stays open with the note as typed and the message when it is refused; the door shows the note saved.
    QCoro::Task<> tambah();
    // The delete confirmation and "hapus-catatan-dokumen", through the same door.
    QCoro::Task<> hapus(Json idCatatan);

private:
    QCoro::Task<std::optional<HasilAksi>> mintaCatatan();
    QCoro::Task<std::optional<HasilAksi>> tanyaHapus(Json idCatatan);
    // A note row (its text and its delete button), placed at tempat in the block.
    QWidget* buatBarisCatatan(int tempat);
    void isiBarisCatatan(QWidget* baris, const Json& catatan, const QString& kunci);
    // After a note written or deleted: the owner's reload.
    QCoro::Task<> sesudahTulis();

    Layanan& layanan_;
    QVBoxLayout* kolom_;
    QLabel* otomatis_;
    QAbstractButton* catatan_;
    QAbstractButton* diskusi_;
    std::vector<QWidget*> barisCatatan_;
    QString jenis_;
    QString noDokumen_;
    Json data_;
    Berubah onBerubah_;
};
