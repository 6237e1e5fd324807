// ErrorBanner: the red error box a screen shows while its state holds an error text; no space at all when empty.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

class ErrorBanner : public QWidget {
    Q_OBJECT
public:
    explicit ErrorBanner(std::optional<QString> teks = std::nullopt, QWidget* parent = nullptr);

    // Shows the text (as plain text, never rich text); hides the box when it is absent or empty.
    void setTeks(const std::optional<QString>& teks);
    QString teks() const;
    bool kosong() const { return teks().isEmpty(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* label_;
};
