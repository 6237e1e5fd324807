// The training-ads evaluation at "/ads": one card per training with how often it was advertised and the spend.
#pragma once

#include "core/json.h"

#include <QWidget>

class AdsController;
class HalamanDaftar;
class Layanan;

class AdsScreen final : public QWidget {
    Q_OBJECT
public:
    explicit AdsScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~AdsScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void tampilkan();
    QWidget* kartu(const Json& baris) const;
    // Fills a card made by kartu with another row; false for any other widget.
    bool isiKartu(const Json& baris, QWidget* kartu) const;

    AdsController& ads_;
    HalamanDaftar* halaman_;
    // Until this screen's own first load starts it shows the spinner, never a list of an earlier opening.
    bool sudahMuat_ = false;
};
