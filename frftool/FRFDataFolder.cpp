/*
 * Starts the folder at the device's FRF data folder.
 */
#include "FRFDataFolder.h"

#include "QXLibDeviceFolders.h"

namespace FRFTool {

FRFDataFolder::FRFDataFolder() : m_strFolder(QXLib::Device::k_szFrfDataFolder) {}

} // namespace FRFTool
