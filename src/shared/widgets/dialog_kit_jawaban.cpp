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

} // namespace

std::optional<QVariant> dalam::ambilJawaban()
{
    auto& d = jawabanBerikut();
    if (d.empty())
        return std::nullopt;
    QVariant v = d.front();
    d.pop_front();
    return v;
}

std::optional<QString> dalam::ambilNamaFile()
{
    auto& d = namaFileBerikut();
    if (d.empty())
        return std::nullopt;
    QString v = d.front();
    d.pop_front();
    return v;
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
