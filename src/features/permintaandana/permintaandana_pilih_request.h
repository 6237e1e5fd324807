// DialogPilihRequest: the "Pilih dari Request" dialog of the fund-request form: the approved requests on offer,
// each with a tick; hands back the ticked ones in the order they were ticked (none when cancelled).
#pragma once

#include "core/json.h"

#include <qcorotask.h>

#include <vector>

class QWidget;

class DialogPilihRequest final {
public:
    // batas: the most requests the form can still take; at most that many are offered (the rest are counted in
    // a note under the list, so a huge reply never builds thousands of rows).
    static QCoro::Task<std::vector<Json>> pilih(QWidget* konteks, std::vector<Json> tawaran, int batas);
};
