#pragma once
// FRFDataFolder: the folder the file manager lists, opens from and saves into. The document
// owns the program's one; the main menu and the setup page point it at the data storage or at
// the chosen "save to" folder, and a measurement's save at the storage it saves on.

#include "QXLibStr.h"

namespace FRFTool {

class FRFDataFolder {
public:
    // The internal disk's FRF folder until someone chooses another.
    FRFDataFolder();

    const QXLib::Str& Get() const { return m_strFolder; }
    void Set(const QXLib::Str& folder) { m_strFolder = folder; }

private:
    QXLib::Str m_strFolder;
};

} // namespace FRFTool
