// AppBar: a page's title bar (title left, actions right) on the page colour, labelled for the feedback walk.
// Its back arrow wires itself: shown when the page's navigator has a page underneath, and a click pops the page
// unless the screen handles kembali() itself.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

class AppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTinggi = 56;

    explicit AppBar(const QString& judul, QWidget* parent = nullptr);

    void setJudul(const QString& judul);
    QString judul() const;
    // Adds an action widget at the right end (after earlier ones).
    void tambahAksi(QWidget* aksi);
    // Adds an icon action that calls the slot when clicked; answers the button.
    QToolButton* tambahAksiIkon(const QString& namaIkon, const QString& tooltip);
    // Fixes whether the back arrow shows (instead of following the navigator); its clicks emit kembali().
    void setTombolKembali(bool tampil);
    bool tombolKembaliTampil() const;

signals:
    // A click on the back arrow. When nothing is connected to it, the page pops itself from its navigator.
    void kembali();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void klikKembali();
    bool kembaliTetap_ = false;
    QLabel* judul_;
    QString judulPenuh_; // as given; the label shows it cut
    QToolButton* kembali_;
    QHBoxLayout* aksi_;
};
