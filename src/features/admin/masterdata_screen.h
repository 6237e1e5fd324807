// MasterDataScreen ("/masterdata"): the user accounts with search across name, e-mail and username; add and
// edit in a sheet, activate and deactivate with a switch, and set a new password in a dialog. A failed check or
// save keeps the sheet or dialog open with everything typed.
#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class HalamanDaftar;
class KolomCari;
class Layanan;
class MasterDataController;
class TombolMelayang;
class UserForm;

class MasterDataScreen : public QWidget {
    Q_OBJECT
public:
    explicit MasterDataScreen(Layanan& layanan, QWidget* parent = nullptr);

    HalamanDaftar* halaman() const { return halaman_; }
    KolomCari* kolomCari() const { return cari_; }
    TombolMelayang* tombolTambah() const { return fab_; }

    // Whether a user row passes a search text (trimmed, lower case; empty passes all): the name, e-mail and
    // username written one after the other contain it.
    static bool cocok(const Json& row, const QString& cari);

    // The add (row null) or edit sheet.
    QCoro::Task<> _bukaForm(Json row);
    // The new-password dialog for a user id.
    QCoro::Task<> _resetPassword(QString userId);
    // Asks the server for the opposite of the row's active state.
    QCoro::Task<> _toggleAktif(Json row);

private:
    void tampilkan();
    QWidget* _kartu(const Json& row);
    // Fills a card _kartu made (for another row) with row; false for any other widget.
    bool _isiKartu(const Json& row, QWidget* w);

    MasterDataController& ctrl_;
    HalamanDaftar* halaman_;
    KolomCari* cari_;
    TombolMelayang* fab_;
    QString teksCari_;
};
