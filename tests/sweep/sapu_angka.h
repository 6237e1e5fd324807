// The sweep's checks of numbers typed by people other than money: counts (quantities, units, participants, days,
// order numbers) and decimals. Each typed text is read exactly as the kit's field says or refused at the field with
// a message, and a form's save sends what its fields show, never a number the form read from the text by hand.
#pragma once

#include "app/router.h"
#include "test_server.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class ApiClient;
class KolomAngka;
class KolomBulat;
class QWidget;

namespace sapu::angka {

// A label that names a count: such a field must be one of the kit's number fields, never a plain text read by hand.
bool labelHitungan(const QString& label);
// Types the table of counts into k: each read exactly (within the field's range) or refused with a message under it
// and by periksaIsi, never read as 0 or another number. What went wrong, or empty.
QString ujiBulat(KolomBulat* k);
// The same for a decimal field with the table of decimals.
QString ujiDesimal(KolomAngka* k);

// What the save check needs of the sweep.
struct Alat {
    std::function<const QList<TestServer::Permintaan>&()> permintaan;
    // Whether a request is a write (not one of the target's loads).
    std::function<bool(const TestServer::Permintaan&)> tulisan;
    // Waits until the page is quiet.
    std::function<void()> tenang;
};
// The save of the form under akar (a form page's save, a sheet's filled button) pressed twice: once with every
// count and decimal field holding a text it refuses (nothing may be written) and once with each holding a number
// of its own in a writing the field reads ("1.201"): a write then sent must carry each number as the field shows
// it. What went wrong, or empty; nothing when akar holds no such field or no save.
QString ujiSimpan(QWidget* akar, const QString& namaForm, const Alat& alat);

// The sweep's own faulty form (a route of its own, kRuteSalah): its "Peserta" is the kit's field but the save reads
// its text by hand (toInt: "1.201" goes as 0), and its "Unit" is a plain text field.
extern const QString kRuteSalah;
Rute ruteSalah(ApiClient& api);

} // namespace sapu::angka
