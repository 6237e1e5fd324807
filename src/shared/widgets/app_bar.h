// AppBar: a page's title bar (title left, actions right) on the page colour, labelled for the feedback walk.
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
    // Shows a back arrow at the left; its clicks emit kembali().
    void setTombolKembali(bool tampil);

signals:
    void kembali();

private:
    QLabel* judul_;
    QToolButton* kembali_;
    QHBoxLayout* aksi_;
};
