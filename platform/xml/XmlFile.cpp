/*
 * Reads and writes a settings XML file through pugixml. Reading loads the whole file once into a
 * document and walks it with a cursor: SeekNextTag goes through elements in document order,
 * EnterChildren, NextChild and LeaveChildren walk one element's children, and ReadElement reports
 * the element under the cursor. Writing builds a separate document: StartWrite, then nested
 * BeginElement, AddAttribute, AddText and EndElement calls, then FinishWrite, which saves it
 * indented and atomically. Failures record a cause in m_cause and a system code through
 * SetLastError; Close resets both documents.
 */
#include "XmlFile.h"

#include "QXLibLog.h"
#include "QXWinTypes.h"
#include "QXLibDevicePath.h"
#include "QXLibFile.h"
#include "QXLibFileSys.h"

#include <pugixml.hpp>

#include <cerrno>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

// Texts read back exactly as written: a whitespace-only body is a value too, and line ends
// are not normalised (the writer leaves CR in a body unescaped).
constexpr unsigned k_nParseFlags = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;

// The whole file; false with the cause when it cannot be read.
bool ReadWholeFile(const QXLib::Str& path, std::string& bytes, int& cause)
{
    QXLib::File file;
    if (!file.Open(path, QXLib::File::k_nOpenExisting, QXLib::File::k_nRead)) {
        // A file that exists but cannot be opened reports access denied; otherwise it reports not
        // found.
        cause = QXLib::FileSys::Exists(path) ? XmlFile::eAccessDenied : XmlFile::eFileNotFound;
        return false;
    }
    bytes.clear();
    char buf[8192];
    for (;;) {
        std::uint32_t got = 0;
        if (!file.Read(buf, sizeof buf, &got)) {
            cause = XmlFile::eHardIO;
            return false;
        }
        // A read returning 0 bytes marks the end of the file.
        if (got == 0)
            return true;
        bytes.append(buf, got);
    }
}

// Nesting deeper than any settings file needs; the nodes parse, copy and free themselves
// recursively, so a deeper document is refused before it can exhaust the stack.
constexpr int k_nMaxElementDepth = 64;

// True when no element lies deeper than k_nMaxElementDepth, walked without recursion.
bool NestingWithinBounds(const pugi::xml_document& doc)
{
    // A depth-first walk: depth rises on each descent to a first child, text nodes included, and
    // falls on each climb back. The 64th descent below a top-level node refuses the document.
    int depth = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.first_child()) {
            n = n.first_child();
            if (++depth >= k_nMaxElementDepth)
                return false;
            continue;
        }
        // Climbs until a node has a next sibling. Above the top level the document node has
        // neither sibling nor parent, so n becomes null and the walk ends.
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n)
            n = n.next_sibling();
    }
    return true;
}

pugi::xml_node FirstElementChild(pugi::xml_node parent)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            return n;
    return {};
}

pugi::xml_node NextElementSibling(pugi::xml_node node)
{
    for (pugi::xml_node n = node.next_sibling(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            return n;
    return {};
}

// The next element after the whole subtree of `node`.
pugi::xml_node NextElementAfterSubtree(pugi::xml_node node)
{
    // Climbs only through elements, so after the last element of the document the climb stops at
    // the document node and returns none.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        if (pugi::xml_node next = NextElementSibling(n))
            return next;
    }
    return {};
}

QXLib::Str FromUtf8(const char* text)
{
    return QXLib::Str::FromUtf8(text ? std::string(text) : std::string());
}

} // namespace

struct XmlFile::Impl {
    // Reading
    bool loaded = false;
    // Cursor state: the element last reached, and whether its children were already walked through
    // EnterChildren, so SeekNextTag must skip them.
    pugi::xml_document in;
    pugi::xml_node cursor;
    bool cursorConsumed = false;
    struct Level {
        pugi::xml_node parent;
        pugi::xml_node last;
    };
    // One entry per EnterChildren: the parent and the last child NextChild returned.
    std::vector<Level> levels;

