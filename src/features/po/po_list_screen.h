// PoListScreen ("/po"): the purchase orders of the signed-in user, with status, total and document notes; a card
// opens the PO's detail, the floating "Buat PO" opens the form and reloads when it saved.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QWidget>
#include <qcorotask.h>

class HalamanDaftar;
class Layanan;
class PoController;
class QPushButton;
class TombolMelayang;

class PoListScreen final : public QWidget {
    Q_OBJECT
public:
    explicit PoListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~PoListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QPushButton* tombolBuat() const;

    // Pushes the form for a new PO and reloads the list when it closes with true.
    QCoro::Task<> _buat();
    void _bukaDetail(const QString& noPo);

private:
    void tampilkan();
    // The card's content without its notes block; a card filled again keeps its block and fills it.
    KartuBaris isiKartu(const Json& baris);

    Layanan& layanan_;
    PoController& ctrl_;
    HalamanDaftar* halaman_;
    TombolMelayang* fab_;
};
