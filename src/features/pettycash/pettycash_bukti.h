// LembarBukti: the body of the "Foto Bukti" sheet of a pot line: its receipts with a delete button each, and
// "Tambah Foto Baru". It asks through its signals; the pot view deletes and adds, then calls buang().
#pragma once

#include "core/json.h"

#include <QWidget>

#include <vector>

class ApiClient;
class QVBoxLayout;

class LembarBukti final : public QWidget {
    Q_OBJECT
public:
    LembarBukti(ApiClient& api, std::vector<Json> baris, QWidget* parent = nullptr);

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
    std::vector<Json> baris_;
    QVBoxLayout* kolom_;
};
