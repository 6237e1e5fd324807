// LabelTeks: the label every screen makes. A QLabel that measures a plain text once for each width it is asked
// about, for as long as its text, font and settings stay the same.
//
// A layout asks a word-wrapping label its size hints and its height at one width several times in a pass
// (measuring, placing, the minimum), and QLabel lays the whole text out again each time; in a list whose cards are
// filled again as it scrolls that was most of a frame. A text that fits on its lines at its natural width answers
// every wider width from that one measure. The sizes answered are QLabel's own, to the pixel. A label showing rich
// or selectable text is measured by QLabel itself, once per width (its text document is laid out again at every
// question); a picture, an empty label or a mnemonic for a buddy is left to QLabel.
//
// A plain left-to-right text is also shaped only once: one QTextLayout, kept with its glyphs, is broken into lines
// for each width measured and for the paint, which draws it as QLabel would, to the pixel. QLabel shapes the text
// again at every measure and at every paint, which in a scrolling list was the largest part of a frame.
#pragma once

#include <QLabel>
#include <QRect>
#include <QSize>

#include <array>
#include <memory>
#include <optional>

class QTextLayout;

class LabelTeks : public QLabel {
    Q_OBJECT
public:
    explicit LabelTeks(QWidget* parent = nullptr);
    explicit LabelTeks(const QString& teks, QWidget* parent = nullptr);
    ~LabelTeks() override;

    int heightForWidth(int lebar) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // What the remembered measures were taken in; any change forgets them.
    struct Keadaan {
        QString teks;
        int flags = 0;
        int format = 0;
        int interaksi = 0;
        int margin = 0;
        int indent = 0;
        QMargins tepi;
        QSize minimum;
        int maksLebar = 0;
        bool operator==(const Keadaan&) const = default;
    };
    // Whether this label is measured here (a plain text QLabel lays out without a text document).
    bool diukurSendiri() const;
    void segarkan() const;
    // QLabel's size of the label at width lebar (-1: its preferred width).
    QSize ukuranUntuk(int lebar) const;
    // The text's bounding box laid out in lebar pixels, as QFontMetrics::boundingRect gives it.
    QRect kotak(int lebar) const;
    // QFontMetrics::boundingRect(0, 0, lebar, 2000, flags, text), from the kept layout when the text is laid out here
    // (its glyphs are shaped once: breaking them into lines again for another width costs far less than shaping the
    // text again for it).
    QRect ukurKotak(int lebar, int flags) const;
    // Whether the text is laid out here (ditataSendiri) and also painted here (enabled, a font without decorations).
    bool ditataSendiri() const;
    bool dilukisSendiri() const;
    // The kept layout broken into lines lebarBaris wide, as QPainter::drawText breaks a text into lines.
    QTextLayout& tataPada(qreal lebarBaris) const;
    void lupakan() const;

    mutable Keadaan keadaan_;
    mutable std::optional<QRect> alami_; // laid out without a width limit
    mutable std::array<std::pair<int, QRect>, 4> kotak_{};
    mutable std::array<std::pair<int, int>, 4> tinggiQLabel_{}; // QLabel's heights, for the text it measures
    mutable std::size_t berikut_ = 0;
    mutable std::optional<QSize> sh_;
    mutable std::optional<QSize> msh_;
    mutable std::unique_ptr<QTextLayout> tata_; // shaped once per text and font
    mutable qreal lebarTata_ = -1;              // the line width tata_ is broken at
    mutable qreal terlebarTata_ = 0;            // its widest line
    mutable bool utuhTata_ = false;             // no line of it wrapped: each ends where the text breaks it
};
