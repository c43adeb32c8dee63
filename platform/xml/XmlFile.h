#pragma once
// XmlFile: one XML file on a device path, read element by element or written as a whole.
//
// Reading loads and parses the whole file on the first SeekNextTag; the nodes then read
// "the current element" and walk its children through the element calls below.
// Writing collects the elements in memory between StartWrite and FinishWrite; FinishWrite
// writes them to a temporary file in the same folder and renames it over the target, so the
// old file stays whole when anything fails.
//
// Errors are returned, never thrown: a failed call sets GetCause() and the thread's last error.

#include "QXLibStr.h"
#include "QXWinErrors.h"

#include <memory>
#include <utility>
#include <vector>

using XmlAttributes = std::vector<std::pair<QXLib::Str, QXLib::Str>>;

class XmlFile {
public:
    // Why the last operation failed.
    enum Cause {
        eNone = 0,
        eGeneric = 1,      // out of memory, misuse (element calls out of order)
        eFileNotFound = 2,
        eBadPath = 3,      // the device path does not map to a host path
        eAccessDenied = 5, // no permission, or the target is read-only or a folder
        eInvalidFile = 6,  // not well-formed XML
        eHardIO = 10,      // read or write error of the system
        eDiskFull = 13,
    };

    explicit XmlFile(const wchar_t* path);
    ~XmlFile();
    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;

    const QXLib::Str& GetPath() const { return m_path; }
    int GetCause() const { return m_cause; }

    // Moves to the next element in document order, skipping the subtree of an element that
    // was read with its children. 1: found, its tag in `tag`; 0: no further element (also an
    // empty file); -1: the file could not be read or is not XML (see GetCause).
    int SeekNextTag(QXLib::Str& tag);

    // The current element (after SeekNextTag or NextChild): false when there is none.
    bool ReadElement(QXLib::Str& tag, XmlAttributes& attributes, QXLib::Str& body);
    // Walking the children of the current element: EnterChildren, NextChild until it
    // returns 0, then LeaveChildren, which makes the parent current again.
    bool EnterChildren();
    int NextChild(QXLib::Str& tag);
    void LeaveChildren();

    // Starts a new document in memory; false when the target cannot be replaced
    // (a read-only file or a folder in its place).
    bool StartWrite();
    bool BeginElement(const wchar_t* tag);
    bool AddAttribute(const wchar_t* name, const wchar_t* value);
    bool AddText(const wchar_t* text);
    bool EndElement();
    // Writes the document through a temporary file renamed over the target.
    bool FinishWrite();

    // Drops the parsed or unfinished document; an unfinished write leaves the disk untouched.
    void Close();

private:
    struct Impl;
    bool Fail(int cause, SystemError systemError);
    bool LoadDocument();

    QXLib::Str m_path;
    int m_cause = eNone;
    std::unique_ptr<Impl> m_impl;
};
