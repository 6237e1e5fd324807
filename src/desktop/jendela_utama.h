// The program's one window: start size within the screen, minimum size, and a close button that can be intercepted.
#pragma once

#include <QWidget>

class JendelaUtama final : public QWidget {
    Q_OBJECT
public:
    explicit JendelaUtama(QWidget* parent = nullptr);

    // While set, the close button only reports tutupDiminta() and the window stays.
    void setCegatTutup(bool cegat) { cegatTutup_ = cegat; }
    bool cegatTutup() const { return cegatTutup_; }

    // Puts content into the window, filling it (the previous content is deleted).
    void setIsi(QWidget* isi);
    QWidget* isi() const { return isi_; }

    // Shows, raises and focuses the window.
    void tampilkanDanFokus();
    // Ends the window for good: no interception, closed and deleted.
    void hancurkan();

signals:
    void tutupDiminta();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool cegatTutup_ = false;
    QWidget* isi_ = nullptr;
};

namespace desktop {
// Where the window first opens on a screen whose free area (without panels and task bars) is tersedia:
// 1200 x 800 where that fits with its frame, else as large as fits; centred on the free area.
QRect geometriAwal(const QRect& tersedia);
// The window's minimum size (420 x 640), never more than fits on that screen.
QSize ukuranMinimum(const QRect& tersedia);
// The program's icon (window and tray): a blue rounded square with a white "K".
QIcon ikonProgram();
} // namespace desktop
