// The certificate PDF page (a live preview of one or more certificates in the soft-copy or print version, and
// "Buka / Unduh") and the training-outline page (the numbered materials printed on the back of a soft-copy).
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcorotask.h>

#include <vector>

class AppBar;
class DaftarMateri;
class HalamanForm;
class KolomTeks;
class Layanan;
class PilihanSegmen;
class PratinjauPdf;
class QLabel;
class QPushButton;
class QStringListModel;
class TombolMemuat;

namespace sertifikat_pdf {
// "PDF Sertifikat" for one certificate, else "PDF <n> Sertifikat".
QString judulHalaman(int jumlah);
// The explanation of a version ("soft" or "cetak").
QString penjelasanVersi(const QString& versi);
// The preview caption: empty for one certificate, else "(<jumlah> sertifikat, urut nama)".
QString keteranganPratinjau(int jumlahId, const Json& reply);
// The titles that contain the typed text, compared in lower case; all of them for an empty text.
QStringList saranJudul(const QStringList& judul, const QString& ketik);
// The ids of a page's extra {"ids": [...]}.
std::vector<qint64> idDari(const Json& extra);

// The key of the PDF of ids in the whole-run set of running actions (aksi_kit::berjalan): it runs while the server
// makes that PDF (the preview or "Buka / Unduh"), also after its page was closed.
QString kunci(const std::vector<qint64>& ids);
// The PDF page of ids, opened from konteks unless that PDF is being made or its page is open already; completes
// when the page is closed.
QCoro::Task<> buka(QWidget* konteks, Layanan& layanan, std::vector<qint64> ids);
// A button that opens the PDF page: off while the PDF of ids is being made.
void ikat(QWidget* tombol, Layanan& layanan, const std::vector<qint64>& ids);
} // namespace sertifikat_pdf

// The server-made PDF of certificates: the version chooser, its live preview and "Buka / Unduh".
class HalamanPdfSertifikat final : public QWidget {
    Q_OBJECT
public:
    // extra: {"ids": [certificate ids]}.
    HalamanPdfSertifikat(Layanan& layanan, const Json& extra, QWidget* parent = nullptr);
    ~HalamanPdfSertifikat() override;

    const std::vector<qint64>& ids() const { return ids_; }
    QString versi() const { return _versi; }
    PilihanSegmen* pilihVersi() const { return pilihVersi_; }
    PratinjauPdf* pratinjau() const { return pratinjau_; }
    TombolMemuat* tombolUnduh() const { return unduh_; }
    Json body() const;

    // "Buka / Unduh": fetches the PDF and offers to open, print or save it.
    QCoro::Task<> _unduh();

private:
    Layanan& layanan_;
    std::vector<qint64> ids_;
    QString _versi = QStringLiteral("soft");
    bool _sibuk = false;
    AppBar* appBar_;
    PilihanSegmen* pilihVersi_;
    QLabel* penjelasan_;
    PratinjauPdf* pratinjau_;
    TombolMemuat* unduh_;
};

// One training outline: its title (with suggestions from the register's titles), the material list with a live
// preview of the back page, saving, and deleting an outline already stored. Closes with true after a save or a
// delete.
class HalamanOutline final : public QWidget {
    Q_OBJECT
public:
    // extra: {"judul", "materi", "id" (0 for a new outline), "saran": [titles]}.
    HalamanOutline(Layanan& layanan, const Json& extra, QWidget* parent = nullptr);
    ~HalamanOutline() override;

    HalamanForm* form() const { return form_; }
    KolomTeks* kolomJudul() const { return judul_; }
    DaftarMateri* daftarMateri() const { return daftar_; }
    PratinjauPdf* pratinjau() const { return pratinjau_; }
    QPushButton* tombolHapus() const { return hapus_; }
    QString materi() const { return _materi; }
    QStringList saranSekarang() const;

    QCoro::Task<HasilAksi> _simpan();
    QCoro::Task<> _hapus(QString kunci);

private:
    Layanan& layanan_;
    qint64 id_;
    QStringList saran_;
    QString _materi;
    HalamanForm* form_;
    KolomTeks* judul_;
    QStringListModel* modelSaran_;
    DaftarMateri* daftar_;
    PratinjauPdf* pratinjau_;
    QPushButton* hapus_ = nullptr;
};
