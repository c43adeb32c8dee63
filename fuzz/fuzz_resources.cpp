// Resource text files: the string table and the page templates, both parsed from each input.
// A refused file leaves a prefilled table as it was.

#include "FuzzSupport.h"
#include "ResourceText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;

    QXRes::StringTable strings{{1u, L"prefilled"}};
    const QXRes::StringTable stringsBefore = strings;
    if (!QXRes::ParseStringTable(text, strings, error))
        QXFuzz::Check(strings == stringsBefore && !error.empty(), "a refused string table changed the table");

    QXRes::DialogTable dialogs;
    error.clear();
    if (!QXRes::ParseDialogTemplates(text, dialogs, error))
        QXFuzz::Check(dialogs.empty() && !error.empty(), "a refused template file changed the table");
    return 0;
}
