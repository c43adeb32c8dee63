#pragma once
// The job information: client, machine and technician of the job being measured, kept in a
// program-wide singleton and in the registry ("Software\Quorvane\Rotavik", both editions). The
// Rotavik edition needs a job before it measures or browses, and names the folder of saved
// results after it.

#include "QXLibSingleton.h"
#include "QXLibStr.h"

namespace Kalvenor {

class KlvJobData : public QXLib::ManagedSingleton {
public:
    static constexpr const wchar_t* k_szRegistryKey = L"Software\\Quorvane\\Rotavik";
    static constexpr const wchar_t* k_szClientValue = L"JobClient";
    static constexpr const wchar_t* k_szMachineValue = L"JobMachine";
    static constexpr const wchar_t* k_szTechnicianValue = L"JobTechnician";

    KlvJobData();
    ~KlvJobData() override;

    static KlvJobData* Instance();

    // Memory only; the program does not call it.
    virtual void Clear();
    // Snapshots the current texts while no snapshot holds text, then reads the registry.
    virtual void Load();
    virtual bool IsAnySet() const;
    virtual void RestoreSaved();
    // Setters write the registry value at once; a key that cannot be opened changes memory only.
    virtual QXLib::Str GetClient() const { return m_strClient; }
    virtual void SetClient(const QXLib::Str& text);
    virtual QXLib::Str GetMachine() const { return m_strMachine; }
    virtual void SetMachine(const QXLib::Str& text);
    virtual QXLib::Str GetTechnician() const { return m_strTechnician; }
    virtual void SetTechnician(const QXLib::Str& text);

    static bool IsJobSet();
    // Empty texts unless some job field is set.
    static void GetJobFields(QXLib::Str& client, QXLib::Str& machine, QXLib::Str& technician);

private:
    static QXLib::Str ReadValue(const wchar_t* name);
    static void WriteValue(const wchar_t* name, const QXLib::Str& text);

    QXLib::Str m_strClient;
    QXLib::Str m_strMachine;
    QXLib::Str m_strTechnician;
    QXLib::Str m_strSavedClient;
    QXLib::Str m_strSavedMachine;
    QXLib::Str m_strSavedTechnician;
};

} // namespace Kalvenor
