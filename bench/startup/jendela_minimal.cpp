// The yardstick of the start-up figure: the smallest Qt Widgets window, same size as Kasora's,
// reporting its first paint exactly as Kasora does.
#include "app/ukur_mulai.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget jendela;
    jendela.setWindowTitle(QStringLiteral("Minimal"));
    auto* v = new QVBoxLayout(&jendela);
    v->addWidget(new QLabel(QStringLiteral("Halo"), &jendela), 0, Qt::AlignCenter);
    jendela.resize(1200, 800);
    ukur_mulai::pasangJikaDiminta(jendela);
    jendela.show();
    return QApplication::exec();
}
