// Qt's own texts (its file dialog, a text field's context menu) in Indonesian, where the system has them.
#pragma once

#include <QString>

class QCoreApplication;

namespace terjemahan_qt {

// Loads Qt's Indonesian translation ("qtbase_id.qm") from folder, or from Qt's translations folder when folder is
// empty, and installs it on the application; answers whether it was found and installed.
bool pasang(QCoreApplication& app, const QString& folder = {});

} // namespace terjemahan_qt
