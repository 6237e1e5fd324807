// CekHargaScreen ("/cekharga", "Cek Harga Standar"): searches past unit prices by a keyword, shows the cheapest,
// mean and dearest price and the matching records; tapping a record edits its note.
#pragma once

#include "core/json.h"

#include <QWidget>
#include <qcorotask.h>

class CekHargaController;
class KolomTeks;
class Layanan;
class QPushButton;
class QVBoxLayout;

class CekHargaScreen final : public QWidget {
    Q_OBJECT
public:
    explicit CekHargaScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~CekHargaScreen() override;

    KolomTeks* kolomCari() const { return cari_; }
    QPushButton* tombolCari() const { return tombolCari_; }
    bool sudahCari() const { return sudahCari_; }
    // The area under the search row (spinner, banner, summary and record cards), rebuilt on every change.
    QWidget* hasil() const { return hasil_; }

    // Searches the trimmed text of the field; nothing for an empty one.
    void _cari();
    // The note dialog of one record; a refused save keeps it open as typed.
    QCoro::Task<> _bukaCatatan(Json baris);
    // The key a record's note is saved under in the whole-run set.
    static QString kunciCatatan(const QString& ref);

private:
    void gambar();
    QWidget* kartu(const Json& baris);
    QWidget* ringkasanItem(const QString& label, const char* kunci);

    Layanan& layanan_;
    CekHargaController& ctrl_;
    KolomTeks* cari_;
    QPushButton* tombolCari_;
    QVBoxLayout* kolom_;
    QWidget* hasil_ = nullptr;
    bool sudahCari_ = false;
};
