// HutangListScreen: the payables to certification bodies ("/hutang"): kind chips, search, the server's summary,
// payables grouped by provider in collapsible groups, and each payable's actions on its card.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kartu_ringkasan.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

class PemuatLayar;
class HalamanDaftar;
class HitungPilih;
class HutangController;
class KolomCari;
class Layanan;
class QLabel;
class TombolMelayang;

class HutangListScreen : public QWidget {
    Q_OBJECT
public:
    explicit HutangListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~HutangListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    KolomCari* kolomCari() const { return cari_; }
    KartuRingkasan* kartuRingkasan() const { return ringkasan_; }
    TombolMelayang* tombolTambah() const { return fab_; }
    QString filter() const { return filter_; }
    void setFilter(const QString& jenis);

    // The four dialogs of a card and the pages it pushes.
    QCoro::Task<> _bukaBayar(Json baris);
    QCoro::Task<> _bukaSetorPph23(Json baris);
    QCoro::Task<> _bukaSertifikat(Json baris);
    QCoro::Task<> _bukaAsesmen(Json baris);
    QCoro::Task<> _bukaForm(Json baris);
    QCoro::Task<> _bukaLsp();

private:
    enum class Dialog { Bayar, Pph23, Sertifikat, Asesmen };
    void tampilkan();
    QWidget* _grup(const Json& kepala);
    KartuBaris _kartu(const Json& baris);
    QCoro::Task<> _muatRingkasan();
    QCoro::Task<> jalankanDialog(Dialog jenis, Json baris);

    Layanan& layanan_;
    HutangController& ctrl_;
    HalamanDaftar* halaman_;
    HitungPilih* hitung_;
    KolomCari* cari_;
    KartuRingkasan* ringkasan_;
    QLabel* belumLunas_;
    QLabel* outstanding_;
    TombolMelayang* fab_;
    QString filter_ = QStringLiteral("SEMUA");
    QString teksCari_;
    QHash<QString, bool> terbuka_;  // "grup-<name>-<start open>" -> open now
    PemuatLayar* pemuat_ = nullptr; // the newest load decides what the screen shows
};

namespace hutang {
// The key of a payable's running actions: "<jenis>:<noInvoice>" (also the document number of its notes).
QString kunci(const Json& baris);
} // namespace hutang
