// TombolMelayang: the floating action button: an extended filled button (icon and label) 20 px above the
// bottom-right corner of its host that follows the host's size. It keeps room for itself under the last card
// of the list it floats over, and with tabs it gives that room to the list of the tab shown now.
#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QTabWidget;
class QWidget;

class TombolMelayang final : public QObject {
    Q_OBJECT
public:
    TombolMelayang(QWidget* host, const QString& teks, const QString& ikon);
    QPushButton* tombol() const { return tombol_; }

    // The room it needs under the last card: its height and its margin above and below.
    int ruang() const;
    // Keeps that room at the end of a list (DaftarKartu or QScrollArea; the first one inside w is taken).
    void beriRuang(QWidget* w);
    // Follows a tab widget: the list of the current tab gets the room, whenever the tab changes.
    void ikutiTab(QTabWidget* tab);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void tata();

    QWidget* host_;
    QPushButton* tombol_;
    QPointer<QTabWidget> tab_;
};
