// The operator list "OperatorID.txt" in any encoding: a file that exists lists, and adding
// or removing an operator keeps every other entry as it was read.

#include <vector>

#include "FuzzSupport.h"
#include "KlvOperatorList.h"

using namespace Kalvenor;

namespace {

const wchar_t* const k_szList = L"\\Internal Disk\\Kalv\\OperatorID.txt";

std::vector<QXLib::Str> Entries(const KlvOperatorList& list)
{
    std::vector<QXLib::Str> entries;
    QXFuzz::Check(list.GetEntries(entries), "a written list does not list");
    return entries;
}

bool Listed(const std::vector<QXLib::Str>& entries, const QXLib::Str& id)
{
    for (const QXLib::Str& entry : entries) {
        if (entry.CompareIC(id) == 0)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QXFuzz::UseDeviceRoot();
    QXFuzz::PutFile(k_szList, data, size);
    const KlvOperatorList list(k_szList);
    std::vector<QXLib::Str> entries = Entries(list);

    // An id beyond Latin-1, so an 8-bit list must change its encoding to hold it.
    const QXLib::Str added = L"\u0141ukasz \u00C9ve";
    const std::string beforeAdd = QXFuzz::GetFile(k_szList);
    if (list.Add(added)) {
        entries.push_back(added);
        QXFuzz::Check(Entries(list) == entries, "adding changed another entry");
    } else {
        QXFuzz::Check(Listed(entries, added), "a new id was not added");
        QXFuzz::Check(QXFuzz::GetFile(k_szList) == beforeAdd, "a refused add changed the file");
    }

    const QXLib::Str removed = entries.front();
    QXFuzz::Check(list.Remove(removed), "a readable list was not rewritten");
    std::vector<QXLib::Str> kept;
    for (const QXLib::Str& entry : entries) {
        if (entry.CompareIC(removed) != 0)
            kept.push_back(entry);
    }
    QXFuzz::Check(Entries(list) == kept, "removing changed another entry");
    return 0;
}
