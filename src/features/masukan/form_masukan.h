// The content of the sheet "Beri Masukan": the fields of one suggestion, its checks and its sending.
#pragma once

#include "core/json.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class AksiBerjalan;
class ApiClient;
class KolomPilihan;
class KolomTeks;
class QCompleter;
class QLabel;
class QPushButton;

namespace dialog_kit {
class Panel;
}

class FormMasukan final : public QWidget {
    Q_OBJECT
public:
    // labels: the screen's labels, read before the sheet opened; panel: the sheet the form sits in (it shows
    // the error line and owns the send button); berjalan: the set the send runs in (the whole-run set).
    FormMasukan(ApiClient& api, AksiBerjalan& berjalan, QString lokasi, QStringList labels, dialog_kit::Panel* panel);

    // The sheet's answer for a send kept for later (a done send answers true).
    static constexpr const char* kDiantrekan = "diantrekan";

    // The body of "kirim-masukan" for what is entered now.
    Json body() const;
    // Checks, then posts through the kit's action runner under kunciKirim(); closes the sheet with true (or
    // kDiantrekan) once it went through, else shows the error and keeps everything.
    QCoro::Task<> kirimSekarang();
    // Asks for a picture and attaches it (refused above kMaksFoto bytes).
    QCoro::Task<> pilihFoto();
    // Attaches the file at path as the photo: nothing when it is attached, else the error now shown.
    std::optional<QString> pasangFoto(const QString& path);

    std::optional<QString> error() const { return error_; }
    // Whether a suggestion about this page is being sent (also from a sheet dismissed meanwhile).
    bool mengirim() const;
    // The send's key in the running set: one suggestion about a page at a time.
    QString kunciKirim() const { return QStringLiteral("masukan:baru:") + kunci_; }
    bool adaFoto() const { return foto_.has_value(); }
    QStringList labels() const { return labels_; }
    QString kunciHalaman() const { return kunci_; }
    QPushButton* tombolKirim() const { return kirim_; }
    QCompleter* pelengkap() const { return pelengkap_; }

private:
    void setError(std::optional<QString> error);
    // The send button's text: "Mengirim..." while the send runs, else "Kirim".
    void tampilkanMengirim(bool ya);

    ApiClient& api_;
    QPointer<AksiBerjalan> berjalan_;
    QString lokasi_;
    QString kunci_;
    QStringList labels_;
    QPointer<dialog_kit::Panel> panel_;
    KolomTeks* bagian_;
    KolomPilihan* jenis_;
    KolomTeks* usulan_;
    KolomTeks* alasan_;
    KolomPilihan* prioritas_;
    QPushButton* tombolFoto_;
    QPushButton* kirim_;
    QCompleter* pelengkap_ = nullptr;
    std::optional<QString> foto_; // Base64 text of the chosen picture
    std::optional<QString> error_;
};
