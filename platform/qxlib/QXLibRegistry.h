#pragma once
// QXLib::Registry: keys with integer and text values, kept with the application profile in one
// text file under the device root ("QXRegistry.txt"). Keys and value names ignore case; a
// leading "\" names the same key. Every write replaces the file through a temporary file, so
// a failed write leaves the stored values as they were.

#include "QXLibStr.h"

#include <cstdint>

namespace QXLib {

class Registry {
public:
    // Roots; the system uses 2 (the current user's keys).
    enum Root { eClassesRoot = 0, eLocalMachine = 1, eCurrentUser = 2, eUsers = 3 };
    // Open modes: 1 read an existing key; 2 read and write, creating the key when missing.
    enum OpenMode { eRead = 1, eReadWrite = 2 };

    Registry() = default;
    virtual ~Registry() = default;

    // False when the root or mode is unknown, the key text is empty or malformed, or (mode 1)
    // the key does not exist.
    bool Open(int root, const Str& key, int mode);
    void Close();
    bool IsOpen() const { return m_bOpen; }

    // Reading a missing value (or the wrong kind) gives false and leaves value unchanged.
    bool GetValue(const Str& name, std::uint32_t& value) const;
    bool GetValue(const Str& name, int& value) const;
    bool GetValue(const Str& name, Str& value) const;
    // False when the key is not open for writing or the store cannot be written.
    bool SetValue(const Str& name, std::uint32_t value);
    bool SetValue(const Str& name, int value) { return SetValue(name, static_cast<std::uint32_t>(value)); }
    bool SetValue(const Str& name, const Str& value);
    bool SetValue(const Str& name, const wchar_t* value) { return SetValue(name, Str(value)); }
    bool DeleteValue(const Str& name);

    // The store's file, a device path (for the front end and tests).
    static Str GetStorePath();

private:
    Str m_strSection;
    bool m_bOpen = false;
    bool m_bWritable = false;
};

// The application profile (the class library's GetProfileInt and friends): values under the
// registry key "Software\<company>\<application>\<section>" of root 2, as on the device once the
// application has set its registry key.
class Profile {
public:
    static int GetInt(const Str& company, const Str& app, const Str& section, const Str& entry, int def);
    static bool WriteInt(const Str& company, const Str& app, const Str& section, const Str& entry, int value);
    static Str GetString(const Str& company, const Str& app, const Str& section, const Str& entry, const Str& def);
    static bool WriteString(const Str& company, const Str& app, const Str& section, const Str& entry,
                            const Str& value);
};

} // namespace QXLib
