// The content of the sheet "Beri Masukan": the fields of one suggestion, its checks and its sending.
#pragma once

#include "core/json.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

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
    // the error line and owns the send button).
    FormMasukan(ApiClient& api, QString lokasi, QStringList labels, dialog_kit::Panel* panel);

    // The body of "kirim-masukan" for what is entered now.
    Json body() const;
    // Checks, then posts; closes the sheet with true on success, else shows the error and keeps everything.
    QCoro::Task<> kirimSekarang();
    // Asks for a picture and attaches it (refused above kMaksFoto bytes).
    QCoro::Task<> pilihFoto();
    // Attaches the file at path as the photo: nothing when it is attached, else the error now shown.
    std::optional<QString> pasangFoto(const QString& path);

    std::optional<QString> error() const { return error_; }
    bool mengirim() const { return mengirim_; }
    bool adaFoto() const { return foto_.has_value(); }
    QStringList labels() const { return labels_; }
    QString kunciHalaman() const { return kunci_; }
    QPushButton* tombolKirim() const { return kirim_; }
    QCompleter* pelengkap() const { return pelengkap_; }

private:
    void setError(std::optional<QString> error);
    void setMengirim(bool ya);

    ApiClient& api_;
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
    bool mengirim_ = false;
};
