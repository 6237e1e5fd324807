// TombolMelayang: the floating action button: an extended filled button (icon and label) 20 px above the
// bottom-right corner of its host that follows the host's size. It keeps room for itself under the last card
// of the list it floats over, and with tabs it gives that room to the list of the tab shown now.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>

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

// Where a floating button may sit: never over a control of the page below it.
namespace tombol_melayang {
// The shown, enabled controls under akar (buttons, fields, drop-downs) whose seen part, clipped by the scroll
// areas around them, meets r (in akar's coordinates); the widgets of abaikan and everything inside them are left
// out.
QList<QWidget*> kontrolDi(QWidget* akar, const QRect& r, const QList<QWidget*>& abaikan);
// The first place for a box of ukuran that covers no control: awal itself, else along its row in the direction
// arahX (1 right, -1 left), else the rows above it; awal when the page has no free place.
QPoint tempatBebas(QWidget* akar, QSize ukuran, QPoint awal, int arahX, const QList<QWidget*>& abaikan);
// Runs tata again shortly after a widget under akar moved, changed size, showed or hid (a page laid out, a list
// scrolled), a few changes at once giving one run. The watch belongs to pemilik.
void ikuti(QWidget* akar, QObject* pemilik, std::function<void()> tata);
} // namespace tombol_melayang
