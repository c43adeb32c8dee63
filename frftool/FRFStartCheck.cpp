#include "FRFStartCheck.h"

#include "FRFParams.h"
#include "QXCommonSetup.h"
#include "QXFileMgr.h"
#include "QueryDlg.h"

namespace {
constexpr UINT k_nIcpQuestion = 10243;
}

bool FRFConfirmStart(FRFParams& params)
{
    const FRFParams before(params);
    if (!QXFileMgr::CheckDiskSpaceOnMemory(params.GetSaveStorage(), QXFileMgr::eAskToGoOn, 0) ||
        !params.CheckAutoSettings()) {
        params = before;
        return false;
    }
    if (QXCommonSetup::Instance()->GetIcpMode() != QXCommonSetup::eIcpAutomatic &&
        QueryDlg::MsgBoxId(k_nIcpQuestion, MB_YESNO) == IDNO) {
        params = before;
        return false;
    }
    return true;
}
