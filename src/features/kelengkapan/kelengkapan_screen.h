// KelengkapanScreen ("/kelengkapan"): the completeness requests addressed to the signed-in user, or, in the
// full view, every open request of every owner; each card marks its request done with "Tandai Selesai".
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class HalamanDaftar;
class KelengkapanController;
class Layanan;
class MuatLayar;
class QToolButton;

class KelengkapanScreen : public QWidget {
    Q_OBJECT
public:
    explicit KelengkapanScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~KelengkapanScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QToolButton* tombolLihat() const { return tombolLihat_; }
    bool lihatSemua() const { return semua_; }

    // Flips between the own view and the full view; the full view loads its list.
    void gantiTampilan();
    // Loads every open request into the full view; of overlapping loads the newest started one is shown.
    QCoro::Task<> _muatSemua();
    // Marks a request done; its card's button stays disabled (with a spinner) until the answer.
    QCoro::Task<> _tandaiSelesai(qint64 id);

private:
    void tampilkan();
    KartuBaris _kartu(const Json& row, bool tampilTarget);
    // Makes the cards of that request again, so they show whether it is running.
    void buatUlangKartu(const QString& kunci);

    KelengkapanController& ctrl_;
    HalamanDaftar* halaman_;
    QToolButton* tombolLihat_;
    bool semua_ = false;
    MuatLayar* muatSemua_ = nullptr; // the full view's loading, error and last good reply; the newest load decides
};
