// The offline banner under every page: a dark orange strip with a crossed-out cloud and a white sentence.
#pragma once

#include <QWidget>

class BannerOffline final : public QWidget {
    Q_OBJECT
public:
    explicit BannerOffline(QWidget* parent = nullptr);

    static QString teks();

protected:
    void paintEvent(QPaintEvent* e) override;
};
