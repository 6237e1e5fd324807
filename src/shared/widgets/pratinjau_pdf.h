// PratinjauPdf: the live preview of the PDF the server makes from a form being filled, loaded once when shown and
// again 900 ms after the last change that alters the request; only the newest request's reply is shown.
#pragma once

#include "core/json.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>

class ApiClient;
class KolomTeks;
class QLabel;
class QVBoxLayout;
class QStackedWidget;
class Spinner;

class PratinjauPdf : public QWidget {
    Q_OBJECT
public:
    // Posts an action with a body and answers the reply map (ApiClient::post).
    using Pengirim = std::function<QCoro::Task<Json>(QString action, Json body)>;
    struct Opsi {
        std::optional<int> halaman;                           // one page (from 1); none: every page
        std::optional<QString> pesanKosong;                   // shown in grey when there is no page to show
        std::function<QString(const Json& reply)> keterangan; // a note after the title, from each good reply
    };

    PratinjauPdf(Pengirim kirim, QString endpoint, std::function<Json()> payload, QString judul, Opsi opsi = {},
                 QWidget* parent = nullptr);
    PratinjauPdf(ApiClient& api, QString endpoint, std::function<Json()> payload, QString judul, Opsi opsi = {},
                 QWidget* parent = nullptr);
    ~PratinjauPdf() override;

    // Watches a field: each change may schedule a refresh.
    void pantau(KolomTeks* kolom);
    // New settings from the form (another action or page); schedules a refresh when the request changed.
    void perbarui(QString endpoint, Opsi opsi);
    // Schedules a refresh 900 ms from now when the request differs from the last one started.
    void jadwal();

    // "<payload JSON>|<page or null>|<endpoint>".
    QString kunciSekarang() const;
    bool memuat() const { return loading_; }
    std::optional<QString> error() const { return error_; }
    std::optional<QString> keterangan() const { return catatan_; }
    const QList<QImage>& halaman() const { return gambar_; }
    bool jedaBerjalan() const { return jeda_.isActive(); }
    int sisaJeda() const { return jeda_.remainingTime(); }
    static constexpr int kJedaMs = 900;

signals:
    void dimuat(); // after a load that was still the newest finished (pages or a message shown)

protected:
    void showEvent(QShowEvent* e) override;

private:
    QCoro::Task<> muat();
    void gambarUlang();

    Pengirim kirim_;
    QString endpoint_;
    std::function<Json()> payload_;
    QString judul_;
    Opsi opsi_;
    QTimer jeda_;
    std::optional<QString> kunciTerakhir_;
    quint64 generasi_ = 0;
    bool loading_ = false;
    bool sudahTampil_ = false;
    std::optional<QString> error_;
    std::optional<QString> catatan_;
    QList<QImage> gambar_;
    int versiGambar_ = 0;     // changes whenever the page images are replaced
    int versiTergambar_ = -1; // the version the page widgets show

    QLabel* judulLabel_;
    QLabel* catatanLabel_;
    QStackedWidget* tumpuk_;
    QLabel* pesan_;
    QWidget* halamanWadah_;
    QVBoxLayout* halamanKolom_;
    QLabel* memuatLabel_;
};

// FormDenganPratinjau: a form beside its preview on a wide window (5 : 6, at least 900 wide), one below the other
// on a narrower one; each part scrolls.
class FormDenganPratinjau : public QWidget {
    Q_OBJECT
public:
    FormDenganPratinjau(QList<QWidget*> bagianForm, QWidget* pratinjau, int inset = 16, QWidget* parent = nullptr);
    bool berdampingan() const { return berdampingan_; }
    static constexpr int kLebarBerdampingan = 900;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void tata(bool berdampingan);

    QWidget* kolomForm_;
    QWidget* pratinjau_;
    int inset_;
    bool berdampingan_ = false;
    bool sudahTata_ = false;
    QWidget* isi_ = nullptr;
};