    // Writing
    bool writing = false;
    pugi::xml_document out;
    // Where BeginElement appends; EndElement moves it back to the parent.
    pugi::xml_node open; // the element being written; the document when none
};

XmlFile::XmlFile(const wchar_t* path) : m_path(path ? path : L""), m_impl(std::make_unique<Impl>()) {}

XmlFile::~XmlFile() = default;

bool XmlFile::Fail(int cause, int systemError)
{
    m_cause = cause;
    // Always returns false, so callers can return Fail(...) directly.
    SetLastError(static_cast<DWORD>(systemError));
    return false;
}

bool XmlFile::LoadDocument()
{
    // The document is read and parsed once; later calls reuse it until Close.
    if (m_impl->loaded)
        return true;
    std::string bytes;
    int cause = eNone;
    if (!ReadWholeFile(m_path, bytes, cause)) {
        m_cause = cause;
        return false;
    }
    // The parse flags keep whitespace-only bodies and leave line ends as they are.
    const pugi::xml_parse_result result = m_impl->in.load_buffer(bytes.data(), bytes.size(), k_nParseFlags);
    if (result.status == pugi::status_out_of_memory)
        return Fail(eGeneric, ENOMEM);
    // An empty document is not an error: SeekNextTag then finds no tag.
    if (!result && result.status != pugi::status_no_document_element) {
        QXLOG(2, "XML error '%s' at offset %d in %S", result.description(), static_cast<int>(result.offset),
              (const wchar_t*)m_path);
        return Fail(eInvalidFile, EINVAL);
    }
    if (!NestingWithinBounds(m_impl->in)) {
        QXLOG(2, "XML nested deeper than %d elements in %S", k_nMaxElementDepth, (const wchar_t*)m_path);
        // A refused document is emptied, so nothing from it can be walked.
        m_impl->in.reset();
        return Fail(eInvalidFile, EINVAL);
    }
    m_impl->loaded = true;
    return true;
}

int XmlFile::SeekNextTag(QXLib::Str& tag)
{
    if (!LoadDocument())
        return -1;
    Impl& d = *m_impl;
    pugi::xml_node next;
    // The first call starts at the first top-level element. After that, children come before
    // siblings unless LeaveChildren has already walked them.
    if (!d.cursor)
        next = FirstElementChild(d.in);
    else if (!d.cursorConsumed && FirstElementChild(d.cursor))
        next = FirstElementChild(d.cursor);
    else
        next = NextElementAfterSubtree(d.cursor);
    // A seek ends any child walk in progress.
    d.levels.clear();
    if (!next)
        return 0;
    d.cursor = next;
    d.cursorConsumed = false;
    tag = FromUtf8(next.name());
    return 1;
}

