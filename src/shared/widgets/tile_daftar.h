// TileDaftar: a clickable list row (leading widget, title over a grey subtitle, trailing widget) that emits
// clicked() when pressed anywhere outside its own buttons. One line each, cut with an ellipsis; or, made with
// bungkus(), a bold title and subtitle that wrap, with the trailing widget's buttons kept clickable.
#pragma once

#include "shared/widgets/teks_label.h"

#include <QAbstractButton>
#include <QString>

// A one-line label cut with an ellipsis at its width. Made with a text, it keeps that text as a label shows it
// (teks_label::potong: a server text of a few hundred KB is never laid out whole). With setPotong(false) it is a
// plain label (wrapping when word wrap is on).
class LabelPotong final : public LabelTeks {
    Q_OBJECT
public:
    explicit LabelPotong(QWidget* parent = nullptr)
        : LabelTeks(parent)
    {
    }
    explicit LabelPotong(const QString& teks, QWidget* parent = nullptr);
    void setPotong(bool potong) { potong_ = potong; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool potong_ = true;
};

class TileDaftar final : public QAbstractButton {
    Q_OBJECT
public:
    // leading and trailing may be null; an empty subtitle leaves its line out. Dense rows are lower.
    TileDaftar(QWidget* leading, const QString& judul, const QString& subjudul, QWidget* trailing, bool padat = false,
               QWidget* parent = nullptr);
    // A row whose bold title and subtitle wrap and whose trailing widget (delete or edit buttons) stays usable.
    static TileDaftar* bungkus(QWidget* leading, const QString& judul, const QString& subjudul, QWidget* trailing,
                               QWidget* parent = nullptr);

    QLabel* labelJudul() const { return judul_; }
    // The title and the subtitle (an empty one leaves its line out), as teks_label shows them: a list card filled
    // again for another row.
    void setTeks(const QString& judul, const QString& subjudul);
    QLabel* labelSubjudul() const { return subjudul_; }
    bool terbungkus() const { return jenis_ == Jenis::Bungkus; }

    // A filled circle (40 px) with a Material icon in the primary colour, for the leading place.
    static QWidget* avatarIkon(const QString& namaIkon, QWidget* parent = nullptr);
    // Gives such a circle another icon (a card filled again for another row).
    static void setAvatarIkon(QWidget* avatar, const QString& namaIkon);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    enum class Jenis { Potong, Padat, Bungkus };
    TileDaftar(Jenis jenis, QWidget* leading, const QString& judul, const QString& subjudul, QWidget* trailing,
               QWidget* parent);

    LabelPotong* judul_;
    LabelPotong* subjudul_;
    Jenis jenis_;
    bool sorot_ = false;
};
