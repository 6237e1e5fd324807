// The answers tests queue for the dialog kit's next modals (setNextAnswer, setNextFileName), kept in order and
// taken one by one by the modal that comes next.
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dialog_kit_dalam.h"

#include <deque>

namespace dialog_kit {
namespace {

std::deque<QVariant>& jawabanBerikut()
{
    static std::deque<QVariant> d;
    return d;
}

std::deque<QString>& namaFileBerikut()
{
    static std::deque<QString> d;
    return d;
}

// The first queued answer, taken off the queue; nothing when none is queued.
template <typename T> std::optional<T> ambilPertama(std::deque<T>& d)
{
    if (d.empty())
        return std::nullopt;
    T v = std::move(d.front());
    d.pop_front();
    return v;
}

} // namespace

std::optional<QVariant> dalam::ambilJawaban()
{
    return ambilPertama(jawabanBerikut());
}

std::optional<QString> dalam::ambilNamaFile()
{
    return ambilPertama(namaFileBerikut());
}

void setNextAnswer(const QVariant& jawaban)
{
    jawabanBerikut().push_back(jawaban);
}

void setNextFileName(const QString& path)
{
    namaFileBerikut().push_back(path);
}

void bersihkanJawaban()
{
    jawabanBerikut().clear();
    namaFileBerikut().clear();
}

} // namespace dialog_kit
