// KolomTanggal and KolomRentangTanggal: date fields shown as dd/MM/yyyy, chosen on a calendar, sent as yyyy-MM-dd.
#pragma once

#include "shared/widgets/kolom_teks.h"

#include <QDate>

#include <optional>

class QCalendarWidget;
class QToolButton;

class KolomTanggal : public KolomTeks {
    Q_OBJECT
public:
    explicit KolomTanggal(const QString& label, const QString& hint = QStringLiteral("dd/mm/yyyy"),
                          QWidget* parent = nullptr);

    std::optional<QDate> tanggal() const { return tanggal_; }
    // Any valid date is taken as it is, also one outside the limits (a stored date stays unchanged).
    void setTanggal(const std::optional<QDate>& tanggal);
    // "yyyy-MM-dd", or the empty text when no date is chosen.
    QString iso() const;
    // Fills the field with a stored date text, kept to go back as it came until the user picks or clears a date:
    // a text that begins with yyyy-MM-dd shows as that date, any other writing ("31/01/2024") shows as it is.
    void setTersimpan(const QString& teks);
    // The text to send: the stored text while the user has not picked or cleared a date since, else iso().
    QString kirim() const;
    // Whether the user may clear the date (the default); a required date offers no clear button.
    void setBolehKosong(bool boleh);
    // The days the calendar offers; the date already held is not changed.
    void setBatas(const QDate& min, const QDate& maks);
    // Opens the calendar under the field.
    void bukaKalender();
    // The calendar, made on first use: a form with many date fields builds none until one is opened.
    QCalendarWidget* kalender() const;

signals:
    void tanggalBerubah(const std::optional<QDate>& tanggal);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::optional<QDate> tanggal_;
    mutable QCalendarWidget* kalender_ = nullptr;
    QDate batasMin_, batasMaks_; // the limits, kept for a calendar made later
    QToolButton* hapus_;
    std::optional<QString> tersimpan_; // the stored text while it still stands
    bool bolehKosong_ = true;
};

class KolomRentangTanggal : public QWidget {
    Q_OBJECT
public:
    KolomRentangTanggal(const QString& labelDari = QStringLiteral("Dari tanggal"),
                        const QString& labelSampai = QStringLiteral("Sampai tanggal"), QWidget* parent = nullptr);
    KolomTanggal* dari() const { return dari_; }
    KolomTanggal* sampai() const { return sampai_; }
    // Choosing a start after the end moves the end to the start, and the other way round.
signals:
    void rentangBerubah();

private:
    KolomTanggal* dari_;
    KolomTanggal* sampai_;
};
