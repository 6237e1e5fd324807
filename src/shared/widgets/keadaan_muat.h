// keadaan_muat: what a page that holds what it shows (MuatLayar) draws in place of its content while its load
// has nothing to show, the same on every such page: the spinner while loading, else the error in the red banner
// with "Coba lagi".
#pragma once

#include <functional>

class MuatLayar;
class QWidget;

namespace keadaan_muat {

// The spinner while muat is loading, the error banner (objectName "errorBanner") with "Coba lagi"
// ("tombolCobaLagi", which calls ulang) while it holds an error, or nullptr when the content is to be drawn.
// spinnerDiAtasData false: a load that runs while good data is shown keeps the content (no spinner over it).
QWidget* buat(const MuatLayar& muat, std::function<void()> ulang, bool spinnerDiAtasData = true);

} // namespace keadaan_muat
