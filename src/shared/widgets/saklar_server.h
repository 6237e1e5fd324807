// SaklarServer: a switch that shows only the server's state. A click (or Space) does not move it: it asks for the
// other state with dimintaUbah(); the screen sends the change and reloads, and only setNyala() from that reload
// moves the knob. While the request runs the screen disables it (AksiBerjalan::ikat).
#pragma once

#include <QAbstractButton>

class SaklarServer final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SaklarServer(const QString& label = {}, QWidget* parent = nullptr);

    bool nyala() const { return nyala_; }
    // The state the server answered; the only way the switch moves.
    void setNyala(bool nyala);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user asks for this state (always the opposite of the shown one).
    void dimintaUbah(bool ingin);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool nyala_ = false;
};
