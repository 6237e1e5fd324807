// Message bars: floating, rounded (radius 14), timed bars at the bottom of a window, found from any widget in it.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class QWidget;
class QLabel;

namespace message_bar {
// The toolkit's default showing time.
inline constexpr std::chrono::milliseconds kDurasiBawaan{4000};
// A widget carrying this property (true) keeps the bottom of its window: message bars stack above it while it
// is shown (the floating feedback button, the offline banner).
inline constexpr const char* kJagaBawah = "kasoraJagaBawah";
// The room a page keeps below its last control so that the floating feedback button covers none of it.
inline constexpr int kRuangTombolMengambang = 76;
// The height of w's window above which floating things stay: the top of the highest shown widget marked
// kJagaBawah (other than kecuali), else the window's bottom; in the window's coordinates.
int batasBawah(const QWidget* jendela, const QWidget* kecuali = nullptr);
} // namespace message_bar

// One host per top-level window (made on first use); keeps the bars stacked above the window's bottom edge.
class MessageBarHost : public QObject {
    Q_OBJECT
public:
    struct Bar {
        QString teks;
        QColor warna;
        std::chrono::milliseconds durasi;
    };

    // The host of w's window; nullptr only when w is null.
    static MessageBarHost* dari(QWidget* w);

    // Shows a bar (text as plain text, white on the colour) for a time; newer bars stand above older ones.
    void tampilkan(const QString& teks, const QColor& warna,
                   std::chrono::milliseconds durasi = message_bar::kDurasiBawaan);
    // The bars shown now, oldest first.
    QList<Bar> terlihat() const;
    // Removes every bar at once.
    void bersihkan();

signals:
    void ditampilkan(const QString& teks, const QColor& warna);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit MessageBarHost(QWidget* jendela);
    void tata();
    void lepas(QWidget* bar);

    QWidget* jendela_;
    struct Isi {
        QPointer<QWidget> widget;
        Bar bar;
    };
    QList<Isi> bars_;
};

namespace message_bar {
// Shows a bar in the window of konteks (nothing when konteks is null).
void tampilkan(QWidget* konteks, const QString& teks, const QColor& warna,
               std::chrono::milliseconds durasi = kDurasiBawaan);
// A failure in the theme's error colour, a success in its success colour.
void galat(QWidget* konteks, const QString& teks);
void sukses(QWidget* konteks, const QString& teks);
} // namespace message_bar
