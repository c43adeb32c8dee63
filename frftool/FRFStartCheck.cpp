/*
 * Runs the start checks in order and stops at the first refusal, writing the earlier copy back so
 * a refused start leaves the set unchanged.
 */
#include "FRFStartCheck.h"

#include "FRFParams.h"
#include "QXCommonSetup.h"
#include "QXFileMgr.h"
#include "QueryDlg.h"
#include "ToolStringIds.h"

namespace FRFTool {

using namespace ToolIds;

namespace {
}

bool FRFConfirmStart(FRFParams& params)
{
    const FRFParams before(params);
    if (!QXFileMgr::CheckDiskSpaceOnMemory(params.GetSaveStorage(), QXFileMgr::eAskToGoOn, 0) ||
        !params.CheckAutoSettings()) {
        params = before;
        return false;
    }
    // The ICP question is asked only when ICP power is not automatic.
    if (QXCommonSetup::Instance()->GetIcpMode() != QXCommonSetup::eIcpAutomatic &&
        QueryDlg::MsgBoxId(IDS_ICP_NOT_AUTOMATIC, MB_YESNO) == IDNO) {
        params = before;
        return false;
    }
    return true;
}

} // namespace FRFTool
