// The list of the server's database backups at "/backup" (page key "backup"): read-only, for monitoring.
#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class MuatLayar;
class HalamanDaftar;
class Layanan;

class BackupScreen final : public QWidget {
    Q_OBJECT
public:
    explicit BackupScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~BackupScreen() override;

    // Loads "daftar-backup" (opening, F5 and the refresh button); a failure keeps the rows shown before.
    QCoro::Task<> _muat();

    bool memuat() const;
    std::optional<QString> error() const;
    std::vector<Json> rows() const;
    HalamanDaftar* halaman() const { return halaman_; }

    // The size of a row's "ukuran" (a number, or a text holding one; anything else is 0) as
    // "1.5 KB", "2.0 MB" or "512 B".
    static QString _ukuran(const Json& ukuran);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void tampilkan();
    QWidget* kartu(const Json& baris) const;
    // Fills a card made by kartu with another backup; false for any other widget.
    bool isiKartu(const Json& baris, QWidget* kartu) const;

    Layanan& layanan_;
    HalamanDaftar* halaman_;
    QWidget* catatan_;
    MuatLayar* muat_ = nullptr; // the newest load decides what the screen shows
};
