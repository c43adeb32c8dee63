#pragma once
// The test-only tool program: an application on the framework's ToolApp with its own resource
// library, tool tag and single-document template, whose view opens the main menu.

#include "CDocument.h"
#include "ToolApp.h"
#include "ToolView.h"

namespace ToolProg {

class ToolProgDoc : public CDocument {};

class ToolProgView : public ToolView {
public:
    // The first update opens the main menu.
    void OnInitialUpdate() override;
};

class ToolProgApp : public ToolApp {
public:
    ToolProgApp();

    const wchar_t* GetResourceDllName() override;
    const wchar_t* GetToolTag() override { return L"tprg"; }
    QXLib::Str GetAppName() override;
    CDocTemplate* CreateDocTemplate() override;

private:
};

} // namespace ToolProg
