// The rows of the side menu: the user header and one dense entry row with its icon and queue badge.
#pragma once

#include <QAbstractButton>
#include <QString>

class KepalaMenu final : public QAbstractButton {
    Q_OBJECT
public:
    // An empty name shows the product title "Kasora" and its first letter.
    KepalaMenu(const QString& nama, bool docked, QWidget* parent = nullptr);

    QString hurufAvatar() const { return huruf_; }
    QString namaTampil() const { return nama_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString nama_;
    QString huruf_;
    bool docked_;
};

class BarisMenu final : public QAbstractButton {
    Q_OBJECT
public:
    // lencana above 0 draws a badge with that number over the icon.
    BarisMenu(const QString& label, const QString& ikon, int lencana, QWidget* parent = nullptr);

    QString label() const { return text(); }
    int lencana() const { return lencana_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QString ikon_;
    int lencana_;
    bool sorot_ = false;
};
