#pragma once
// The class library's object root and run-time classes. A run-time class creates objects
// of its class (when default-constructible) and answers IsKindOf; RUNTIME_CLASS(T) gives it
// for any class derived from CObject, with no declaration macros needed.

#include <type_traits>
#include <typeinfo>

#include "CeTypes.h"

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName = nullptr;
    CObject* (*m_pfnCreateObject)() = nullptr;
    bool (*m_pfnIsInstance)(const CObject*) = nullptr;

    // A new object of the class, or null (logged) when the class cannot be created.
    CObject* CreateObject() const;

    template <class T> static CRuntimeClass* Of();
};

class CObject {
public:
    CObject() = default;
    virtual ~CObject() = default;
    BOOL IsKindOf(const CRuntimeClass* cls) const { return cls && cls->m_pfnIsInstance && cls->m_pfnIsInstance(this); }
};

template <class T> CRuntimeClass* CRuntimeClass::Of()
{
    static_assert(std::is_base_of_v<CObject, T>, "run-time classes are for CObject classes");
    static CRuntimeClass cls = [] {
        CRuntimeClass c;
        c.m_lpszClassName = typeid(T).name();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            c.m_pfnCreateObject = []() -> CObject* { return new T; };
        c.m_pfnIsInstance = [](const CObject* o) { return dynamic_cast<const T*>(o) != nullptr; };
        return c;
    }();
    return &cls;
}

#define RUNTIME_CLASS(T) (::CRuntimeClass::Of<T>())
// Run-time classes need no declarations here; these keep familiar class bodies compiling.
#define DECLARE_DYNAMIC(T)
#define DECLARE_DYNCREATE(T)
#define IMPLEMENT_DYNAMIC(T, Base)
#define IMPLEMENT_DYNCREATE(T, Base)
