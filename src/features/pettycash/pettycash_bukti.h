// LembarBukti: the body of the "Foto Bukti" sheet of a pot line: its receipts with a delete button each, and
// "Tambah Foto Baru". It asks through its signals; the pot view deletes and adds, then calls buang().
#pragma once

#include "core/json.h"

#include <QWidget>

#include <functional>
#include <vector>

class AksiBerjalan;
class ApiClient;
class QVBoxLayout;

class LembarBukti final : public QWidget {
    Q_OBJECT
public:
    // Each receipt's delete button is bound to kunci(its id) on berjalan, so it stays disabled while it is deleted.
    LembarBukti(ApiClient& api, AksiBerjalan& berjalan, std::function<QString(const QString&)> kunci,
                std::vector<Json> baris, QWidget* parent = nullptr);

    // Drops the receipt with this id and draws the list again.
    void buang(const QString& id);
    // Draws the receipts (or the empty sentence) and the add button.
    void gambar();

signals:
    // The delete button of the receipt whose "id" is id (as the server sent it).
    void hapusDiminta(const Json& id);
    void tambahDiminta();

private:
    ApiClient& api_;
    AksiBerjalan& berjalan_;
    std::function<QString(const QString&)> kunci_;
    std::vector<Json> baris_;
    QVBoxLayout* kolom_;
};
