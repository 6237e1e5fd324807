// PnlCreateScreen ("/pnl/buat"): the header of a new event PnL (title, kind, client, activity code, event dates,
// participants), saved as a draft; without a connection it is queued and sent later. Closes with true after the
// PnL was created or queued.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"
#include "features/pnl/pnl_provider.h"
#include "shared/widgets/kolom_bulat.h" // the participants field is handed out

#include <QDate>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class HalamanForm;
class KolomPilihan;
class KolomTeks;
class Layanan;
class QPushButton;

class PnlCreateScreen final : public QWidget {
    Q_OBJECT
public:
    explicit PnlCreateScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~PnlCreateScreen() override;

    HalamanForm* halaman() const { return halaman_; }
    KolomTeks* judul() const { return judul_; }
    KolomPilihan* jenis() const { return jenis_; }
    KolomTeks* klien() const { return klien_; }
    KolomTeks* kodeKegiatan() const { return kode_; }
    KolomBulat* peserta() const { return peserta_; }
    QPushButton* tombolMulai() const { return tombolMulai_; }
    QPushButton* tombolSelesai() const { return tombolSelesai_; }
    std::optional<QDate> mulai() const { return mulai_; }
    std::optional<QDate> selesai() const { return selesai_; }

    // The form as it stands now.
    PnlFormBaru form() const;
    // Picks the start (mulai true) or the end date on a calendar that opens on today.
    QCoro::Task<> _pilihTanggal(bool mulai);
    // What "Simpan" runs: nothing when the PnL was created or queued, else the message for the banner.
    QCoro::Task<HasilAksi> _submit();

    // "Mulai: 5/3/2025" or "Mulai: Pilih tanggal".
    static QString teksTanggal(const QString& awalan, const std::optional<QDate>& d);

private:
    void segarkanTanggal();

    Layanan& layanan_;
    PnlController& ctrl_;
    std::optional<QDate> mulai_;
    std::optional<QDate> selesai_;

    HalamanForm* halaman_;
    KolomTeks* judul_;
    KolomPilihan* jenis_;
    KolomTeks* klien_;
    KolomTeks* kode_;
    KolomBulat* peserta_;
    QPushButton* tombolMulai_;
    QPushButton* tombolSelesai_;
};
