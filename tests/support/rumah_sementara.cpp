#include "rumah_sementara.h"

#include "platform/folders.h"

RumahSementara::RumahSementara() { folders::alihkanKe(dir_.path()); }

RumahSementara::~RumahSementara() { folders::alihkanKe(QString()); }
