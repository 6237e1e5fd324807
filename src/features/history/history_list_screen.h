// HistoryListScreen ("/history"): the documents the user submitted (everyone's when the profile allows), each
// with its state, the amount asked and approved, and the priority mark where the server allows it.
#pragma once

#include "core/json.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class HalamanDaftar;
class HistoryController;
class Izin;
class Layanan;

namespace history_list_screen {
// "Approved", "Paid", "Selesai" green; "Waiting Approval" orange; "Rejected" red; "Draft" grey; anything else,
// or none, black at 45 % opacity. Compared exactly.
QColor _warnaStatus(const std::optional<QString>& status);
// "Riwayat Pengajuan" when the permission keys hold "RIWAYAT_LIHAT_SEMUA", else "Riwayat Pengajuan Saya".
QString judul(const QStringList& izin);
} // namespace history_list_screen

class HistoryListScreen : public QWidget {
    Q_OBJECT
public:
    explicit HistoryListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~HistoryListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }

    // Marks one submission as a priority; its button stays disabled until the answer, then "Ditandai prioritas"
    // (green) or the error (red).
    QCoro::Task<> _tandai(QString modul, QString no);

private:
    void tampilkan();
    void perbaruiJudul();
    QWidget* _kartu(const Json& row);
    bool _isiKartu(const Json& row, QWidget* w);

    Izin& izin_;
    HistoryController& ctrl_;
    HalamanDaftar* halaman_;
};
