// TinjauListScreen ("/tinjau"): petty-cash transactions booked as "Lainnya", each moved to a category of the
// master through the "Perbaiki Kategori" dialog, unless its pot is already completed.
#pragma once

#include "core/json.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class HalamanDaftar;
class Layanan;
class PerbaikiKategoriForm;
class TinjauController;

class TinjauListScreen : public QWidget {
    Q_OBJECT
public:
    explicit TinjauListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~TinjauListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    // The category master of this opening of the screen (empty until loaded, and after a failed load).
    const Json& kategori() const { return kategori_; }

    // Loads the category master; a failure shows its text in red and is kept until a load succeeds.
    QCoro::Task<> _muatKategori();
    // The category dialog for a row; a failed save keeps the dialog open with the choice and the message. After a
    // failed category load the categories are asked again first, and the dialog opens only when they come.
    QCoro::Task<> _bukaPerbaiki(Json row);

private:
    void tampilkan();
    QWidget* _kartu(const Json& row);
    bool _isiKartu(const Json& row, QWidget* w);
    QCoro::Task<std::optional<QString>> simpan(QString idBaris, QPointer<PerbaikiKategoriForm> form);

    TinjauController& ctrl_;
    HalamanDaftar* halaman_;
    Json kategori_ = Json::object();
    std::optional<QString> galatKategori_;
};
