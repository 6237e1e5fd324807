// PettyCashListScreen ("/pettycash"): the petty-cash pots, creating a pot for a person in charge and deleting
// a draft pot; a card opens the pot view.
#pragma once

#include "core/json.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

class HalamanDaftar;
class HitungPilih;
class Layanan;
class PettyCashController;
class QPushButton;

namespace pettycash {
// The status colour of a pot card: "Active" green, "Waiting Approval" orange, "Closing" blue, "Completed" grey,
// anything else black at 45 % opacity.
QColor warnaStatus(const QString& status);
// The path of the pot view of a pot number ("/pettycash/<number, percent-encoded>").
QString ruteDetail(const QString& noPettyCash);
// The pot number of a ":no" route parameter.
QString noDariRute(const QString& param);
} // namespace pettycash

class PettyCashListScreen final : public QWidget {
    Q_OBJECT
public:
    explicit PettyCashListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~PettyCashListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QPushButton* tombolBuat() const;

    // "Buat Pot": candidates, the dialog, the check and "buat-pot".
    QCoro::Task<> _buatPot();
    // The confirmation and "hapus-pot" for a draft row.
    QCoro::Task<> _hapusPot(Json baris);
    // Opens the pot view on top of the list.
    void _bukaDetail(const QString& noPettyCash);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void tampilkan();
    QWidget* kartu(const Json& baris);
    // Fills a card kartu made for another pot with baris; false for a card of another shape.
    bool isiKartu(const Json& baris, QWidget* kartu);

    Layanan& layanan_;
    PettyCashController& pc_;
    HalamanDaftar* halaman_;
    HitungPilih* hitung_;
    class TombolMelayang* fab_;
};
