// The shell's two message dialogs (a yes/no offer and a plain notice), awaitable, with a test stand-in.
// Written in the kit's manner so it can move into shared/widgets/ when the kit has awaitable dialogs.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

#include <deque>
#include <vector>

class QWidget;

class DialogDesktop {
public:
    virtual ~DialogDesktop() = default;

    // tidak is a text button, ya a filled button; closing the dialog any other way answers false.
    virtual QCoro::Task<bool> tanya(QWidget* induk, QString judul, QString isi, QString tidak, QString ya) = 0;
    // Title, text and one "OK" button.
    virtual QCoro::Task<> info(QWidget* induk, QString judul, QString isi) = 0;
};

namespace dialog_desktop {

// Awaits the end of a dialog: its result when it finishes, Rejected when it is destroyed first. Also for a dialog
// that deletes itself on close (a wait on its own finished() would be dropped together with it). Resumed through
// the event loop, when the dialog may already be gone: read what it holds in a slot of finished() instead.
QCoro::Task<int> tungguSelesai(QDialog* d);

// Modal dialogs over induk's window.
std::unique_ptr<DialogDesktop> buatSistem();

// Tests: records every dialog and answers tanya() from jawaban (false when it is empty).
class Palsu final : public DialogDesktop {
public:
    struct Catatan {
        QString jenis; // "tanya" or "info"
        QString judul;
        QString isi;
    };
    std::vector<Catatan> tercatat;
    std::deque<bool> jawaban;

    QCoro::Task<bool> tanya(QWidget* induk, QString judul, QString isi, QString tidak, QString ya) override;
    QCoro::Task<> info(QWidget* induk, QString judul, QString isi) override;
};

} // namespace dialog_desktop
