// A push button that, while its action runs, is disabled and shows a small white spinner instead of its text.
#pragma once

#include <QPushButton>
#include <QTimer>

class TombolMemuat final : public QPushButton {
    Q_OBJECT
public:
    explicit TombolMemuat(const QString& teks, QWidget* parent = nullptr);

    void setMemuat(bool memuat);
    bool memuat() const { return memuat_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString teks_;
    bool memuat_ = false;
    int sudut_ = 0;
    QTimer putar_;
};
