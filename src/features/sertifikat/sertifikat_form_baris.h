// Pieces of the certificate form: a date row ("Label: dd/MM/yyyy" with "Kosongkan" and "Pilih tanggal") and the
// scheme field with the schemes of the chosen certification body as suggestions.
#pragma once

#include "shared/widgets/kolom_teks.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcorotask.h>

#include <functional>

class QCompleter;
class QLabel;
class QStringListModel;
class QToolButton;

// One date of the form, held as the text that is sent (yyyy-MM-dd, or a stored text as it came; "" = no date).
class BarisTanggal final : public QWidget {
    Q_OBJECT
public:
    BarisTanggal(const QString& label, const QString& nilai, QWidget* parent = nullptr);

    QString nilai() const { return nilai_; }
    void setNilai(const QString& nilai);
    QLabel* labelTeks() const { return teks_; }
    QToolButton* tombolKosongkan() const { return kosongkan_; }
    QToolButton* tombolPilih() const { return pilih_; }

    // The date picker (2015-01-01 to 2045-01-01) opened on the current date; a chosen date is stored and told.
    QCoro::Task<> _pilihTanggal();

signals:
    // A date was chosen on the picker (not told for a cleared date).
    void dipilih(const QString& nilai);
    void berubah();

private:
    void segarkan();

    QString label_;
    QString nilai_;
    QLabel* teks_;
    QToolButton* kosongkan_;
    QToolButton* pilih_;
};

// "Bidang / skema": a text field whose suggestions come from a function of the typed text; they show while typing
// and when the field takes the focus, in a list of at most 420 by 240.
class KolomSkema final : public KolomTeks {
    Q_OBJECT
public:
    using Penyaran = std::function<QStringList(const QString& teks)>;
    KolomSkema(const QString& label, Penyaran penyaran, QWidget* parent = nullptr);

    QStringList saran() const;
    QCompleter* pelengkap() const { return pelengkap_; }
    // Asks for the suggestions of the current text and shows them when the field has the focus.
    void tawarkan();

signals:
    // A suggestion was chosen (its name is now the field's text).
    void skemaDipilih(const QString& nama);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Penyaran penyaran_;
    QCompleter* pelengkap_;
    QStringListModel* model_;
};
