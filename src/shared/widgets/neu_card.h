// NeuCard: the raised, rounded card (radius 20, a soft dark and a light shadow) that every list row sits in.
#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <optional>

class QPainter;
class QVBoxLayout;

class NeuCard : public QWidget {
    Q_OBJECT
public:
    // child is required; margin defaults to 6 above and below (none at the sides); colour defaults to the
    // surface colour; footer, when given, stands under the child with 16 at the sides and 6 below.
    explicit NeuCard(QWidget* child, std::optional<QMargins> margin = std::nullopt,
                     std::optional<QColor> warna = std::nullopt, QWidget* footer = nullptr, QWidget* parent = nullptr);

    static constexpr int kRadius = 20;
    static QMargins marginBawaan() { return {0, 6, 0, 6}; }

    QWidget* child() const { return child_; }
    QWidget* footer() const { return footer_; }
    QColor warna() const { return warna_; }
    QMargins margin() const { return margin_; }
    bool marginDiberikan() const { return marginDiberikan_; }
    // The card's box inside its outer spacing.
    QRect kotak() const { return rect().marginsRemoved(margin_); }

    // Changes the card's colour (a card whose colour follows a state, such as a running balance).
    void setWarna(const QColor& warna);
    // Changes the outer spacing (the list page gives cards without their own one its row spacing).
    void setMargin(QMargins margin);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QWidget* child_;
    QWidget* footer_;
    QColor warna_;
    QMargins margin_;
    bool marginDiberikan_;
    QVBoxLayout* luar_;
};

namespace neu_card {
// A card's background (both shadows and the surface) for its box, drawn piece by piece.
void gambarLatar(QPainter& p, const QRect& kotak, const QColor& warna);
// The same background from a kept nine-patch of it, the same to the pixel at a scale of 1 and far cheaper to draw
// (a list paints a page of cards at every scroll step); false, with nothing drawn, when the box is too small for it.
bool gambarLatarSembilan(QPainter& p, const QRect& kotak, const QColor& warna);
} // namespace neu_card
