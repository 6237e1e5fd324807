// The router's own page for a path that no route matches.
#pragma once

#include <QWidget>

class Navigator;

class HalamanTidakDitemukan final : public QWidget {
    Q_OBJECT
public:
    HalamanTidakDitemukan(const QString& path, Navigator& nav, QWidget* parent = nullptr);
};
