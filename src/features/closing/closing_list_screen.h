// ClosingListScreen ("/closing"): the petty-cash pots waiting for finance to check their closing, each with its
// spending, balance and missing receipts, confirmed ("Verifikasi") or sent back ("Kembalikan ke Active").
#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

class ClosingController;
class HalamanDaftar;
class Layanan;

class ClosingListScreen : public QWidget {
    Q_OBJECT
public:
    explicit ClosingListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~ClosingListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }

    // Runs one decision for the pot: its buttons stay disabled until the answer, then "Berhasil" (green) or
    // the error (red). A pot without a number is never posted.
    QCoro::Task<> _aksi(QString noPC, bool verifikasi);

private:
    void tampilkan();
    QWidget* _kartu(const Json& row);
    bool _isiKartu(const Json& row, QWidget* w);

    ClosingController& ctrl_;
    HalamanDaftar* halaman_;
};
