// The small forms of the trainer-fee screens, shown in the kit's dialogs: the reason of a rejection and the
// trainer sheet of the trainer master. They collect and check input; the screens send it.
#pragma once

#include "core/json.h"

#include <QWidget>

class KolomTeks;
class QLabel;

// "Alasan (wajib)": at most 300 characters, with a counter under the field.
class FormTolakFee final : public QWidget {
    Q_OBJECT
public:
    explicit FormTolakFee(QWidget* parent = nullptr);
    // The reason, blanks at both ends removed.
    QString alasan() const;
    KolomTeks* kolom() const { return alasan_; }
    static constexpr int kMaks = 300;

protected:
    void showEvent(QShowEvent* e) override;

private:
    KolomTeks* alasan_;
    QLabel* hitung_;
};

// The five fields of a trainer: "Nama", "NPWP (opsional)", "Email (opsional)", "No. Rekening" and
// "No. Rekening 2 (opsional)", filled from a trainer row when one is given.
class FormTrainer final : public QWidget {
    Q_OBJECT
public:
    explicit FormTrainer(const Json& trainer = nullptr, QWidget* parent = nullptr);
    // {nama, npwp, email, rekening, rekening2}, each trimmed.
    Json form() const;
    QString nama() const;
    KolomTeks* kolom(const QString& kunci) const;

private:
    std::vector<std::pair<std::string, KolomTeks*>> kolom_;
};