bool XmlFile::ReadElement(QXLib::Str& tag, XmlAttributes& attributes, QXLib::Str& body)
{
    const pugi::xml_node e = m_impl->cursor;
    if (!e)
        return Fail(eGeneric, EINVAL);
    tag = FromUtf8(e.name());
    attributes.clear();
    for (const pugi::xml_attribute a : e.attributes())
        attributes.emplace_back(FromUtf8(a.name()), FromUtf8(a.value()));
    std::string text;
    // Only direct text and CDATA children are joined into the body; text inside child elements is
    // not included.
    for (pugi::xml_node n = e.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
    body = QXLib::Str::FromUtf8(text);
    return true;
}

bool XmlFile::EnterChildren()
{
    if (!m_impl->cursor)
        return Fail(eGeneric, EINVAL);
    // The new level starts with no last child, so the first NextChild takes the parent's first
    // element child.
    m_impl->levels.push_back({m_impl->cursor, {}});
    return true;
}

int XmlFile::NextChild(QXLib::Str& tag)
{
    Impl& d = *m_impl;
    if (d.levels.empty())
        return 0;
    Impl::Level& level = d.levels.back();
    // Returns 0 when EnterChildren was not called or when no child element is left.
    const pugi::xml_node next = level.last ? NextElementSibling(level.last) : FirstElementChild(level.parent);
    if (!next)
        return 0;
    level.last = next;
    d.cursor = next;
    d.cursorConsumed = false;
    tag = FromUtf8(next.name());
    return 1;
}

void XmlFile::LeaveChildren()
{
    Impl& d = *m_impl;
    if (d.levels.empty())
        return;
    // Puts the cursor back on the parent and marks its children as walked, so the next SeekNextTag
    // moves past its subtree.
    d.cursor = d.levels.back().parent;
    d.cursorConsumed = true;
    d.levels.pop_back();
}

bool XmlFile::StartWrite()
{
    std::filesystem::path host;
    if (!QXLib::ToHostPath(m_path, host))
        return Fail(eBadPath, ENOENT);
    struct stat st {};
    // Checks the target before anything is built: a directory or a file without the owner's write
    // bit is refused.
    if (::stat(host.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return Fail(eAccessDenied, EISDIR);
        // A file marked read-only is kept, even for a user who could rename over it.
        if ((st.st_mode & S_IWUSR) == 0)
            return Fail(eAccessDenied, EACCES);
    }
    Impl& d = *m_impl;
    d.out.reset();
    // Discards any earlier unfinished write; appending begins at the document itself.
    d.open = d.out;
    d.writing = true;
    m_cause = eNone;
    return true;
}

bool XmlFile::BeginElement(const wchar_t* tag)
{
    Impl& d = *m_impl;
    if (!d.writing || !tag || !*tag)
        return Fail(eGeneric, EINVAL);
    pugi::xml_node e = d.open.append_child(QXLib::Str(tag).ToUtf8().c_str());
    if (!e)
        return Fail(eGeneric, ENOMEM);
    d.open = e;
    return true;
}

bool XmlFile::AddAttribute(const wchar_t* name, const wchar_t* value)
{
    Impl& d = *m_impl;
    // Attributes and text need an open element, not the document node.
    if (!d.writing || d.open.type() != pugi::node_element || !name || !*name)
        return Fail(eGeneric, EINVAL);
    pugi::xml_attribute a = d.open.append_attribute(QXLib::Str(name).ToUtf8().c_str());
    if (!a || !a.set_value(QXLib::Str(value ? value : L"").ToUtf8().c_str()))
        return Fail(eGeneric, ENOMEM);
    return true;
}

bool XmlFile::AddText(const wchar_t* text)
{
    Impl& d = *m_impl;
    if (!d.writing || d.open.type() != pugi::node_element)
        return Fail(eGeneric, EINVAL);
    pugi::xml_node t = d.open.append_child(pugi::node_pcdata);
    if (!t || !t.set_value(QXLib::Str(text ? text : L"").ToUtf8().c_str()))
        return Fail(eGeneric, ENOMEM);
    return true;
}

bool XmlFile::EndElement()
{
    Impl& d = *m_impl;
    if (!d.writing || d.open.type() != pugi::node_element)
        return Fail(eGeneric, EINVAL);
    // Closing the top-level element brings open back to the document, which FinishWrite requires.
    d.open = d.open.parent();
    return true;
}

bool XmlFile::FinishWrite()
{
    Impl& d = *m_impl;
    // Every element must be closed and at least one written.
    if (!d.writing || d.open != d.out || !FirstElementChild(d.out))
        return Fail(eGeneric, EINVAL);
    std::ostringstream text;
    d.out.save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
    const std::string bytes = text.str();
    if (!QXLib::WriteFileAtomically(m_path, bytes.data(), bytes.size())) {
        // The cause comes from the code WriteFileAtomically left. On failure writing stays on and
        // the built document is kept.
        m_cause = GetLastError() == ERROR_DISK_FULL ? eDiskFull : eHardIO;
        return false;
    }
    d.writing = false;
    d.out.reset();
    d.open = pugi::xml_node();
    return true;
}

void XmlFile::Close()
{
    Impl& d = *m_impl;
    d.in.reset();
    d.loaded = false;
    d.cursor = pugi::xml_node();
    d.cursorConsumed = false;
    d.levels.clear();
    d.out.reset();
    d.open = pugi::xml_node();
    d.writing = false;
}
