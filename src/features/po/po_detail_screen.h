// PoDetailScreen ("/po/detail", pushed with {"noPo"}): one purchase order with its items and the actions its
// status allows: edit, delete, void with a reason, e-mail to the vendor and reprint of its PDF.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class AppBar;
class Layanan;
class MuatLayar;
class PoController;
class QPushButton;
class QVBoxLayout;

class PoDetailScreen final : public QWidget {
    Q_OBJECT
public:
    PoDetailScreen(Layanan& layanan, QString noPo, QWidget* parent = nullptr);
    ~PoDetailScreen() override;

    QString noPo() const { return noPo_; }
    bool memuat() const;
    // Whether an action of this PO runs (in the whole-run set, so also one started on an earlier page).
    bool sibuk() const;
    // The key of this PO's actions in the whole-run set (aksi_kit::berjalan).
    QString kunciAksi() const { return QStringLiteral("po:") + noPo_; }
    std::optional<QString> error() const;
    const Json& po() const;
    // The action buttons shown now, in order (objectNames "tombolCetak", "tombolEmail", "tombolVoid",
    // "tombolEdit", "tombolHapus").
    QList<QPushButton*> tombolAksi() const { return tombol_; }
    // Where the last reprint was written (empty until one was).
    QString pdfTerakhir() const { return pdfTerakhir_; }

    QCoro::Task<> _muat();
    QCoro::Task<std::optional<HasilAksi>> _konfirmasiHapus();
    QCoro::Task<> _tutupSesudahHapus();
    QCoro::Task<> _bukaVoid();
    QCoro::Task<> _kirimEmail();
    QCoro::Task<> _cetakUlang();
    QCoro::Task<> _edit();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void gambar();
    QWidget* buatIsi();
    QCoro::Task<std::optional<QString>> simpanVoid(QString alasan);

    Layanan& layanan_;
    PoController& ctrl_;
    QString noPo_;
    bool sudahMuat_ = false;
    QString pdfTerakhir_;

    MuatLayar* muat_;
    AppBar* appBar_;
    QVBoxLayout* kolom_;
    QWidget* isi_ = nullptr;
    QList<QPushButton*> tombol_;
};
