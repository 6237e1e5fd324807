// TombolIkonMemuat: a push button with an icon before its text whose icon gives way to a small turning arc (14 px,
// in the button's text colour) while its work runs; the text stays. Whether the button is enabled is left to the
// caller (a card's running-action set, a form's busy flag).
#pragma once

#include "shared/widgets/tombol.h"

#include <QIcon>
#include <QPushButton>
#include <QTimer>

#include <optional>

class TombolIkonMemuat final : public QPushButton {
    Q_OBJECT
public:
    TombolIkonMemuat(const QString& teks, tombol::Gaya gaya, const QString& namaIkon, QWidget* parent = nullptr);

    void setMemuat(bool memuat);
    bool memuat() const { return memuat_; }
    // Another icon for the idle button (a green tick once something is attached); the kind's colour by default.
    void setIkon(const QString& namaIkon, std::optional<QColor> warna = std::nullopt);
    static constexpr int kUkuranPutar = 14;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    tombol::Gaya gaya_;
    QIcon ikon_;
    bool memuat_ = false;
    int sudut_ = 0;
    QTimer putar_;
};
