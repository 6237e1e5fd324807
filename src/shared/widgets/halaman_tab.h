// HalamanTab: a hub page: app bar over the kit's tabs, each tab's label carrying the count of its rows
// ("Menunggu (3)"); a tab without a count shows its plain label.
#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

class AppBar;
class Tab;

class HalamanTab : public QWidget {
    Q_OBJECT
public:
    explicit HalamanTab(const QString& judul, QWidget* parent = nullptr);

    AppBar* appBar() const { return appBar_; }
    Tab* tab() const { return tab_; }

    // Adds a page under a label; answers its index.
    int tambahTab(QWidget* halaman, const QString& label);
    // The count shown after the label; nothing shows the plain label.
    void setJumlah(int indeks, std::optional<int> jumlah);
    // The shown text of a tab ("Label (n)") and its plain label.
    QString teksTab(int indeks) const;
    QString label(int indeks) const;
    int indeksSekarang() const;
    void setIndeksSekarang(int indeks);
    QWidget* halamanSekarang() const;

signals:
    void tabBerubah(int indeks);

private:
    AppBar* appBar_;
    Tab* tab_;
    QStringList label_;
};
